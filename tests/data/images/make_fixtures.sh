#!/bin/sh
# Makes the image fixtures of the import tests and their references, from
# this folder: real encoders write the files (ImageMagick's convert, cjpeg,
# and write_tga.py for the TGA layouts ImageMagick does not write), and
# ImageMagick decodes each one into reference/NAME.rgba, R, G, B, A bytes
# per pixel, rows top to bottom. A GIF's reference holds one screen-sized
# cel per frame, each with only that frame's rectangle on transparent black.
#
# Needs the Debian packages imagemagick (its real /usr/bin/convert: another
# convert may come first on the PATH) and libjpeg-turbo-progs.
set -eu
cd "$(dirname "$0")"
IM="/usr/bin/convert -define png:exclude-chunks=date,time"
ID=/usr/bin/identify
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
rm -rf png jpg gif tga reference
mkdir -p png jpg gif tga reference

# Source pictures: few colours with partial alpha (fits a palette), a smooth
# opaque one, and a grey one.
$IM -size 23x17 xc:none +antialias \
    -fill 'rgba(255,0,0,1)' -draw 'rectangle 2,2 10,8' \
    -fill 'rgba(0,128,255,0.5)' -draw 'circle 15,9 20,12' \
    -fill 'rgba(20,200,40,0.25)' -draw 'rectangle 0,13 22,16' \
    -fill 'rgba(250,250,0,1)' -draw 'point 22,0' -depth 8 "$TMP/shapes.png"
$IM -size 23x17 gradient:'#ff8020-#2040c0' -fill '#10e0a0' -draw 'circle 8,8 12,10' \
    -depth 8 "$TMP/smooth.png"
$IM -size 23x17 gradient:white-black -colorspace Gray -depth 8 "$TMP/grey.png"

# PNG
$IM "$TMP/shapes.png" -strip png/palette_trns.png                       # palette + tRNS with partial alpha
$IM "$TMP/smooth.png" -colors 12 -strip -define png:color-type=3 png/palette_opaque.png
$IM "$TMP/grey.png" -strip -define png:color-type=0 png/grey8.png
$IM "$TMP/grey.png" -posterize 16 -strip -depth 4 png/grey4.png
$IM "$TMP/grey.png" \( "$TMP/shapes.png" -alpha extract \) -alpha off -compose CopyOpacity -composite \
    -strip -define png:color-type=4 png/grey_alpha.png
$IM "$TMP/smooth.png" -depth 16 -strip PNG48:png/rgb16.png
$IM "$TMP/shapes.png" -depth 16 -strip PNG64:png/rgba16.png
$IM "$TMP/shapes.png" -strip PNG32:png/rgba8.png
$IM "$TMP/smooth.png" -strip -interlace PNG PNG24:png/rgb_interlaced.png

# JPEG (JFIF), from cjpeg
$IM -size 32x24 -seed 7 plasma:orange-navy -depth 8 "$TMP/photo.ppm"
cjpeg -quality 90 "$TMP/photo.ppm" > jpg/photo.jpg
cjpeg -quality 90 -grayscale "$TMP/photo.ppm" > jpg/grey.jpg
cjpeg -quality 85 -progressive -sample 2x2 "$TMP/photo.ppm" > jpg/progressive.jpg

# GIF: an animation of four frames with their own delays, rectangles and
# local palettes, one with transparent pixels; and an interlaced still of
# 29 rows, so every pass of the interlace has an uneven count.
$IM -dispose none \
    -delay 10 -size 20x14 gradient:red-blue \
    -delay 25 -page 20x14+5+4 \( -size 9x7 xc:none -fill '#00c000' -draw 'circle 4,3 7,4' \) \
    -delay 7 -page +2+3 -size 11x8 gradient:yellow-green \
    -delay 130 -page +0+0 -size 20x14 xc:'#303030' \
    gif/anim.gif
$IM -size 19x29 gradient:'#ff0000-#0000ff' -colors 32 -interlace GIF gif/interlaced.gif

# TGA from ImageMagick: every type at its depths, bottom-up, no footer.
$IM "$TMP/shapes.png" -type Palette tga/im_type1.tga
$IM "$TMP/smooth.png" -type TrueColor tga/im_type2_24.tga
$IM "$TMP/shapes.png" -type TrueColorAlpha tga/im_type2_32.tga
$IM "$TMP/smooth.png" -type TrueColor -depth 5 tga/im_type2_16.tga
$IM "$TMP/grey.png" -type Grayscale tga/im_type3.tga
$IM "$TMP/shapes.png" -type Palette -compress RLE tga/im_type9.tga
$IM "$TMP/smooth.png" -type TrueColor -compress RLE tga/im_type10_24.tga
$IM "$TMP/shapes.png" -type TrueColorAlpha -compress RLE tga/im_type10_32.tga
$IM "$TMP/grey.png" -type Grayscale -compress RLE tga/im_type11.tga

# TGA from write_tga.py: the other layouts.
$IM "$TMP/shapes.png" -depth 8 rgba:"$TMP/shapes.rgba"
$IM "$TMP/smooth.png" -alpha opaque -depth 8 rgba:"$TMP/smooth.rgba"
$IM "$TMP/grey.png" -alpha opaque -depth 8 rgba:"$TMP/grey.rgba"
$IM -size 150x3 xc:'#4080c0' -fill '#c04080' -draw 'rectangle 10,1 12,1' -alpha opaque \
    -depth 8 rgba:"$TMP/wide.rgba"
T="python3 write_tga.py"
$T "$TMP/shapes.rgba" 23 17 tga/type1_map16_origin_top_footer.tga --type 1 --depth 8 --map-bits 16 --map-origin 5 --top --footer
$T "$TMP/shapes.rgba" 23 17 tga/type1_map32_alpha.tga --type 1 --depth 8 --map-bits 32 --alpha-bits 8
$T "$TMP/shapes.rgba" 23 17 tga/type9_map15_top.tga --type 9 --depth 8 --map-bits 15 --top
$T "$TMP/smooth.rgba" 23 17 tga/type2_15_top_footer.tga --type 2 --depth 15 --top --footer
$T "$TMP/smooth.rgba" 23 17 tga/type2_16.tga --type 2 --depth 16
$T "$TMP/smooth.rgba" 23 17 tga/type2_24_id_unused_map.tga --type 2 --depth 24 --id 'a picture' --unused-map
$T "$TMP/smooth.rgba" 23 17 tga/type2_24_right_to_left.tga --type 2 --depth 24 --right
$T "$TMP/shapes.rgba" 23 17 tga/type2_32_top_extension.tga --type 2 --depth 32 --top --footer --attributes 3
$T "$TMP/shapes.rgba" 23 17 tga/type10_32_footer.tga --type 10 --depth 32 --footer
$T "$TMP/smooth.rgba" 23 17 tga/type10_16_top.tga --type 10 --depth 16 --top
$T "$TMP/wide.rgba" 150 3 tga/type10_24_long_runs.tga --type 10 --depth 24 --top
$T "$TMP/grey.rgba" 23 17 tga/type3_top_footer.tga --type 3 --depth 8 --top --footer
$T "$TMP/grey.rgba" 23 17 tga/type11_top.tga --type 11 --depth 8 --top

# References: ImageMagick's decode of every file.
for f in png/* jpg/*; do
    $IM "$f" -depth 8 rgba:reference/"$(basename "$f")".rgba
done
# ImageMagick reads TGA rows in file order and keeps the corner they start
# from as the image's orientation, which -auto-orient applies.
for f in tga/*; do
    $IM "$f" -auto-orient -depth 8 rgba:reference/"$(basename "$f")".rgba
done
# ImageMagick takes the colours of a true-colour TGA from the colour map
# the file carries; the map is to be skipped, so the reference is the
# picture that was written.
cp "$TMP/smooth.rgba" reference/type2_24_id_unused_map.tga.rgba
for f in gif/*; do
    $IM "$f" -depth 8 rgba:"$TMP/frames.rgba"
    $ID -format '%W %H %w %h %X %Y\n' "$f" > "$TMP/geometry"
    python3 - "$TMP/frames.rgba" "$TMP/geometry" reference/"$(basename "$f")".rgba <<'PY'
import sys
frames = open(sys.argv[1], "rb").read()
out = bytearray()
offset = 0
for line in open(sys.argv[2]):
    sw, sh, w, h, x, y = (int(v) for v in line.split())
    cel = bytearray(sw * sh * 4)
    for row in range(h):
        for col in range(w):
            px = frames[offset + (row * w + col) * 4:offset + (row * w + col) * 4 + 4]
            if px[3] and 0 <= x + col < sw and 0 <= y + row < sh:
                i = ((y + row) * sw + x + col) * 4
                cel[i:i + 4] = px
    offset += w * h * 4
    out += cel
open(sys.argv[3], "wb").write(out)
PY
done
