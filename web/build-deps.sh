#!/usr/bin/env bash
# Builds the libraries of the browser build from Debian's own source packages, with
# emscripten, into a static prefix: SDL2, SDL2_ttf, SDL2_mixer, freetype, Box2D and
# nlohmann-json. Built once; a library whose stamp file exists is not built again.
#
#   web/build-deps.sh WORK_DIR      (./dev web calls it with build/web/deps)
#
# The sources come through apt-get with a sources list, package lists and cache of our own
# under WORK_DIR: the system's apt configuration and lists stay untouched. emscripten's own
# ports (-sUSE_SDL=2 and friends) would try to download and are never used.
set -euo pipefail

work=$(realpath -m "${1:?usage: build-deps.sh WORK_DIR}")
prefix=$work/prefix
apt_dir=$work/apt
src_dir=$work/src
jobs=$(nproc)
mkdir -p "$prefix" "$apt_dir" "$src_dir"

log() { printf 'web deps: %s\n' "$*" >&2; }

# Prints the machine's apt sources (one-line .list files and deb822 .sources files) as
# deb-src lines of the one-line format.
source_lines() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]\+/deb-src /p' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk '
      function flush() {
        if (types ~ /(^| )deb( |$)/ && enabled != "no" && uris != "") {
          n = split(uris, u, " "); m = split(suites, s, " ")
          opt = signed != "" ? "[signed-by=" signed "] " : ""
          for (i = 1; i <= n; i++) for (j = 1; j <= m; j++) print "deb-src " opt u[i] " " s[j] " " comps
        }
        types = uris = suites = comps = signed = enabled = ""
      }
      /^[[:space:]]*#/ { next }
      /^[[:space:]]*$/ { flush(); next }
      {
        key = tolower($1); sub(/:$/, "", key); $1 = ""; sub(/^ +/, "")
        if (key == "types") types = $0; else if (key == "uris") uris = $0
        else if (key == "suites") suites = $0; else if (key == "components") comps = $0
        else if (key == "signed-by") signed = $0; else if (key == "enabled") enabled = tolower($0)
      }
      END { flush() }' "$f"
  done
}

APT_OPTS=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "Debug::NoLocking=1")
# apt's download user cannot read our folders; as root apt then warns and downloads as root.
if [ "$(id -u)" -eq 0 ]; then APT_OPTS+=(-o "APT::Sandbox::User=root"); fi

fetch_lists() {
  [ -f "$apt_dir/lists.stamp" ] && return 0
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  source_lines | sort -u > "$apt_dir/sources.list"
  if [ ! -s "$apt_dir/sources.list" ]; then
    log "no apt sources found in /etc/apt to make a deb-src list from"
    exit 1
  fi
  log "source package lists (apt-get update with a list of our own)"
  apt-get "${APT_OPTS[@]}" update -qq
  touch "$apt_dir/lists.stamp"
}

# Unpacks the Debian source package $1 under src/ and prints its folder.
unpack() {
  local package=$1 found
  found=$(find "$src_dir" -mindepth 1 -maxdepth 1 -type d -name "$package-[0-9]*" -print -quit)
  if [ -z "$found" ]; then
    fetch_lists
    log "apt-get source $package"
    (cd "$src_dir" && apt-get "${APT_OPTS[@]}" source -qq "$package" > /dev/null)
    found=$(find "$src_dir" -mindepth 1 -maxdepth 1 -type d -name "$package-[0-9]*" -print -quit)
  fi
  [ -n "$found" ] || { log "apt-get source $package left no folder"; exit 1; }
  printf '%s\n' "$found"
}

# build NAME SOURCE_PACKAGE [cmake options...]: configures, builds and installs one library.
build() {
  local name=$1 package=$2
  shift 2
  [ -f "$prefix/$name.stamp" ] && return 0
  local src
  src=$(unpack "$package")
  log "building $name ($(basename "$src"))"
  rm -rf "$work/build/$name"
  emcmake cmake -S "$src" -B "$work/build/$name" -G Ninja -Wno-dev \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" > "$work/build-$name.log" 2>&1 ||
    { tail -30 "$work/build-$name.log" >&2; exit 1; }
  { cmake --build "$work/build/$name" -j "$jobs" && cmake --install "$work/build/$name"; } \
    >> "$work/build-$name.log" 2>&1 || { tail -30 "$work/build-$name.log" >&2; exit 1; }
  touch "$prefix/$name.stamp"
}

command -v emcmake > /dev/null || { log "emcmake not found (Debian package emscripten)"; exit 1; }

build nlohmann-json nlohmann-json3 -DJSON_BuildTests=OFF -DJSON_Install=ON
build box2d box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
# Only the TrueType driver and the antialiasing renderer (web/freetype/ftmodule.h).
cp "$(dirname "$0")/freetype/ftmodule.h" "$(unpack freetype)/include/freetype/config/ftmodule.h"
build freetype freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
# Only what the game uses: no joystick, haptic, HIDAPI, power or sensor subsystem, no dummy,
# offscreen or disk drivers, and SDL's own small text converter instead of the C library's
# iconv, whose tables for the Asian encodings would cost about 100 KB gzipped.
build sdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF \
  -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_POWER=OFF -DSDL_SENSOR=OFF \
  -DSDL_DUMMYVIDEO=OFF -DSDL_OFFSCREEN=OFF -DSDL_DUMMYAUDIO=OFF -DSDL_DISKAUDIO=OFF -DSDL_SYSTEM_ICONV=OFF
build sdl2_ttf libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
# The game mixes raw samples of its own: no codec is needed.
build sdl2_mixer libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_VORBIS= -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_WAVE=OFF
log "libraries ready in $prefix"
