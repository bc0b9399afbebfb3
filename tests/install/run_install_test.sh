#!/usr/bin/env bash
# Installs the build into a temporary prefix, validates the desktop entry and
# the AppStream metadata, and starts the installed program under Xvfb from a
# folder without delivered files: it must show its window with no error box,
# take its placeholder logo and ZIP codes from share/quillmark, and print.
#   run_install_test.sh BUILD_FOLDER
set -euo pipefail
build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
desktop-file-validate "$prefix/share/applications/org.quillmark.Quillmark.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/org.quillmark.Quillmark.metainfo.xml" >/dev/null
for f in bin/quillmark bin/quillmark-batch share/quillmark/envelope.dat share/quillmark/countries.dat share/quillmark/labels.dat \
         share/quillmark/NoImage.bmp \
         share/quillmark/README.txt share/quillmark/guide.html share/quillmark/guide/main-window.png \
         share/icons/hicolor/scalable/apps/org.quillmark.Quillmark.svg \
         share/icons/hicolor/48x48/apps/org.quillmark.Quillmark.png \
         share/icons/hicolor/256x256/apps/org.quillmark.Quillmark.png \
         share/man/man1/quillmark.1.gz share/man/man1/quillmark-batch.1.gz share/doc/quillmark/copyright; do
  [ -f "$prefix/$f" ] || { echo "install: $f is missing"; exit 1; }
done

cat > "$work/inner.sh" <<'INNER'
#!/usr/bin/env bash
set -euo pipefail
prefix=$1; work=$2
home="$work/home"
mkdir -p "$home"
export HOME="$home" ALLUSERSPROFILE="$home" XDG_CONFIG_HOME="$home"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
cd "$home"   # no delivered files here: they come from share/quillmark
"$prefix/bin/quillmark" >"$work/out.txt" 2>&1 &
pid=$!
fail() { echo "install: $*"; cat "$work/out.txt"; kill "$pid" 2>/dev/null || true; exit 1; }
window=$(timeout 20 xdotool search --sync --name "^Quillmark 2.80 - Addresses.adb$" | head -n 1) || fail "no window"
sleep 0.5
if xdotool search --name "^Error$" >/dev/null 2>&1; then fail "an error box was shown"; fi
xdotool windowfocus --sync "$window"
xdotool type --delay 30 "Pat Sender"
xdotool key Tab
settings="$home/Quillmark/Addresses.inf"
for _ in $(seq 1 100); do grep -q "^Name = Pat Sender" "$settings" 2>/dev/null && break; sleep 0.1; done
grep -q "^Logo Filename = $prefix/share/quillmark//NoImage.bmp" "$settings" ||
  fail "the placeholder logo is not the installed one: $(grep 'Logo Filename' "$settings")"
# To the addressee: name, street, suite, then the ZIP code, which fills city and state.
xdotool key Tab Tab
xdotool type --delay 30 "John Smith"
xdotool key Tab Tab Tab
xdotool type --delay 30 "90210"
xdotool key Tab
xdotool key F6
pdf="$home/Documents/Quillmark Envelopes/Quillmark - JOHN SMITH.pdf"
for _ in $(seq 1 100); do [ -s "$pdf" ] && break; sleep 0.1; done
[ -s "$pdf" ] || fail "F6 wrote no PDF envelope"
pdftotext "$pdf" - | grep -q "BEVERLY HILLS CA" || fail "the ZIP code did not fill city and state"
xdotool key Escape
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
wait "$pid" || fail "the program did not end cleanly"
echo "install: validated, started from an empty folder, placeholder and ZIP codes found, envelope printed"
INNER
chmod +x "$work/inner.sh"
xvfb-run -a -s "-screen 0 1280x1024x24" "$work/inner.sh" "$prefix" "$work"
