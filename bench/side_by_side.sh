#!/usr/bin/env bash
# Side by side on the same software renderer: quillmarn (its demonstration game behind the
# menu, default settings) and, when one is given after "--", another program, each in its own
# Xvfb at the same window size, for the same number of seconds after a warm-up. Prints per
# program the processor seconds per second (all its threads), the frames per second (buffer
# swaps, counted by a small preloaded library), the peak memory, and the ratios quillmarn / other.
#
#   bench/side_by_side.sh [build-dir] [width] [height] [seconds] [warm-up seconds] [-- command...]
#
# The other program is whatever command the caller names; nothing is installed here.
set -euo pipefail
cd "$(dirname "$0")/.."
settings=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  settings+=("$1")
  shift
done
[ $# -gt 0 ] && shift
other=("$@")
build=${settings[0]:-build}
width=${settings[1]:-800}
height=${settings[2]:-600}
seconds=${settings[3]:-20}
warm_up=${settings[4]:-5}
program="$PWD/$build/quillmarn"
[ -x "$program" ] || { echo "side_by_side: build $program first" >&2; exit 1; }
if [ ${#other[@]} -gt 0 ] && ! command -v "${other[0]}" >/dev/null; then
  echo "side_by_side: no program ${other[0]}" >&2
  exit 1
fi

work=$(mktemp -d)
cleanup() { rm -rf "$work"; }
trap cleanup EXIT

# Counts buffer swaps into a file: glXSwapBuffers called directly, or found through dlsym or
# glXGetProcAddress (as SDL finds it).
cat >"$work/swaps.c" <<'EOF'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

typedef void (*swap_fn)(void*, unsigned long);
static swap_fn real_swap;
static unsigned long frames;
static int out = -1;

static void* real_dlsym(void* handle, const char* name)
{
    static void* (*next)(void*, const char*);
    if (!next)
        next = (void* (*)(void*, const char*))dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.34");
    if (!next)
        next = (void* (*)(void*, const char*))dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.2.5");
    return next(handle, name);
}

static void counted_swap(void* display, unsigned long drawable)
{
    char text[24];
    ++frames;
    if (out < 0) {
        const char* path = getenv("SWAP_COUNT_FILE");
        out = path ? open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644) : -2;
    }
    if (out >= 0) {
        snprintf(text, sizeof text, "%20lu\n", frames);
        pwrite(out, text, 21, 0);
    }
    real_swap(display, drawable);
}

void glXSwapBuffers(void* display, unsigned long drawable)
{
    if (!real_swap)
        real_swap = (swap_fn)real_dlsym(RTLD_NEXT, "glXSwapBuffers");
    counted_swap(display, drawable);
}

typedef void* (*proc_fn)(const unsigned char*);
static proc_fn real_get_proc;

static void* counted_get_proc(const unsigned char* name)
{
    void* found = real_get_proc(name);
    if (found && strcmp((const char*)name, "glXSwapBuffers") == 0) {
        real_swap = (swap_fn)found;
        return (void*)counted_swap;
    }
    return found;
}

void* dlsym(void* handle, const char* name)
{
    void* found = real_dlsym(handle, name);
    if (found && strcmp(name, "glXSwapBuffers") == 0) {
        real_swap = (swap_fn)found;
        return (void*)counted_swap;
    }
    if (found && (strcmp(name, "glXGetProcAddress") == 0 || strcmp(name, "glXGetProcAddressARB") == 0)) {
        real_get_proc = (proc_fn)found;
        return (void*)counted_get_proc;
    }
    return found;
}
EOF
cc -shared -fPIC -O2 -o "$work/libswaps.so" "$work/swaps.c" -ldl

# The smallest screen on which quillmarn's default window (85 % of the screen's width, 85 %
# less 34 pixels of its height) has the size asked for; the other program gets the same screen.
screen_w=$(awk -v w="$width" 'BEGIN { s = int(w / 0.85); while (int(s * 0.85) < w) s++; print s }')
screen_h=$(awk -v h="$height" 'BEGIN { s = int((h + 34) / 0.85); while (int(s * 0.85 - 34) < h) s++; print s }')

start_xvfb() {
  if ! read -r display xvfb_pid < <(scripts/start_xvfb.sh "${screen_w}x${screen_h}"); then
    echo "side_by_side: no Xvfb" >&2
    exit 1
  fi
  # A connection right after another is now and then refused by a new server, and not every
  # program tries twice.
  sleep 1
}

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
swaps() { tr -d ' \n' <"$1" 2>/dev/null || echo 0; }

# measure NAME COMMAND...: prints "name cpu_per_second frames_per_second peak_kib window"
measure() {
  local name=$1
  shift
  start_xvfb
  local count="$work/$name.swaps"
  (cd "$work/$name" && DISPLAY=$display LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null \
    QM_QUESTION_ANSWER=0 XDG_DESKTOP_DIR="$work/$name" HOME="$work/$name" SWAP_COUNT_FILE="$count" \
    LD_PRELOAD="$work/libswaps.so" exec "$@" >/dev/null 2>&1) &
  local pid=$!
  # measure runs in a subshell of its own: whatever way it ends, its program and server go.
  trap 'kill "$pid" "$xvfb_pid" 2>/dev/null || true' EXIT
  sleep "$warm_up"
  kill -0 "$pid" 2>/dev/null || { echo "side_by_side: $name ended early" >&2; exit 1; }
  local hz t0 f0 c0 t1 f1 c1
  hz=$(getconf CLK_TCK)
  t0=$(date +%s.%N); f0=$(swaps "$count"); c0=$(cpu_ticks "$pid")
  sleep "$seconds"
  t1=$(date +%s.%N); f1=$(swaps "$count"); c1=$(cpu_ticks "$pid")
  local peak window
  peak=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status")
  # The program's largest window below the root.
  window=$(DISPLAY=$display xwininfo -root -tree 2>/dev/null | awk '{
      for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+\+/) { split($i, g, /[x+]/); a = g[1] * g[2]
        if (a > best && a < '"$((screen_w * screen_h))"') { best = a; size = g[1] "x" g[2] } }
    } END { print size }' || true)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  awk -v n="$name" -v c=$((c1 - c0)) -v hz="$hz" -v f=$((f1 - f0)) -v t0="$t0" -v t1="$t1" -v p="$peak" -v w="$window" \
    'BEGIN { t = t1 - t0; printf "%s %.3f %.1f %d %s\n", n, c / hz / t, f / t, p, w }'
}

mkdir -p "$work/quillmarn" "$work/other"
cp "$program" "$work/quillmarn/quillmarn"
q=$(measure quillmarn "$work/quillmarn/quillmarn")
lines=("$q")
if [ ${#other[@]} -gt 0 ]; then
  b=$(measure other "${other[@]}")
  lines+=("$b")
fi

echo "software renderer, ${width} x ${height} (quillmarn's window), ${seconds} s after ${warm_up} s, load $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-10s %14s %10s %14s %s\n' program "cpu s per s" "fps" "peak MiB" "window"
for line in "${lines[@]}"; do
  read -r n c f p w <<<"$line"
  awk -v n="$n" -v c="$c" -v f="$f" -v p="$p" -v w="$w" 'BEGIN { printf "%-10s %14.3f %10.1f %14.1f %s\n", n, c, f, p / 1024, w }'
done
read -r _ qc qf qp _ <<<"$q"
[ ${#other[@]} -gt 0 ] || {
  awk -v qc="$qc" -v qf="$qf" 'BEGIN { if (qf > 0) printf "cpu ms per frame: quillmarn %.2f\n", 1000 * qc / qf }'
  exit 0
}
read -r _ bc bf bp _ <<<"$b"
awk -v qc="$qc" -v qf="$qf" -v qp="$qp" -v bc="$bc" -v bf="$bf" -v bp="$bp" 'BEGIN {
  printf "%-10s %14.2f %10.2f %14.2f\n", "ratio", qc / bc, qf / bf, qp / bp
  if (qf > 0 && bf > 0)
    printf "cpu ms per frame: quillmarn %.2f, other %.2f, ratio %.2f\n", 1000 * qc / qf, 1000 * bc / bf, (qc / qf) / (bc / bf)
}'
