#!/usr/bin/env bash
# scripts/fault-walk against a program that shows no window, one that runs on
# and one that ends at once: the walk must fail within a minute, say that no
# window showed, claim no check and leave nothing of the program running.
#
#   tests/scripts/fault-walk-without-window.sh   (CTest runs it; exit 77: skipped)
#
# Needs xvfb-run, xdotool, trash-put and a C compiler, as the walk does (the
# set-up installs them). ImageMagick's import, which the walk also asks for,
# is a stand-in here: no screenshot may come before the program's window.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
for tool in xvfb-run xdotool trash-put cc; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
printf '#!/bin/sh\necho "$*" >>%s\n' "$work/screenshots" >"$work/bin/import"
chmod +x "$work/bin/import"

problems=0
problem() {
    echo "FAILED ($1): $2" >&2
    problems=$((problems + 1))
}

# Each case: its name, then what the stand-in does once it has logged its
# process id.
while IFS='|' read -r case body; do
    build=$work/$case
    mkdir "$build"
    started=$build/started
    printf '#!/bin/sh\necho $$ >>%s\n%s\n' "$started" "$body" >"$build/marrowlight"
    chmod +x "$build/marrowlight"

    start=$SECONDS
    status=0
    PATH="$work/bin:$PATH" MARROWLIGHT_BUILD_DIR=$build timeout 90 \
        "$root/scripts/fault-walk" "$build/out" en >"$build/output" 2>&1 || status=$?
    elapsed=$((SECONDS - start))
    sed "s/^/$case: /" "$build/output"

    # The walk reached the program: what follows is about what it did then.
    if [ ! -s "$started" ]; then
        problem "$case" "the walk never started the program"
        continue
    fi
    [ $status -ne 0 ] || problem "$case" "the walk exited 0"
    [ $elapsed -le 60 ] || problem "$case" "the walk took $elapsed s"
    grep -q "FAIL: the program .*window" "$build/output" || problem "$case" "no line says that no window showed"
    if grep -q "PASS\|shown:" "$build/output"; then problem "$case" "the walk claimed a check"; fi
    [ ! -e "$work/screenshots" ] || problem "$case" "the walk took a screenshot"
    while read -r pid; do
        if kill -0 "$pid" 2>/dev/null; then
            problem "$case" "the program ($pid) outlived the walk"
            kill -KILL "$pid"
        fi
    done <"$started"
done <<'CASES'
runs-on|exec sleep 600
ends-at-once|exit 3
CASES

[ $problems -eq 0 ] || exit 1
echo "the walk failed at once without a window, claiming no check"
