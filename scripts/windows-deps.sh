#!/usr/bin/env bash
# Cross-builds the codec libraries for the Windows build from Debian's own source packages
# (apt-get source): libsndfile-1.dll with Ogg, Vorbis, FLAC, Opus and MPEG (mpg123, LAME)
# linked into it, and libsoxr.dll, with CLI11 and GoogleTest for our own build; with
# --window also SDL2 and Qt's base (Core, Gui, Widgets, Test, the Windows platform plugin)
# for the window program. The result
# is a prefix named after the source versions and this script, reused while it is
# complete, in build/windows-deps/ (PELOMIR_WINDOWS_DEPS moves it, e.g. to share it between
# clones).
# Prints the prefix's path as its last line. Needs what scripts/install-deps.sh installs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
window=0
[ "${1:-}" = --window ] && window=1
jobs="${PELOMIR_JOBS:-$(nproc)}"

triplet=x86_64-w64-mingw32
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
codecs=(libogg libvorbis flac opus mpg123 lame libsndfile libsoxr cli11 libsdl2 qt6-base)

# The versions apt offers now: a new Debian update makes a new prefix.
version_of() {
  apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1
}
quiet_mpg123="$root/scripts/windows/quiet_mpg123.c"
key_text="$(sha256sum "$0" "$toolchain" "$quiet_mpg123" | cut -c1-64)"
key_text+=" googletest=$(dpkg-query -W -f='${Version}' googletest)"
for p in "${codecs[@]}"; do key_text+=" $p=$(version_of "$p")"; done
key="$(printf '%s' "$key_text" | sha256sum | cut -c1-16)"
cache="${PELOMIR_WINDOWS_DEPS:-$root/build/windows-deps}"
prefix="$cache/$key"
sources="$cache/sources"
mkdir -p "$sources" "$prefix"
log="$prefix/build.log"

export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
export PKG_CONFIG_PATH=""
cross_cmake=(-DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix"
  -DCMAKE_CROSSCOMPILING_EMULATOR="")

# Unpacks a source package once into $sources and prints its folder. apt checks what it
# downloads against the archive's signed index; dpkg-source's own check is skipped since
# some packages list an upstream signature the archive no longer serves.
fetch() {
  local package="$1" version dir
  version="$(version_of "$package")"
  [ -n "$version" ] || { echo "windows-deps.sh: no source package $package (deb-src lines?)" >&2; return 1; }
  dir="$sources/$package-$version"
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" && mkdir -p "$dir/download"
    (cd "$dir/download" && apt-get source -qq --download-only "$package=$version" >/dev/null 2>&1) || true
    local dsc
    dsc="$(ls "$dir/download/"*.dsc 2>/dev/null | head -1)"
    [ -n "$dsc" ] || { echo "windows-deps.sh: apt-get source $package failed" >&2; return 1; }
    (cd "$dir" && dpkg-source --no-check -x "$dsc" tree >/dev/null)
    touch "$dir/.unpacked"
  fi
  echo "$dir/tree"
}

# Builds one library unless its stamp is there; output goes to the log.
built() { [ -f "$prefix/.built-$1" ]; }
stamp() { touch "$prefix/.built-$1"; }

cmake_library() {  # name, source folder, extra cmake arguments...
  local name="$1" src="$2"; shift 2
  built "$name" && return 0
  echo "--- $name" >&2
  local work="$prefix/work/$name"
  rm -rf "$work"
  cmake -S "$src" -B "$work" -G "${generator:-Unix Makefiles}" "${cross_cmake[@]}" "$@" >>"$log" 2>&1
  cmake --build "$work" -j"$jobs" >>"$log" 2>&1
  cmake --install "$work" >>"$log" 2>&1
  stamp "$name"
}

autotools_library() {  # name, source folder, extra configure arguments...
  local name="$1" src="$2"; shift 2
  built "$name" && return 0
  echo "--- $name" >&2
  local work="$prefix/work/$name"
  rm -rf "$work" && mkdir -p "$work"
  (cd "$work" && "$src/configure" --host="$triplet" --prefix="$prefix" \
     --enable-static --disable-shared CC="$triplet-gcc-posix" "$@") >>"$log" 2>&1
  make -C "$work" -j"$jobs" >>"$log" 2>&1
  make -C "$work" install >>"$log" 2>&1
  stamp "$name"
}

build_codecs() {
  local static=(-DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF)
  cmake_library libogg "$(fetch libogg)" "${static[@]}" -DINSTALL_DOCS=OFF
  cmake_library libvorbis "$(fetch libvorbis)" "${static[@]}"
  cmake_library flac "$(fetch flac)" "${static[@]}" -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF \
    -DBUILD_DOCS=OFF -DBUILD_CXXLIBS=OFF -DINSTALL_MANPAGES=OFF -DWITH_OGG=ON \
    -DWITH_STACK_PROTECTOR=OFF -DWITH_FORTIFY_SOURCE=OFF  # both would need mingw's libssp DLL
  # Opus's CMake build in this version does not cross-build; its configure does. Debian's
  # compiler turns on _FORTIFY_SOURCE, which needs a library mingw does not link here.
  autotools_library opus "$(fetch opus)" --disable-doc --disable-extra-programs \
    CFLAGS="-O2 -D_FORTIFY_SOURCE=0"
  # Its console messages left out, and its notes quieted below: quiet_mpeg_decoder_windows.cpp.
  autotools_library mpg123 "$(fetch mpg123)" --with-cpu=x86-64 --disable-components \
    --enable-libmpg123 --with-audio=dummy --with-default-audio=dummy --disable-modules \
    --disable-messages
  autotools_library lame "$(fetch lame)" --disable-frontend --disable-decoder --disable-gtktest
  # One DLL with every codec inside; the static FLAC must not be declared as imported,
  # mpg123 needs the shell's path functions, and its handles are made quiet on the way.
  if ! built libsndfile; then
    "$triplet-gcc-posix" -O2 -c "$quiet_mpg123" -I"$prefix/include" -o "$prefix/quiet_mpg123.o" >>"$log" 2>&1
  fi
  cmake_library libsndfile "$(fetch libsndfile)" -DBUILD_SHARED_LIBS=ON \
    -DENABLE_COMPATIBLE_LIBSNDFILE_NAME=ON -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF \
    -DBUILD_TESTING=OFF -DENABLE_CPACK=OFF -DENABLE_EXTERNAL_LIBS=ON -DENABLE_MPEG=ON \
    -DCMAKE_C_FLAGS="-DFLAC__NO_DLL" -DCMAKE_C_STANDARD_LIBRARIES="-lshlwapi -lkernel32 -ladvapi32" \
    -DCMAKE_SHARED_LINKER_FLAGS="-static-libgcc -Wl,--exclude-libs,ALL -Wl,--wrap=mpg123_new -Wl,--wrap=mpg123_length $prefix/quiet_mpg123.o"
  cmake_library libsoxr "$(fetch libsoxr)" -DBUILD_SHARED_LIBS=ON -DBUILD_TESTS=OFF \
    -DBUILD_EXAMPLES=OFF -DWITH_OPENMP=OFF -DWITH_LSR_BINDINGS=OFF \
    -DCMAKE_SHARED_LINKER_FLAGS="-static-libgcc"
  # libsoxr installs no pkg-config file on Windows: one written from what it installed.
  if [ ! -f "$prefix/lib/pkgconfig/soxr.pc" ]; then
    mkdir -p "$prefix/lib/pkgconfig"
    cat >"$prefix/lib/pkgconfig/soxr.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: soxr
Description: High quality, one-dimensional sample-rate conversion library
Version: $(version_of libsoxr | sed 's/-.*//')
Libs: -L\${libdir} -lsoxr
Cflags: -I\${includedir}
PC
  fi
}

# What our own build needs besides: CLI11 (headers), and GoogleTest for the tests, from the
# sources Debian's googletest package installs.
build_build_tools() {
  cmake_library cli11 "$(fetch cli11)" -DCLI11_BUILD_TESTS=OFF -DCLI11_BUILD_EXAMPLES=OFF \
    -DCLI11_BUILD_DOCS=OFF -DCLI11_PRECOMPILED=OFF
  cmake_library googletest /usr/src/googletest -DBUILD_SHARED_LIBS=OFF -DBUILD_GMOCK=ON \
    -Dgtest_disable_pthreads=OFF
}

# The window's libraries, as DLLs with the compiler's runtime linked in. Qt's tools (moc,
# rcc, uic) are the build machine's own of the same version; its tablet support needs a
# header Debian's tarball leaves out, and its Windows plugin does not build without OpenGL.
build_window_libraries() {
  local static_runtime=(-DCMAKE_SHARED_LINKER_FLAGS=-static -DCMAKE_MODULE_LINKER_FLAGS=-static)
  generator=Ninja cmake_library sdl2 "$(fetch libsdl2)" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF \
    "${static_runtime[@]}"
  generator=Ninja cmake_library qtbase "$(fetch qt6-base)" "${static_runtime[@]}" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_tabletevent=OFF -DFEATURE_vulkan=OFF \
    -DFEATURE_jpeg=OFF -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_doubleconversion=OFF
}

build_codecs
build_build_tools
[ "$window" -eq 1 ] && build_window_libraries
rm -rf "$prefix/work"
echo "$prefix"
