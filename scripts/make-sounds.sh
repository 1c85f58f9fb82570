#!/usr/bin/env bash
# Makes the demo's sound files, content/sounds/NAME.ogg, one per clip the scenes name,
# synthesised with sox (apt: sox libsox-fmt-all). Every file is made here, so the
# project owns them outright (see content/sounds/NOTICE). All are mono, so that any of
# them can play at a point in the level, and small: music is a short loop at a low
# bit rate. Run it again after changing a recipe; the output is repeatable.
set -euo pipefail
cd "$(dirname "$0")/.."
out=content/sounds
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

rate=22050
# sox with a fixed random seed (-R), telling only failures (-V1). A synthesised part
# may clip a few samples on its way; each clip file is normalised at the end.
s() { sox -R -V1 "$@"; }
part() { echo "$tmp/$1.wav"; }

# note NAME SECONDS VOICE PITCH [effects...]: one synthesised note (PITCH in semitones
# from A4, e.g. %-9 is C4), faded out so that notes can follow each other.
note() {
  local name=$1 dur=$2 voice=$3 pitch=$4
  shift 4
  s -n -r $rate -c 1 "$(part "$name")" synth "$dur" "$voice" "$pitch" fade 0.005 "$dur" 0.05 "$@"
}

# melody NAME SECONDS VOICE GAIN PITCH...: notes of equal length one after another.
melody() {
  local name=$1 dur=$2 voice=$3 gain=$4
  shift 4
  local files=() i=0
  for p in "$@"; do
    if [ "$p" = "-" ]; then
      s -n -r $rate -c 1 "$(part "$name-$i")" trim 0 "$dur"
    else
      note "$name-$i" "$dur" "$voice" "%$p" gain "$gain"
    fi
    files+=("$(part "$name-$i")")
    i=$((i + 1))
  done
  s "${files[@]}" "$(part "$name")"
}

# finish NAME [effects...]: encodes a part as the clip file, peak-normalised.
finish() {
  local name=$1
  shift
  # Headroom first, so the effects cannot clip; normalising takes it back.
  s "$(part "$name")" -r $rate -c 1 -C 0 "$out/$name.ogg" gain -h "$@" norm -3
}

# ---- music: loops of a few bars ----

# Title: a slow minor arpeggio over a low drone.
melody title_arp 0.4 pluck -6 -9 -5 -2 3 -2 -5 -9 -5 -12 -5 -2 2 -2 -5 -12 -5 \
  -14 -7 -2 1 -2 -7 -14 -7 -16 -9 -4 0 -4 -9 -16 -9
s -n -r $rate -c 1 "$(part title_drone)" synth 12.8 sine %-33 sine %-21 gain -18 \
  fade 0.5 12.8 0.5
s -m "$(part title_arp)" "$(part title_drone)" "$(part title_theme)"
finish title_theme reverb 40

# Levels: a tense pulse on two low notes with a high, sparse answer.
melody level_bass 0.25 square -14 -33 - -33 - -33 -33 - -33 - -33 - -33 -33 - -30 - \
  -33 - -33 -33 - -33 - -31 - -31 -31 - -31 - -30 -
melody level_high 1 sine -20 - 3 - 1 - - 0 -
s -m "$(part level_bass)" "$(part level_high)" "$(part level_mix)"
s "$(part level_mix)" "$(part level_theme)" lowpass 1800
finish level_theme reverb 30

# The player kit's demo room: a plain, cheerful tune.
melody theme 0.3 triangle -10 -9 -5 -2 0 -2 -5 -2 -9 -7 -4 0 3 0 -4 -7 -4
finish theme

# The radio's song: a bright tune as heard through a small loudspeaker.
melody radio_lead 0.25 pluck -4 3 7 10 7 3 5 3 0 3 5 7 5 3 0 -2 0 3 7 10 12 10 7 3 5 7 3 0 -2 0 3 -
melody radio_bass 0.5 triangle -10 -10 -17 -17 -14 -14 -12 -12 -10 -10 -17 -17 -14 -12 -10 -10
s -m "$(part radio_lead)" "$(part radio_bass)" "$(part radio_song)"
finish radio_song highpass 400 lowpass 3000

# The sting when the house lets the player out: a major chord rising.
melody freedom 0.18 pluck -6 3 7 10 15
s -n -r $rate -c 1 "$(part freedom_chord)" synth 1.6 pluck %3 pluck %7 pluck %10 pluck %15 \
  fade 0 1.6 1.2
s "$(part freedom)" "$(part freedom_chord)" "$(part freedom_all)"
finish freedom_all reverb 50
mv "$out/freedom_all.ogg" "$out/freedom.ogg"

# ---- ambience: loops ----

s -n -r $rate -c 1 "$(part power_hum)" synth 2 sine 50 sine 100 sine 150 gain -6 tremolo 6 20
finish power_hum
s -n -r $rate -c 1 "$(part radio_static)" synth 2 pinknoise gain -6 tremolo 13 40
finish radio_static bandpass 1800 1500
s -n -r $rate -c 1 "$(part bomb_alarm)" synth 0.25 square 880 gain -6 pad 0 0.25 repeat 3
finish bomb_alarm
s -n -r $rate -c 1 "$(part drip)" synth 0.12 sine 1400 sine 2100 fade 0 0.12 0.11 bend 0,-900,0.1 pad 0 1.3
s -n -r $rate -c 1 "$(part drip_room)" synth 2.9 brownnoise gain -34
s -m "$(part drip)" "$(part drip_room)" "$(part basement_drip)"
finish basement_drip reverb 70
s -n -r $rate -c 1 "$(part creak)" synth 0.9 sawtooth 110 fade 0.2 0.9 0.3 bend 0,300,0.8 \
  lowpass 900 gain -4 pad 1.2 2
s -n -r $rate -c 1 "$(part creak_air)" synth 4.1 brownnoise gain -28 lowpass 400
s -m "$(part creak)" "$(part creak_air)" "$(part house_creaks)"
finish house_creaks reverb 60
s -n -r $rate -c 1 "$(part wind_howl)" synth 3 pinknoise fade 0.8 3 1.2 bandpass 500 300 \
  tremolo 0.4 60
finish wind_howl

# ---- one-shots ----

s -n -r $rate -c 1 "$(part button_click)" synth 0.02 square 2000 fade 0 0.02 0.018
finish button_click
s -n -r $rate -c 1 "$(part button_hover)" synth 0.05 sine 1200 fade 0 0.05 0.04
finish button_hover gain -6
melody ammo_pickup 0.06 square -6 7 14
finish ammo_pickup lowpass 4000
melody item_pickup 0.1 pluck -6 12 19
finish item_pickup
melody objective_pickup 0.12 sine -6 7 12 19
finish objective_pickup
s -n -r $rate -c 1 "$(part objective_chime)" synth 1.2 pluck %15 pluck %22 fade 0 1.2 1
finish objective_chime reverb 40
melody key_pickup 0.07 pluck -6 26 31 26 31
finish key_pickup
s -n -r $rate -c 1 "$(part tool_pickup)" synth 0.35 square 190 square 283 fade 0 0.35 0.33 \
  lowpass 2500
finish tool_pickup
s -n -r $rate -c 1 "$(part fuse_pickup)" synth 0.3 sawtooth 300 fade 0 0.3 0.2 bend 0,1200,0.25
finish fuse_pickup
s -n -r $rate -c 1 "$(part gas_pickup)" synth 0.7 brownnoise fade 0.05 0.7 0.4 tremolo 7 80 \
  lowpass 700
finish gas_pickup
s -n -r $rate -c 1 "$(part food_pickup)" synth 0.25 whitenoise fade 0 0.25 0.2 tremolo 30 90 \
  bandpass 2500 2000
finish food_pickup
s -n -r $rate -c 1 "$(part briefcase_pickup)" synth 0.3 sine 90 fade 0 0.3 0.28 pad 0 0.05
s -n -r $rate -c 1 "$(part latch)" synth 0.03 square 1500 fade 0 0.03 0.025 pad 0.12 0
s "$(part briefcase_pickup)" "$(part latch)" "$(part briefcase_all)"
finish briefcase_all
mv "$out/briefcase_all.ogg" "$out/briefcase_pickup.ogg"
s -n -r $rate -c 1 "$(part page_turn)" synth 0.3 pinknoise fade 0.05 0.3 0.2 highpass 2000
finish page_turn
s -n -r $rate -c 1 "$(part teddy_squeak)" synth 0.3 sine 700 fade 0.02 0.3 0.1 bend 0,700,0.2
finish teddy_squeak
melody civilian_thanks 0.22 triangle -6 -2 5
finish civilian_thanks
melody bomb_defused 0.15 square -9 2 -3 -8
s -n -r $rate -c 1 "$(part defused_bell)" synth 0.9 pluck %10 fade 0 0.9 0.8
s "$(part bomb_defused)" "$(part defused_bell)" "$(part bomb_defused_all)"
finish bomb_defused_all
mv "$out/bomb_defused_all.ogg" "$out/bomb_defused.ogg"
s -n -r $rate -c 1 "$(part door_open)" synth 0.9 sawtooth 140 fade 0.05 0.9 0.3 bend 0,400,0.7 \
  lowpass 1200
finish door_open
s -n -r $rate -c 1 "$(part door_locked)" synth 0.4 brownnoise fade 0 0.4 0.1 tremolo 18 100 \
  bandpass 900 600
finish door_locked
s -n -r $rate -c 1 "$(part drawer_slide)" synth 0.5 pinknoise fade 0.05 0.5 0.15 bandpass 700 500
finish drawer_slide
s -n -r $rate -c 1 "$(part lock_clack)" synth 0.04 square 900 fade 0 0.04 0.035 pad 0 0.12
s "$(part lock_clack)" "$(part lock_clack)" "$(part lock_turn)"
finish lock_turn lowpass 3000

# ---- fights ----

# The gun: a sharp crack of noise with a low thump under it.
s -n -r $rate -c 1 "$(part shot_crack)" synth 0.18 whitenoise fade 0 0.18 0.17 lowpass 5000
s -n -r $rate -c 1 "$(part shot_thump)" synth 0.18 sine 70 fade 0 0.18 0.15 bend 0,-600,0.15
s -m "$(part shot_crack)" "$(part shot_thump)" "$(part gunshot)"
finish gunshot reverb 20
# A bullet striking: a short dull knock.
s -n -r $rate -c 1 "$(part bullet_hit)" synth 0.08 brownnoise fade 0 0.08 0.07 bandpass 1200 800
finish bullet_hit
# The bow: the string's twang and the arrow's swish.
s -n -r $rate -c 1 "$(part bow_twang)" synth 0.3 pluck 110 fade 0 0.3 0.25
s -n -r $rate -c 1 "$(part bow_swish)" synth 0.25 pinknoise fade 0.05 0.25 0.18 highpass 1500 \
  gain -6
s -m "$(part bow_twang)" "$(part bow_swish)" "$(part bow_release)"
finish bow_release
# A zombie's bite: a growl falling in pitch, then the snap of teeth.
s -n -r $rate -c 1 "$(part bite_growl)" synth 0.35 sawtooth 95 fade 0.02 0.35 0.1 \
  bend 0,-400,0.3 tremolo 25 60 lowpass 900
s -n -r $rate -c 1 "$(part bite_snap)" synth 0.04 square 700 fade 0 0.04 0.035
s "$(part bite_growl)" "$(part bite_snap)" "$(part zombie_bite)"
finish zombie_bite

du -ch "$out"/*.ogg | tail -1
