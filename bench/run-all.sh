#!/usr/bin/env bash
# Runs every benchmark program of the build (scripts/build.sh first) and prints one table of their
# figures: what is measured, the goal, the measured value and whether it meets the goal. The
# programs that draw run on Mesa's software rasteriser under their own Xvfb server; sound goes
# to SDL's disk driver. The full output of each program is kept in the log folder it names. The
# exit status is 1 when a program fails or a goal is missed.
#
#   bench/run-all.sh [build folder]
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench"
stage="$build/stage"
logs=$(mktemp -d /tmp/talvera-bench.XXXXXX)

export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null TALVERA_MESSAGE_BOX=stderr
export XDG_RUNTIME_DIR="$logs/runtime" TALVERA_REGISTRY_DIR="$logs/registry"
mkdir -p "$XDG_RUNTIME_DIR" "$TALVERA_REGISTRY_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# name, needs a display (screen size or -), arguments
runs=(
  "dsound_mixer_bench|-|"
  "x_load_bench|-|"
  "flock_bench|-|"
  "archive_lzma_bench|-|"
  "ddraw_quads_bench|1280x1024|"
  "scene_frame_bench|1280x1024|$stage"
  "saver_start_bench|800x600|$stage"
  "birdsound_content_bench|-|"
  "pictures_content_bench|-|"
)

failed=0
for run in "${runs[@]}"; do
  IFS='|' read -r name screen args <<<"$run"
  program="$bench/$name"
  if [ ! -x "$program" ]; then
    printf 'figure\t%s\t-\tnot built\tno\n' "$name" >"$logs/$name.log"
    failed=1
    continue
  fi
  echo "running $name ..." >&2
  if [ "$screen" = - ]; then
    "$program" $args >"$logs/$name.log" 2>&1
  else
    xvfb-run -a -s "-screen 0 ${screen}x24" "$program" $args >"$logs/$name.log" 2>&1
  fi
  status=$?
  if [ $status -ne 0 ] || ! grep -q $'^figure\t' "$logs/$name.log"; then
    printf 'figure\t%s\t-\tfailed (exit %d)\tno\n' "$name" "$status" >>"$logs/$name.log"
    failed=1
  fi
done

echo
echo "Benchmarks on $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at the end; logs in $logs"
echo
echo "| figure | goal | measured | met |"
echo "|---|---|---|---|"
for run in "${runs[@]}"; do
  name=${run%%|*}
  grep $'^figure\t' "$logs/$name.log" | while IFS=$'\t' read -r _ figure goal measured met; do
    echo "| $figure | $goal | $measured | $met |"
  done
done
grep -h $'^figure\t' "$logs"/*.log | cut -f5 | grep -qx no && failed=1
exit $failed
