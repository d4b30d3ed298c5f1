#!/usr/bin/env bash
# Installs what is missing, builds, and runs the screen saver full screen from its install folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
saver=build/stage/talvera
if [ ! -x "$saver" ]; then
  echo "The screen saver program is not built yet: build/stage/ holds no talvera." >&2
  exit 1
fi
exec "$saver" /s
