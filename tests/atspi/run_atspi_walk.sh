#!/usr/bin/env bash
# Starts the built program on a private X display with a private session bus
# and its own accessibility bus, as a desktop with a screen reader has them,
# and walks it through AT-SPI (walk_windows.py).
#   run_atspi_walk.sh PROGRAM DATA_FOLDER
set -euo pipefail
program=$(realpath "$1")
data=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/inner.sh" <<'INNER'
#!/usr/bin/env bash
set -euo pipefail
program=$1; data=$2; work=$3; here=$4
export ALLUSERSPROFILE=$work HOME=$work XDG_CONFIG_HOME=$work XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY CUPS_SERVER
# The accessibility bus, as a desktop session starts it; Qt joins it.
/usr/libexec/at-spi-bus-launcher --launch-immediately &
launcher=$!
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
cd "$data"
"$program" >"$work/out.txt" 2>&1 &
pid=$!
status=0
timeout 120 /usr/bin/python3 "$here/walk_windows.py" || status=$?
kill "$pid" "$launcher" 2>/dev/null || true
[ "$status" -eq 0 ] || cat "$work/out.txt"
exit "$status"
INNER
chmod +x "$work/inner.sh"
# A display number of its own, away from the other Xvfb tests' (their -a can race).
xvfb-run -a -n $((200 + RANDOM % 500)) -s "-screen 0 1280x1024x24" dbus-run-session -- "$work/inner.sh" "$program" "$data" "$work" "$here"
