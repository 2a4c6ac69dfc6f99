#!/usr/bin/env bash
# Sets up, builds KORVA, prepares the run folder and starts KORVA there.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh" build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVA_SANITIZE=OFF
"$top/scripts/prepare-run.sh" "$top/build" "$top/run"
cd "$top/run"
exec "$top/build/bin/korva" "$@"
