#!/bin/sh
# Runs vorn-host end to end and checks what it did.
#   run_host.sh window     native|wine HOST CLOSER WORKDIR
#   run_host.sh snapshot   native|wine HOST SCRIPT WORKDIR
#   run_host.sh no-display native      HOST -      WORKDIR
#   run_host.sh errors     native|wine HOST -      WORKDIR
set -eu
what=$1 mode=$2 host=$3 extra=$4 work=$5
root=$(cd "$(dirname "$0")/../../.." && pwd)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

run() {
    if [ "$mode" = wine ]; then
        "$root/scripts/wine-run" --hidden-display "$@"
    else
        "$@"
    fi
}

# A PNG of the panel's size whose chunks and image data are intact.
check_png() {
    python3 - "$1" <<'PY' || fail "$1 is not a good 680 x 420 PNG"
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n"
at, idat, header = 8, b"", None
while at < len(data):
    size, = struct.unpack(">I", data[at:at + 4])
    kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + size]
    assert zlib.crc32(kind + body) == struct.unpack(">I", data[at + 8 + size:at + 12 + size])[0]
    if kind == b"IHDR":
        header = struct.unpack(">IIBBBBB", body)
    if kind == b"IDAT":
        idat += body
    at += 12 + size
assert header == (680, 420, 8, 2, 0, 0, 0), header
assert len(zlib.decompress(idat)) == 420 * (680 * 3 + 1)
PY
}

expect_line() {
    grep -qxF "$2" "$1" || fail "$1 lacks the line: $2"
}

# A view dump of the panel: every line a JSON object whose keys start with
# depth, role, class, bounds, visible, focused, dirty; one root, first; each
# depth at most one below the line before; $2 lines say "popupOpen":true.
check_views() {
    python3 - "$1" "$2" <<'PY' || fail "$1 is not a good view dump"
import json, sys
lines = open(sys.argv[1], "rb").read().decode("ascii").split("\n")
assert lines[-1] == "", "the last line ends with a newline"
views = [json.loads(line) for line in lines[:-1]]
assert len(views) > 400, len(views)
head = ["depth", "role", "class", "bounds", "visible", "focused", "dirty"]
assert views[0] == {"depth": 0, "role": "root", "class": "View", "bounds": [0, 0, 680, 420],
                    "visible": True, "focused": False, "dirty": False}, views[0]
for before, view in zip(views, views[1:]):
    assert list(view)[:7] == head, view
    assert view["role"] in ("child", "backdrop") and 0 < view["depth"] <= before["depth"] + 1, view
assert sum(view.get("popupOpen") is True for view in views) == int(sys.argv[2])
PY
}

rm -rf "$work"
mkdir -p "$work"
cd "$work"

case $what in
window)
    DISPLAY=$("$root/scripts/ensure-display")
    export DISPLAY
    # Presets may run at the same time on the one display, so each run's
    # window has a title of its own.
    title="vorn-host $mode $$"
    # The time limit is only a safety net; the test closes the window.
    run "$host" --log log.txt --seconds 90 --title "$title" &
    pid=$!
    # Waits until the shell condition $1 holds, for at most 60 s; $2 says
    # what was awaited.
    await() {
        tries=0
        until eval "$1"; do
            kill -0 "$pid" 2>/dev/null || fail "vorn-host ended before $2"
            tries=$((tries + 1))
            [ "$tries" -lt 600 ] || fail "no $2 within 60 s"
            sleep 0.1
        done
    }
    await 'xwininfo -name "$title" >/dev/null 2>&1' "window $title"
    await 'xwininfo -name "$title" 2>/dev/null | grep -q "Width: 680"' "680 pixels wide host window"
    if [ "$mode" = native ]; then
        # The editor's own window fills the host's client area.
        await 'xwininfo -name "$title" -tree >tree.txt 2>/dev/null &&
            grep -q "1 child" tree.txt && grep -q "680x420+0+0" tree.txt' "680 x 420 editor window"
    fi
    await '[ "$(cat log.txt 2>/dev/null | grep -cxF "editor: idle()")" -ge 20 ]' "20 idles of the editor"
    run "$extra" "$title" || fail "could not ask the host window to close"
    status=0
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "vorn-host exited with $status"
    expect_line log.txt "editor: open()"
    [ "$(grep -v setParameter log.txt | tail -n 2 | tr '\n' ' ')" = \
        "editor: close() editor: delete() " ] || fail "the editor was not closed and deleted last"
    ;;
snapshot)
    cp "$extra" session.txt
    run "$host" --snapshot out.png --script session.txt --log log.txt ||
        fail "vorn-host --snapshot failed"
    check_png out.png
    expect_line log.txt "host: automateParameter(3, 0.5)"
    expect_line log.txt "editor: setParameter(3, 0.5)"
    expect_line log.txt "host: selectProgram(2)"
    expect_line log.txt "editor: close()"
    [ "$(grep -cxF "editor: open()" log.txt)" -eq 2 ] || fail "the script's open is missing"
    [ "$(tail -n 1 log.txt)" = "editor: delete()" ] || fail "the editor was not deleted last"
    # Marks, views and snapshots on the way, each at its place in the log;
    # the views before the popup closes show it open.
    printf 'mark opening a list # not part of it\nclick 60 110\nviews open.jsonl\nmark   "done" \\ \nsnapshot mid.png\nclick 600 400\n' >parts.txt
    run "$host" --snapshot out.png --script parts.txt --log parts-log.txt --views final.jsonl ||
        fail "vorn-host --snapshot --views failed"
    check_views open.jsonl 1
    check_views final.jsonl 0
    check_png mid.png
    tr -d '\r' <parts-log.txt | grep '^host: ' >host-lines.txt
    printf '%s\n' 'host: mark("opening a list")' 'host: views("open.jsonl")' \
        'host: mark("\"done\" \\")' 'host: snapshot("mid.png")' >expected-host-lines.txt
    cmp -s host-lines.txt expected-host-lines.txt ||
        fail "the host's lines in the log are $(cat host-lines.txt)"
    # The click and what it did lie between the first mark and the views.
    sed -n '/^host: mark("opening a list")$/,/^host: views/p' parts-log.txt |
        grep -q '^vendorCommand\|^getParameterValue\|^readParameter' ||
        fail "nothing of the click was logged between the mark and the views"
    printf 'click 1 2\nrelease\n' >bad.txt
    status=0
    run "$host" --snapshot bad.png --script bad.txt 2>error.txt || status=$?
    [ "$status" -eq 2 ] || fail "a bad script gave exit code $status, not 2"
    grep -q "line 2: release needs a press" error.txt || fail "the script error names no line"
    [ ! -e bad.png ] || fail "a bad script still wrote a snapshot"
    ;;
no-display)
    # The snapshot goes beside the program, not into the folder it was
    # started from.
    snapshot="$(cd "$(dirname "$host")" && pwd)/vorn-snapshot.png"
    rm -f "$snapshot"
    env -u DISPLAY "$host" --log log.txt >out.txt || fail "vorn-host without a display failed"
    [ "$(wc -l <out.txt)" -eq 1 ] || fail "expected one line of output"
    grep -q "no display" out.txt || fail "the output does not say why"
    grep -qF "$snapshot" out.txt || fail "the output does not name $snapshot"
    check_png "$snapshot"
    [ ! -e vorn-snapshot.png ] || fail "the snapshot was written into the current folder"
    ;;
errors)
    # Every mistake in the options or in a script: one line naming it, the
    # exit code (2: cannot start, 1: failed while running), and no snapshot.
    mkdir adir
    : >plain.txt
    printf 'click -100000 99999999\n' >range.txt
    printf 'wait 1\nmove 1 2 3\n' >extra.txt
    printf 'close\nclick 1 1\n' >closed.txt
    printf 'voices 4\n' >voices.txt
    printf 'snapshot missing/a.png\n' >unwritable.txt
    printf 'close\n' >ends-closed.txt
    printf 'views missing/v.jsonl\n' >views-unwritable.txt
    printf 'close\nviews v.jsonl\n' >views-closed.txt
    printf 'move 1 1 # the pointer rests\nautomate 89 1\nvoices 4\n' >good.txt
    cases=0
    check() {
        code=$1 message=$2
        shift 2
        cases=$((cases + 1))
        rm -f out.png
        status=0
        run "$host" "$@" >stdout.txt 2>stderr.txt || status=$?
        # Wine may end lines with CR.
        tr -d '\r' <stderr.txt >said.txt
        [ "$status" -eq "$code" ] || fail "$*: exit code $status, not $code ($(cat said.txt))"
        [ "$(cat said.txt)" = "vorn-host: $message" ] ||
            fail "$*: said \"$(cat said.txt)\", not \"vorn-host: $message\""
        [ ! -e out.png ] || fail "$*: a snapshot was written all the same"
    }
    check 2 "unknown option --frob (vorn-host --help lists the options)" --frob
    check 2 "--wave needs a value" --snapshot out.png --wave
    check 2 "--seconds needs a positive number, not 0" --seconds 0
    check 2 "--programs missing: no such folder" --snapshot out.png --programs missing
    check 2 "--programs plain.txt: not a folder" --snapshot out.png --programs plain.txt
    check 2 "--wave missing.wav: no such file" --snapshot out.png --wave missing.wav
    check 2 "--wave adir: a folder, not a file" --snapshot out.png --wave adir
    check 2 "--log missing/log.txt: there is no folder missing to write it in" \
        --snapshot out.png --log missing/log.txt
    check 2 "--log adir: a folder, not a file" --snapshot out.png --log adir
    check 2 "--script adir: a folder, not a file" --snapshot out.png --script adir
    check 2 "--script missing.txt: no such file" --snapshot out.png --script missing.txt
    check 2 "--script replays only into a snapshot; add --snapshot OUT.png" --script good.txt
    check 2 "--snapshot missing/out.png: there is no folder missing to write it in" \
        --snapshot missing/out.png
    check 2 "--views writes the view tree at the final snapshot; add --snapshot OUT.png" \
        --views v.jsonl
    check 2 "--views missing/v.jsonl: there is no folder missing to write it in" \
        --snapshot out.png --views missing/v.jsonl
    check 2 "--views adir: a folder, not a file" --snapshot out.png --views adir
    check 2 "range.txt, line 1: click: Y must be from -1000000 to 1000000, not 99999999" \
        --snapshot out.png --script range.txt
    check 2 "extra.txt, line 2: move needs X Y; 3 is one word too many" \
        --snapshot out.png --script extra.txt
    check 1 "closed.txt, line 2: the editor is closed here, so nothing takes the input; an open line opens it again" \
        --snapshot out.png --script closed.txt
    check 1 "voices.txt, line 1: voices 4: the synthesizer sounds at most 1 voice now (voice mode mono, unison 1 voice); raise the voice mode first, e.g. automate 89 1 for poly 32" \
        --snapshot out.png --script voices.txt
    check 1 "unwritable.txt, line 1: cannot write missing/a.png (No such file or directory)" \
        --snapshot out.png --script unwritable.txt
    check 1 "ends-closed.txt ends with the editor closed, so --snapshot out.png has no screen to write" \
        --snapshot out.png --script ends-closed.txt
    check 1 "views-unwritable.txt, line 1: cannot write missing/v.jsonl (No such file or directory)" \
        --snapshot out.png --script views-unwritable.txt
    check 1 "views-closed.txt, line 2: the editor is closed here, so there is no view tree to write" \
        --snapshot out.png --script views-closed.txt
    printf 'force CmdLoadProgram 1\n' >force-name.txt
    printf 'force CmdSaveBank 0x1ffffffff\n' >force-code.txt
    check 2 "--force-result needs CMD=CODE, e.g. CmdLoadInstrument=0x4010, not CmdLoadBank" \
        --snapshot out.png --force-result CmdLoadBank
    check 2 "--force-result: CmdLoad is no vendor command; the names are those of the call log, e.g. CmdLoadInstrument, CmdSaveBank, CmdLoadWave, CmdVoiceCount, CmdVoiceHighlight" \
        --snapshot out.png --force-result CmdLoad=1
    check 2 "--force-result CmdLoadBank: CODE must be a 32-bit number in decimal or 0x hex, not 4g" \
        --snapshot out.png --force-result CmdLoadBank=4g
    check 2 "--steps: INDEX must be a parameter from 0 to 107, not 108" \
        --snapshot out.png --steps 108=3
    check 2 "--steps 41: N must be a whole number of 0 or more, not -1" \
        --snapshot out.png --steps 41=-1
    check 2 "--sweep: INDEX must be a parameter from 0 to 107, not 108" --sweep 108
    check 2 "--sweep automates in a window; a snapshot's script automates with automate INDEX VALUE" \
        --snapshot out.png --sweep 0
    check 2 "force-name.txt, line 1: force: CmdLoadProgram is no vendor command; the names are those of the call log, e.g. CmdLoadInstrument or CmdVoiceHighlight" \
        --snapshot out.png --script force-name.txt
    check 2 "force-code.txt, line 1: force CmdSaveBank: CODE must be off or a 32-bit number in decimal or 0x hex, not 0x1ffffffff" \
        --snapshot out.png --script force-code.txt
    [ ! -e missing ] || fail "a check created the missing folder"
    # A comment after a command, and voices once the voice mode allows them.
    run "$host" --snapshot out.png --script good.txt --log log.txt 2>stderr.txt ||
        fail "a good script failed: $(cat stderr.txt)"
    check_png out.png
    expect_line log.txt "host: noteOn(63)"
    # Results no file brings about, from the options and from the script,
    # and one log line for each present of the screen.
    printf 'click 258 60\nforce CmdLoadInstrument -1\nclick 258 60\nforce CmdLoadInstrument off\nclick 258 60\nwait 1\nforce CmdVoiceHighlight 1\nwait 1\nwait 1\n' >forced.txt
    # A programs folder of its own, empty, whatever the user's holds.
    mkdir -p no-programs
    run "$host" --snapshot out.png --script forced.txt --log log.txt --read-only --programs no-programs \
        --force-result CmdLoadInstrument=0x4010 --force-result CmdSaveBank=7 --steps 41=3 \
        2>stderr.txt || fail "the forcing script failed: $(cat stderr.txt)"
    tr -d '\r' <log.txt >calls.txt
    grep -v '^editor: setParameter\|^readParameter\|^getParameterValue\|^readProgramNameAt\|^vendorCommand(CmdDefaultValue\|^vendorCommand(CmdGetOption\|^vendorCommand(CmdOptionName\|^vendorCommand(CmdVoice\|^getProgramIndex\|^synthIdle\|^selectProgram\|^readInfoText' calls.txt |
        grep -v '^screen: ' >commands.txt
    [ "$(tr '\n' '|' <commands.txt)" = "editor: open()|vendorCommand(CmdLoadInstrument) -> 0x4010|notifyDisplayChanged()|host: forceResult(CmdLoadInstrument, 0xffffffff)|vendorCommand(CmdLoadInstrument) -> 0xffffffff|notifyDisplayChanged()|host: forceResult(CmdLoadInstrument, off)|vendorCommand(CmdLoadInstrument) -> 0x5001|notifyDisplayChanged()|editor: idle()|host: forceResult(CmdVoiceHighlight, 1)|editor: idle()|editor: idle()|editor: idle()|editor: close()|editor: delete()|" ] ||
        fail "the forced results: $(tr '\n' '|' <commands.txt)"
    expect_line calls.txt "readParameterProperties(41) -> true 0..3"
    expect_line calls.txt "vendorCommand(CmdVoiceHighlight) -> 1"
    expect_line calls.txt "screen: present(0, 0, 680, 420)"
    # The highlight repaints the voice count alone, and the idles after it
    # present nothing.
    [ "$(grep -A 5 'host: forceResult(CmdVoiceHighlight, 1)' calls.txt | tr '\n' '|')" = \
        "host: forceResult(CmdVoiceHighlight, 1)|editor: idle()|vendorCommand(CmdVoiceCount) -> 0|vendorCommand(CmdVoiceHighlight) -> 1|getProgramIndex() -> 0|screen: present(469, 38, 490, 50)|" ] ||
        fail "the highlight was not presented alone: $(grep -A 5 'CmdVoiceHighlight, 1' calls.txt | tr '\n' '|')"
    [ "$(sed -n '/screen: present(469, 38, 490, 50)/,$p' calls.txt | grep -c '^screen: ')" -eq 1 ] ||
        fail "an idle with nothing changed presented something"
    echo "$cases error cases"
    ;;
*)
    fail "unknown test $what"
    ;;
esac
echo "ok: $what ($mode)"
