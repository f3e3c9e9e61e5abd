#!/bin/sh
# Runs a command (a fuzz target's corpus replay) with an empty temporary folder of its own
# (TMPDIR) and fails when the command leaves anything in it: runs must remove the scratch files
# they make, or every run of the tests piles more of them up in the temporary folder.
#   fuzz/leaves_nothing.sh FOLDER COMMAND [ARGUMENT...]
set -u
folder=$1
shift
rm -rf "$folder"
mkdir -p "$folder" || exit 1
TMPDIR=$folder "$@"
status=$?
left=$(ls -A "$folder")
rm -rf "$folder"
if [ -n "$left" ]; then
  echo "left in the temporary folder:" $left >&2
  [ "$status" -eq 0 ] && status=1
fi
exit "$status"
