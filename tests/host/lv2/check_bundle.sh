#!/bin/sh
# lv2info reads the bundle without a complaint and finds every port, each
# under a symbol of its own.
#     check_bundle.sh BUNDLES
set -eu
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
LV2_PATH=$1 lv2info urn:vorn:synth >"$out" 2>"$err" || { cat "$err"; echo "lv2info failed"; exit 1; }
if [ -s "$err" ]; then
    cat "$err"
    echo "lv2info complained about the bundle"
    exit 1
fi
ports=$(grep -c '^	Port [0-9]*:$' "$out")
symbols=$(grep '^		Symbol:' "$out" | sort -u | wc -l)
[ "$ports" -eq 112 ] || { echo "lv2info found $ports ports, not 112"; exit 1; }
[ "$symbols" -eq 112 ] || { echo "only $symbols different port symbols"; exit 1; }
grep -q 'X11UI' "$out" || { echo "lv2info finds no X11 user interface"; exit 1; }
echo "lv2info: 112 ports, 112 symbols, the X11 user interface"
