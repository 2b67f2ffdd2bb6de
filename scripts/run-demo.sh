#!/usr/bin/env bash
# Sets up and builds the two programs and the demo classroom, copies the classroom into a fresh
# folder under run/, and starts the teacher's console (from data/admin) and the handset there.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
# Tests and benchmarks are left out: scripts/test.sh builds those.
"$here/scripts/setup.sh" QuilvaneZER3 QuilvaneZER3_Admin demo_data_folder
classroom="$here/run/classroom-$(date +%Y%m%d-%H%M%S)"
mkdir -p "$classroom"
cp -r "$here/build/demo/data" "$classroom/data"
echo "Demo classroom: $classroom"
(cd "$classroom/data/admin" && "$here/build/console/app/QuilvaneZER3_Admin" &)
cd "$classroom" && exec "$here/build/handset/app/QuilvaneZER3"
