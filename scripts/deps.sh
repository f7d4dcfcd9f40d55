# SPDX-License-Identifier: MIT
# Sourced by scripts/test, scripts/demo and scripts/bench: makes sure the Debian packages they
# need are installed. As root it installs what is missing; otherwise it prints the one apt-get
# line to run and stops.
#
#   areaedit_install_packages build   what building the editor needs
#   areaedit_install_packages test    that, and the test stack, the second compiler and its
#                                     fuzzing runtime (libFuzzer), the formatter, clang-tidy, the
#                                     manual-page and the packaging tools
#   areaedit_install_packages bench   that, and Google Benchmark
AREAEDIT_BUILD_PACKAGES=(cmake ninja-build g++ libncurses-dev libcsv-dev nlohmann-json3-dev)
AREAEDIT_TEST_PACKAGES=("${AREAEDIT_BUILD_PACKAGES[@]}" pkg-config libgtest-dev libgmock-dev
                        libvterm-dev locales clang libclang-rt-dev clang-format clang-tidy scdoc
                        groff-base dpkg-dev file)
AREAEDIT_BENCH_PACKAGES=("${AREAEDIT_BUILD_PACKAGES[@]}" libbenchmark-dev)

areaedit_missing_packages() {
  local package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
      echo "$package"
  done
}

areaedit_install_packages() {
  local -n wanted="AREAEDIT_${1^^}_PACKAGES"
  local missing
  mapfile -t missing < <(areaedit_missing_packages "${wanted[@]}")
  ((${#missing[@]} == 0)) && return 0
  if [[ $(id -u) -ne 0 ]]; then
    echo "Missing packages; run as root: apt-get install -y ${missing[*]}" >&2
    return 1
  fi
  echo "Installing ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
}

# cmake --build without ninja's "no work to do." line when a folder is up to date; the build's
# status is cmake's (the callers set pipefail).
areaedit_build() {
  cmake --build "$@" | { grep -v '^ninja: no work to do\.$' || true; }
}
