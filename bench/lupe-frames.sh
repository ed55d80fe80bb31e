#!/bin/sh
# Frames of the Lupe as the screen shows them: the window on its own X server with a window
# manager, driven by xdotool, watched by lupe-frames. Needs Xvfb, openbox and xdotool.
# Usage: bench/lupe-frames.sh [build directory]
set -eu
build=${1:-build}
display=:${LUPE_DISPLAY:-77}
Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
server=$!
trap 'kill $window $manager $server 2>/dev/null || true' EXIT
sleep 1
DISPLAY=$display openbox >/dev/null 2>&1 &
manager=$!
sleep 1
DISPLAY=$display "$build/app/tessarin" >/dev/null 2>&1 &
window=$!
DISPLAY=$display xdotool search --sync --onlyvisible --name '^Tessarin' >/dev/null
sleep 1
DISPLAY=$display QT_QPA_PLATFORM=xcb "$build/bench/lupe-frames"
