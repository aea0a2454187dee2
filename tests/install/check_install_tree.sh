#!/usr/bin/env bash
# check_install_tree.sh BUILD_DIR SOURCE_DIR: installs the build into a
# temporary prefix and checks what is there: the three programs, every language
# file of resources/, the desktop entry (desktop-file-validate), the icons, the
# AppStream metainfo (appstreamcli, when present), the manual pages (man -l
# without warnings), and that the installed programs find their language files
# in the prefix and keep Config.xml in the user's configuration folder.
set -uo pipefail
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
data=$prefix/share/ZAN64-Config
app=org.zan64.ZAN64Config
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
pass() { echo "PASS: $*"; }

if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL: cmake --install (build the programs first)"
  exit 1
fi

for program in zan64config zan64ctl zan64sim; do
  [ -x "$prefix/bin/$program" ] && pass "bin/$program" || fail "bin/$program missing or not executable"
done

for file in "$source"/resources/Language.*; do
  name=$(basename "$file")
  cmp -s "$file" "$data/$name" && pass "share/ZAN64-Config/$name" || fail "share/ZAN64-Config/$name missing or differs"
done
for file in CusLabel.ini Splash.bmp; do
  [ -f "$prefix/share/doc/zan64-config/examples/$file" ] && pass "example $file" || fail "example $file missing"
done

desktop=$prefix/share/applications/$app.desktop
if ! command -v desktop-file-validate >/dev/null; then
  fail "desktop-file-validate not installed (desktop-file-utils)"
elif out=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$out" ]; then
  pass "desktop-file-validate $app.desktop"
else
  fail "desktop-file-validate $app.desktop: ${out:-not found}"
fi
grep -qx "Icon=$app" "$desktop" || fail "desktop entry does not name the icon $app"
grep -qx "Exec=zan64config" "$desktop" || fail "desktop entry does not start zan64config"

icons=$prefix/share/icons/hicolor
[ -f "$icons/scalable/apps/$app.svg" ] && pass "scalable icon" || fail "scalable icon missing"
for size in 16 22 24 32 48 64 128 256; do
  png=$icons/${size}x${size}/apps/$app.png
  # Width and height from the PNG header's IHDR chunk.
  dims=$(od -An -tu1 -j16 -N8 "$png" 2>/dev/null | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$dims" = "${size}x${size}" ] && pass "icon ${size}x${size}" || fail "icon ${size}x${size}: ${dims:-missing}"
done

metainfo=$prefix/share/metainfo/$app.metainfo.xml
if ! command -v appstreamcli >/dev/null; then
  [ -f "$metainfo" ] && echo "SKIP: appstreamcli not installed, metainfo not validated" || fail "metainfo missing"
elif out=$(appstreamcli validate --no-net "$metainfo" 2>&1); then
  pass "appstreamcli validate $app.metainfo.xml"
else
  fail "appstreamcli validate $app.metainfo.xml: $out"
fi

for program in zan64config zan64ctl zan64sim; do
  page=$prefix/share/man/man1/$program.1
  if [ ! -f "$page" ]; then
    fail "man page $program.1 missing"
    continue
  fi
  text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>"$work/man.err")
  if [ -s "$work/man.err" ]; then
    fail "man -l $program.1: $(cat "$work/man.err")"
  elif grep -q "^NAME" <<<"$text" && grep -q "^ *$program - " <<<"$text"; then
    pass "man -l $program.1"
  else
    fail "man -l $program.1 renders no NAME section for $program"
  fi
done

# The installed programs, with a home of their own and data folders that do
# not hold the prefix: the prefix's share/ZAN64-Config must be found anyway.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_DATA_HOME=$work/home/data
export XDG_DATA_DIRS=$work/none LC_ALL=C.UTF-8
mkdir -p "$HOME"
# A first line in the installed English file that replaces the success message.
marker="Downloaded, said the installed language file"
{ head -c3 "$data/Language.ENU"; printf 'APP_DownloadSucc=%s\r\n' "$marker"; tail -c+4 "$data/Language.ENU"; } \
  >"$work/Language.ENU" && mv "$work/Language.ENU" "$data/Language.ENU"
out=$("$prefix/bin/zan64ctl" --demo --lang ENU tags download --block Install 2>&1)
grep -qF "$marker" <<<"$out" && pass "zan64ctl reads share/ZAN64-Config/Language.ENU" \
  || fail "zan64ctl --demo --lang ENU tags download: $out"

ZAN64_QUIT_AFTER_START=1 "$prefix/bin/zan64config" --demo >"$work/config.log" 2>&1 \
  || fail "zan64config --demo: $(cat "$work/config.log")"
if [ -f "$XDG_CONFIG_HOME/ZAN64-Config/Config.xml" ] && [ ! -e "$prefix/bin/Config.xml" ]; then
  pass "zan64config keeps Config.xml in the user's configuration folder"
else
  fail "Config.xml not in \$XDG_CONFIG_HOME/ZAN64-Config: $(find "$work" -name Config.xml)"
fi

[ $failures -eq 0 ] && echo "Install tree: all checks passed" || echo "Install tree: $failures checks failed"
exit $((failures > 0))
