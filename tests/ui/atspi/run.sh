#!/bin/sh
# Runs board.py against the game on a desktop of its own (../desktop/run.sh).
# Exits 77 (skipped) with a line saying why where it cannot start.
# Usage: run.sh GAME
set -u
here=$(dirname "$0")

/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || {
    echo "SKIP: no pyatspi (package python3-pyatspi)"
    exit 77
}
exec sh "$here/../desktop/run.sh" /usr/bin/python3 "$here/board.py" "$1"
