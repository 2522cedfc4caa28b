# shellcheck shell=bash disable=SC2154 # program, out and name are the walk script's
# Shared by the scripts that walk the built program by keys on a virtual
# display (key-walk, fault-walk); sourced, never run. A walk script sets
# `program`, `out` and `name`, defines `walk CODE` (what is done on one
# language's display, with HOME a fresh temporary folder), then calls
# `walkLanguages "$@"` from its outer run.

# The processes whose environment holds the line $1, but the process $2,
# oldest first. A mark in the environment is passed on to everything started
# below, whatever it is called, in a session of its own or not; no other
# process holds it, so the user's own are never among them.
marked() {
    local pids
    pids=$(grep -lzxF "$1" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3 | grep -vxF "${2:-}" | paste -sd, || true)
    [ -z "$pids" ] || ps -o pid= --sort=start_time -p "$pids" | tr -d ' ' || true
}
# Ends them and waits until they are gone, asking again for what was started
# meanwhile. Parents go first: an opener that saw its application end would
# report the open as failed. What outlives a few seconds is killed; what
# outlives that too (stuck in the kernel) is named and left.
stopMarked() {
    local pids signal=TERM tries=0
    while mapfile -t pids < <(marked "$@") && [ ${#pids[@]} -gt 0 ]; do
        tries=$((tries + 1))
        if [ $tries -gt 75 ]; then
            echo "walk: cannot end ${pids[*]}" >&2
            return 0
        fi
        [ $tries -le 25 ] || signal=KILL
        kill -s $signal "${pids[@]}" 2>/dev/null || true
        sleep 0.2
    done
}

# In a language's run: HOME (a fresh folder), a private runtime folder, the
# interface language $1 in the environment and in the program's settings,
# whose other fields $2 may add (JSON members, each followed by a comma).
walkHome() {
    export HOME=$WALK_HOME XDG_RUNTIME_DIR=$WALK_RUN/runtime
    [ -d "$XDG_RUNTIME_DIR" ] || mkdir -m 700 "$XDG_RUNTIME_DIR"
    unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_STATE_HOME XDG_CACHE_HOME
    if [ "$1" = ja ]; then export LANG=ja_JP.UTF-8 LANGUAGE=ja; else export LANG=en_US.UTF-8 LANGUAGE=en; fi
    mkdir -p "$HOME/.config/marrowlight"
    cat >"$HOME/.config/marrowlight/app-settings.json" <<JSON
{"schemaVersion":1,"settings":{${2:-}"language":"$1","hasShownFullDiskAccessPrompt":true}}
JSON
}

# Starts the program, with the assignments "$@" added to its environment and
# the mark every walk ends, and waits for its window; its process in `app`.
# A program that ends first, or shows no window within 30 seconds, fails the
# walk at once: every key after would go nowhere, and every check after
# would look at a disk that nothing touched.
startProgram() {
    env "$mark" "$@" "$program" >>"$shots/program.log" 2>&1 &
    app=$!
    # Timed by the clock: on a busy machine one look takes a good part of a
    # second.
    local deadline=$((SECONDS + 30))
    until [ -n "$(programWindow)" ]; do
        kill -0 "$app" 2>/dev/null || walkFails "the program ended before it showed a window"
        [ $SECONDS -lt $deadline ] || walkFails "the program showed no window within 30 s"
        sleep 0.2
    done
    # It lists its folder and lays out its rows once the window shows.
    sleep 2
}
# The program's first visible window; empty when it shows none.
programWindow() { xdotool search --onlyvisible --pid "$app" 2>/dev/null | head -1 || true; }
# With no window manager, the keyboard goes back to the browser window as a
# click would give it.
focusProgram() {
    local window
    window=$(programWindow)
    [ -n "$window" ] || walkFails "the program's window is gone"
    xdotool windowfocus --sync "$window"
}
# Ends the walk of this language with the reason $1; its trap ends what it
# started.
walkFails() {
    echo "$name: $code: FAIL: $1 ($program); the walk stops and claims no check after it" >&2
    exit 1
}
keys() { xdotool key --delay 150 "$@"; }

# The outer run: each language in "$@" (both by default) on a virtual display
# of its own, under a mark of its own (see marked): the display, the walk and
# all they start are ended when it ends or fails or is interrupted, and the
# folders made for it are removed. xvfb-run's key file is kept among them: an
# interrupted xvfb-run leaves its own behind. Inside, `walk CODE` runs with
# `shots` (OUTDIR/CODE) and `mark`, which everything the program opens
# inherits.
walkLanguages() {
    local languages=(en ja)
    [ $# -eq 0 ] || languages=("$@")
    run=""
    made=()
    trap walkCleanUp EXIT
    trap 'exit 143' TERM
    trap 'exit 130' INT
    trap 'exit 129' HUP
    for code in "${languages[@]}"; do
        run=$(mktemp -d)
        made+=("$run")
        home=$(mktemp -d)
        made+=("$home")
        WALK_RUN=$run WALK_HOME=$home xvfb-run -a -f "$run/Xauthority" -s "-screen 0 1600x1000x24" \
            "$0" "$out" "$code" &
        # Waited for in the background, so that a signal is acted on at once.
        wait $!
        walkCleanUp
        echo "$name: $out/$code"
    done
}
walkCleanUp() {
    [ -z "$run" ] || stopMarked "WALK_RUN=$run"
    rm -rf "${made[@]}"
    run=""
    made=()
}

# On a language's display: runs `walk CODE` and ends what it started.
walkOnDisplay() {
    code=$1
    shots=$out/$code
    mkdir -p "$shots"
    : >"$shots/program.log"
    mark=WALK_OPENED=$WALK_HOME
    trap 'stopMarked "$mark"' EXIT
    trap 'exit 143' TERM
    walk "$code"
}
