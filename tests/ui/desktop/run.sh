#!/bin/sh
# Runs a command on a desktop of its own: an X server, a window manager
# (openbox, where it is installed) giving the windows the keyboard as a
# desktop does, and a D-Bus session whose accessibility bus starts on
# demand. The command gets DISPLAY and, in KRONSLOV_TEST_FOLDER, an empty
# folder that is removed afterwards; where it fails, the last lines of every
# *.log there are printed. Exits 77 (skipped) with a line saying why where
# any of that cannot start.
# Usage: run.sh [--layout LAYOUT] COMMAND ARGUMENTS...
# KRONSLOV_TEST_DISPLAY=N takes the display :N, free, instead of the first
# free one.
set -u

skip() {
    echo "SKIP: $1"
    exit 77
}

layout=
if [ "${1:-}" = "--layout" ]; then
    layout=$2
    shift 2
fi

command -v Xvfb >/dev/null || skip "no Xvfb (package xvfb)"
command -v xdpyinfo >/dev/null || skip "no xdpyinfo (package x11-utils)"
command -v dbus-run-session >/dev/null || skip "no dbus-run-session (package dbus)"
[ -x /usr/libexec/at-spi-bus-launcher ] || skip "no accessibility bus (package at-spi2-core)"
if [ -n "$layout" ]; then
    command -v setxkbmap >/dev/null || skip "no setxkbmap (package x11-xkb-utils)"
fi

folder=$(mktemp -d)
xvfb=
manager=
# The server is waited for, so that a run after this one finds the display free.
trap 'kill $manager $xvfb 2>/dev/null; wait; rm -rf "$folder"' EXIT
# Whether the server started last is up and serves a client. The number
# comes as soon as the server listens; on a loaded machine its first client
# can still be turned away ("could not connect to display") for a moment
# after that, so the command starts only once a client is served. The
# server runs with -noreset: by default it resets whenever its last client
# leaves, and turns clients away while it does, as after this check.
serving() {
    for _ in $(seq 100); do
        kill -0 "$xvfb" 2>/dev/null || return 1
        xdpyinfo >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

if [ -n "${KRONSLOV_TEST_DISPLAY:-}" ]; then
    DISPLAY=:$KRONSLOV_TEST_DISPLAY
    export DISPLAY
    # The display is free once the run before this one has let its server
    # go, which a loaded machine can take a moment longer to finish.
    for _ in $(seq 10); do
        Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp -noreset >"$folder/xvfb.out" 2>&1 &
        xvfb=$!
        serving && break
        kill "$xvfb" 2>/dev/null
        wait "$xvfb"
        sleep 1
    done
else
    # The server picks a free display and writes its number, so that runs
    # side by side never meet.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$folder/display" \
        >"$folder/xvfb.out" 2>&1 &
    xvfb=$!
    for _ in $(seq 50); do
        [ -s "$folder/display" ] && break
        sleep 0.1
    done
    [ -s "$folder/display" ] || skip "Xvfb did not start: $(tr '\n' ' ' <"$folder/xvfb.out")"
    DISPLAY=:$(cat "$folder/display")
    export DISPLAY
fi
serving ||
    skip "Xvfb on $DISPLAY serves no client: $(tr '\n' ' ' <"$folder/xvfb.out")"
if [ -n "$layout" ]; then
    setxkbmap -layout "$layout" || skip "setxkbmap could not set the layout $layout"
fi
if command -v openbox >/dev/null; then
    openbox --sm-disable >/dev/null 2>&1 &
    manager=$!
    # It has taken the screen once it names itself on the root window.
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        sleep 0.1
    done
fi

mkdir "$folder/play"
KRONSLOV_TEST_FOLDER=$folder/play
export KRONSLOV_TEST_FOLDER
dbus-run-session -- "$@"
status=$?
if [ "$status" -ne 0 ] && [ "$status" -ne 77 ]; then
    for log in "$folder"/play/*.log; do
        [ -f "$log" ] || continue
        echo "the end of $(basename "$log"):"
        tail -n 60 "$log"
    done
fi
exit "$status"
