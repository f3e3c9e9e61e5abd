#!/bin/sh
# The X server that scripts/start_xvfb.sh starts is the one the display it names reaches, also
# where servers that no lock file shows (those of another root folder) hold display 0 and 91.
# It runs in a network and mount namespace of its own with a /tmp of its own, so the hidden
# servers meet no one else; without such a namespace (no privilege) the check is skipped (77).
#   tests/xvfb_display_check.sh SOURCE_FOLDER
set -u
script="$1/scripts/start_xvfb.sh"
if [ -z "${QM_XVFB_CHECK_INSIDE:-}" ]; then
  unshare --net --mount --propagation private true 2>/dev/null || { echo "no private namespace: skipped"; exit 77; }
  exec env QM_XVFB_CHECK_INSIDE=1 unshare --net --mount --propagation private sh "$0" "$@"
fi
mount -t tmpfs qm_xvfb_check /tmp || exit 1
mkdir -m 1777 /tmp/.X11-unix
hidden=""
for n in 0 91; do
  Xvfb ":$n" -screen 0 640x480x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  hidden="$hidden $!"
  for _ in $(seq 1 100); do
    xdpyinfo -display ":$n" >/dev/null 2>&1 && break
    sleep 0.1
  done
  # Another root folder's server: its lock file and socket file are not in this /tmp.
  rm -f "/tmp/.X$n-lock" "/tmp/.X11-unix/X$n"
done
status=0
if out=$("$script"); then
  display=${out% *}
  pid=${out#* }
  size=$(xdpyinfo -display "$display" 2>/dev/null | sed -n 's/^ *dimensions: *\([0-9x]*\) pixels.*/\1/p')
  if [ "$size" != "1280x1024" ]; then
    echo "display $display reaches a server of ${size:-no} size, not the one started (1280x1024)" >&2
    status=1
  fi
  kill "$pid" 2>/dev/null
else
  echo "start_xvfb.sh started no server" >&2
  status=1
fi
kill $hidden 2>/dev/null
wait 2>/dev/null
exit $status
