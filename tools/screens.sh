#!/usr/bin/env bash
# Screenshots of the game's screens at phone size (450x1000), in English and Japanese, into
# docs/screens/, and of the ones a tablet lays out differently at 768x1024 into
# docs/screens/tablet/ (docs/screens.md shows them): stage select, the help pages, the jump and
# steer hints, play (with the stick at rest), a death, the continue window, a clear, the
# records on stage select, a new record's flourish, the ending and the settings window. Each is a headless run of
# the release build with a script; python3 (tools/squeeze_png.py) then deflates the pictures.
#
#   tools/screens.sh [BUILD_DIR]      (or ./dev screens; BUILD_DIR defaults to build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/release}/app/depthrun
out=docs/screens
[ -x "$bin" ] || { echo "screens: no game at $bin (build it first: ./dev play or ./dev test)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# shoot NAME LANG STORE ADS LINE...: runs the script LINE... on a data folder holding STORE
# (a settings.json text, or empty for a first start); @ in a line stands for docs/screens/LANG-.
shoot() {
  local name=$1 lang=$2 store=$3 ads=$4
  shift 4
  local data=$work/$sub$name-$lang
  mkdir -p "$data"
  [ -z "$store" ] || printf '%s\n' "$store" > "$data/settings.json"
  printf '%s\n' "$@" | sed "s#@#$out/$sub$lang-#g" > "$work/$name-$lang.script"
  "$bin" --headless --screen "$screen" --lang "$lang" --seed 7 --ads "$ads" --data-dir "$data" $bot \
    --script "$work/$name-$lang.script" > /dev/null 2> "$work/$name-$lang.err" ||
    { echo "screens: $name ($lang) failed:" >&2; cat "$work/$name-$lang.err" >&2; exit 1; }
}

played='"is_showed_help": 1, "is_showed_help2": 1'
bot=''
# Records of levels 2 (flawless) and 3 (two deaths), and a game already finished.
records='"best_time_ms_02": 9870, "best_deaths_02": 0, "best_time_ms_03": 65200, "best_deaths_03": 2, "game_finished": 1'
# Run to a side from the start: press below the character, slide, hold, let go.
run() { printf '%s\n' "down $cx 150" "frames 1" "move $((cx + $1)) 150" "wait 0.9" "up"; }

# The settings window, opened from stage select's button, with the effects off to show both
# looks of a toggle.
settings_shot() {
  shoot settings "$1" "{$played, \"sound_on\": 0}" init=never \
    "until phase STAGE_SELECT" "wait 0.6" "click SettingsButton" "wait 0.4" "screenshot @settings.png" "frames 1"
}

# The screens whose layout a tablet changes most: the hints, the stick at rest in play, the
# records and the ending.
tablet_shots() {
  local lang=$1
  shoot hint-jump "$lang" "{\"current_level\": 2, \"unlocked_level\": 2, $played}" init=never \
    "until phase STAGE_SELECT" "wait 0.6" "tap $((cx + 100)) 120" "until phase PLAY timeout 2" \
    "down $cx 150" "frames 1" "move $((cx + 75)) 150" "wait 1.7" "screenshot @hint-jump.png" "frames 1"
  shoot hint-steer "$lang" "{$played}" init=never \
    "until phase STAGE_SELECT" "wait 0.6" "tap $((cx + 100)) 120" "until phase PLAY timeout 2" "wait 3.5" \
    "screenshot @hint-steer.png" "frames 1"
  shoot play "$lang" "{\"current_level\": 4, \"unlocked_level\": 4, $played}" init=never \
    "until phase STAGE_SELECT" "wait 0.6" "tap $((cx + 100)) 120" "until phase PLAY timeout 2" "wait 1.2" \
    "screenshot @play.png" "frames 1"
  shoot record "$lang" "{\"current_level\": 3, \"unlocked_level\": 3, $played, $records}" init=never \
    "until phase STAGE_SELECT" "wait 0.7" "screenshot @record-stage-select.png" \
    "click PrevButton" "frames 2" "screenshot @record-flawless.png" "frames 1"
  bot=--autoplay
  shoot ending "$lang" "{\"current_level\": 20, \"unlocked_level\": 20, $played}" init=never \
    "until phase CLEAR timeout 200" "wait 2.8" "screenshot @record-clear.png" \
    "until phase STAGE_SELECT timeout 30" "wait 1.5" "screenshot @ending.png" "frames 1"
  bot=''
  settings_shot "$lang"
}

# The phone: every screen.
screen=450x1000 cx=225 sub=''
for lang in en ja; do
  shoot select "$lang" "{$played}" init=never \
    "until phase STAGE_SELECT" "wait 0.7" "screenshot @stage-select.png" "frames 1"
  settings_shot "$lang"
  # A first start on level 3 shows all four help pages; page 1 just after the tap's jump.
  shoot help "$lang" '{"current_level": 3, "unlocked_level": 3}' init=never \
    "until phase STAGE_SELECT" "wait 0.6" "tap 100 500" "wait 0.9" "screenshot @help-1.png" \
    "click HelpWindow/NextButton" "wait 1.5" "screenshot @help-2.png" \
    "click HelpWindow/NextButton" "wait 1.5" "screenshot @help-3.png" \
    "click HelpWindow/NextButton" "wait 1.5" "screenshot @help-4.png" "frames 1"
  # Level 2's start piece has a step on each side: pushing against one brings the jump hint.
  shoot hint-jump "$lang" "{\"current_level\": 2, \"unlocked_level\": 2, $played}" init=never \
    "until phase STAGE_SELECT" "wait 0.6" "tap 300 500" "until phase PLAY timeout 2" \
    "down $cx 150" "frames 1" "move $((cx + 75)) 150" "wait 1.7" "screenshot @hint-jump.png" "frames 1"
  # Standing still at the start of a play brings the steer hint.
  shoot hint-steer "$lang" "{$played}" init=never \
    "until phase STAGE_SELECT" "wait 0.6" "tap 100 500" "until phase PLAY timeout 2" "wait 3.5" \
    "screenshot @hint-steer.png" "frames 1"
  shoot play "$lang" "{\"current_level\": 4, \"unlocked_level\": 4, $played}" init=never \
    "until phase STAGE_SELECT" "wait 0.6" "tap 100 500" "until phase PLAY timeout 2" "wait 1.2" \
    "screenshot @play.png" "frames 1"
  # Level 1's start piece shows its needles; the run to the right ends on them.
  shoot death "$lang" "{$played}" init=never \
    "until phase STAGE_SELECT" "wait 0.6" "tap 100 500" "until phase PLAY timeout 2" "wait 0.3" \
    "$(run 1)" "wait 0.5" "screenshot @death.png" "frames 1"
  shoot continue "$lang" "{\"current_level\": 3, \"unlocked_level\": 3, $played}" init=0.2,fill=1,load=0.2,length=1 \
    "until phase STAGE_SELECT" "wait 0.6" "tap 100 500" "until phase PLAY timeout 2" "wait 2" \
    "$(run 1)" "until phase CONTINUE timeout 5" "wait 0.6" "screenshot @continue.png" "frames 1"
  shoot clear "$lang" "{$played}" init=never \
    "until phase STAGE_SELECT" "wait 0.6" "tap 100 500" "until phase PLAY timeout 2" "wait 0.3" \
    "$(run -1)" "wait 2" "$(run -1)" "until phase CLEAR timeout 5" "wait 1.2" "screenshot @clear.png" "frames 1"
  shoot record "$lang" "{\"current_level\": 3, \"unlocked_level\": 3, $played, $records}" init=never \
    "until phase STAGE_SELECT" "wait 0.7" "screenshot @record-stage-select.png" \
    "click PrevButton" "frames 2" "screenshot @record-flawless.png" "frames 1"
  # The knowing bot clears the last level: the flourish of its first record, then the ending.
  bot=--autoplay
  shoot ending "$lang" "{\"current_level\": 20, \"unlocked_level\": 20, $played}" init=never \
    "until phase CLEAR timeout 200" "wait 2.8" "screenshot @record-clear.png" \
    "until phase STAGE_SELECT timeout 30" "wait 1.5" "screenshot @ending.png" "frames 1"
  bot=''
done
# The tablet (3:4): the screens above that it lays out differently, into docs/screens/tablet/.
screen=768x1024 cx=384 sub=tablet/
mkdir -p "$out/tablet"
for lang in en ja; do tablet_shots "$lang"; done
# The game writes its pixels uncompressed; what is kept in docs/ is deflated first.
python3 tools/squeeze_png.py "$out"/*.png "$out"/tablet/*.png > /dev/null
echo "screens: $(ls "$out"/*.png "$out"/tablet/*.png | wc -l) screenshots in $out ($(du -sk "$out" | cut -f1) KB)"
