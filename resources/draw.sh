#!/usr/bin/env bash
# Redraws the pictures of welcome.exe, in place, next to this script:
#   artwork.bmp  448 x 335, 24-bit BMP: the whole client area of the front window
#   glyph.bmp     23 x 26,  24-bit BMP: the round button face (background #F0F0F0 is see-through)
#   welcome.ico   16, 20, 24, 32 and 48 pixels square, 256-colour icon with a transparency mask
# and the artwork and the glyph again for screens at 150 % and 200 % (144 and 192 dpi), drawn
# afresh at that size rather than stretched, as 24-bit PNG:
#   artwork_144.png 672 x 503, glyph_144.png 35 x 39, artwork_192.png 896 x 670, glyph_192.png 46 x 52
# write_icon.py beside it writes the icon file, and check_pictures.py checks every picture (the
# tests run it too). The build turns each drawing into the form the program reads with
# write_picture.py.
# Usage: bash resources/draw.sh
# The pictures hold no words: the program draws its texts over them, in the user's language.
# Needs ImageMagick 6 (convert), python3 and fonts-urw-base35 (the maker's name on the modem's
# lid). The output is the same on every run.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
IM=/usr/bin/convert
[ -x "$IM" ] || IM=convert
PY=/usr/bin/python3
[ -x "$PY" ] || PY=python3

BRAND=/usr/share/fonts/opentype/urw-base35/URWGothic-Demi.otf
[ -r "$BRAND" ] || { echo "draw.sh: font $BRAND is missing" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# ImageMagick writes no clock or path into BMP3 output; one thread keeps the sums in one order.
export MAGICK_THREAD_LIMIT=1

W=448 H=335
S=4                 # the artwork is drawn 4 times larger, then scaled down (smooth edges)
P=100               # the scale being drawn, in percent
A=$S                # the drawing scale of the scene: S at P percent
BORDER='#0B2A4A'    # the frame, one design pixel wide; the program makes exactly this colour see-through

# ---------------------------------------------------------------------------------------------
# Helpers
# ---------------------------------------------------------------------------------------------

# mix A B I N: colour I/N of the way from #A to #B (both #RRGGBB)
mix() {
  local a=${1#\#} b=${2#\#} i=$3 n=$4 out="#" c
  for c in 0 2 4; do
    local x=$((16#${a:c:2})) y=$((16#${b:c:2}))
    out+=$(printf '%02X' $(( x + ((y - x) * i + n / 2) / n )))
  done
  printf '%s' "$out"
}

# q K: K quarter units as a decimal number (for sub-pixel steps at the 4x drawing scale)
q() { printf '%d.%02d' $(($1 / 4)) $(($1 % 4 * 25)); }

# px N: N design pixels at P percent, rounded as the program rounds (half away from zero)
px() { echo $((($1 * P + 50) / 100)); }

# ---------------------------------------------------------------------------------------------
# 1. artwork.bmp
# ---------------------------------------------------------------------------------------------

# The modem, drawn in a three-quarter view: the top face is a rounded rectangle (160 x 100) seen
# through an affine map, the sides are that shape stacked downwards.
MOD_TOP='affine 0.91 0.72 -0.25 0.30 26 178'   # local x along the front edge, local y towards the front
MOD_FRONT='affine 0.91 0 -0.25 1 98 208'       # the front face: origin at the front-left corner
MOD_T=20                                        # the height of the box
MOD_DY=10                                       # moves the whole modem down

modem_mvg() {
  local k n=$((MOD_T * 4))
  echo "push graphic-context"
  echo "translate 0,$MOD_DY"
  echo "stroke none"
  # body sides, dark at the bottom, light at the top
  for ((k = n; k >= 1; k--)); do
    echo "push graphic-context"
    echo "translate 0,$(q "$k")"
    echo "$MOD_TOP"
    if ((k == n)); then
      echo "fill '#44546A'"
    else
      echo "fill '$(mix '#D3DCE6' '#66778B' "$k" "$n")'"
    fi
    echo "roundrectangle 0,0 160,100 20,20"
    echo "pop graphic-context"
  done
  # front panel: a dark window with the status lights
  cat <<EOF
push graphic-context
$MOD_FRONT
fill '#1F2A36'
roundrectangle 22,5 118,15 3,3
fill '#3A4A5C'
rectangle 24,5.4 116,6.4
pop graphic-context
EOF
  # status lights: power, USB, ADSL link, data
  local led x
  for led in "36 #3DFF7A" "50 #3DFF7A" "64 #3DFF7A" "78 #FFB43A"; do
    x=${led%% *}
    local col=${led#* }
    cat <<EOF
push graphic-context
$MOD_FRONT
fill '$col'
fill-opacity 0.28
ellipse $x,10 5.5,4.2 0,360
fill-opacity 1
ellipse $x,10 2.6,2.0 0,360
fill '#FFFFFF'
fill-opacity 0.8
ellipse $((x - 1)),9.2 0.9,0.6 0,360
pop graphic-context
EOF
  done
  # top face: a light rim, a pearl-white panel, a soft groove and the brand
  cat <<EOF
push graphic-context
$MOD_TOP
fill '#DCE4ED'
roundrectangle 0,0 160,100 20,20
push graphic-context
fill url(#modtop)
roundrectangle 3,3 157,97 17,17
pop graphic-context
fill none
stroke '#B9C6D4'
stroke-width 1.2
roundrectangle 10,10 150,90 12,12
stroke none
fill '#1D5FA3'
font '$BRAND'
font-size 19
text 22,62 'Veltara'
fill '#F28B1E'
circle 124,50 124,56
fill '#FFFFFF'
circle 124,50 124,53
fill '#F28B1E'
circle 124,50 124,51.2
pop graphic-context
EOF
  # air slots at the back of the top face
  echo "push graphic-context"
  echo "$MOD_TOP"
  echo "stroke '#AFBCCB'"
  echo "stroke-width 1.6"
  echo "stroke-linecap round"
  for x in 84 92 100 108 116 124 132 140; do
    echo "line $x,16 $((x + 0)),28"
  done
  echo "pop graphic-context"
  echo "pop graphic-context"
}

# The USB cable leaves the back of the box and ends in a plug that points at the buttons.
cable_mvg() {
  cat <<EOF
push graphic-context
fill none
stroke-linecap round
stroke-linejoin round
stroke '#2A3340'
stroke-width 5
path 'M 200,$((168 + MOD_DY)) C 262,$((166 + MOD_DY)) 266,262 318,262 L 334,262'
stroke '#5B6878'
stroke-width 1.4
path 'M 201,$((167 + MOD_DY)).6 C 261,$((165 + MOD_DY)).6 265,260.6 318,260.6 L 334,260.6'
pop graphic-context
push graphic-context
stroke none
fill '#2A3340'
path 'M 330,258.5 L 338,256 L 338,268 L 330,265.5 Z'
push graphic-context
fill url(#plug)
roundrectangle 336,254 370,270 3,3
pop graphic-context
fill '#FFFFFF'
fill-opacity 0.35
rectangle 339,255.2 367,256.4
fill-opacity 1
push graphic-context
fill url(#metal)
rectangle 369,256 392,268
pop graphic-context
fill '#8E99A6'
rectangle 369,256 392,256.8
rectangle 369,267.2 392,268
fill '#5E6976'
rectangle 376,259 380,261
rectangle 384,259 388,261
pop graphic-context
push graphic-context
fill none
stroke '#DCE3EA'
stroke-width 0.9
stroke-linecap round
line 344,262 362,262
line 349,262 353,258.6
line 353,258.6 357,258.6
line 350.5,262 354,265.2
line 354,265.2 357.5,265.2
fill '#DCE3EA'
stroke none
path 'M 362,260.2 L 365.2,262 L 362,263.8 Z'
circle 344,262 345.3,262
circle 357.8,258.6 358.8,258.6
rectangle 357.2,264.4 358.8,266
pop graphic-context
EOF
}

# Gradients used by the scene (in 1x units; the whole scene is scaled by A)
defs_mvg() {
  cat <<EOF
push defs
push gradient 'bg' linear 0,60 0,335
stop-color '#FFFFFF' 0
stop-color '#D2E1F0' 1
pop gradient
push gradient 'hdr' linear 0,0 448,0
stop-color '#0E3C6E' 0
stop-color '#1A63AD' 0.65
stop-color '#2379C6' 1
pop gradient
push gradient 'logo' linear 0,14 0,46
stop-color '#FFC15A' 0
stop-color '#EE7A12' 1
pop gradient
push gradient 'ftr' linear 0,0 448,0
stop-color '#123F70' 0
stop-color '#1B5E9F' 1
pop gradient
push gradient 'modtop' linear 0,0 0,100
stop-color '#E3EAF1' 0
stop-color '#FBFCFE' 0.55
stop-color '#F1F5F9' 1
pop gradient
push gradient 'plug' linear 0,254 0,270
stop-color '#4A5563' 0
stop-color '#20272F' 1
pop gradient
push gradient 'metal' linear 0,256 0,268
stop-color '#F2F5F8' 0
stop-color '#B7C0CA' 0.6
stop-color '#D5DBE1' 1
pop gradient
push gradient 'card' linear 0,74 0,220
stop-color '#FFFFFF' 0
stop-color '#F7FAFD' 1
pop gradient
pop defs
EOF
}

# Background, swooshes and header band
scene_back_mvg() {
  cat <<EOF
affine $A 0 0 $A 0 0
$(defs_mvg)
stroke none
push graphic-context
fill url(#bg)
rectangle 0,0 448,335
pop graphic-context
fill '#FFFFFF'
fill-opacity 0.55
path 'M 0,250 C 120,200 260,300 448,228 L 448,335 L 0,335 Z'
fill '#B9D0E8'
fill-opacity 0.45
path 'M 0,292 C 140,250 280,330 448,270 L 448,335 L 0,335 Z'
fill-opacity 1
push graphic-context
fill url(#hdr)
path 'M 0,0 L 448,0 L 448,58 C 330,70 160,70 0,64 Z'
pop graphic-context
fill '#FFFFFF'
fill-opacity 0.07
path 'M 0,0 L 448,0 L 448,26 C 300,34 140,34 0,28 Z'
fill-opacity 1
fill none
stroke '#F28B1E'
stroke-width 2.4
path 'M -2,67.6 C 160,73.6 330,73.6 450,61.6'
stroke none
push graphic-context
fill url(#ftr)
rectangle 0,313 448,335
pop graphic-context
fill '#F28B1E'
rectangle 0,312 448,313.2
push graphic-context
fill url(#logo)
circle 31,31 31,46
pop graphic-context
fill none
stroke '#FFFFFF'
stroke-width 3.2
stroke-linecap round
stroke-linejoin round
polyline 23.5,25 31,38 38.5,25
stroke-width 1.8
path 'M 25.5,20.5 Q 31,16.5 36.5,20.5'
EOF
}

# Soft shadows (drawn alone, blurred, then laid on the background)
shadow_mvg() {
  cat <<EOF
affine $A 0 0 $A 0 0
stroke none
fill '#0A2640'
fill-opacity 0.22
roundrectangle 250,78 440,223 9,9
fill-opacity 0.30
path 'M 30,$((205 + MOD_DY)) L 100,$((236 + MOD_DY)) L 246,$((196 + MOD_DY)) L 176,$((166 + MOD_DY)) Z'
fill-opacity 0.25
path 'M 330,266 L 392,266 L 392,274 L 330,274 Z'
EOF
}

# Card behind the four labels (its left part is room for labels longer than the English ones),
# cable and modem
scene_front_mvg() {
  cat <<EOF
affine $A 0 0 $A 0 0
$(defs_mvg)
stroke '#C4D3E3'
stroke-width 1
push graphic-context
fill url(#card)
roundrectangle 248.5,74.5 438.5,219.5 8,8
pop graphic-context
stroke '#E4EBF3'
line 262,114.5 398,114.5
line 262,148 398,148
line 262,179.5 398,179.5
stroke none
$(cable_mvg)
$(modem_mvg)
EOF
}

# draw_artwork PERCENT OUTPUT...: the artwork at that scale, written with ImageMagick's output
# options and file given
draw_artwork() {
  P=$1 A=$((S * $1 / 100))
  local out=("${@:2}") w h
  w=$(px $W) h=$(px $H)
  "$IM" -size $((W * A))x$((H * A)) xc:white -draw "$(scene_back_mvg)" "$tmp/back.png"
  "$IM" -size $((W * A))x$((H * A)) xc:none -draw "$(shadow_mvg)" -channel A -blur 0x$((5 * A)) +channel "$tmp/shadow.png"
  "$IM" -size $((W * A))x$((H * A)) xc:none -draw "$(scene_front_mvg)" "$tmp/front.png"
  "$IM" "$tmp/back.png" "$tmp/shadow.png" -composite "$tmp/front.png" -composite \
    -filter Box -resize "${w}x${h}!" "$tmp/scene.png"

  # The frame colour may appear nowhere inside, so nudge any chance match by one step, then
  # frame: one design pixel wide, rounded.
  local frame=() i
  for ((i = 0; i < $(px 1); i++)); do
    frame+=(-draw "rectangle $i,$i $((w - 1 - i)),$((h - 1 - i))")
  done
  "$IM" "$tmp/scene.png" -fuzz 0 -fill '#0B2A4B' -opaque "$BORDER" \
    -fill none -stroke "$BORDER" -strokewidth 1 +antialias "${frame[@]}" -type TrueColor "${out[@]}"
}

# 8-bit RGB, zlib level 9 with a filter chosen for each row, and no chunk but the pixels' (none
# with a date), so that the files are the same on every run.
PNG=(-depth 8 -quality 95 -define png:exclude-chunks=all)

draw_artwork 100 BMP3:"$here/artwork.bmp"
draw_artwork 150 "${PNG[@]}" PNG24:"$here/artwork_144.png"
draw_artwork 200 "${PNG[@]}" PNG24:"$here/artwork_192.png"

# ---------------------------------------------------------------------------------------------
# 2. glyph.bmp: a glossy blue round button, 16 px across, on #F0F0F0
# ---------------------------------------------------------------------------------------------
G=8   # drawn 8 times larger, then averaged down; pixels far from the circle stay exactly #F0F0F0
glyph_mvg() {
  cat <<EOF2
$GLYPH_AFFINE
push defs
push gradient 'body' linear 0,5 0,21
stop-color '#4F9BE6' 0
stop-color '#1F63B4' 0.55
stop-color '#1A56A0' 0.8
stop-color '#3F8FDA' 1
pop gradient
pop defs
stroke none
fill '#123F73'
circle 11.5,13 11.5,21
push graphic-context
fill url(#body)
circle 11.5,13 11.5,20.2
pop graphic-context
fill '#FFFFFF'
fill-opacity 0.2
ellipse 11.5,9.6 6.0,4.0 0,360
ellipse 11.5,9.3 5.7,3.5 0,360
ellipse 11.5,9.0 5.4,3.0 0,360
ellipse 11.5,8.7 5.0,2.5 0,360
ellipse 11.5,8.4 4.5,2.0 0,360
ellipse 11.5,8.1 3.8,1.5 0,360
fill-opacity 0.35
fill '#9FD3FF'
ellipse 11.5,17.6 4.2,1.8 0,360
EOF2
}
# draw_glyph PERCENT OUTPUT...: the glyph at that scale, centred in its rounded size
draw_glyph() {
  P=$1
  local out=("${@:2}") w h a
  w=$(px 23) h=$(px 26) a=$((G * P / 100))
  GLYPH_AFFINE="affine $a 0 0 $a $(((w * G - 23 * a) / 2)) $(((h * G - 26 * a) / 2))"
  "$IM" -size $((w * G))x$((h * G)) xc:'#F0F0F0' -draw "$(glyph_mvg)" \
    -filter Box -resize "${w}x${h}!" -type TrueColor "${out[@]}"
}
draw_glyph 100 BMP3:"$here/glyph.bmp"
draw_glyph 150 "${PNG[@]}" PNG24:"$here/glyph_144.png"
draw_glyph 200 "${PNG[@]}" PNG24:"$here/glyph_192.png"

# ---------------------------------------------------------------------------------------------
# 3. welcome.ico: the modem with its status lights, 256 colours with a mask, in the sizes the
#    system asks for: the small icon is 16 pixels at 100 %, 20 at 125 %, 24 at 150 % and 32 at
#    200 %; the large one 32 at 100 % and 48 at 150 %
# ---------------------------------------------------------------------------------------------
I=8   # drawn 8 times larger, then averaged down
ICO_TOP='affine 0.95 0.74 -0.33 0.40 1.5 16.5'   # top face, local 0..22 x 0..13
ICO_FRONT='affine 0.95 0 -0.33 1 11.12 21.7'     # front face, origin at the front-left corner
ICO_T=6
icon_mvg() {
  local k n=$((ICO_T * 8))
  echo "affine $ICO_A 0 0 $ICO_A 0 0"
  echo "stroke none"
  # USB cable from the back, with its plug in the top right corner
  cat <<EOF2
push graphic-context
fill none
stroke '#1E2833'
stroke-width 1.9
stroke-linecap round
path 'M 17,12 C 18.5,5.5 22.5,8.5 25.4,6.4'
pop graphic-context
push graphic-context
fill '#1E2833'
translate 26.2,5.6
rotate -45
roundrectangle -2.2,-1.8 2.2,1.8 0.6,0.6
fill '#D5DCE4'
rectangle 2.1,-1.4 4.6,1.4
pop graphic-context
EOF2
  # a dark outline around the bottom and the top of the box, then the sides, stacked downwards
  echo "push graphic-context"
  echo "translate 0,$ICO_T"
  echo "$ICO_TOP"
  echo "fill '#233246'"
  echo "stroke '#233246'"
  echo "stroke-width 1.6"
  echo "roundrectangle 0,0 22,13 3.5,3.5"
  echo "pop graphic-context"
  echo "push graphic-context"
  echo "$ICO_TOP"
  echo "fill '#233246'"
  echo "stroke '#233246'"
  echo "stroke-width 1.6"
  echo "roundrectangle 0,0 22,13 3.5,3.5"
  echo "pop graphic-context"
  for ((k = n; k >= 1; k--)); do
    echo "push graphic-context"
    printf 'translate 0,%d.%03d\n' $((k / 8)) $((k % 8 * 125))
    echo "$ICO_TOP"
    echo "fill '$(mix '#B9C7D6' '#5A6C82' "$k" "$n")'"
    echo "roundrectangle 0,0 22,13 3.5,3.5"
    echo "pop graphic-context"
  done
  cat <<EOF2
push graphic-context
$ICO_FRONT
fill '#1B2530'
roundrectangle 2.6,1.3 17.6,4.7 0.8,0.8
fill '#47FF86'
circle 5,3 5,4.15
circle 8.7,3 8.7,4.15
circle 12.4,3 12.4,4.15
fill '#FFB43A'
circle 16.1,3 16.1,4.15
pop graphic-context
push graphic-context
$ICO_TOP
fill '#FFFFFF'
roundrectangle 0,0 22,13 3.5,3.5
fill '#E3EAF2'
roundrectangle 2.2,2.2 19.8,10.8 2,2
fill '#F28B1E'
circle 6.2,6.5 6.2,9
fill '#FFFFFF'
circle 6.2,6.5 6.2,7.7
fill '#F28B1E'
circle 6.2,6.5 6.2,6.9
pop graphic-context
EOF2
}
# draw_icon SIZE: the icon's image of SIZE x SIZE pixels, as its pixels and their opacity; the
# design is 32 units across, drawn at ICO_A pixels a unit
draw_icon() {
  local size=$1 png="$tmp/icon$1.png"
  ICO_A=$((I * size / 32))
  "$IM" -size $((size * I))x$((size * I)) xc:none -draw "$(icon_mvg)" -filter Box -resize "${size}x${size}!" "$png"
  # 254 colours at most for the visible pixels, plus black for the masked ones
  "$IM" "$png" -alpha off +dither -colors 254 -depth 8 RGB:"$tmp/icon$size.rgb"
  "$IM" "$png" -alpha extract -depth 8 GRAY:"$tmp/icon$size.alpha"
}
icon_images=()
for size in 16 20 24 32 48; do
  draw_icon "$size"
  icon_images+=("$tmp/icon$size.rgb" "$tmp/icon$size.alpha")
done
"$PY" "$here/write_icon.py" "$here/welcome.ico" "${icon_images[@]}"

# ---------------------------------------------------------------------------------------------
# 4. Check what the program relies on
# ---------------------------------------------------------------------------------------------
"$PY" "$here/check_pictures.py" "$here" "$IM"
