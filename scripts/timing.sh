# Sourced by the build scripts: `timed <label> <command...>` runs the command
# and prints how long it took, so a slow build or test run shows in the log.
timed() {
    local label=$1
    shift
    local start=$SECONDS
    local status=0
    "$@" || status=$?
    echo "$label: $((SECONDS - start)) s" >&2
    return $status
}
