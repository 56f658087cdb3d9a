#!/bin/sh
# Writes the pictures of the program's sprite test scene into data/Texture/
# with ImageMagick (/usr/bin/convert from the Debian package imagemagick):
# a disc with a soft alpha edge (PNG) and an eight-cel spinner (GIF).
set -e
out=${1:-data/Texture}
mkdir -p "$out"
convert=/usr/bin/convert

# A shaded disc whose alpha falls off towards the rim, and a hard-edged ring.
"$convert" -size 96x96 radial-gradient:'#ffe070'-'#d03070' \
    \( -size 96x96 radial-gradient:white-black -level 0%,60% \) \
    -alpha off -compose CopyOpacity -composite \
    -fill none -stroke '#402060' -strokewidth 3 -draw 'circle 48,48 48,20' -draw 'line 48,48 92,48' \
    -define png:color-type=6 "$out/TestDisc.png"

# Eight cels of a dot going round, 1/10 s each, on a transparent ground.
frames=""
for i in 0 1 2 3 4 5 6 7; do
    x=$(awk -v i="$i" 'BEGIN { printf "%d", 32 + 22 * cos(i * 3.14159265 / 4) }')
    y=$(awk -v i="$i" 'BEGIN { printf "%d", 32 + 22 * sin(i * 3.14159265 / 4) }')
    "$convert" -size 64x64 xc:none -fill '#30c0ff' -draw "circle $x,$y $((x + 8)),$y" \
        -fill '#ffffff' -draw "point 32,32" "$out/cel$i.png"
    frames="$frames $out/cel$i.png"
done
# shellcheck disable=SC2086
"$convert" -delay 10 -dispose Background $frames -loop 0 "$out/TestSpinner.gif"
rm -f $frames
