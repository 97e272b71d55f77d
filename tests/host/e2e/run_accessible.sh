#!/bin/sh
# A screen reader's client in a process of its own against vorn-host.exe with
# the DLL, under Wine: first the tree, the pages, "+" and a knob's value
# (the client compares "+" with a headless click's calls), then the host
# automating the amp knob while the client's WinEvent hook listens.
#   run_accessible.sh HOST CLIENT CLOSER WORKDIR
set -eu
host=$1 client=$2 closer=$3 work=$4
root=$(cd "$(dirname "$0")/../../.." && pwd)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

run() {
    "$root/scripts/wine-run" --hidden-display "$@"
}

rm -rf "$work"
mkdir -p "$work/programs"
cd "$work"

# After the first idle, which reads the program shown, as the window's host
# has long done by the time the client acts.
printf 'wait 1\nmark plus\nclick 211 44\nwait 3\n' >plus.txt
run "$host" --programs programs --snapshot plus.png --script plus.txt --log plus-log.txt ||
    fail "the headless click on + failed"

# Runs the host in a window of its own title with the options given, the
# client against it with the client's arguments after --, then closes the
# window; the host's time limit is only a safety net.
with_host() {
    title="vorn-host accessible $$ $1"
    shift
    options=""
    while [ "$1" != -- ]; do
        options="$options $1"
        shift
    done
    shift
    # shellcheck disable=SC2086
    run "$host" --programs programs --title "$title" --seconds 120 $options &
    pid=$!
    mode=$1
    shift
    status=0
    run "$client" "$mode" "$title" "$@" >"client-$mode.txt" 2>&1 || status=$?
    cat "client-$mode.txt"
    run "$closer" "$title" || fail "could not ask the host window to close"
    hoststatus=0
    wait "$pid" || hoststatus=$?
    [ "$status" -eq 0 ] || fail "the client's checks failed ($work/client-$mode.txt)"
    [ "$hoststatus" -eq 0 ] || fail "vorn-host exited with $hoststatus"
}

with_host walk --log log.txt -- walk log.txt plus-log.txt dump.txt
grep -q '^push button *"+"' dump.txt || fail "the dump has no \"+\" button ($work/dump.txt)"
with_host events --sweep 0 --log events-log.txt -- events 0
