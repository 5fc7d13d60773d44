# What the test command needs on a machine, and how a fresh Debian machine gets it.
# Sourced by scripts/test.sh and .ci/run; the README's Requirements list the same.
#
#   missing_test_tools     the Debian packages scripts/test.sh cannot run without, missing here
#   missing_optional_tools those whose tests skip without them (the man page rendering)
#   missing_ci_tools       what CI adds: Gramps and the package of the example GEDCOM files
#   missing_sanitizer_runtime  clang's sanitizer runtime, when clang++ cannot link with it
#   can_install            true when apt-get may install here (root, apt-get, not ORV_NO_INSTALL)
#   install_packages P...  apt-get install, quietly

missing_test_tools() {
  local need=()
  command -v g++ >/dev/null || need+=(g++)
  command -v cmake >/dev/null || need+=(cmake)
  # CMake's default generator, unless another is chosen.
  [ -n "${CMAKE_GENERATOR:-}" ] || command -v make >/dev/null || need+=(make)
  [ -e /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
  # The sanitizer build is made with clang++; every C++ file is checked with clang-format.
  command -v clang++ >/dev/null || need+=(clang)
  command -v clang-format >/dev/null || need+=(clang-format)
  # End-to-end tests read gzip'd example files; the install check compares files.
  command -v gzip >/dev/null || need+=(gzip)
  command -v cmp >/dev/null || need+=(diffutils)
  echo "${need[@]}"
}

missing_optional_tools() {
  local need=()
  # The man pages are rendered with groff and man-db's man to check them.
  command -v groff >/dev/null || need+=(groff)
  command -v man >/dev/null || need+=(man-db)
  echo "${need[@]}"
}

missing_ci_tools() {
  local need=()
  # The end-to-end tests import with Gramps and read the example GEDCOM files of the
  # gramps and libgedcom-perl packages.
  command -v gramps >/dev/null || need+=(gramps)
  dpkg -s libgedcom-perl >/dev/null 2>&1 || need+=(libgedcom-perl)
  echo "${need[@]}"
}

# clang's sanitizer runtime is a package of its own on some releases.
missing_sanitizer_runtime() {
  command -v clang++ >/dev/null || return 0
  local probe
  probe=$(mktemp)
  if ! echo 'int main() { return 0; }' |
      clang++ -x c++ - -fsanitize=address,undefined -o "$probe" 2>/dev/null; then
    local major
    major=$(clang++ --version | sed -n 's/.*clang version \([0-9]*\).*/\1/p' | head -1)
    echo "libclang-rt-$major-dev"
  fi
  rm -f "$probe"
}

can_install() {
  [ -z "${ORV_NO_INSTALL:-}" ] && [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null
}

install_packages() {
  [ $# -gt 0 ] || return 0
  echo "=== installing: $*"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq && apt-get install -y -qq "$@" >/dev/null
}
