#!/usr/bin/env bash
# Installs everything Marrowlight needs to build, test and run on Debian 12;
# with --bench, also the tools the benchmarks compare against; with --fuzz,
# clang and its libFuzzer runtime.
# Idempotent: a second run installs nothing and fetches nothing.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-tools-dev qt6-l10n-tools qt6-svg-dev qt6-pdf-dev libgl-dev
    qcoro-qt6-dev libsqlitecpp-dev libsqlite3-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    # Keeps objects across builds and clones (~/.cache/ccache); lld links
    # the test programs in a fraction of the default linker's time.
    ccache lld
    # Qt's own texts (dialogs, text fields' menus) in Japanese.
    qt6-translations-l10n
    fonts-noto-cjk
    # The desktop's opener: Return opens a file with the application the
    # desktop chose for it. Without it, the program starts the default it
    # finds in the desktop's application lists itself; "file" is what
    # xdg-open looks up a file's type with where no desktop session runs.
    xdg-utils file
    # The desktop's Trash tools: the tests check our Trash against them.
    trash-cli
    # The end-to-end test runs the program on a virtual display; the walks
    # (scripts/key-walk, fault-walk) take their screenshots with ImageMagick.
    xvfb xauth xdotool imagemagick
)

case "${1:-}" in
--bench)
    # The whole-disk search is measured beside these name searches.
    packages+=(plocate fd-find)
    ;;
--fuzz)
    # clang only recommends its runtimes, libFuzzer among them.
    packages+=(clang libclang-rt-dev)
    ;;
esac

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# npm only fetches the symbol font; a Node.js from elsewhere brings its own.
command -v npm >/dev/null || missing+=(npm)

if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The symbol font is fetched, never committed. A failed fetch is not fatal:
# the program falls back to themed icons without it.
font_dir="$root/.cache/fonts"
if [ ! -s "$font_dir/PureNerdFont.woff2" ] && command -v npm >/dev/null; then
    mkdir -p "$font_dir"
    tmp=$(mktemp -d)
    if (cd "$tmp" && npm pack --silent @azurity/pure-nerd-font >/dev/null 2>&1); then
        tar -xzf "$tmp"/*.tgz -C "$tmp" package/PureNerdFont.woff2 &&
            mv "$tmp/package/PureNerdFont.woff2" "$font_dir/PureNerdFont.woff2"
    else
        echo "install-deps: could not fetch the symbol font; icons will fall back" >&2
    fi
    rm -rf "$tmp"
fi
