#!/usr/bin/env bash
# Builds the libraries of the browser build with emscripten from Debian's own source packages, at
# the versions the native build links, into a cache folder outside the tree (printed on stdout at
# the end). A library already built at its version is skipped, so only the first build pays.
#
# The sources come through a private apt configuration (its own list, state and cache folders) that
# reads the archive and suites of this machine's apt sources as deb-src lines; the system's own apt
# configuration is never written.
set -euo pipefail
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
CACHE=${KA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kickabout-web}
PREFIX=$CACHE/prefix
JOBS=${JOBS:-4}
mkdir -p "$PREFIX/lib/pkgconfig" "$PREFIX/include" "$CACHE/src" "$CACHE/build"
log() { echo "web libs: $*" >&2; }

# name of the source package and its version, read from the installed -dev package
srcver() { dpkg-query -W -f='${source:Version}' "$1"; }
declare -A DEV=([libsdl2]=libsdl2-dev [bullet]=libbullet-dev [recastnavigation]=librecast-dev
                [sqlite3]=libsqlite3-dev [imgui]=libimgui-dev)
ORDER=(libsdl2 bullet recastnavigation sqlite3 imgui)

stamp() { echo "$PREFIX/.built-$1-$(srcver "${DEV[$1]}")"; }

need=()
for s in "${ORDER[@]}"; do [ -e "$(stamp "$s")" ] || need+=("$s"); done

APT=(apt-get -q -o Dir::Etc::sourcelist="$CACHE/apt/sources.list" -o Dir::Etc::sourceparts=/nonexistent
     -o Dir::State::Lists="$CACHE/apt/lists" -o Dir::Cache="$CACHE/apt/cache"
     -o Dir::State::status=/var/lib/dpkg/status -o Debug::NoLocking=1)
[ "$(id -u)" = 0 ] && APT+=(-o APT::Sandbox::User=root)

# deb-src lines for every archive and suite the machine's apt sources name (deb822 and one-line).
write_sources() {
  mkdir -p "$CACHE/apt/lists/partial" "$CACHE/apt/cache/archives/partial"
  {
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -e "$f" ] || continue
      awk '
        function flush() { if (types ~ /deb/ && uris != "") {
            n = split(suites, s, " "); for (i = 1; i <= n; i++)
              printf "deb-src%s %s %s %s\n", (key != "" ? " [signed-by=" key "]" : ""), uris, s[i], comps }
          types = uris = suites = comps = key = "" }
        /^[[:space:]]*#/ { next }
        /^[[:space:]]*$/ { flush(); next }
        { k = $1; sub(/:$/, "", k); $1 = ""; sub(/^ /, "")
          if (k == "Types") types = $0; else if (k == "URIs") uris = $0;
          else if (k == "Suites") suites = $0; else if (k == "Components") comps = $0;
          else if (k == "Signed-By") key = $0 }
        END { flush() }' "$f"
    done
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -e "$f" ] || continue
      sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f"
    done
  } | sort -u > "$CACHE/apt/sources.list"
  [ -s "$CACHE/apt/sources.list" ] || { log "no apt sources found on this machine"; exit 1; }
}

fetch() {  # fetch <source package>: unpacked source folder on stdout
  local s=$1 v; v=$(srcver "${DEV[$s]}")
  local dir="$CACHE/src/$s-$v"
  if [ ! -d "$dir" ]; then
    local dl="$CACHE/src/dl-$s"; rm -rf "$dl"; mkdir -p "$dl"
    (cd "$dl" && "${APT[@]}" source --download-only "$s=$v" >&2)
    dpkg-source --no-check -x "$dl"/*.dsc "$dir.tmp" >&2
    mv "$dir.tmp" "$dir"; rm -rf "$dl"
  fi
  echo "$dir"
}

EMFLAGS="-O2"
ecmake() { emcmake cmake -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
  -DCMAKE_C_FLAGS="$EMFLAGS" -DCMAKE_CXX_FLAGS="$EMFLAGS" "$@" >&2; }

build_libsdl2() {
  local src b=$CACHE/build/sdl2; src=$(fetch libsdl2); rm -rf "$b"
  ecmake -S "$src" -B "$b" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF
  cmake --build "$b" -j "$JOBS" >&2 && cmake --install "$b" >&2
}
build_bullet() {
  local src b=$CACHE/build/bullet; src=$(fetch bullet); rm -rf "$b"
  ecmake -S "$src" -B "$b" -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
    -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF
  cmake --build "$b" -j "$JOBS" >&2 && cmake --install "$b" >&2
}
build_recastnavigation() {
  local src b=$CACHE/build/recast; src=$(fetch recastnavigation); rm -rf "$b"
  ecmake -S "$src" -B "$b" -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF \
    -DRECASTNAVIGATION_EXAMPLES=OFF -DBUILD_SHARED_LIBS=OFF
  cmake --build "$b" -j "$JOBS" >&2 && cmake --install "$b" >&2
}
build_sqlite3() {
  # The source package carries no amalgamation: it is generated natively, then compiled for the web
  # without threads (the page has one).
  local src b=$CACHE/build/sqlite3; src=$(fetch sqlite3); rm -rf "$b"; mkdir -p "$b"
  (cd "$b" && "$src/configure" --disable-tcl >&2 && make -j "$JOBS" sqlite3.c >&2)
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$b/sqlite3.c" -o "$b/sqlite3.o" >&2
  emar rcs "$PREFIX/lib/libsqlite3.a" "$b/sqlite3.o"
  cp "$b/sqlite3.h" "$b/sqlite3ext.h" "$PREFIX/include/" 2>/dev/null || cp "$b/sqlite3.h" "$PREFIX/include/"
}
build_imgui() {
  local src b=$CACHE/build/imgui; src=$(fetch imgui); rm -rf "$b"; mkdir -p "$b" "$PREFIX/include/imgui"
  local o=()
  for f in imgui imgui_draw imgui_tables imgui_widgets imgui_demo; do
    [ -e "$src/$f.cpp" ] || continue
    em++ -O2 -fexceptions -I"$src" -isystem "$PREFIX/include" -isystem "$PREFIX/include/stb" -c "$src/$f.cpp" -o "$b/$f.o" >&2
    o+=("$b/$f.o")
  done
  emar rcs "$PREFIX/lib/libimgui.a" "${o[@]}"
  cp "$src"/*.h "$PREFIX/include/imgui/"
  mkdir -p "$PREFIX/include/imgui/backends"
  cp "$src"/backends/imgui_impl_opengl3*.h "$PREFIX/include/imgui/backends/"
}

# The header-only libraries come from the installed packages, as links in the prefix's include
# folder (never all of /usr/include: its C library headers break the emscripten build). stb's compiled
# parts are built here, and small pkg-config and CMake files say where the rest of the build finds
# each library (GL comes with emscripten; ALSA has no browser form).
headers() {
  for h in glm nlohmann stb CLI; do ln -sfn "/usr/include/$h" "$PREFIX/include/$h"; done
  if [ ! -e "$PREFIX/lib/libstb.a" ]; then
    printf '#define STB_IMAGE_WRITE_IMPLEMENTATION\n#define STB_TRUETYPE_IMPLEMENTATION\n#define STB_RECT_PACK_IMPLEMENTATION\n#define STB_IMAGE_IMPLEMENTATION\n#include <stb/stb_rect_pack.h>\n#include <stb/stb_truetype.h>\n#include <stb/stb_image_write.h>\n#include <stb/stb_image.h>\n' > "$CACHE/build/stb.c"
    emcc -O2 -isystem "$PREFIX/include" -c "$CACHE/build/stb.c" -o "$CACHE/build/stb.o" >&2
    emar rcs "$PREFIX/lib/libstb.a" "$CACHE/build/stb.o"
  fi
  local pc=$PREFIX/lib/pkgconfig
  pcfile() { printf 'prefix=%s\nName: %s\nDescription: %s\nVersion: %s\nCflags: %s\nLibs: %s\n' "$PREFIX" "$1" "$2" "$3" "$4" "$5" > "$pc/$1.pc"; }
  pcfile egl "GL context (emscripten's own)" 1.5 "" ""
  pcfile glesv2 "WebGL 2 as GL ES 3 (emscripten's own)" 3.0 "" ""
  pcfile alsa "no browser form" 1.2 "" ""
  pcfile stb "stb, compiled parts" 0.0 "-I\${prefix}/include/stb" "-L\${prefix}/lib -lstb"
  pcfile imgui "Dear ImGui" "$(srcver libimgui-dev)" "-I\${prefix}/include/imgui -I\${prefix}/include/stb" "-L\${prefix}/lib -limgui -lstb"
  local nj=$PREFIX/lib/cmake/nlohmann_json; mkdir -p "$nj"
  local v; v=$(dpkg-query -W -f='${Version}' nlohmann-json3-dev | sed 's/-.*//')
  printf 'if(NOT TARGET nlohmann_json::nlohmann_json)\n  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)\n  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "%s/include")\nendif()\n' "$PREFIX" > "$nj/nlohmann_jsonConfig.cmake"
  printf 'set(PACKAGE_VERSION "%s")\nif(PACKAGE_FIND_VERSION VERSION_GREATER PACKAGE_VERSION)\n  set(PACKAGE_VERSION_COMPATIBLE FALSE)\nelse()\n  set(PACKAGE_VERSION_COMPATIBLE TRUE)\nendif()\n' "$v" > "$nj/nlohmann_jsonConfigVersion.cmake"
}

headers
if [ ${#need[@]} -gt 0 ]; then
  write_sources
  log "fetching the source lists"
  "${APT[@]}" update >&2
  for s in "${need[@]}"; do
    t0=$(date +%s); log "building $s $(srcver "${DEV[$s]}")"
    "build_$s"
    touch "$(stamp "$s")"; log "$s built in $(( $(date +%s) - t0 )) s"
  done
fi
echo "$PREFIX"
