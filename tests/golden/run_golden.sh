#!/bin/sh
# Makes one golden case's picture and compares it with the committed one.
#   run_golden.sh snapshot native|wine VORN-HOST     NAME WORKDIR
#   run_golden.sh window   native|wine GOLDEN-WINDOW NAME WORKDIR
# snapshot: vorn-host --snapshot replays NAME.txt on the headless window.
# window: golden_window replays it with xdotool in a real window, read back
# from the window system. On a difference the picture made and a diff (the
# differing pixels in red) are left in WORKDIR and named.
set -eu
what=$1 mode=$2 program=$3 name=$4 work=$5
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The options of the case: the words after its name in cases.txt.
options=$(awk -v name="$name" '$1 == name { $1 = ""; print; found = 1 } END { exit !found }' \
    "$here/cases.txt") || fail "no case $name in $here/cases.txt"

mkdir -p "$work"
made=$work/$name.$what.png
diff=$work/$name.$what-diff.png
rm -f "$made" "$diff" "$work/$name.$what-expected.png" "$work/$name.$what-expected-diff.png"

run() {
    if [ "$mode" = wine ]; then
        "$root/scripts/wine-run" --hidden-display "$@"
    else
        "$@"
    fi
}

# The case's options name files relative to this folder.
cd "$here"
case $what in
snapshot)
    # shellcheck disable=SC2086 # the options are words
    run "$program" --snapshot "$made" --script "$name.txt" $options ||
        fail "vorn-host could not make the snapshot of $name"
    ;;
window)
    DISPLAY=$("$root/scripts/ensure-display")
    export DISPLAY
    status=0
    # shellcheck disable=SC2086
    run "$program" "$name.txt" "$made" $options || status=$?
    if [ "$status" -ne 0 ]; then
        expected=$work/$name.$what-expected.png
        if [ -f "$expected" ]; then
            python3 "$here/png_compare.py" "$expected" "$made" "$work/$name.$what-expected-diff.png" ||
                true
        fi
        fail "the real window of $name did not show what the headless window shows (status $status)"
    fi
    ;;
*)
    fail "unknown kind $what"
    ;;
esac
python3 "$here/png_compare.py" "$here/$name.png" "$made" "$diff" ||
    fail "$made is not $here/$name.png (scripts/gallery makes the pictures anew)"
echo "ok: $name ($what, $mode)"
