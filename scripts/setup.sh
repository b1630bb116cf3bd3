#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the course need,
# then configures and builds. Safe to run again: apt skips what is present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libx11-dev libcairo2-dev libpango1.0-dev
  libxext-dev
  libvorbis-dev libogg-dev libsamplerate0-dev
  flite1-dev nlohmann-json3-dev
  rhvoice rhvoice-english librhvoice-dev librubberband-dev
  pocketsphinx pocketsphinx-en-us libpocketsphinx-dev libsphinxbase-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core xdg-utils
  xvfb xauth xdotool stress-ng openbox x11-utils
  desktop-file-utils appstream python3
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# RHVoice is in Debian's non-free component, which a fresh machine may not
# have enabled.
non_free=(rhvoice rhvoice-english librhvoice-dev)
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

install_failed() {
  cat >&2 <<MESSAGE
setup: could not install: ${missing[*]}
setup: RHVoice (rhvoice, rhvoice-english, librhvoice-dev) comes from Debian's non-free component.
setup: Add "non-free" to the Components of your Debian entry in /etc/apt/sources.list.d/debian.sources
setup: (or to the deb lines of /etc/apt/sources.list), run apt-get update, then run this script again.
MESSAGE
  exit 1
}

if [ "${#missing[@]}" -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q || install_failed
  if ! apt-cache show "${non_free[@]}" >/dev/null 2>&1; then
    changed="$("${sudo_cmd[@]}" "$here/scripts/enable-non-free.sh")" || install_failed
    if [ -n "$changed" ]; then
      echo "setup: enabled Debian's non-free component in: $changed"
      "${sudo_cmd[@]}" apt-get update -q || install_failed
    fi
  fi
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" || install_failed
fi

cd "$here"
cmake --preset release
cmake --build --preset release
