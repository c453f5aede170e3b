#!/usr/bin/env bash
# The program as a user installs it: the build installed into a temporary
# DESTDIR (the tree, the launcher entry, the AppStream metadata, the icons,
# the manual pages, the copyright file and changelog), the Debian package
# CPack makes of it (control fields, contents, lintian without errors or
# warnings), and the packaged program started under Xvfb with its window.
# Usage: bash package_check.sh <build-dir>
set -euo pipefail
BUILD=$(readlink -f "$1")
T=$(mktemp -d /tmp/vantrel_package_XXXXXX)
trap 'rm -rf "$T"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
ID=org.vantrel64.vantrel64
VERSION=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")

# --- the installed tree -------------------------------------------------------
DESTDIR="$T/root" cmake --install "$BUILD" --prefix /usr >"$T/install.log" ||
  fail "install: $(cat "$T/install.log")"
cat >"$T/expected" <<LIST
./usr/bin/Vantrel64
./usr/bin/vantrel-demo
./usr/share/applications/$ID.desktop
./usr/share/bash-completion/completions/Vantrel64
./usr/share/doc/vantrel64/changelog.gz
./usr/share/doc/vantrel64/copyright
./usr/share/icons/hicolor/128x128/apps/vantrel64.png
./usr/share/icons/hicolor/256x256/apps/vantrel64.png
./usr/share/icons/hicolor/48x48/apps/vantrel64.png
./usr/share/icons/hicolor/scalable/apps/vantrel64.svg
./usr/share/man/man1/Vantrel64.1.gz
./usr/share/man/man1/vantrel-demo.1.gz
./usr/share/metainfo/$ID.metainfo.xml
./usr/share/vantrel64/translations/vantrel64_core_de.qm
./usr/share/vantrel64/translations/vantrel64_core_fr.qm
./usr/share/vantrel64/translations/vantrel64_ui_de.qm
./usr/share/vantrel64/translations/vantrel64_ui_fr.qm
LIST
(cd "$T/root" && find . ! -type d | LC_ALL=C sort) >"$T/tree"
diff -u "$T/expected" "$T/tree" || fail "installed tree differs"
for program in Vantrel64 vantrel-demo; do
  [[ -x "$T/root/usr/bin/$program" ]] || fail "$program is not executable"
done

# The completion where bash-completion looks for it by the program's name.
bash -c 'source "$1" && complete -p Vantrel64' _ "$T/root/usr/share/bash-completion/completions/Vantrel64" \
  >/dev/null || fail "the installed completion registers nothing for Vantrel64"

desktop="$T/root/usr/share/applications/$ID.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
for line in "Name=Vantrel64" "GenericName=Serial Terminal" "Exec=Vantrel64" "Icon=vantrel64" \
  "Terminal=false" "Categories=Development;Electronics;" "StartupWMClass=$ID"; do
  grep -qxF "$line" "$desktop" || fail "desktop entry lacks $line"
done
grep -q '^Keywords=.*serial;UART;USB;tty;' "$desktop" || fail "desktop entry keywords"

metainfo="$T/root/usr/share/metainfo/$ID.metainfo.xml"
appstreamcli validate --no-net "$metainfo" >"$T/appstream.log" 2>&1 ||
  fail "appstreamcli: $(cat "$T/appstream.log")"
grep -q "<launchable type=\"desktop-id\">$ID.desktop</launchable>" "$metainfo" ||
  fail "metainfo names another launcher"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" || fail "no project licence"
grep -q '<metadata_license>CC0-1.0</metadata_license>' "$metainfo" || fail "no metadata licence"
grep -q "<release version=\"$VERSION\" date=\"" "$metainfo" || fail "no release $VERSION"
# One release per changelog entry, in its order, each dated as signed off.
src=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$BUILD/CMakeCache.txt")
want_releases=$(dpkg-parsechangelog -l "$src/debian/changelog" --format rfc822 --all |
  sed -n 's/^Version: //p; s/^Date: //p' | paste - - -d '|' | while IFS='|' read -r v when; do
    echo "$v $(date -u -d "$when" +%F)"
  done)
got_releases=$(grep -o '<release version="[^"]*" date="[^"]*"' "$metainfo" |
  sed -E 's/<release version="([^"]*)" date="([^"]*)"/\1 \2/')
[[ -n $want_releases && $got_releases == "$want_releases" ]] ||
  fail "releases [$got_releases] are not the changelog's [$want_releases]"

# The copyright file is machine-readable (DEP-5) and names the licence; the
# changelog's latest entry is this version.
doc="$T/root/usr/share/doc/vantrel64"
head -1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "copyright file is not DEP-5"
grep -qx 'License: GPL-3+' "$doc/copyright" || fail "copyright file names no GPL-3+"
zcat "$doc/changelog.gz" >"$T/changelog"
[[ $(dpkg-parsechangelog -l "$T/changelog" -S Version) == "$VERSION" ]] ||
  fail "changelog's latest entry is $(dpkg-parsechangelog -l "$T/changelog" -S Version), not $VERSION"

# No placeholder address anywhere in what is installed.
if grep -rIl 'example\.\(com\|org\|net\)\|vantrel64\.example' "$T/root"; then
  fail "a placeholder address is installed"
fi

for size in 48 128 256; do
  got=$(identify -format '%wx%h' "$T/root/usr/share/icons/hicolor/${size}x$size/apps/vantrel64.png")
  [[ $got == "${size}x$size" ]] || fail "icon ${size}x$size is $got"
done
grep -q '<svg[^>]*viewBox' "$T/root/usr/share/icons/hicolor/scalable/apps/vantrel64.svg" ||
  fail "the scalable icon is no SVG"

for page in Vantrel64 vantrel-demo; do
  zcat "$T/root/usr/share/man/man1/$page.1.gz" >"$T/$page.1"
  warnings=$(groff -man -ww -z "$T/$page.1" 2>&1)
  [[ -z $warnings ]] || fail "man page $page: $warnings"
done
for section in OPTIONS FILES PERMISSIONS "EXIT STATUS" COPYRIGHT; do
  grep -q "^\.SH $section" "$T/Vantrel64.1" || fail "man page lacks $section"
done
grep -q 'Vantrel64.cfg' "$T/Vantrel64.1" && grep -q 'Vantrel64.pal' "$T/Vantrel64.1" &&
  grep -q 'adduser $USER dialout' "$T/Vantrel64.1" || fail "man page lacks files or dialout"

# --- the Debian package -------------------------------------------------------
(cd "$BUILD" && cpack -G DEB -B "$T/pkg") >"$T/cpack.log" 2>&1 || fail "cpack: $(cat "$T/cpack.log")"
deb=$(ls "$T"/pkg/vantrel64_"$VERSION"_*.deb)
dpkg-deb --info "$deb" >"$T/info"
for field in "Package: vantrel64" "Version: $VERSION" "Section: electronics" \
  "Maintainer: " "Description: serial terminal" "Architecture: "; do
  grep -q "^ $field" "$T/info" || fail "package lacks '$field': $(cat "$T/info")"
done
# Depends: the default screen font, and what the programs' libraries need.
grep -q '^ Depends: fonts-dejavu-core, .*libc6 (>= .*libqt6widgets6 (>= ' "$T/info" ||
  fail "Depends: $(grep Depends "$T/info")"
# Network ports use libtelnet: the package needs its library.
grep -q '^ Depends: .*libtelnet2' "$T/info" || fail "Depends lacks libtelnet2: $(grep Depends "$T/info")"
! grep -q '^ Homepage:' "$T/info" || fail "a home page is named: $(grep Homepage "$T/info")"
dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ {print $6}' | LC_ALL=C sort >"$T/contents"
diff -u "$T/expected" "$T/contents" || fail "package contents differ"
# lintian: no errors and no warnings (informational tags may stay).
lintian --fail-on error,warning --display-info "$deb" >"$T/lintian.log" 2>&1 ||
  fail "lintian: $(grep -v 'root privileges' "$T/lintian.log")"
grep '^I: ' "$T/lintian.log" | sed 's/^/lintian info: /' || true

# --- the packaged program ------------------------------------------------------
dpkg-deb -x "$deb" "$T/unpacked"
APP="$T/unpacked/usr/bin/Vantrel64"
got=$(env -u DISPLAY QT_QPA_PLATFORM= "$APP" --version) || fail "--version failed"
[[ $(head -1 <<<"$got") == "Vantrel64 $VERSION" ]] || fail "--version says '$got'"
grep -q '^License GPL-3.0-or-later' <<<"$got" || fail "--version names no licence: '$got'"

mkdir -p "$T/home/.config"
cat >"$T/show.sh" <<SHOW
set -euo pipefail
export HOME=$T/home XDG_CONFIG_HOME=$T/home/.config QT_QPA_PLATFORM=xcb
"$APP" >"$T/app.log" 2>&1 &
echo \$! >"$T/app.pid"
for i in \$(seq 100); do
  W=\$(xdotool search --name '^Vantrel \(LINUX\)' 2>/dev/null | head -1) && [[ -n \$W ]] && break
  sleep 0.1
done
[[ -n \${W:-} ]] || { echo "no window"; exit 1; }
sleep 1.5  # fade-in
import -window "\$W" "$BUILD/package_window.png"
import -window root "$BUILD/package_screen.png"
kill \$(cat "$T/app.pid")
SHOW
xvfb-run -a -s '-screen 0 1280x1024x24 -noreset' bash "$T/show.sh" || fail "window: $(cat "$T/app.log")"
size=$(identify -format '%wx%h' "$BUILD/package_window.png")
[[ $size == 804x* ]] || fail "window is $size"
# The silver of the window and its status line is on screen: it was drawn.
silver=$(convert "$BUILD/package_window.png" -alpha off -fill white -opaque '#C0C0C0' \
  -fill black +opaque white -format '%[fx:int(mean*w*h)]' info:)
((silver > 5000)) || fail "the window shows $silver silver pixels"

# The packaged program's log dialog starts in the home folder with a dated
# name (Return alone saves there), and without a display it says so in one line.
cat >"$T/log.sh" <<LOG
set -euo pipefail
export HOME=$T/home XDG_CONFIG_HOME=$T/home/.config QT_QPA_PLATFORM=xcb
"$APP" >"$T/app.log" 2>&1 &
echo \$! >"$T/app.pid"
for i in \$(seq 100); do
  W=\$(xdotool search --name '^Vantrel \(LINUX\)' 2>/dev/null | head -1) && [[ -n \$W ]] && break
  sleep 0.1
done
[[ -n \${W:-} ]] || { echo "no window"; exit 1; }
sleep 1
eval "\$(xdotool getwindowgeometry --shell "\$W")"
xdotool mousemove \$((X + 400)) \$((Y + 200)) click 3
sleep 0.5
xdotool key Down Down Return  # "LOG to file"
sleep 1.5
xdotool key Return
for i in \$(seq 50); do [[ -e "$T/home/Vantrel64-\$(date +%F).log" ]] && break; sleep 0.1; done
kill \$(cat "$T/app.pid")
LOG
xvfb-run -a -s '-screen 0 1280x1024x24 -noreset' bash "$T/log.sh" || fail "log dialog: $(cat "$T/app.log")"
[[ -e "$T/home/Vantrel64-$(date +%F).log" ]] || fail "the log dialog did not save in the home folder"
grep -q '^\.SH KEYS' "$T/Vantrel64.1" || fail "man page lacks KEYS"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$APP" >/dev/null 2>"$T/err" && fail "started without a display"
[[ $(wc -l <"$T/err") == 1 ]] && grep -q "DISPLAY" "$T/err" || fail "without a display: $(cat "$T/err")"
echo "PASS: installed tree, launcher, metadata, package ($(basename "$deb")), window and log dialog"
