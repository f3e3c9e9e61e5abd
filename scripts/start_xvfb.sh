#!/usr/bin/env bash
# Starts an Xvfb (one screen of 1280 x 1024, 24 bits, or the size given) and prints "DISPLAY PID"
# once it takes connections; the caller stops it. The server takes a free display number itself
# (-displayfd: it writes the number once it listens): probing lock files instead can pick a
# number that a server of another root folder (a chroot beside the host) serves, and two suites
# then meet on one display. -noreset: by default the server resets when its last client leaves,
# and a test connecting in that moment is refused.
#   scripts/start_xvfb.sh [WIDTHxHEIGHT]
set -u
number_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 "${1:-1280x1024}x24" -nolisten tcp -noreset 3>"$number_file" >/dev/null 2>&1 &
pid=$!
for _ in $(seq 1 300); do
  # The number is whole once its line ends.
  if [ "$(wc -l <"$number_file")" -ge 1 ]; then
    echo ":$(head -n 1 "$number_file") $pid"
    rm -f "$number_file"
    exit 0
  fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill "$pid" 2>/dev/null
rm -f "$number_file"
exit 1
