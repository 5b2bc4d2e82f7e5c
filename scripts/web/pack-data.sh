#!/bin/sh
# The files the web edition packs with its page, laid out as the program looks for them:
# data/ as it is, and the fonts at their Debian paths reduced to the glyphs that the game's texts
# use (every character outside ASCII in data/ and the sources; ASCII and Latin-1 for the Latin
# faces).
# Usage: scripts/web/pack-data.sh OUT_FOLDER
set -eu
out=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
latin=/usr/share/fonts/truetype/dejavu
cjk=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
for f in "$latin/DejaVuSans.ttf" "$latin/DejaVuSans-Bold.ttf" "$cjk"; do
    [ -f "$f" ] || { echo "web: font $f is missing (scripts/install-deps.sh web)" >&2; exit 2; }
done
# Debian's Python, where python3-fonttools lives, whatever python3 comes first on PATH.
python=/usr/bin/python3
"$python" -c 'import fontTools.subset' 2>/dev/null ||
    { echo "web: fonttools is missing (python3-fonttools)" >&2; exit 2; }
rm -rf "$out.new"
mkdir -p "$out.new$latin" "$out.new$(dirname "$cjk")"
cp -R "$root/data" "$out.new/data"
"$python" - "$root" > "$out.new/glyphs.txt" <<'PY'
import pathlib, sys
root = pathlib.Path(sys.argv[1])
chars = set()
for folder, patterns in (("data", ("*.json",)), ("src/game", ("*.cpp", "*.h")), ("app", ("*.cpp",))):
    for pattern in patterns:
        for path in (root / folder).rglob(pattern):
            chars.update(c for c in path.read_text(encoding="utf-8") if ord(c) > 127)
print("".join(sorted(chars)))
PY
"$python" -m fontTools.subset "$cjk" --font-number=0 --text-file="$out.new/glyphs.txt" --output-file="$out.new$cjk" \
    --layout-features='*' --no-hinting --drop-tables+=FFTM
# The Latin faces keep printable ASCII and Latin-1 besides: numbers and names are built at run time.
for face in DejaVuSans DejaVuSans-Bold; do
    "$python" -m fontTools.subset "$latin/$face.ttf" --text-file="$out.new/glyphs.txt" \
        --unicodes=U+0020-007E,U+00A0-00FF --layout-features='*' --drop-tables+=FFTM --output-file="$out.new$latin/$face.ttf"
done
# The module is linked again only when what it packs changed ($out.stamp is its dependency).
if [ -d "$out" ] && diff -r -q "$out" "$out.new" >/dev/null 2>&1; then
    rm -rf "$out.new"
else
    rm -rf "$out"
    mv "$out.new" "$out"
    touch "$out.stamp"
fi
