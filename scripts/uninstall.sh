#!/usr/bin/env bash
# Removes what `make install PREFIX=P` put under P: the files the build's install rules name,
# found by installing them once more into a scratch folder. The player's save folder is not
# among them, and folders are removed only when they are the game's own and left empty.
#   scripts/uninstall.sh BUILD_DIR PREFIX
set -euo pipefail
build=$1
prefix=$2
case "$prefix" in
  /*) ;;
  *) echo "uninstall: PREFIX must be an absolute path, got '$prefix'" >&2; exit 2 ;;
esac
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR=$stage cmake --install "$build" --prefix "$prefix" >/dev/null
cd "$stage$prefix"
find . ! -type d -printf '%P\n' | while IFS= read -r file; do
  if [ -e "$prefix/$file" ] || [ -L "$prefix/$file" ]; then
    rm -f "$prefix/$file"
    echo "removed $prefix/$file"
  fi
done
find . -mindepth 1 -depth -type d -path '*hordeline*' -printf '%P\n' | while IFS= read -r dir; do
  rmdir "$prefix/$dir" 2>/dev/null || true
done
