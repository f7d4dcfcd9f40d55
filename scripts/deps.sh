# Sourced by scripts/test and scripts/demo: makes sure the Debian packages that the build and the
# tests need are installed. As root it installs what is missing; otherwise it prints the one
# apt-get line to run and stops.
AREAEDIT_PACKAGES=(cmake ninja-build g++ pkg-config libncurses-dev scdoc libgtest-dev libgmock-dev
                   libbenchmark-dev libvterm-dev)

areaedit_missing_packages() {
  local package
  for package in "${AREAEDIT_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
      echo "$package"
  done
}

areaedit_install_packages() {
  local missing
  mapfile -t missing < <(areaedit_missing_packages)
  ((${#missing[@]} == 0)) && return 0
  if [[ $(id -u) -ne 0 ]]; then
    echo "Missing packages; run as root: apt-get install -y ${missing[*]}" >&2
    return 1
  fi
  echo "Installing ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
}
