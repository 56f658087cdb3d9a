#!/bin/sh
# Renders the game's icon from packaging/wooplume.svg: wooplume.png (48 x 48,
# the Debian package's menu icon) and wooplume.ico (16 to 256 pixels, the
# Windows installer's and shortcut's). Both are committed; run this again
# after changing the SVG. Needs rsvg-convert (librsvg2-bin) and ImageMagick.
set -e
cd "$(dirname "$0")"
command -v rsvg-convert >/dev/null || { echo "rsvg-convert is missing: install librsvg2-bin"; exit 1; }
command -v convert >/dev/null || { echo "convert is missing: install imagemagick"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for size in 16 32 48 256; do
    rsvg-convert -w $size -h $size -o "$work/$size.png" wooplume.svg
done
convert "$work/48.png" -strip -define png:exclude-chunks=date,time -define png:compression-level=9 wooplume.png
convert "$work/16.png" "$work/32.png" "$work/48.png" "$work/256.png" wooplume.ico
echo "packaging/wooplume.png: $(identify -format '%w x %h' wooplume.png)"
echo "packaging/wooplume.ico: $(identify -format '%w ' wooplume.ico)pixels wide"
