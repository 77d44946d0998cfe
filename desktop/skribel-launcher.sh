#!/bin/sh
# Starts Skribel in its own folder. The program reads koord.txt and settings.ini from the folder it
# lies in but writes koord.txt to the current folder, so starting it there keeps the list from one
# run to the next, as a shortcut that starts a program in its folder does.
folder="$(dirname -- "$(readlink -f -- "$0")")/../lib/skribel"
cd -- "$folder" || exit 1
exec ./skribel "$@"
