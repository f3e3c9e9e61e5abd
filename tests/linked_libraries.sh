#!/bin/sh
# Checks which OpenGL, OpenAL and SDL libraries programs need (their dynamic section's
# DT_NEEDED entries, as readelf shows them).
#   linked_libraries.sh <readelf> none <program>...   fails when a program needs any of them
#   linked_libraries.sh <readelf> all <program>...    fails unless each needs one of every kind
set -u
readelf=$1
mode=$2
shift 2
[ $# -gt 0 ] || { echo "no programs given" >&2; exit 2; }

status=0
for program in "$@"; do
  needed=$("$readelf" -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  # Every dynamically linked program needs the C library: without it, the listing was not read.
  if ! printf '%s\n' "$needed" | grep -q '^libc\.so'; then
    echo "$program: could not read the libraries it needs" >&2
    status=1
    continue
  fi
  opengl=$(printf '%s\n' "$needed" | grep -E '^lib(GL|OpenGL|EGL|glut)')
  openal=$(printf '%s\n' "$needed" | grep -E '^lib(openal|alut)')
  sdl=$(printf '%s\n' "$needed" | grep -E '^libSDL')
  case $mode in
  none)
    for found in $opengl $openal $sdl; do
      echo "$program needs $found" >&2
      status=1
    done
    ;;
  all)
    [ -n "$opengl" ] || { echo "$program: no OpenGL library found" >&2; status=1; }
    [ -n "$openal" ] || { echo "$program: no OpenAL library found" >&2; status=1; }
    [ -n "$sdl" ] || { echo "$program: no SDL library found" >&2; status=1; }
    ;;
  *)
    echo "unknown mode: $mode" >&2
    exit 2
    ;;
  esac
done
exit $status
