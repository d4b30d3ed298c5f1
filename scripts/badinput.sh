#!/usr/bin/env bash
# Runs the installed screen saver on bad input, one case per install folder and X server, several
# at once: every damaged copy of the resource archive that archivedamage makes, a missing and an
# empty archive, damaged timetables (events.xml) packed into the archive, and damaged settings.
# Each case must end cleanly (the saver runs and ends on a key, or it stops by itself with a
# message), never on a signal or by hanging, and must leave settings.xml as it was or as the
# saver's own write-back leaves it: the same document, never cut short or emptied.
# Usage: scripts/badinput.sh   (after scripts/build.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
stage=$PWD/build/stage
damage=$PWD/build/tools/archivedamage/archivedamage
veskpack=$PWD/build/tools/veskpack/veskpack
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=1 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
export TALVERA_MESSAGE_BOX=stderr stage damage veskpack work

# The settings file's scene index that shows the scene of folder 0N (the file swaps 1 and 2).
scene_index() { case $1 in 1) echo 2 ;; 2) echo 1 ;; *) echo "$1" ;; esac; }

# The cases, one line each: name, settings index and what is damaged. Archive members in a
# scene's folder run in that scene, the others in each scene in turn.
cases=$work/cases
n=0
while IFS=$'\t' read -r name what; do
  folder=$(sed -nE 's|^0([1-3])/.*|\1|p' <<<"$what")
  printf '%s\t%s\t%s\n' "$name" "$(scene_index "${folder:-$((n % 3 + 1))}")" "$what"
  n=$((n + 1))
done < <("$damage" "$stage/resources") >"$cases"
printf 'archive-missing\t1\tno resource archive\narchive-empty\t2\tan empty resource archive\n' >>"$cases"
for scene in 1 2 3; do
  for how in cut flipped empty values textures; do
    printf 'events-%s-%s\t%s\t0%s/events.xml %s\n' "$scene" "$how" "$(scene_index $scene)" "$scene" "$how" >>"$cases"
  done
done
for how in cut flipped empty missing garbage birds values; do
  printf 'settings-%s\t3\tsettings.xml %s\n' "$how" "$how" >>"$cases"
done
"$veskpack" --extract "$stage/resources" "$work/content" >/dev/null

# The installed settings with one-second seasons and the given scene.
settings() {
  sed -E 's/<(winter|spring|summer|autumn) value="[0-9]+"/<\1 value="1"/;
          s/<index value="[0-9]+"/<index value="'"$1"'"/' "$stage/settings.xml"
}

# Cuts a file to its first half, or flips one bit of its middle byte.
cut_half() { truncate -s $(($(stat -c %s "$1") / 2)) "$1"; }
flip_middle() {
  local offset=$(($(stat -c %s "$1") / 2)) byte
  byte=$(od -An -tu1 -j "$offset" -N1 "$1")
  printf "\\$(printf %03o $((byte ^ 0x10)))" | dd of="$1" bs=1 seek="$offset" conv=notrunc status=none
}

# Damages the settings or events file of a case in the way its name says.
damage_xml() {
  case $2 in
    cut) cut_half "$1" ;;
    flipped) flip_middle "$1" ;;
    empty) : >"$1" ;;
    missing) rm "$1" ;;
    garbage) head -c 4096 "$stage/resources" >"$1" ;;
    birds) sed -Ei 's/<(geese|martins) value="[0-9]+"/<\1 value="2147483647"/; s/<ducks value="[0-9]+"/<ducks value="-5"/' "$1" ;;
    textures) sed -Ei 's/tex(1|2)?="[^"]*"/tex\1="nosuch"/g' "$1" ;;
    values)
      if [[ $1 == */events.xml ]]; then
        sed -Ei 's/start="[^"]*"/start="nan"/g; s/end="[^"]*"/end="-1e39"/g; s/layer="[^"]*"/layer="99999"/g;
                 s/(width|height)="[^"]*"/\1="1e30"/g' "$1"
      else
        sed -Ei 's/<(winter|summer) value="[0-9]+"/<\1 value="-1"/; s/<spring value="[0-9]+"/<spring value="2147483647"/;
                 s/<index value="[0-9]+"/<index value="7"/; s/<videomode value="[0-9]+"/<videomode value="99999"/;
                 s/<mode id="16" width="[0-9]+" height="[0-9]+" colordepth="[0-9]+"/<mode id="16" width="0" height="-1" colordepth="7"/' "$1"
      fi ;;
  esac
}

# The same document as far as the saver's write-back goes: byte for byte, or both well formed
# with the same tree apart from white space and the rotation's `last`.
canonical() { xmllint --c14n "$1" | sed -E 's/ last="[^"]*"//' | tr -d ' \n\t'; }
same_document() {
  cmp -s "$1" "$2" && return 0
  xmllint --noout "$1" 2>/dev/null && xmllint --noout "$2" 2>/dev/null &&
    [ "$(canonical "$1")" = "$(canonical "$2")" ]
}

# Runs one case on X display 200 + its number (or the next free one); prints "ok ..." or
# "FAIL ..." with the saver's messages.
run_case() {
  local number=$1 name=$2 index=$3 what=$4 dir=$work/$2 status=0
  mkdir -p "$dir/registry" "$dir/runtime"
  cp "$stage/talvera" "$dir/"
  settings "$index" >"$dir/settings.xml"
  case $name in
    archive-missing) ;;
    archive-empty) : >"$dir/resources" ;;
    events-*)
      cp -r "$work/content" "$dir/content"
      damage_xml "$dir/content/0${name:7:1}/events.xml" "${name:9}"
      "$veskpack" pack "$dir/content" "$dir/resources" --filter lzma --ext xml >/dev/null
      rm -r "$dir/content" ;;
    settings-*)
      ln -s "$stage/resources" "$dir/resources"
      damage_xml "$dir/settings.xml" "${name#settings-}" ;;
    *) "$damage" "$stage/resources" "$name" "$dir/resources" ;;
  esac
  [ -e "$dir/settings.xml" ] && cp "$dir/settings.xml" "$dir/settings.before"
  # The saver gets two seconds, then a key every half second; what has not ended 15 s later hangs.
  TALVERA_REGISTRY_DIR=$dir/registry XDG_RUNTIME_DIR=$dir/runtime \
    xvfb-run -a -n $((200 + number)) -s "-screen 0 800x600x24" bash -c '
      "$1/talvera" /s 2>"$1/stderr.txt" & pid=$!
      sleep 2
      for ((i = 0; i < 30; i++)); do
        kill -0 $pid 2>/dev/null || break
        xdotool key space 2>/dev/null
        sleep 0.5
      done
      kill -0 $pid 2>/dev/null && { kill -KILL $pid; wait $pid; exit 124; }
      wait $pid' _ "$dir" || status=$?
  local messages
  messages=$(grep -v '^CRITICAL: ' "$dir/stderr.txt" | head -3 | tr '\n' ' ')
  local verdict=ok
  if [ "$status" -eq 124 ]; then
    verdict="FAIL hung"
  elif [ "$status" -gt 128 ]; then
    verdict="FAIL ended on signal $((status - 128))"
  elif [ "$status" -ne 0 ] && [ -z "$messages" ]; then
    verdict="FAIL ended with status $status and no message"
  elif [ -e "$dir/settings.before" ] && ! same_document "$dir/settings.before" "$dir/settings.xml"; then
    verdict="FAIL settings.xml changed: $(head -c 200 "$dir/settings.xml" | tr '\n' ' ')"
  elif [ ! -e "$dir/settings.before" ] && [ -e "$dir/settings.xml" ]; then
    verdict="FAIL settings.xml was made"
  fi
  printf '%s %s (%s), status %s: %s\n' "$verdict" "$name" "$what" "$status" "${messages:-no message}"
  rm -rf "$dir"
}
export -f run_case settings damage_xml cut_half flip_middle canonical same_document

start=$SECONDS
results=$work/results
nl -w1 -s$'\t' "$cases" | tr '\t\n' '\0\0' |
  xargs -0 -n4 -P"$(nproc)" bash -c 'run_case "$@"' _ >"$results"
grep -v '^ok ' "$results" || true
total=$(wc -l <"$results")
failed=$(grep -vc '^ok ' "$results" || true)
told=$(grep '^ok ' "$results" | grep -vc ': no message$' || true)
echo "badinput: $total cases in $((SECONDS - start)) s: $((total - failed)) ended cleanly ($told with a message)," \
  "$failed failed"
[ "$failed" -eq 0 ]
