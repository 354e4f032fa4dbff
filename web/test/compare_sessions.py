#!/usr/bin/env python3
"""The native program and its WebAssembly build (under Node.js) given the same long random
sessions with --keys --every: every screen either one waited on must be the same in the other,
cell for cell. Prints how many screens each session had and how many differ.

Usage: compare_sessions.py NATIVE_PROGRAM NODE_PROGRAM_JS [--node PATH] [--sessions N]
"""

import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile

# Names that every search finds, so that no search asks again and the keys stay in step.
COMMON_NAMES = ["sirius", "vega", "rigel", "betelgeuse", "capella", "deneb", "altair", "antares",
                "polaris", "spica", "arcturus", "canopus", "procyon", "aldebaran", "sir", "ve"]
SCIENTIFIC_NAMES = ["alpha Lyr", "alpha CMa", "beta Ori", "alpha Ori", "alpha Cyg", "gamma Ori",
                    "alpha Sco", "alpha UMi", "alpha Boo", "alpha Car"]
CONSTELLATIONS = ["orion", "lyra", "cygnus", "scorpius", "Canis Major", "Ursa Minor", "bootes",
                  "taurus", "gemini"]


def decimal(rng, low, high, places):
    return f"{rng.uniform(low, high):.{places}f}"


def command(rng):
    """One menu command and its answer, after the prompt under a sky."""
    action = rng.randint(1, 13)
    if action == 1:
        answer = rng.choice(COMMON_NAMES)
    elif action == 2:
        answer = rng.choice(SCIENTIFIC_NAMES)
    elif action == 3:
        answer = rng.choice(CONSTELLATIONS)
    elif action in (4, 5):
        return f"z{action}\r"
    elif action == 6:
        answer = decimal(rng, 1, 10, rng.randint(0, 3))
    elif action == 7:
        answer = decimal(rng, 0.1, 1, rng.randint(1, 3))
    else:
        answer = decimal(rng, 0, 180, rng.randint(0, 4))
    return f"z{action}\r{answer}\r"


def session(start, commands):
    rng = random.Random(start)
    return "xy" + "".join(command(rng) for _ in range(commands)) + "z14\r"


def screens(program, keys_file):
    """The exit status and every screen of a run. A refused answer (a spreading too far) asks
    again and puts the keys out of step with the commands: the run then ends when they run out,
    just as validly for the comparison."""
    run = subprocess.run(program + ["--keys", keys_file, "--every"], capture_output=True,
                         check=False)
    return run.returncode, run.stdout.decode().split("\f")[1:]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("native")
    parser.add_argument("node_program")
    parser.add_argument("--node", default=shutil.which("node") or shutil.which("nodejs") or "node")
    parser.add_argument("--sessions", type=int, default=3)
    options = parser.parse_args()
    failures = 0
    folder = tempfile.mkdtemp(prefix="noctilumen-sessions-")
    try:
        for number in range(options.sessions):
            keys = session(number, 150 + 100 * number)
            keys_file = os.path.join(folder, f"session-{number}")
            with open(keys_file, "w", encoding="ascii", newline="") as f:
                f.write(keys)
            native_status, native = screens([options.native], keys_file)
            web_status, web = screens([options.node, options.node_program], keys_file)
            differing = [i for i, (a, b) in enumerate(zip(native, web)) if a != b]
            print(f"session {number}: {len(native)} screens natively, {len(web)} in WebAssembly, "
                  f"{len(differing)} differ; exit status {native_status} and {web_status}")
            if (len(native) != len(web) or differing or native_status != web_status or
                    native_status not in (0, 1) or len(native) < 1000):
                failures += 1
                if differing:
                    i = differing[0]
                    print(f"first difference, screen {i + 1}:\n{native[i]}\n--- WebAssembly:\n"
                          f"{web[i]}")
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
