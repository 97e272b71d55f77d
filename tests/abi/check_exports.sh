#!/bin/sh
# The module must export getgui and nothing else, undecorated.
# usage: check_exports.sh so|dll TOOL MODULE
set -eu
kind=$1 tool=$2 module=$3
if [ "$kind" = so ]; then
    names=$("$tool" -D --defined-only "$module" | awk '{print $3}' | sort)
else
    # The export table lists "[ordinal] name" rows under the name pointer table.
    names=$("$tool" -p "$module" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
        sed -n 's/^[[:space:]]*\[[[:space:]]*[0-9]*\][[:space:]]*//p' | sort)
fi
if [ "$names" != "getgui" ]; then
    echo "expected exactly getgui to be exported, got:" >&2
    echo "$names" >&2
    exit 1
fi
echo "exports: $names"
