#!/usr/bin/env python3
"""`varnoke-plan variables decide PLAN -` run for real: the measurements read
from standard input, as a file would give them (the same JSON), and bad data
on standard input named as such, with status 2 and one line.

Usage: variables_stdin_test.py VARNOKE_PLAN
"""

import os
import subprocess
import sys
import tempfile

LOT = "197\n188\n184\n205\n201\n"  # MIL-STD-414 Section B data


def decide(program, source, text, *options):
    return subprocess.run([program, "variables", "decide", "5,1.5", source, "--upper", "209", *options],
                          input=text, capture_output=True, text=True, timeout=60)


def main():
    program = sys.argv[1]
    piped = decide(program, "-", LOT, "--json")
    assert piped.returncode == 0, piped.stderr
    with tempfile.TemporaryDirectory() as directory:
        path = os.path.join(directory, "lot.txt")
        with open(path, "w") as lot:
            lot.write(LOT)
        from_file = decide(program, path, "", "--json")
    assert from_file.returncode == 0, from_file.stderr
    assert piped.stdout == from_file.stdout, (piped.stdout, from_file.stdout)
    assert '"decision": "accept"' in piped.stdout
    for text, message in (("", "standard input: holds no measurements"),
                          ("197\n188\nx\n", 'standard input: line 3: "x" is not a number'),
                          ("197\n188\n", "standard input: the lot has 2 measurements")):
        refused = decide(program, "-", text)
        assert refused.returncode == 2, (text, refused.returncode)
        assert refused.stdout == "", refused.stdout
        assert refused.stderr.startswith("varnoke-plan: "), refused.stderr
        assert refused.stderr.count("\n") == 1 and message in refused.stderr, (text, refused.stderr)
    print("standard input gives what a file gives")
    return 0


if __name__ == "__main__":
    sys.exit(main())
