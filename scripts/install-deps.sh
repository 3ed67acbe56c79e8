#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need; installs only what is missing.
set -euo pipefail
pkgs=(
  cmake ninja-build g++ make pkg-config git
  libsdl2-dev libepoxy-dev libgl1-mesa-dev libgl1-mesa-dri libegl1 libegl-mesa0 libglx-mesa0 libglm-dev libbullet-dev
  libopenal-dev libsqlite3-dev nlohmann-json3-dev libcli11-dev libspdlog-dev
  libenet-dev libhiredis-dev redis-server libcurl4-openssl-dev libssl-dev libstb-dev fonts-dejavu-core
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth time
)
# Extra groups for the targets that need more than the build and the tests: make fuzz, the fault runs,
# make bench (jq reads the benchmarks' JSON for the closing table).
case "${1:-}" in
  fuzz) pkgs+=(clang libclang-rt-14-dev) ;;
  bench) pkgs+=(jq) ;;
  faults) pkgs+=(nftables iproute2) ;;
esac
missing=()
for p in "${pkgs[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0
echo "Installing missing packages: ${missing[*]}"
sudo=""
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "Missing packages (${missing[*]}) and no sudo: install them as root." >&2; exit 1; }
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
