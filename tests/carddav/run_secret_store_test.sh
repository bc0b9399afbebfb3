#!/usr/bin/env bash
# The password of a shared address book kept in a real Secret Service (GNOME
# Keyring on a private session bus, with a private home): `connect
# --password-stdin` keeps it there, and a later `sync` with no password given
# finds it. Radicale serves the address book on loopback.
#   run_secret_store_test.sh QUILLMARK_BATCH DATA_FOLDER
set -euo pipefail
batch=$1
data=$2
work=$(mktemp -d)
radicale_pid=""
cleanup() {
  [ -n "$radicale_pid" ] && kill "$radicale_pid" 2>/dev/null && wait "$radicale_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
mkdir -p "$work/collections/collection-root/alice/contacts" "$work/home" "$work/profile"
echo '{"tag": "VADDRESSBOOK", "D:displayname": "Office"}' > "$work/collections/collection-root/alice/contacts/.Radicale.props"
printf 'alice:secret\n' > "$work/users"
cat > "$work/config" <<CONFIG
[server]
hosts = 127.0.0.1:$port
[auth]
type = htpasswd
htpasswd_filename = $work/users
htpasswd_encryption = plain
[storage]
filesystem_folder = $work/collections
[rights]
type = owner_only
[web]
type = none
CONFIG
radicale --config "$work/config" 2>"$work/radicale.log" &
radicale_pid=$!
for _ in $(seq 100); do
  curl -s -o /dev/null "http://127.0.0.1:$port/" && break
  sleep 0.1
done

export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" ALLUSERSPROFILE="$work/profile" QT_QPA_PLATFORM=offscreen
unset XDG_RUNTIME_DIR
cd "$data"
dbus-run-session -- bash -s "$batch" "$work" "$port" <<'SESSION'
set -euo pipefail
batch=$1 work=$2 port=$3
# A login keyring made and unlocked, as a desktop session does.
eval "$(printf 'keyring-password' | gnome-keyring-daemon --unlock --components=secrets)"
book="$work/profile/Office.adb"
printf 'secret\n' | "$batch" connect --book "$book" --user alice --password-stdin "http://127.0.0.1:$port/" \
  >"$work/connect.out" 2>&1 || { cat "$work/connect.out"; exit 1; }
grep -q 'is connected to "Office"' "$work/connect.out" || { cat "$work/connect.out"; exit 1; }
if grep -q 'not kept in the secret store' "$work/connect.out"; then cat "$work/connect.out"; exit 1; fi
# The password is nowhere in Quillmark's files.
if grep -rq 'secret' "$work/profile"; then echo "the password is in a file:"; grep -rl 'secret' "$work/profile"; exit 1; fi
# A sync with no password given finds it in the keyring.
"$batch" sync --book "$book" </dev/null >"$work/sync.out" 2>&1 || { cat "$work/sync.out"; exit 1; }
grep -q '^from the server:' "$work/sync.out" || { cat "$work/sync.out"; exit 1; }
echo "secret store: connect kept the password, sync found it"
SESSION
