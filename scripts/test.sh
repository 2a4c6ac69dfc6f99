#!/usr/bin/env bash
# Sets up, builds everything with the sanitizers and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh" build-test -DCMAKE_BUILD_TYPE=Debug -DKORVA_SANITIZE=ON
cd "$top/build-test"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# Serial: some program tests share folders of the build.
ctest --output-on-failure --timeout 600
