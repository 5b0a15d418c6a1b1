#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need.
# Idempotent: fast and silent when everything is already there.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config make
  # libraries
  qt6-base-dev qt6-translations-l10n libpcre2-dev libicu-dev libssl-dev libzip-dev libpugixml-dev nlohmann-json3-dev
  libmupdf-dev libharfbuzz-dev libfreetype-dev libjpeg-dev libopenjp2-7-dev libjbig2dec0-dev libgumbo-dev
  libmujs-dev libbrotli-dev libpng-dev zlib1g-dev
  libtesseract-dev libleptonica-dev tesseract-ocr-ita tesseract-ocr-eng libqpdf-dev
  fonts-liberation
  # tests and tools (qpdf, pdftotext and unzip: independent readers the output
  # tests use when present)
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth qpdf poppler-utils unzip strace time
  # packaging (make package) and its checks: CPack's DEB generator finds the
  # runtime libraries with dpkg-shlibdeps and file; the desktop entry and the
  # AppStream metadata are validated by their own tools
  dpkg-dev file desktop-file-utils appstream
  # fuzzing (make fuzz): clang with libFuzzer
  clang-14 libfuzzer-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}" >&2
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
