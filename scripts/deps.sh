#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
    libssl-dev libicu-dev libcurl4-openssl-dev libsqlite3-dev libgmp-dev libglm-dev
    nlohmann-json3-dev libpugixml-dev libmcrypt-dev libcli11-dev
    libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core libcpp-httplib-dev libstb-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    rapidjson-dev  # benchmark only: the peer of bench/bench_json.cpp
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    if [[ "$status" != "install ok installed" ]]; then
        missing+=("$p")
    fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
    exit 0
fi

echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
