# Sourced by the build scripts: `timed <label> <command...>` runs the command
# and prints how long it took, and the processor time its processes used, so
# a slow build or test run shows in the log (on a busy machine the processor
# time says what the step would take on idle cores).
timing_file=$(mktemp)
trap 'rm -f "$timing_file"' EXIT

# Sets cpu to the user and system seconds of this shell's finished children
# (the second line of `times`, which must run in this shell, not a subshell).
read_cpu() {
    times >"$timing_file"
    cpu=$(awk 'NR == 2 { split($1, u, /[ms]/); split($2, s, /[ms]/)
        printf "%d", u[1] * 60 + u[2] + s[1] * 60 + s[2] }' "$timing_file")
}

timed() {
    local label=$1
    shift
    local start=$SECONDS
    local cpu
    read_cpu
    local cpu_start=$cpu
    local status=0
    "$@" || status=$?
    read_cpu
    echo "$label: $((SECONDS - start)) s (processor time $((cpu - cpu_start)) s)" >&2
    return $status
}
