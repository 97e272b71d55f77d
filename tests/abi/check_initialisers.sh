#!/bin/sh
# Only the skin's loader may run code before main or at dlopen: it draws the
# skin through the drawing code, so every table that code reads must be
# constant data, not filled by a constructor of its own whose turn depends on
# the link order. Lists the members of the core library with a dynamic
# initialiser and fails on any but the loader.
# usage: check_initialisers.sh NM LIBRARY
set -eu
nm=$1 library=$2
found=$("$nm" -A "$library" 2>/dev/null | sed -n 's/^[^:]*:\([^:]*\):.* _GLOBAL__sub_I_.*/\1/p' | sort -u)
others=$(printf '%s\n' "$found" | grep -vx 'module_skin\.cpp\.o' | grep . || true)
if [ -n "$others" ]; then
    printf 'these run a dynamic initialiser, which the skin may come before:\n%s\n' "$others" >&2
    exit 1
fi
echo "dynamic initialisers: $found"
