# Shared by the IBus engine's end-to-end tests: a private home, the daemon started
# on the build's component file, waits that poll instead of sleeping blindly.

# private_home DIR: HOME and the XDG folders under DIR (ibus keeps its bus address
# and registry cache there; the engine its settings and dictionary).
private_home() {
  export HOME="$1/home" XDG_CONFIG_HOME="$1/home/.config" XDG_DATA_HOME="$1/home/.local/share"
  export XDG_CACHE_HOME="$1/home/.cache" XDG_RUNTIME_DIR="$1/run"
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
}

# in_own_session SCRIPT ARGS...: runs SCRIPT again in a D-Bus session of its own, with
# a private home set first (the services the bus starts, dconf, inherit it); inside
# that session it returns, and NQ_WORK names the private folder.
in_own_session() {
  [ -n "${NQ_WORK:-}" ] && return 0
  NQ_WORK=$(mktemp -d)
  private_home "$NQ_WORK"
  export NQ_WORK
  exec dbus-run-session -- "$@"
}

# wait_until SECONDS COMMAND...: true as soon as COMMAND succeeds.
wait_until() {
  local tries=$(($1 * 10))
  shift
  while ! "$@" >/dev/null 2>&1; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
}

# start_ibus BUILD_DIR LOG: ibus-daemon on the build's component file only.
start_ibus() {
  export IBUS_COMPONENT_PATH="$1/ibus/component"
  ibus-daemon --panel=disable --emoji-extension=disable --config=disable >"$2" 2>&1 &
  wait_until 10 sh -c 'ibus address | grep -q "^unix:"' ||
    { echo "ibus-daemon did not start:"; cat "$2"; return 1; }
}

# use_engine NAME: makes NAME the engine of every input context (`ibus engine NAME`
# reports a failure of its own when there is no layout to set: what counts is the
# engine in force afterwards).
use_engine() {
  ibus engine "$1" >/dev/null 2>&1
  [ "$(ibus engine 2>/dev/null)" = "$1" ]
}
