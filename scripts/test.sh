#!/usr/bin/env bash
# Builds everything and runs all tests twice: a normal build with the default
# compiler (g++), then a Debug build with clang++, AddressSanitizer and
# UndefinedBehaviorSanitizer, in which the debug checks are on. Two compilers
# see more faults than one; warnings are errors in both. First it checks that
# every tracked C++ file is formatted as .clang-format says.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

echo "=== formatting (clang-format)"
command -v clang-format >/dev/null || { echo "clang-format is needed (apt-get install clang-format)"; exit 1; }
command -v clang++ >/dev/null || { echo "clang++ is needed (apt-get install clang)"; exit 1; }
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
else
  find . -path ./build\* -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 clang-format --dry-run -Werror
fi

run_suite() {
  local dir=$1; shift
  echo "=== ${dir}: configure and build"
  cmake -S . -B "$dir" -DORV_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  echo "=== ${dir}: tests"
  (cd "$dir" && ctest --output-on-failure -j"$jobs")
}

run_suite build
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite build-clang-asan -DCMAKE_CXX_COMPILER=clang++ -DORV_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
echo "=== all tests passed"
