#!/usr/bin/env bash
# Builds everything and runs all tests twice: a normal build with the default
# compiler (g++), then a Debug build with clang++, AddressSanitizer and
# UndefinedBehaviorSanitizer, in which the debug checks are on. Two compilers
# see more faults than one; warnings are errors in both. First it checks that
# every tracked C++ file is formatted as .clang-format says.
#
# What it needs and lacks it installs with apt-get when it runs as root (set
# ORV_NO_INSTALL=1 to keep it from doing so); otherwise it says in one line what
# to install. groff and man-db are optional: without them the man page checks skip.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/requirements.sh
jobs=$(nproc 2>/dev/null || echo 2)

need=$(missing_test_tools)
optional=$(missing_optional_tools)
if can_install; then
  # shellcheck disable=SC2086
  install_packages $need $optional
  # shellcheck disable=SC2086
  install_packages $(missing_sanitizer_runtime)
  need=$(missing_test_tools)
  optional=$(missing_optional_tools)
fi
[ -z "$need" ] && need=$(missing_sanitizer_runtime)
if [ -n "$need" ]; then
  echo "scripts/test.sh needs: apt-get install $need${optional:+ (and, for the man page checks, $optional)}"
  exit 1
fi
[ -z "$optional" ] || echo "=== without $optional the man page checks skip (apt-get install $optional)"

echo "=== formatting (clang-format)"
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
