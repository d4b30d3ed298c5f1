#!/usr/bin/env bash
# Runs the screen saver, built with AddressSanitizer and UndefinedBehaviorSanitizer, through year
# after year of one-second seasons in each of the three scenes with every bird the settings allow,
# and fails on any sanitizer report, on an unclean end, or when resident memory, open files or
# threads grow by more than 5 % from the year after the first to the last.
# Usage: scripts/soak.sh [seconds]   (default 120, shared by the three scenes). Needs an X display
# (xvfb-run -a) and the normal build's resource archive (scripts/build.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-120}
year=4                 # four seasons of one second
per_scene=$((seconds / 3))
if [ "$per_scene" -lt $((4 * year)) ]; then
  echo "soak: $seconds s is too short; each scene needs at least $((4 * year)) s" >&2
  exit 2
fi
if [ ! -f build/stage/resources ]; then
  echo "soak: build/stage/resources is missing; run scripts/build.sh first" >&2
  exit 2
fi

# The fuzz build already holds every library with the sanitizers; the program only adds its entry.
cmake -S . -B build/fuzz -DTALVERA_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build/fuzz -j"$(nproc)" --target talvera >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/registry" "$work/runtime"
cp build/fuzz/stage/talvera "$work/"
ln -s "$PWD/build/stage/resources" "$work/resources"
# SDL and D-Bus keep their one-time state until SDL_Quit, which a program that ends with its
# process never calls; anything else left at the end is a report.
printf 'leak:libSDL2-2.0.so\nleak:libdbus-1.so\n' >"$work/lsan.supp"

export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null TALVERA_MESSAGE_BOX=stderr
export TALVERA_REGISTRY_DIR="$work/registry" XDG_RUNTIME_DIR="$work/runtime"
export ASAN_OPTIONS="halt_on_error=1:log_path=$work/asan"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$work/ubsan"
export LSAN_OPTIONS="suppressions=$work/lsan.supp:print_suppressions=0"

# The highest resident memory (kB), open files and threads of pid over one year, read twice a
# second; nothing when the process is gone.
peak_over_a_year() {
  local pid=$1 rss=0 fds=0 threads=0 r f t i
  for ((i = 0; i < year * 2; i++)); do
    r=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null) || return 0
    [ -n "$r" ] || return 0
    f=$(ls "/proc/$pid/fd" 2>/dev/null | wc -l)
    t=$(ls "/proc/$pid/task" 2>/dev/null | wc -l)
    ((r > rss)) && rss=$r
    ((f > fds)) && fds=$f
    ((t > threads)) && threads=$t
    sleep 0.5
  done
  echo "$rss $fds $threads"
}

# Whether last is within 5 % of first.
flat() { (($2 * 100 <= $1 * 105)); }

failed=0
fail() { echo "soak: FAIL: $*"; failed=1; }
for scene in 1 2 3; do
  sed -E 's/<(winter|spring|summer|autumn) value="[0-9]+"/<\1 value="1"/;
          s/<(geese|ducks|martins) value="[0-9]+"/<\1 value="10"/;
          s/<index value="[0-9]+"/<index value="'"$scene"'"/' build/stage/settings.xml >"$work/settings.xml"
  "$work/talvera" /s 2>"$work/stderr.txt" &
  pid=$!
  end=$((SECONDS + per_scene))
  echo "scene $scene: one sample a year (peak RSS kB, open files, threads), the first year not counted"
  sleep $((2 * year)) # the start and the first year
  samples=()
  while ((SECONDS + year <= end)); do
    sample=$(peak_over_a_year "$pid")
    [ -n "$sample" ] || break
    samples+=("$sample")
    echo "  $sample"
  done
  if kill -0 "$pid" 2>/dev/null; then
    xdotool key space
    for ((i = 0; i < 100; i++)); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
  fi
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    fail "scene $scene: the saver did not end on a key"
  fi
  status=0
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "scene $scene: the saver ended with status $status"
  if [ ${#samples[@]} -ge 2 ]; then
    read -r rss0 fds0 threads0 <<<"${samples[0]}"
    read -r rss1 fds1 threads1 <<<"${samples[-1]}"
    flat "$rss0" "$rss1" || fail "scene $scene: resident memory grew from $rss0 kB to $rss1 kB"
    flat "$fds0" "$fds1" || fail "scene $scene: open files grew from $fds0 to $fds1"
    flat "$threads0" "$threads1" || fail "scene $scene: threads grew from $threads0 to $threads1"
  else
    fail "scene $scene: the saver ended after ${#samples[@]} samples"
  fi
  for report in "$work"/asan.* "$work"/ubsan.*; do
    [ -e "$report" ] || continue
    cat "$report"
    fail "scene $scene: sanitizer report $(basename "$report")"
    rm -f "$report"
  done
  grep -v '^CRITICAL: ' "$work/stderr.txt" || true
done
if [ "$failed" -eq 0 ]; then
  echo "soak: PASS: $seconds s, three scenes, no sanitizer report, memory, files and threads flat"
else
  echo "soak: FAIL"
fi
exit "$failed"
