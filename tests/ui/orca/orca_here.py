#!/usr/bin/python3
"""Runs the installed Orca (/usr/bin/orca) with the arguments given, as one
Orca of many on the machine, each in its own D-Bus session on its own X
server, with a debug log that is written as it goes:

- Orca opens its debug file with a block's buffer and never flushes it, so
  the last few kilobytes of what it did stay unwritten until more follows;
  a reader of the log sees Orca "stopped" inside an event it has long
  finished. Here the file is written a line at a time.
- Orca refuses to start while any process of the same user is called
  "orca", a zombie of another run included, and calls itself so: every
  other run on the machine would stop this one, or be stopped by it. Here
  it neither looks nor takes the name; its session and display are its own.

Usage: orca_here.py ORCA-ARGUMENTS... (with --debug-file FILE)."""

import builtins
import runpy
import sys

ORCA = "/usr/bin/orca"


def main():
    args = sys.argv[1:]
    debug_file = args[args.index("--debug-file") + 1] if "--debug-file" in args else None
    plain_open = builtins.open

    def open_by_lines(file, mode="r", buffering=-1, *rest, **named):
        if debug_file is not None and file == debug_file and "w" in mode:
            buffering = 1
        return plain_open(file, mode, buffering, *rest, **named)

    builtins.open = open_by_lines
    # Loaded under another name, so that its main() is not run at once.
    orca = runpy.run_path(ORCA, run_name="orca_here")["main"].__globals__
    orca["otherOrcas"] = lambda: []
    orca["setProcessName"] = lambda name: None
    sys.argv = [ORCA] + args
    sys.exit(orca["main"]())


if __name__ == "__main__":
    main()
