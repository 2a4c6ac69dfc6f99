#!/usr/bin/env bash
# Fills a run folder with the delivered data files of a build. Usage: prepare-run.sh BUILD RUN
set -euo pipefail
build=$1; run=$2
mkdir -p "$run"
if compgen -G "$build/share/korva/*" >/dev/null; then
  cp -f "$build"/share/korva/* "$run"/
fi
# The program checks for and starts the manual viewer by its DOS name.
if [[ -x "$build/bin/korvadoc" ]]; then
  ln -sf "$build/bin/korvadoc" "$run/KORVADOC.EXE"
fi
