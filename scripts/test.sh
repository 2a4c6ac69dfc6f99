#!/usr/bin/env bash
# Sets up, builds everything with the sanitizers and runs every test; then the machine, sound and
# MIDI tests again under ThreadSanitizer: there the timer, audio and MIDI input threads meet the
# program (the other folders' code runs on the main thread alone).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh" build-test -DCMAKE_BUILD_TYPE=Debug -DKORVA_SANITIZE=ON -DKORVA_WERROR=ON
"$top/scripts/build.sh" build-tsan -DCMAKE_BUILD_TYPE=Debug -DKORVA_TSAN=ON -DKORVA_WERROR=ON \
  -DKORVA_BENCH=OFF "-DKORVA_PARTS=platform;tools;core;ui;song;piano3d;sound;help;midi" \
  "-DKORVA_TEST_PARTS=platform;sound;midi"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# Two at a time: every test works in a folder of its own.
(cd "$top/build-test" && ctest --output-on-failure -j2 --timeout 120)
(cd "$top/build-tsan" && ctest --output-on-failure -j2 --timeout 120)
