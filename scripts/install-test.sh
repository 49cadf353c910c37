#!/usr/bin/env bash
# Checks what Glyphsmith installs. Called by CTest (label "install") with the build folder:
#   install-test.sh BUILD_DIR files     cmake --install into a temporary DESTDIR, then look
#                                       at every file and validate the desktop entry, the
#                                       metainfo, the MIME types and the man pages
#   install-test.sh BUILD_DIR package   cpack a Debian package, dpkg -i it, run the tool
#                                       from /usr/bin, dpkg -r it (root only; 77 = skipped)
set -euo pipefail

build=$(cd "$1" && pwd)
mode=$2
app_id=org.glyphsmith.Glyphsmith
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "install-test: $*" >&2
  exit 1
}

case "$mode" in
files)
  dest=$work/dest
  DESTDIR=$dest cmake --install "$build" --prefix /usr >"$work/install.log" || {
    cat "$work/install.log" >&2
    fail "cmake --install failed"
  }
  root=$dest/usr
  expected=(
    bin/glyphsmith bin/glyphsmith-cli
    share/applications/$app_id.desktop
    share/metainfo/$app_id.metainfo.xml
    share/mime/packages/$app_id.xml
    share/icons/hicolor/scalable/apps/glyphsmith.svg
    share/man/man1/glyphsmith.1 share/man/man1/glyphsmith-cli.1
  )
  for size in 16 22 24 32 48 64 128 256; do
    expected+=(share/icons/hicolor/${size}x${size}/apps/glyphsmith.png)
  done
  for f in "${expected[@]}"; do
    [ -s "$root/$f" ] || fail "missing or empty: /usr/$f"
  done
  for p in bin/glyphsmith bin/glyphsmith-cli; do
    [ -x "$root/$p" ] || fail "not executable: /usr/$p"
  done
  for size in 16 22 24 32 48 64 128 256; do
    png=$root/share/icons/hicolor/${size}x${size}/apps/glyphsmith.png
    [[ $(file "$png") == *"PNG image data, $size x $size,"* ]] || fail "not a $size x $size PNG: $png"
  done

  [[ $("$root/bin/glyphsmith-cli" --version) =~ ^glyphsmith-cli\ [0-9.]+$ ]] || fail "the installed tool does not run"
  desktop-file-validate "$root/share/applications/$app_id.desktop" || fail "desktop entry not valid"
  appstreamcli validate --no-net "$root/share/metainfo/$app_id.metainfo.xml" || fail "metainfo not valid"

  # The MIME database built from the installed types knows the three file kinds.
  cp -r /usr/share/mime "$work/mime"
  cp "$root/share/mime/packages/$app_id.xml" "$work/mime/packages/"
  update-mime-database "$work/mime" >/dev/null || fail "update-mime-database refused the MIME types"
  while read -r glob type; do
    grep -qxF "50:$type:$glob" "$work/mime/globs2" || fail "no MIME type $type for $glob"
  done <<'TYPES'
*.gly text/x-glyphsmith-macro
*.cpr application/x-glyphsmith-compressed
*.mrp application/x-glyphsmith-project
TYPES
  grep -qF "application/x-glyphsmith-compressed" "$work/mime/magic" || fail "no magic for compressed macro files"

  for page in glyphsmith glyphsmith-cli; do
    warnings=$(groff -man -ww -z "$root/share/man/man1/$page.1" 2>&1)
    [ -z "$warnings" ] || fail "man page $page.1: $warnings"
  done
  echo "install-test: ${#expected[@]} files installed and valid"
  ;;
package)
  if [ "$(id -u)" -ne 0 ] || ! command -v dpkg >/dev/null; then
    echo "install-test: dpkg as root is needed to install the package; skipped"
    exit 77
  fi
  # One package test at a time on a machine: test runs of several build folders share dpkg.
  exec 9>/tmp/glyphsmith-package-test.lock
  flock 9
  status=$(dpkg-query -W -f='${Status}' glyphsmith 2>/dev/null || true)
  if [[ $status == *"install ok installed"* ]]; then
    echo "install-test: a glyphsmith package is installed already; left alone, skipped"
    exit 77
  fi
  cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log" >&2
    fail "cpack failed"
  }
  deb=$(ls "$work"/pkg/*.deb)
  # Whole outputs first: grep -q stopping early would break the pipe under pipefail.
  info=$(dpkg-deb --info "$deb")
  contents=$(dpkg-deb --contents "$deb")
  grep -q "Package: glyphsmith" <<<"$info" || fail "not a glyphsmith package: $deb"
  grep -qF "./usr/share/applications/$app_id.desktop" <<<"$contents" || fail "no desktop entry in $deb"
  dpkg -i "$deb" || fail "dpkg -i failed"
  out=$(/usr/bin/glyphsmith-cli --version) || { dpkg -r glyphsmith; fail "the packaged tool does not run"; }
  [ -x /usr/bin/glyphsmith ] || { dpkg -r glyphsmith; fail "the packaged program is missing"; }
  dpkg -r glyphsmith || fail "dpkg -r failed"
  [ ! -e /usr/bin/glyphsmith-cli ] && [ ! -e /usr/bin/glyphsmith ] || fail "files left after dpkg -r"
  [ ! -e "/usr/share/applications/$app_id.desktop" ] || fail "desktop entry left after dpkg -r"
  status=$(dpkg-query -W -f='${Status}' glyphsmith 2>/dev/null || true)
  [[ $status != *"install ok installed"* ]] || fail "still installed"
  echo "install-test: $(basename "$deb") installed ($out) and removed"
  ;;
*)
  fail "unknown mode $mode"
  ;;
esac
