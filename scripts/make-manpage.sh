#!/usr/bin/env bash
# Writes the man page of hordeline (section 6, gzipped) from the program's own --help texts, so
# the page says what the program says.
#   scripts/make-manpage.sh PROGRAM OUTPUT.6.gz
set -euo pipefail
program=$1
out=$2
include=$(mktemp)
trap 'rm -f "$include"' EXIT

# Text shown as it is: troff must not read a leading dot or quote, or a backslash.
verbatim() { sed -e 's/\\/\\e/g' -e "s/^\\([.']\\)/\\\\\\&\\1/"; }

{
  echo '[COMMANDS]'
  for command in store validate sim soak; do
    echo ".SS \"hordeline $command\""
    "$program" "$command" --help | sed -n '1p' | verbatim
    echo '.PP'
    echo '.nf'
    # The usage and options, without the game's footer that every command repeats.
    "$program" "$command" --help | sed -n '/^Usage:/,/^In the window:/p' | sed '$d' | verbatim
    echo '.fi'
  done
  cat <<'TEXT'
[ENVIRONMENT]
.TP
.B HORDELINE_DATA
The folder of the game's data (scenes/, templates/, levels/, audio/), used when there is no
share/hordeline beside the program's folder, as for a copy of the program that was not
installed.
.TP
.B XDG_DATA_HOME
The save folder is $XDG_DATA_HOME/hordeline, else ~/.local/share/hordeline.
[FILES]
.TP
.I ~/.local/share/hordeline/save.db
The saved progress; uninstalling the game leaves it in place.
.TP
.I /usr/share/hordeline
The game's data in an installed game (share/hordeline beside the program's folder).
TEXT
} >"$include"

help2man --no-info --section=6 --name="a 3D arcade game" --include="$include" "$program" |
  gzip -9n >"$out"
