#!/bin/sh
# The same commit builds into the same bytes from any folder: the module of
# PRESET is built twice, from two copies of the sources at paths of different
# lengths, each into its own build folder, and the two must be identical.
# usage: check_reproducible.sh SOURCE PRESET WORKDIR
set -eu
source=$1 preset=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
copy() {
    mkdir -p "$1"
    # What the checkout holds, without build folders.
    if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git -C "$source" ls-files -z --cached --others --exclude-standard |
            (cd "$source" && xargs -0 tar cf -) | tar xf - -C "$1"
    else
        (cd "$source" && tar cf - --exclude=./build .) | tar xf - -C "$1"
    fi
}
build() {
    cmake --preset "$preset" -S "$1" -DVORN_TESTS=OFF -DVORN_BENCH=OFF >"$1.configure.log" 2>&1 ||
        { cat "$1.configure.log"; exit 1; }
    cmake --build "$1/build/$preset" --target vorn_module -j "$(nproc)" >"$1.build.log" 2>&1 ||
        { tail -40 "$1.build.log"; exit 1; }
}
first=$work/a
second=$work/a-second-copy/somewhere/deeper
copy "$first"
copy "$second"
build "$first"
build "$second"
module=build/$preset/default.vorngui
if ! cmp "$first/$module" "$second/$module"; then
    echo "the two builds of the $preset module differ" >&2
    exit 1
fi
echo "$preset: $(wc -c <"$first/$module") bytes, the same from $first and $second"
rm -rf "$work"
