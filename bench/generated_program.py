#!/usr/bin/env python3
"""Entities per second of a model's generated program against host simulation of the same
model, measured in one run: the program has no host in its loop.

Usage: generated_program.py HX_RUN [MODEL] [FOLDER]
MODEL defaults to generated_servers_long.json beside this script; its logger "arrived" counts
the entities. The program is generated, compiled and run once untimed (warming the caches),
then the two runs alternate REPEATS times and the best of each is taken."""
import json
import pathlib
import subprocess
import sys
import tempfile
import time

REPEATS = 3


def timed(command):
    start = time.perf_counter()
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=True)
    return time.perf_counter() - start, result.stdout.decode()


def entities(model, program_output):
    """The last value the program's logger of the model's signal "arrived" printed; the runner
    names the logger of log entry k "log[k]"."""
    entries = [entry["name"] for entry in json.loads(pathlib.Path(model).read_text())["log"]]
    if "arrived" not in entries:
        sys.exit("the model logs no signal \"arrived\"")
    logger = '"log[%d]"' % entries.index("arrived")
    number = None
    last = None
    for line in program_output.splitlines():
        words = line.split()
        if words[:1] == ["logger"] and words[2] == logger:
            number = words[1]
        elif number is not None and words[:1] == [number]:
            last = float.fromhex(words[2])
    if last is None:
        sys.exit("the program logged no row of \"arrived\"")
    return last


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    hx_run = sys.argv[1]
    model = sys.argv[2] if len(sys.argv) > 2 else str(pathlib.Path(__file__).with_name("generated_servers_long.json"))
    folder = sys.argv[3] if len(sys.argv) > 3 else tempfile.mkdtemp(prefix="hx_generated_bench_")
    subprocess.run([hx_run, model, "--generate", folder, "--run"], stdout=subprocess.DEVNULL, check=True)
    program = str(pathlib.Path(folder) / "model")
    count = entities(model, timed([program])[1])
    best_program = best_host = float("inf")
    for _ in range(REPEATS):
        best_program = min(best_program, timed([program])[0])
        best_host = min(best_host, timed([hx_run, model])[0])
    print(f"entities: {count:.0f}")
    print(f"generated program: {count / best_program:12.0f} entities/s ({best_program:.3f} s)")
    print(f"host simulation:   {count / best_host:12.0f} entities/s ({best_host:.3f} s)")
    print(f"ratio:             {best_host / best_program:12.2f}")


if __name__ == "__main__":
    main()
