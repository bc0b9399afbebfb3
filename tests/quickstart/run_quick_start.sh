#!/usr/bin/env bash
# Runs the README's first quick-start command, scripts/run, exactly as a user
# types it in the checkout, on a private X display with a private profile: the
# main window of a first start must appear, and Escape must end the program
# with exit code 0.
#   run_quick_start.sh SOURCE_FOLDER BUILD_FOLDER
set -euo pipefail
source=$(realpath "$1")
build=$(realpath "$2")
if [ "$build" != "$source/build" ]; then
  echo "quick start: scripts/run builds in $source/build, not in this build folder ($build); skipped"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/inner.sh" <<'INNER'
#!/usr/bin/env bash
set -euo pipefail
source=$1; work=$2
export ALLUSERSPROFILE="$work/profile" HOME="$work/home"
export XDG_DATA_HOME="$work/home/.local/share" XDG_CONFIG_HOME="$work/home/.config"
export XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$ALLUSERSPROFILE" "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY CUPS_SERVER
cd "$source"
scripts/run >"$work/out.txt" 2>&1 &
pid=$!
fail() { echo "quick start: $*"; cat "$work/out.txt"; kill "$pid" 2>/dev/null || true; exit 1; }

# A first build may take minutes; a script that ends early fails at once.
window=
for _ in $(seq 1 2400); do
  window=$(xdotool search --name "^Quillmark 2.80 - Addresses.adb$" 2>/dev/null | head -n 1) || true
  [ -n "$window" ] && break
  if ! kill -0 "$pid" 2>/dev/null; then
    rc=0; wait "$pid" || rc=$?
    fail "scripts/run ended with exit code $rc before showing its window"
  fi
  sleep 0.1
done
[ -n "$window" ] || fail "scripts/run showed no window titled \"Quillmark 2.80 - Addresses.adb\""
xdotool windowfocus --sync "$window" || fail "could not focus the window"
sleep 0.3
xdotool key Escape
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "Escape did not end the program"
rc=0; wait "$pid" || rc=$?
[ "$rc" -eq 0 ] || fail "scripts/run ended with exit code $rc"
[ -f "$ALLUSERSPROFILE/Quillmark/qm.inf" ] || fail "the first start made no qm.inf in the private profile"
echo "quick start: scripts/run built and started Quillmark, its window came up, Escape ended it with code 0"
INNER
chmod +x "$work/inner.sh"
xvfb-run -a -s "-screen 0 1280x1024x24" "$work/inner.sh" "$source" "$work"
