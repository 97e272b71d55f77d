#!/bin/sh
# The module says which release it is where readers of its kind look: the
# packaging-metadata note of an ELF object, the version resource of a DLL.
# usage: check_version.sh so MODULE VERSION READELF
#        check_version.sh dll MODULE VERSION EMULATOR... VERSION_INFO.exe
set -eu
kind=$1 module=$2 version=$3
shift 3
if [ "$kind" = so ]; then
    seen=$("$@" --notes "$module" | sed -n 's/.*Packaging Metadata: //p')
    expected="{\"type\":\"archive\",\"name\":\"vorn\",\"version\":\"$version\"}"
else
    # The Windows program takes the file by its path on Wine's drive Z:.
    seen=$("$@" "Z:$(printf '%s' "$module" | tr / '\\')" | tr -d '\r')
    IFS=. read -r major minor patch <<EOT
$version
EOT
    expected="FileVersion $major.$minor.$patch.0, type 2
FileDescription: vorn synthesizer editor
FileVersion: $version
OriginalFilename: default.vorngui
ProductName: vorn
ProductVersion: $version"
fi
if [ "$seen" != "$expected" ]; then
    printf 'expected:\n%s\ngot:\n%s\n' "$expected" "$seen" >&2
    exit 1
fi
printf '%s\n' "$seen"
