#!/bin/sh
# Renders the game's pictures from their SVG sources in data/src/ into
# data/Texture/. The engine keeps colours as RGB565, so each picture is
# dithered to those levels here (an 8x8 ordered dither to 32, 64 and 32
# levels, which the engine's conversion keeps exactly): smooth gradients
# would otherwise show bands. Alpha is left as drawn.
# Needs rsvg-convert (librsvg2-bin), ImageMagick and the Comfortaa typeface
# (fonts-comfortaa), all installed by scripts/install-deps.sh.
set -e
cd "$(dirname "$0")/.."
command -v rsvg-convert >/dev/null || { echo "rsvg-convert is missing: install librsvg2-bin"; exit 1; }
command -v convert >/dev/null || { echo "convert is missing: install imagemagick"; exit 1; }
fc-list | grep -q Comfortaa || { echo "the Comfortaa typeface is missing: install fonts-comfortaa"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p data/Texture
for source in data/src/*.svg; do
    name=$(basename "$source" .svg)
    rsvg-convert -o "$work/$name.png" "$source"
    convert "$work/$name.png" -channel RGB -ordered-dither o8x8,32,64,32 +channel \
        -strip -define png:exclude-chunks=date,time -define png:compression-level=9 \
        "data/Texture/$name.png"
    echo "data/Texture/$name.png: $(identify -format '%w x %h' "data/Texture/$name.png")"
done
