#!/usr/bin/env bash
# Makes every file under data/ again from our own tools: the font sheets (DejaVu through
# FreeType), the pictures (drawn by qm_make_pictures), the sound effects and music (synthesised
# by qm_make_sounds), the spoken sounds (espeak-ng, finished with sox) and the XML lists.
# The results are committed, so a normal build never runs this.
#
#   tools/make_data.sh [build folder]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
fonts=/usr/share/fonts/truetype/dejavu
names=tests/data_names.txt

scripts/deps.sh
cmake -S . -B "$build" -DQM_ASSET_TOOLS=ON >/dev/null
cmake --build "$build" --target qm_make_fonts qm_make_pictures qm_make_sounds -j4 >/dev/null

# Everything but the hand-written note is made here; stale files must not linger.
for dir in font textures sky wav ogg music avatars flags; do
  rm -rf "data/$dir"
  mkdir -p "data/$dir"
done
rm -f data/textures.xml data/sky_bluedream.xml

"$build/tools/qm_make_fonts" "$fonts" data
# shellcheck disable=SC2046 # one argument per flag code
"$build/tools/qm_make_pictures" "$fonts" data $(sed -n 's|^data/flags/\([A-Z][A-Z]\)\.gif$|\1|p' "$names")
"$build/tools/qm_make_sounds" data

# Spoken sounds: espeak-ng, then sox for a warmer, roomier voice, trimmed and normalised
# (sox -R: repeatable dither, so that the files come out the same every time).
# All of them end as 16-bit PCM WAV at 22,050 Hz, mono, like the synthesised effects.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
speak() { # file voice speed pitch sox-pitch-cents text
  espeak-ng -v "$2" -s "$3" -p "$4" -w "$work/raw.wav" "$6"
  sox -R "$work/raw.wav" -r 22050 -b 16 -c 1 -e signed-integer "data/wav/$1" \
    highpass 80 pitch "$5" reverb 25 50 40 \
    silence 1 0.02 0.3% reverse silence 1 0.02 0.3% reverse norm -1
}
announcer="en-us+m3"
speak voice_well_done.wav "$announcer" 135 38 -120 "Well done!"
speak voice_impressive.wav "$announcer" 130 38 -120 "Impressive!"
speak voice_excellent.wav "$announcer" 130 38 -120 "Excellent!"
speak voice_outstanding.wav "$announcer" 125 38 -120 "Outstanding!"
speak gameover_voice1.wav "$announcer" 110 30 -250 "Game over."
for piece in i:India o:Oscar t:Tango s:Sierra z:Zulu l:Lima j:Juliett; do
  speak "nato_${piece%%:*}.wav" "$announcer" 150 45 -60 "${piece#*:}"
done
speak jump1_jap_short.wav "en+f3" 260 85 200 "hup"
speak jump1_jap.wav "en+f3" 220 80 200 "hop!"
speak jump2_youpi.wav "en+f3" 200 85 250 "you pee!"
speak jump3_yahoo.wav "en+f3" 180 90 300 "ya hoo!"

cat > data/textures.xml <<'EOF'
<?xml version="1.0"?>
<files>
  <file fname="data/textures/grid_texture.tga" description="floor grid"/>
  <file fname="data/textures/tile_texture.jpg" description="cube tile"/>
  <file fname="data/textures/spheremap.jpg" description="reflection of the sky"/>
  <file fname="data/textures/billboard_star_bw.tga" description="firework sparkle"/>
  <file fname="data/textures/opengl_small.tga" description="small logo"/>
  <file fname="data/textures/dragon_bg_10x20.tga" description="well walls"/>
  <file fname="data/textures/bg_girl1.tga" description="backdrop"/>
  <file fname="data/textures/how_to_play_expert.png" description="how to play with the expert keys"/>
</files>
EOF

cat > data/music/music.xml <<'EOF'
<?xml version="1.0"?>
<music>
  <song fname="data/music/floating.ogg" title="Floating" description="Slow pads and bells for a calm game." cover_image="data/music/floating_cover.png"/>
  <song fname="data/music/cascade.ogg" title="Cascade" description="Bright and bouncy, for chains of clears." cover_image="data/music/cascade_cover.png"/>
  <song fname="data/music/starfall.ogg" title="Starfall" description="Driving arpeggios for the fast levels." cover_image="data/music/starfall_cover.png"/>
</music>
EOF

# Every name the program uses must now exist, and nothing else may have been made.
missing=0
while read -r name; do
  case "$name" in "" | "#"*) continue ;; esac
  [ -f "$name" ] || { echo "make_data.sh: not made: $name" >&2; missing=1; }
done < "$names"
while read -r file; do
  grep -qxF "$file" "$names" || { echo "make_data.sh: made but not listed: $file" >&2; missing=1; }
done < <(find data -type f | sort)
[ "$missing" -eq 0 ]
echo "data/: $(find data -type f | wc -l) files, $(du -sk data | cut -f1) KiB"
