#!/bin/sh
# Starts Skribel in its program folder. The program reads koord.txt and settings.ini from its
# program folder but writes koord.txt to the current folder, so starting it there keeps the list
# from one run to the next, as a shortcut that starts a program in its folder does.
#
# The installed folder lib/skribel is that program folder when the user may write to it (a portable
# install). Where they may not (a system-wide install), each user gets a program folder of their own,
# $XDG_DATA_HOME/skribel, whose first run starts from the school's list and settings where the
# system's configuration folder has them (/etc/skribel under /usr, PREFIX/etc/skribel elsewhere) and
# from the installed ones otherwise; SKRIBEL_FOLDER tells the program to read its files there. Under
# /usr (a distribution's package, or an install into /usr/local) nothing is written at run time, so
# there root too gets a folder of its own.
prefix="$(dirname -- "$(dirname -- "$(readlink -f -- "$0")")")"
installed="$prefix/lib/skribel"
case "$prefix" in
  /usr) school=/etc/skribel ;;
  *) school="$prefix/etc/skribel" ;;
esac
case "$installed" in
  /usr/*) shared=true ;;
  *) shared=false ;;
esac
# A list named on the command line by a relative path is found from where the launcher was started.
SKRIBEL_START_FOLDER="$(pwd -P)"
export SKRIBEL_START_FOLDER
if ! $shared && [ -w "$installed" ]; then
  cd -- "$installed" || exit 1
  exec ./skribel "$@"
fi

# XDG_DATA_HOME counts only as an absolute path, as the XDG base directory rules say.
case "${XDG_DATA_HOME:-}" in
  /*) data="$XDG_DATA_HOME" ;;
  *)
    if [ -z "${HOME:-}" ]; then
      echo "skribel: $installed cannot be written and HOME is not set: no folder for the list and the settings" >&2
      exit 1
    fi
    data="$HOME/.local/share" ;;
esac
folder="$data/skribel"
mkdir -p -- "$folder" || exit 1
for name in koord.txt settings.ini; do
  # Copied only where missing, so that the user's own list and settings are never replaced; the
  # copy is writable by its owner whatever the first file's bits. A school's file that this user
  # may not read counts as none: the program's own first file is better than no start at all.
  # A link stands for the user's own choice, a dangling one too: the program creates its target.
  { [ -e "$folder/$name" ] || [ -L "$folder/$name" ]; } && continue
  first="$installed/$name"
  if [ -f "$school/$name" ] && [ -r "$school/$name" ]; then first="$school/$name"; fi
  if [ -f "$first" ]; then
    cp -- "$first" "$folder/$name" && chmod u+w -- "$folder/$name" || exit 1
  fi
done
cd -- "$folder" || exit 1
SKRIBEL_FOLDER="$(pwd -P)" exec "$installed/skribel" "$@"
