#!/usr/bin/env bash
# Installs the Debian 12 packages Pelomir needs to build, run and test, when missing, and
# makes `apt-get source` work for the Windows codec build (scripts/windows-deps.sh).
set -euo pipefail

packages=(
  cmake make g++ pkg-config
  qt6-base-dev qt6-qpa-plugins qt6-translations-l10n libgl-dev
  libsdl2-dev
  libsndfile1-dev libsoxr-dev libmpg123-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev
  clang libclang-rt-14-dev
  fontconfig fonts-dejavu-core fonts-liberation2
  desktop-file-utils shared-mime-info
  # The Windows build: the cross compiler, wine to run its programs, and what the codecs'
  # own builds need (dpkg-dev unpacks source packages, autotools for Opus, Ninja for Qt),
  # zip for the release archives, and a virtual display and xdotool for the window's smoke
  # test under wine.
  g++-mingw-w64-x86-64-posix wine64 wine dpkg-dev autoconf automake libtool ninja-build zip
  xvfb xdotool
)

sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

# Source lines for the archives the machine already uses, so that `apt-get source` finds
# the codecs' sources: each binary entry (one-line or deb822) copied as a source entry.
source_list=/etc/apt/sources.list.d/pelomir-deb-src.list
has_sources() {
  grep -rqsE '^[[:space:]]*deb-src[[:space:]]' /etc/apt/sources.list /etc/apt/sources.list.d/*.list ||
    grep -rqsiE '^Types:.*deb-src' /etc/apt/sources.list.d/*.sources
}
derived_sources() {
  # One-line format: "deb [options] uri suite components".
  cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
    sed -nE 's/^[[:space:]]*deb[[:space:]]+/deb-src /p'
  # deb822: each stanza whose Types name deb, with its URIs, Suites, Components, Signed-By.
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk '
      function flush() {
        if (deb && uris != "" && enabled) {
          n = split(suites, s, " ")
          for (i = 1; i <= n; i++) {
            opts = signed != "" ? "[signed-by=" signed "] " : ""
            print "deb-src " opts uris_one " " s[i] " " components
          }
        }
        deb = 0; uris = ""; suites = ""; components = ""; signed = ""; enabled = 1
      }
      BEGIN { enabled = 1 }
      /^[[:space:]]*#/ { next }
      /^[[:space:]]*$/ { flush(); next }
      {
        key = tolower($1); sub(/:$/, "", key)
        value = $0; sub(/^[^:]*:[[:space:]]*/, "", value)
        if (key == "types") deb = (" " value " " ~ / deb /)
        else if (key == "uris") { uris = value; split(value, u, " "); uris_one = u[1] }
        else if (key == "suites") suites = value
        else if (key == "components") components = value
        else if (key == "signed-by") signed = value
        else if (key == "enabled") enabled = (tolower(value) != "no")
      }
      END { flush() }
    ' "$file"
  done
}
added_sources=0
if ! has_sources && [ ! -f "$source_list" ]; then
  lines="$(derived_sources | sort -u)"
  if [ -n "$lines" ]; then
    echo "Adding source lines derived from the machine's apt sources to $source_list"
    printf '%s\n' "$lines" | "${sudo[@]}" tee "$source_list" >/dev/null
    added_sources=1
  fi
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && [ "$added_sources" -eq 0 ] && exit 0

"${sudo[@]}" apt-get update -qq
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
