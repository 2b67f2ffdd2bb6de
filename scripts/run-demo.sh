#!/usr/bin/env bash
# Sets up and builds, copies the bundled demo classroom into a fresh folder under run/,
# and starts the handset there (and the teacher's console when it is built).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
classroom="$here/run/classroom-$(date +%Y%m%d-%H%M%S)"
mkdir -p "$classroom"
cp -r "$here/build/demo/data" "$classroom/data"
echo "Demo classroom: $classroom"
if [ -x "$here/build/console/app/QuilvaneZER3_Admin" ]; then
  (cd "$classroom/data/admin" && "$here/build/console/app/QuilvaneZER3_Admin" &)
fi
cd "$classroom" && exec "$here/build/handset/app/QuilvaneZER3"
