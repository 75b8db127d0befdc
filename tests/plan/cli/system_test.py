#!/usr/bin/env python3
"""The built varnoke-plan run for real: closed and full standard output, a
broken pipe, the limit of plans, decimal counts and empty values; the
requests of unbounded work as typed, under a memory and a time limit; control
bytes in what a message echoes.

Usage: system_test.py PROGRAM CASE (or "all"); each case is one ctest test.
"""
import os
import signal
import subprocess
import sys
import tempfile

PROGRAM = os.path.abspath(sys.argv[1])
CURVE = ["curve", "50", "2", "50/1/4+50/4/5"]
WRITERS = {  # every path that writes to standard output
    "curve": CURVE,
    "csv": CURVE + ["--csv"],
    "json": CURVE + ["--json"],
    "assess": ["assess", "50/2", "--aql", "1", "--uql", "10"],
    "design": ["design", "--aql", "5", "--uql", "15", "--beta", "0.1", "--json"],
    "help": ["--help"],
    "curve-help": ["curve", "--help"],
    "version": ["--version"],
}


def run(args, stdout=subprocess.PIPE, stdin=subprocess.DEVNULL, preexec=None, cwd=None, close_fds=True):
    return subprocess.run([PROGRAM] + args, stdin=stdin, stdout=stdout, stderr=subprocess.PIPE,
                          preexec_fn=preexec, cwd=cwd, close_fds=close_fds)


def expect(condition, what):
    if not condition:
        raise AssertionError(what)


def one_line(err, starts):
    text = err.decode()
    expect(text.startswith(starts) and text.endswith("\n") and text.count("\n") == 1,
           f"one line starting {starts!r}, got {text!r}")


def write_error(name, result, reason):
    expect(result.returncode == 1, f"{name}: status {result.returncode}, not 1")
    one_line(result.stderr, f"varnoke-plan: write error: {reason}")


def closed_stdout():
    for name, args in WRITERS.items():
        # The child starts with descriptor 1 closed, as after `>&-`.
        result = run(args, stdout=None, preexec=lambda: os.close(1))
        write_error(name, result, "Bad file descriptor")


def full_stdout():
    for name, args in WRITERS.items():
        with open("/dev/full", "wb") as full:
            write_error(name, run(args, stdout=full), "No space left on device")


def broken_pipe():
    for name, args in WRITERS.items():
        read_end, write_end = os.pipe()
        os.close(read_end)  # nobody will ever read: every write fails
        ignore = lambda: signal.signal(signal.SIGPIPE, signal.SIG_IGN)
        result = run(args, stdout=write_end, preexec=ignore)
        os.close(write_end)
        write_error(name, result, "Broken pipe")


def picture_never_takes_standard_output():
    with tempfile.TemporaryDirectory() as directory:
        result = run(CURVE + ["--svg", "oc.svg"], stdout=None, preexec=lambda: os.close(1), cwd=directory)
        write_error("svg", result, "Bad file descriptor")
        with open(os.path.join(directory, "oc.svg")) as svg:
            picture = svg.read()
        expect(picture.startswith("<?xml") and picture.endswith("</svg>\n"), "the picture whole")
        expect("Probability of acceptance:" not in picture, "no table in the picture")
        # With standard input closed too, the picture still goes to its file.
        result = run(CURVE + ["--svg", "in.svg"], stdin=None,
                     preexec=lambda: os.close(0), cwd=directory)
        expect(result.returncode == 0, f"stdin closed: status {result.returncode}")
        expect(open(os.path.join(directory, "in.svg")).read().endswith("</svg>\n"), "picture with stdin closed")


def most_plans():
    plans = [f"{10 * i}/1" for i in range(1, 9)]
    result = run(["curve"] + plans + ["--svg", os.devnull])
    expect(result.returncode == 0 and result.stderr == b"", f"8 plans: {result.returncode} {result.stderr!r}")
    expect(result.stdout.decode().count("\n") > 40, "8 plans: the table")
    result = run(["curve"] + plans + ["90/1"])
    expect(result.returncode == 2 and result.stdout == b"", f"9 plans: status {result.returncode}")
    one_line(result.stderr, "varnoke-plan: plan: at most 8 plans in one call")


def decimal_counts():
    plain = run(["curve", "50", "2", "8/0"])
    expect(plain.returncode == 0, "plain counts")
    padded = run(["curve", "050", "02", "08/00"])
    expect(padded.returncode == 0 and padded.stdout == plain.stdout, "zero-padded counts are decimal")
    for args, shown in ((["curve", "0x32", "2"], "plan 0x32 2: "), (["curve", "50", "2", "--lot", "0x64"], "--lot 0x64: "),
                        (["curve", "50", "-1"], "plan 50 -1: ")):
        result = run(args)
        expect(result.returncode == 2 and result.stdout == b"", f"{args}: status {result.returncode}")
        one_line(result.stderr, "varnoke-plan: " + shown)


def empty_values():
    cases = [(CURVE + ["--svg", ""], "--svg: the value is empty"),
             (CURVE + ["--lot", ""], "--lot: the value is empty"),
             (CURVE + ["--yield", ""], "--yield: the value is empty"),
             (CURVE + ["--at", ""], "--at: the value is empty"),
             (["curve", "50", ""], "plan 50 : the acceptance number is missing"),
             (["design", "--aql", "1", "--uql", "5", "--alpha", ""], "--alpha: the value is empty"),
             (["assess", "50/2", "--aql", "", "--uql", "5"], "--aql: the value is empty")]
    for args, message in cases:
        result = run(args)
        expect(result.returncode == 2 and result.stdout == b"", f"{args}: status {result.returncode}")
        one_line(result.stderr, "varnoke-plan: " + message)


def sanitized():
    """Whether the program is built with a sanitizer, which reserves far more
    address space than the limit below leaves."""
    with open(PROGRAM, "rb") as binary:
        content = binary.read()
    return b"__asan_init" in content or b"__tsan_init" in content


def within_limits(args):
    """Runs args with 512 MB of address space (not under a sanitizer) and 20 s
    of processor time."""
    import resource
    bound_memory = not sanitized()

    def limit():
        if bound_memory:
            resource.setrlimit(resource.RLIMIT_AS, (512 << 20, 512 << 20))
        resource.setrlimit(resource.RLIMIT_CPU, (20, 20))
    return run(args, preexec=limit)


def unbounded_work():
    # The reproducers as a user types them: the first asked for 8 GB, the
    # second ran for over a minute, the design for over four; the last two
    # designs proposed a plan curve refuses, or blamed a lot never given.
    refused = [(["curve", "1000000000/0/1000000000+1000000000/999999999/1000000000"],
                "varnoke-plan: plan 1000000000/0/1000000000+1000000000/999999999/1000000000: needs about "),
               (["curve", "1000/0/3000+1000/1000/3000+1000/2999/3000", "--lot", "100000"],
                "varnoke-plan: plan 1000/0/3000+1000/1000/3000+1000/2999/3000: needs about "),
               (["design", "--aql", "1e-6", "--uql", "2e-6"],
                "varnoke-plan: no plan with a total sample of at most 1000000000 units"),
               (["design", "--aql", "1e-300", "--uql", "2e-300"],
                "varnoke-plan: no plan with a total sample of at most 1000000000 units")]
    for args, message in refused:
        result = within_limits(args)
        expect(result.returncode == 1 and result.stdout == b"", f"{args}: status {result.returncode}")
        # Qualities that read like fractions get the percent warning first.
        lines = result.stderr.decode().splitlines(keepends=True)
        warnings = [l for l in lines[:-1] if l.startswith("varnoke-plan: warning: ") and "read as percent" in l]
        expect(len(warnings) == len(lines) - 1, f"{args}: only warnings before the refusal: {lines!r}")
        one_line(lines[-1].encode(), message)
        expect(b"lot" not in result.stderr or "--lot" in args, f"{args}: {result.stderr!r}")
    for args in (["curve", "1000/0/3000+1000/1000/3000+1000/2999/3000"],
                 ["design", "--aql", "0.0001", "--uql", "0.0002", "--stages", "2"]):
        result = within_limits(args)
        # Nothing on standard error but the percent warning of qualities that read like fractions.
        err = [l for l in result.stderr.decode().splitlines() if not l.startswith("varnoke-plan: warning: ")]
        expect(result.returncode == 0 and err == [], f"{args}: status {result.returncode}, {result.stderr!r}")


def control_bytes():
    for args, shown in ((["curve", "\x1b]0;title\a", "2"], "plan ?]0;title? 2: "),
                        (["standard", "--lot", "2000", "--aql", "0.65", "--level", "\x1b[31mII"], "--level ?[31mII: ")):
        result = run(args)
        expect(result.returncode == 2, f"{args}: status {result.returncode}")
        one_line(result.stderr, "varnoke-plan: " + shown)
        expect(not any(b < 0x20 or b == 0x7F for b in result.stderr[:-1]), f"{args}: {result.stderr!r}")


CASES = {f.__name__: f for f in (closed_stdout, full_stdout, broken_pipe, picture_never_takes_standard_output,
                                 most_plans, decimal_counts, empty_values, unbounded_work, control_bytes)}

if __name__ == "__main__":
    for name in CASES if sys.argv[2] == "all" else [sys.argv[2]]:
        CASES[name]()
        print(f"{name}: ok")
