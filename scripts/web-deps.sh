#!/usr/bin/env bash
# Builds, once, the libraries the browser build links that Debian has no WebAssembly packages of:
# SDL2, Bullet and SQLite, from Debian's own sources, with Debian's emscripten, into
#   build/web/cache/prefix   (include/, lib/)
# The sources come through apt with a sources list and state folder of our own under
# build/web/cache/apt: the machine's apt configuration is never changed. A finished library leaves a
# stamp; later runs skip it, so only a `make clean` (or a new library version) builds it again.
# The header-only libraries (glm, nlohmann-json, spdlog, fmt, CLI11, stb) are Debian's, staged into
# build/web/cache/prefix/include so the wasm compiler never sees the rest of /usr/include.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cache="${RB_WEB_CACHE:-$root/build/web/cache}"
apt="$cache/apt"
src="$cache/src"
prefix="$cache/prefix"
logs="$cache/logs"
jobs=${JOBS:-$(nproc)}
mkdir -p "$apt" "$src" "$prefix/include" "$prefix/lib" "$logs"

# Everything the browser build needs from Debian besides what `make play` already installs:
# the compiler, the tools that unpack Debian source packages, and tclsh for SQLite's single file.
bash "$root/scripts/deps.sh" emscripten dpkg-dev tcl xz-utils

# The probe found node's own modules only through NODE_PATH; emscripten runs its JS tools with node.
export NODE_PATH=/usr/share/nodejs

# --- a private apt, for source packages only ---------------------------------------------------------
# The machine's Debian sources, turned from binary ("deb") to source ("deb-src") entries. Other
# vendors' lists (and anything that is not Debian's archive) are left out.
private_sources() {
    local out="$apt/etc/sources.list.d"
    mkdir -p "$out"
    : > "$apt/etc/sources.list"
    if [[ -f /etc/apt/sources.list ]]; then
        sed -n -E 's/^[[:space:]]*deb([[:space:]]+\[[^]]*\])?[[:space:]]+(.*debian.*)$/deb-src\1 \2/p' \
            /etc/apt/sources.list > "$apt/etc/sources.list"
    fi
    for f in /etc/apt/sources.list.d/*.sources; do
        [[ -f "$f" ]] || continue
        grep -q -i 'debian' "$f" || continue
        sed -E 's/^Types:.*$/Types: deb-src/' "$f" > "$out/$(basename "$f")"
    done
    for f in /etc/apt/sources.list.d/*.list; do
        [[ -f "$f" ]] || continue
        sed -n -E 's/^[[:space:]]*deb([[:space:]]+\[[^]]*\])?[[:space:]]+(.*debian\.(org|net).*)$/deb-src\1 \2/p' \
            "$f" > "$out/$(basename "$f")"
    done
}

apt_private() {
    apt-get \
        -o Dir::Etc::SourceList="$apt/etc/sources.list" \
        -o Dir::Etc::SourceParts="$apt/etc/sources.list.d" \
        -o Dir::State="$apt/state" \
        -o Dir::Cache="$apt/cache" \
        -o APT::Sandbox::User="$(id -un)" \
        -o Debug::NoLocking=1 \
        "$@"
}

fetched=false
fetch_source() {  # package, glob of the unpacked folder -> prints the folder
    local package=$1 pattern=$2
    local found
    found=$(find "$src" -maxdepth 1 -type d -name "$pattern" | sort | tail -n 1)
    if [[ -z "$found" ]]; then
        if [[ $fetched == false ]]; then
            private_sources
            mkdir -p "$apt/state/lists/partial" "$apt/cache/archives/partial"
            echo "web-deps: reading Debian's source lists (private apt state in $apt)" >&2
            apt_private -qq update >&2
            fetched=true
        fi
        echo "web-deps: fetching the Debian source of $package" >&2
        (cd "$src" && apt_private -qq source "$package" >&2)
        found=$(find "$src" -maxdepth 1 -type d -name "$pattern" | sort | tail -n 1)
    fi
    [[ -n "$found" ]] || { echo "web-deps: no source folder for $package" >&2; exit 1; }
    echo "$found"
}

stamp_ok() { [[ -f "$cache/$1.stamp" ]] && [[ "$(cat "$cache/$1.stamp")" == "$2" ]]; }

# --- SDL2 ------------------------------------------------------------------------------------------
sdl=$(fetch_source libsdl2 'libsdl2-2*')
if ! stamp_ok sdl2 "$(basename "$sdl")"; then
    echo "web-deps: building SDL2 ($(basename "$sdl")) for the browser"
    rm -rf "$cache/build-sdl2"
    emcmake cmake -S "$sdl" -B "$cache/build-sdl2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
        -DSDL2_DISABLE_SDL2MAIN=ON -DSDL_PTHREADS=OFF > "$logs/sdl2.log" 2>&1
    cmake --build "$cache/build-sdl2" -j"$jobs" >> "$logs/sdl2.log" 2>&1
    cmake --install "$cache/build-sdl2" >> "$logs/sdl2.log" 2>&1
    basename "$sdl" > "$cache/sdl2.stamp"
fi

# --- Bullet ----------------------------------------------------------------------------------------
bullet=$(fetch_source bullet 'bullet-3*')
if ! stamp_ok bullet "$(basename "$bullet")"; then
    echo "web-deps: building Bullet ($(basename "$bullet")) for the browser"
    rm -rf "$cache/build-bullet"
    # Single precision, as Debian's desktop package: both builds simulate with the same numbers.
    emcmake cmake -S "$bullet" -B "$cache/build-bullet" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF \
        -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF \
        -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
        -DINSTALL_LIBS=ON -DCMAKE_POLICY_DEFAULT_CMP0077=NEW > "$logs/bullet.log" 2>&1
    cmake --build "$cache/build-bullet" -j"$jobs" --target BulletDynamics BulletCollision LinearMath \
        >> "$logs/bullet.log" 2>&1
    mkdir -p "$prefix/include/bullet"
    (cd "$bullet/src" && find . -name '*.h' -exec install -D -m 644 {} "$prefix/include/bullet/{}" \;)
    find "$cache/build-bullet" -name 'libBulletDynamics.a' -o -name 'libBulletCollision.a' -o -name 'libLinearMath.a' |
        xargs -I{} install -m 644 {} "$prefix/lib/"
    basename "$bullet" > "$cache/bullet.stamp"
fi

# --- SQLite ----------------------------------------------------------------------------------------
sqlite=$(fetch_source sqlite3 'sqlite3-3*')
if ! stamp_ok sqlite "$(basename "$sqlite")"; then
    echo "web-deps: building SQLite ($(basename "$sqlite")) for the browser"
    rm -rf "$cache/build-sqlite"
    mkdir -p "$cache/build-sqlite"
    # The single-file amalgamation is generated from the source tree with the host's compiler.
    (cd "$cache/build-sqlite" && "$sqlite/configure" > "$logs/sqlite.log" 2>&1 &&
        make -j"$jobs" sqlite3.c >> "$logs/sqlite.log" 2>&1)
    # One thread, no extensions to load, no large-file calls the browser's file system lacks.
    emcc -O2 -c "$cache/build-sqlite/sqlite3.c" -o "$cache/build-sqlite/sqlite3.o" \
        -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DISABLE_LFS -DSQLITE_DEFAULT_MEMSTATUS=0 \
        >> "$logs/sqlite.log" 2>&1
    emar rcs "$prefix/lib/libsqlite3.a" "$cache/build-sqlite/sqlite3.o"
    install -m 644 "$cache/build-sqlite/sqlite3.h" "$cache/build-sqlite/sqlite3ext.h" "$prefix/include/" 2>/dev/null ||
        install -m 644 "$cache/build-sqlite/sqlite3.h" "$prefix/include/"
    basename "$sqlite" > "$cache/sqlite.stamp"
fi

# --- header-only libraries, staged ------------------------------------------------------------------
for dir in glm nlohmann spdlog fmt CLI stb; do
    [[ -d "/usr/include/$dir" ]] || { echo "web-deps: /usr/include/$dir is missing" >&2; exit 1; }
    ln -sfn "/usr/include/$dir" "$prefix/include/$dir"
done
echo "web-deps: libraries ready in $prefix"
