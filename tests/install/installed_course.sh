#!/bin/sh
# installed_course.sh BUILD_DIR: installs the build under a scratch prefix
# and checks it as a desktop would: the entry and the metainfo validate, the
# icon is there in every size, and the installed course, started from
# elsewhere, finds its own package.
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > /dev/null
share="$prefix/share"
desktop=$(ls "$share"/applications/*.desktop)
metainfo=$(ls "$share"/metainfo/*.metainfo.xml)
desktop-file-validate "$desktop"
appstreamcli validate --no-net --pedantic "$metainfo"
id=$(basename "$desktop" .desktop)
for size in 16 24 32 48 64 128 256 512; do
  test -s "$share/icons/hicolor/${size}x${size}/apps/$id.png" || { echo "no ${size}px icon"; exit 1; }
done
test -s "$share/icons/hicolor/scalable/apps/$id.svg" || { echo "no scalable icon"; exit 1; }
grep -q "^Icon=$id\$" "$desktop"
test ! -e "$prefix/bin/coursec" || { echo "the content compiler was installed with the course"; exit 1; }
cd /
printed=$(printf 'tick 202\nexpect root frame=203\nprint txtcon\n' | "$prefix/bin/course" --headless --script -)
test "$printed" = "txtcon frame=1 label=- playing=no visible=yes" || { echo "the installed course printed: $printed"; exit 1; }
echo "installed under $prefix: validated, icons in place, package found"
