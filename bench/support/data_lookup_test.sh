#!/bin/sh
# A benchmark finds its data files from any current folder, and one copied away from its build
# says that they are missing and fails instead of measuring nothing.
set -u
bench=$1
name=$(basename "$bench")
(cd / && "$bench" --benchmark_list_tests >/dev/null) || { echo "$name failed from /"; exit 1; }
away=$(mktemp -d)
mkdir "$away/bench"
cp "$bench" "$away/bench/"
"$away/bench/$name" --benchmark_list_tests >"$away/out" 2>"$away/err"
status=$?
cat "$away/err"
grep -q "delivered data files" "$away/err"
said=$?
rm -rf "$away"
[ "$status" -eq 1 ] && [ "$said" -eq 0 ]
