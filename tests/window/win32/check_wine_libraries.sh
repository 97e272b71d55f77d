#!/bin/sh
# Wine's X driver loads these 32-bit X libraries when it starts and quietly
# does without the ones it cannot find: without libXi it refuses to confine the
# cursor, so a confined pointer never moves; without the others it ignores the
# monitor layout and draws cursors and text more crudely. Debian's wine32 only
# recommends them, so say plainly which are missing and how to get them.
set -eu
PATH=$PATH:/sbin:/usr/sbin
# Each entry: the library's file name and the Debian package that carries it.
libraries="libXi.so.6:libxi6 libXinerama.so.1:libxinerama1 libXrandr.so.2:libxrandr2
libXrender.so.1:libxrender1 libXcursor.so.1:libxcursor1 libXfixes.so.3:libxfixes3"
known=$(ldconfig -p)
missing=""
packages=""
for entry in $libraries; do
    library=${entry%%:*}
    # The loader's cache marks 32-bit x86 libraries plain "(libc6)".
    if ! printf '%s\n' "$known" | grep -qF "$library (libc6) =>"; then
        missing="$missing $library"
        packages="$packages ${entry#*:}:i386"
    fi
done
if [ -n "$missing" ]; then
    echo "Wine lacks the 32-bit X libraries$missing; install them with: sudo apt-get install$packages (or run scripts/setup-deps)" >&2
    exit 1
fi
echo "Wine's 32-bit X libraries are all installed"
