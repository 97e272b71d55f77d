#!/bin/sh
# What the module needs from the system it loads into stays what we ship it
# for. Linux: the libraries it names (NEEDED) are exactly those of ALLOWED,
# so no C++ runtime of the system is asked for. Windows: the header says
# Windows 6.0 (Vista) and a GUI module, and every function it imports is in
# ALLOWED, functions that Windows Vista has.
# usage: check_imports.sh so|dll MODULE ALLOWED TOOL
set -eu
kind=$1 module=$2 allowed=$3 tool=$4
if [ "$kind" = so ]; then
    seen=$("$tool" -d "$module" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort)
    wanted=$(grep -v '^#' "$allowed" | sort)
    if [ "$seen" != "$wanted" ]; then
        printf 'the module needs:\n%s\nbut should need exactly:\n%s\n' "$seen" "$wanted" >&2
        exit 1
    fi
    echo "needs: $(echo $seen)"
    exit 0
fi
header=$("$tool" -p "$module")
for field in "MajorOSystemVersion	6" "MinorOSystemVersion	0" "MajorSubsystemVersion	6" \
    "MinorSubsystemVersion	0"; do
    printf '%s\n' "$header" | grep -q "^$field\$" || {
        echo "the header lacks $field" >&2
        exit 1
    }
done
printf '%s\n' "$header" | grep -q '^Subsystem.*(Windows GUI)' || {
    echo "the header does not say Windows GUI" >&2
    exit 1
}
# DLL!function for every import, from the import tables.
imports=$(printf '%s\n' "$header" | awk '
    /^The Import Tables/ { on = 1 }
    /^The Export Tables/ { on = 0 }
    on && /DLL Name:/ { dll = $3 }
    on && dll != "" && NF == 3 && $2 ~ /^[0-9]+$/ { print dll "!" $3 }' | sort -u)
extra=$(printf '%s\n' "$imports" | grep -vxF -f "$allowed" || true)
if [ -n "$extra" ]; then
    printf 'imports that are not in %s:\n%s\n' "$allowed" "$extra" >&2
    exit 1
fi
echo "$(printf '%s\n' "$imports" | wc -l) imports, all in the list; Windows 6.0, GUI"
