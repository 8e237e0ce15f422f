#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Only what is missing is installed; apt-get update runs first when anything is.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git
    clang libclang-rt-14-dev
    qt6-base-dev libgl-dev fonts-liberation fonts-crosextra-carlito fontconfig xdg-utils
    libxlsxwriter-dev zlib1g-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    python3 python3-openpyxl python3-uno
    libreoffice-calc libreoffice-dev
    locales qt6-translations-l10n
    libxml2-dev poppler-utils
    lintian desktop-file-utils appstream man-db dpkg-dev bash-completion
    xvfb xauth x11-apps x11-utils imagemagick
    time util-linux
    g++-mingw-w64-x86-64-posix libz-mingw-w64-dev mingw-w64-tools
    wine wine64 nsis googletest zip
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    "${sudo_cmd[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The Windows build takes libxlsxwriter from the distribution's source package
# (scripts/windows-deps.sh builds it for Windows), which needs a deb-src entry for
# bookworm main. It is derived from the machine's own entry for bookworm main, so the
# same mirror serves both.
if ! apt-get source --print-uris libxlsxwriter >/dev/null 2>&1; then
    uri=$(scripts/debian-mirror.sh)
    {
        echo "# Added by Verdaxo's scripts/install-deps.sh: sources for the Windows build."
        echo "Types: deb-src"
        echo "URIs: $uri"
        echo "Suites: bookworm"
        echo "Components: main"
        echo "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg"
    } | "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/verdaxo-sources.sources >/dev/null
    "${sudo_cmd[@]}" apt-get update
fi

# The locales our users run under, which the tests use too: the usual Russian desktop,
# and the two single-byte Cyrillic charsets a terminal may still be set to.
locales=("ru_RU.UTF-8 UTF-8" "ru_RU.CP1251 CP1251" "ru_RU.KOI8-R KOI8-R")
have=$(locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]' | tr -d '-')
generate=0
for entry in "${locales[@]}"; do
    name=${entry%% *}
    wanted=$(echo "$name" | tr '[:upper:]' '[:lower:]' | tr -d '-')
    if ! grep -qx "$wanted" <<<"$have"; then
        if ! grep -qx "$entry" /etc/locale.gen 2>/dev/null; then
            echo "$entry" | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
        fi
        generate=1
    fi
done
if [ "$generate" -eq 1 ]; then
    "${sudo_cmd[@]}" locale-gen
fi
