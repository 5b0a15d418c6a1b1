#!/usr/bin/env bash
# Renders the PNG icons of the hicolor theme from app.tarvela.Tarvela.svg with
# ImageMagick (Debian package imagemagick). The PNGs are committed: run this
# only after changing the SVG.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "hicolor/${size}x${size}"
  # Drawn at four times the largest size, then scaled down.
  convert -background none -density 384 app.tarvela.Tarvela.svg -resize "${size}x${size}" -strip \
    -define png:exclude-chunks=date,time "PNG32:hicolor/${size}x${size}/app.tarvela.Tarvela.png"
done
# The Windows icon (installer and executable), from the rendered sizes.
convert hicolor/16x16/app.tarvela.Tarvela.png hicolor/24x24/app.tarvela.Tarvela.png \
  hicolor/32x32/app.tarvela.Tarvela.png hicolor/48x48/app.tarvela.Tarvela.png \
  hicolor/64x64/app.tarvela.Tarvela.png hicolor/256x256/app.tarvela.Tarvela.png app.tarvela.Tarvela.ico
