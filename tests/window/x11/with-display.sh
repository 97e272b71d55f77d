#!/bin/sh
# Runs a test program on the project's virtual X display.
set -eu
root=$1
shift
DISPLAY=$("$root/scripts/ensure-display")
export DISPLAY
exec "$@"
