#!/usr/bin/env python3
"""Random model files against hx_run: keeps every model that crashes the runner, trips a
sanitizer, hangs, exits with a status other than 0, 1 or 2, or prints an error a user should
never see (empty, "internal error", C++ library names).

    tests/fuzz/random_models.py build/san/runner/hx_run --seed 1 --minutes 5 --jobs 6 --keep found/

The block types, their parameters and ports come from `hx_run --list` and `--describe`. Model i
of a seed is the same on every run, whatever --jobs is, so `--seed S --first i --count 1`
runs it again. Each kept model sits in the --keep folder as s<seed>_m<i>.json, beside a .txt
with the reason, the exit status, the command-line options and what the run printed.
"""

import argparse
import concurrent.futures
import json
import os
import random
import re
import signal
import subprocess
import sys
import tempfile
import time

# ---------------------------------------------------------------------------------------------
# The block types, as the runner describes them

PARAM_LINE = re.compile(r'^  (\S+)  "(.*)"  (checkbox|popup|edit), default "((?:[^"\\]|\\.)*)"(.*)$')
PORT_LINE = re.compile(r'^  (signal input|signal output|function-call input|function-call output|'
                       r'entity input|entity output) (\d+)(?:  "(?:[^"\\]|\\.)*")?  (.*)$')
QUOTED = re.compile(r'"((?:[^"\\]|\\.)*)"')


class Param:
    def __init__(self, name, kind, default, options):
        self.name, self.kind, self.default, self.options = name, kind, default, options


class Port:
    def __init__(self, side, number, when):
        self.side, self.number = side, number
        # The first setting that shows a port hidden by default: (parameter, option), else None.
        m = re.match(r'when (\S+) is "((?:[^"\\]|\\.)*)"', when)
        self.reveal = m.groups() if m else None
        self.rarely_shown = when.startswith("under settings")   # of several parameters together


class BlockType:
    def __init__(self, name, params, ports):
        self.name, self.params, self.ports = name, params, ports

    def ports_on(self, *sides, rarely_shown=True):
        return [p for p in self.ports if p.side in sides and (rarely_shown or not p.rarely_shown)]


def run_text(command):
    return subprocess.run(command, capture_output=True, text=True, errors="replace", timeout=60).stdout


def describe(hx_run, type_name):
    params, ports = [], []
    for line in run_text([hx_run, "--describe", type_name]).splitlines():
        m = PARAM_LINE.match(line)
        if m:
            name, _, kind, default, rest = m.groups()
            options = QUOTED.findall(rest.split(", options ", 1)[1]) if ", options " in rest else []
            params.append(Param(name, kind, default, options))
            continue
        m = PORT_LINE.match(line)
        if m:
            ports.append(Port(m.group(1), int(m.group(2)), m.group(3)))
    return BlockType(type_name, params, ports)


def block_types(hx_run):
    names = [line.split()[0] for line in run_text([hx_run, "--list"]).splitlines() if line.strip()]
    return [describe(hx_run, name) for name in names]


# ---------------------------------------------------------------------------------------------
# Random models

NUMBERS = ["0", "-0", "1", "2", "3", "-1", "-2.5", "0.5", "1e-300", "5e-324", "1e300", "1.7976931348623157e308",
           "Inf", "-Inf", "NaN", "2147483647", "2147483648", "-2147483649", "4294967296", "1e20", "0.1", "1e-9",
           "100", "1000000", "7"]
BAD_TEXTS = ["", " ", "abc", "[", "]", "[1 2", "{", "'", "'unterminated", "1+", "1/0", "0/0", "[1 2;3]", "[[]]",
             "{[1 2], [], 5}", "[]", "[1 NaN Inf]", "1i", "2+3i", "[1;2;3]", "[1 2;3 4]", "\u0000", "\t", "\u00e9",
             "-", "--1", "1e", "1e999", "on", "off", "On", "Off", "true", "'a title'", "x" * 300, "[" * 200,
             "%", "\\", "\"", "$(echo)", "1,2", "1 2", "((1))", "-(-1)", "2^1000", "1e308*10"]
NAME_ODDITIES = ["", "a/b", "Gen", "x" * 200, "sp ace", "tab\tname", "\u0000nul", "é", "q\"uote", "back\\slash",
                 "colon:1", "dot.name", "log[0]", "log[0] gateway", "new\nline"]
STOPS = [0, 0, 0.5, 1, 1, 2, 5, 10, 10, 20, 50]


GENTLE_NUMBERS = ["1", "2", "3", "0.5", "0.25", "5", "10", "Inf", "1.5", "7"]


def random_value(rng, param, block_types_by_name, faulty=True, gentle=False):
    """A dialog text: gentle ones most checks pass, so that runs go deep; rough ones test the
    checks; faulty ones also the file format."""
    if gentle and not faulty:
        if param.kind == "popup" and param.options:
            return rng.choice(param.options)
        if param.kind == "checkbox":
            return rng.choice(["on", "off"])
        return rng.choice(GENTLE_NUMBERS + [param.default])
    roll = rng.random() if faulty else rng.random() * 0.68
    if param.kind == "popup" and param.options and roll < 0.75:
        return rng.choice(param.options)
    if param.kind == "checkbox" and roll < 0.75:
        return rng.choice(["on", "off", True, False] + ["On", "Off"] * faulty)
    if roll < 0.45:
        return rng.choice(NUMBERS)
    if roll < 0.55:
        return rng.choice([0, -1, 1, 0.25, 1e-300, 1e300, 3, 10, -7.5, 2 ** 53 + 1])
    if roll < 0.68:
        width = rng.choice([0, 1, 2, 3, 5])
        sep = rng.choice([" ", ",", ";"])
        return "[" + sep.join(rng.choice(NUMBERS) for _ in range(width)) + "]"
    if roll < 0.72:
        return rng.choice([None, [1, 2], {"a": 1}])   # values the file format does not take
    if roll < 0.78:
        return param.default
    if roll < 0.85:
        other = rng.choice(list(block_types_by_name.values()))
        options = [o for p in other.params for o in p.options]
        return rng.choice(options) if options else "'" + other.name + "'"
    return rng.choice(BAD_TEXTS)


class ModelMaker:
    """Builds model i of a seed from the block types: mostly well-formed, now and then not."""

    def __init__(self, types):
        self.types = types
        self.by_name = {t.name: t for t in types}
        self.entity_types = [t for t in types if t.ports_on("entity input", "entity output")]
        self.source = self.by_name.get("TimeBasedEntityGen")

    def make(self, rng):
        # Most models are meant to be usable, so that runs reach deep; the rest carry faults of
        # the file: bad ports, texts of the wrong kind, keys the format does not know.
        self.fault = 0.0 if rng.random() < 0.6 else rng.choice([0.01, 0.03, 0.1])
        self.density = rng.choice([0.1, 0.3, 0.3, 0.6])   # of parameters set away from the defaults
        self.gentle = rng.random() < 0.5
        n = rng.choice([1, 2, 3, 3, 4, 4, 5, 6, 8, 12])
        blocks = []
        for i in range(n):
            kind = rng.choice(self.entity_types if self.entity_types and rng.random() < 0.6 else self.types)
            if i == 0 and rng.random() < 0.5 and self.source:
                kind = self.source   # most models start where entities are made
            blocks.append((self.block_name(rng, i, kind.name), kind))
        model = {}
        if rng.random() < 0.8:
            model["name"] = rng.choice(["fz", "fz", "m", "a b", "x/y", "é"] + [""] * (self.fault > 0))
        if rng.random() < 0.9:
            model["stop"] = rng.choice(STOPS)
        if rng.random() < 0.1:
            model["start"] = rng.choice([0, -1, 0.5] + [1, 5] * (self.fault > 0 or model.get("stop", 10) >= 5))
        model["blocks"] = [self.block_entry(rng, name, kind) for name, kind in blocks]
        self.entries = {entry["name"]: entry for entry in model["blocks"]}
        model["entityLines"] = self.entity_lines(rng, blocks)
        model["signalLines"] = self.signal_lines(rng, blocks)
        model["log"] = self.logs(rng, blocks)
        self.damage(rng, model)
        return model, self.options(rng, model, blocks)

    def block_name(self, rng, i, type_name):
        if rng.random() < self.fault:
            return rng.choice(NAME_ODDITIES)
        return "%s%d" % (re.sub(r"[^A-Za-z]", "", type_name)[:6], i)

    def block_entry(self, rng, name, kind):
        entry = {"name": name, "type": kind.name}
        params = {}
        for p in kind.params:
            if rng.random() < self.density:
                params[p.name] = random_value(rng, p, self.by_name, rng.random() < self.fault * 3,
                                              self.gentle and rng.random() < 0.9)
        if rng.random() < self.fault:
            params[rng.choice(["Capacty", "", "x"])] = "1"
        if params or rng.random() < 0.5:
            entry["params"] = params
        return entry

    def port_text(self, rng, name, port):
        """The port as a line or log names it; mostly shown by the block's settings, not always."""
        if port.reveal and rng.random() > self.fault:
            param, option = port.reveal
            self.entries[name].setdefault("params", {})[param] = option
        number = port.number
        if rng.random() < self.fault:
            number = rng.choice([0, -1, port.number + 1, 99, 2 ** 31, "x", "", "1.5"])
        return "%s:%s" % (name, number)

    def entity_lines(self, rng, blocks):
        outs = [(name, p) for name, t in blocks for p in t.ports_on("entity output")]
        ins = [(name, p) for name, t in blocks for p in t.ports_on("entity input")]
        rng.shuffle(ins)
        lines = []
        for name, port in outs:
            if rng.random() < 0.15 or not ins:
                continue
            to_name, to_port = ins.pop() if rng.random() > self.fault else rng.choice(ins)
            if to_name == name and rng.random() < 0.8 and ins:   # a loop onto itself, now and then
                ins.insert(0, (to_name, to_port))
                to_name, to_port = ins.pop()
            to = self.port_text(rng, to_name, to_port)
            lines.append({"from": self.port_text(rng, name, port), "to": [to] if rng.random() < self.fault else to})
        if rng.random() < self.fault * 2:   # signal ports joined by an entity line
            sig = [(name, p) for name, t in blocks for p in t.ports]
            if len(sig) >= 2:
                a, b = rng.sample(sig, 2)
                lines.append({"from": self.port_text(rng, *a), "to": self.port_text(rng, *b)})
        return lines

    def signal_lines(self, rng, blocks):
        rarely = self.fault > 0
        outs = [(name, p) for name, t in blocks
                for p in t.ports_on("signal output", "function-call output", rarely_shown=rarely)]
        ins = [(name, p) for name, t in blocks
               for p in t.ports_on("signal input", "function-call input", rarely_shown=rarely)]
        rng.shuffle(ins)
        lines = []
        for name, port in ins:
            if not outs or rng.random() < 0.25:
                continue
            same_kind = [o for o in outs if (o[1].side == "function-call output") == (port.side == "function-call input")]
            sources = same_kind if same_kind and rng.random() > self.fault * 2 else outs
            if rng.random() < 0.9:   # a block's output into its own input, now and then only
                sources = [o for o in sources if o[0] != name] or sources
            src_name, src_port = rng.choice(sources)
            targets = [self.port_text(rng, name, port)]
            lines.append({"from": self.port_text(rng, src_name, src_port), "to": targets})
        # fan-out: merge lines from one source
        merged = {}
        for line in lines:
            merged.setdefault(line["from"], []).extend(line["to"])
        out = []
        for src, targets in merged.items():
            out.append({"from": src, "to": targets if len(targets) > 1 or rng.random() < 0.5 else targets[0]})
        if rng.random() < self.fault * 2 and ins:   # two lines into one input
            name, port = rng.choice(ins)
            if outs:
                out.append({"from": self.port_text(rng, *rng.choice(outs)), "to": self.port_text(rng, name, port)})
        return out

    def logs(self, rng, blocks):
        outs = [(name, p) for name, t in blocks
                for p in t.ports_on("signal output", "function-call output", rarely_shown=self.fault > 0)]
        chosen = [o for o in outs if rng.random() < 0.3]
        logs = []
        for i, (name, port) in enumerate(chosen):
            text = self.port_text(rng, name, port)
            logs.append({"signal": text, "name": rng.choice(["s%d" % i, "s%d" % i] + ["", "log[0]"] * (self.fault > 0))}
                        if rng.random() < 0.3 else text)
        if rng.random() < self.fault * 2 and blocks:
            name, t = rng.choice(blocks)
            logs.append("%s:%d" % (name, rng.choice([1, 2, 5])))
        return logs

    def damage(self, rng, model):
        """Now and then, a fault of the file itself rather than of the model."""
        if not self.fault:
            return
        roll = rng.random() * 0.1 / self.fault
        if roll < 0.02:
            model["stop"] = rng.choice(["10", None, [1], -1, 1e308, float("inf")])
        elif roll < 0.03:
            model["unknownKey"] = 1
        elif roll < 0.04:
            model["blocks"] = rng.choice([[], {}, "x"])
        elif roll < 0.05 and model["blocks"]:
            model["blocks"][0]["type"] = rng.choice(["", "FIFOQueu", 5])
        elif roll < 0.06:
            model["library"] = rng.choice(["/nonexistent.so", "", "/etc/passwd"])

    def options(self, rng, model, blocks):
        opts = []
        if rng.random() < 0.15:
            opts += ["--stop", rng.choice(["1", "3", "1e-300"] + ["0", "-1", "NaN", "Inf", "x", ""] * (self.fault > 0))]
        for _ in range(rng.choice([0] * 8 + [1, 2])):
            if not blocks:
                break
            name, kind = rng.choice(blocks)
            if kind.params and rng.random() > self.fault * 5:
                p = rng.choice(kind.params)
                value = random_value(rng, p, self.by_name, self.fault > 0)
                if isinstance(value, bool):
                    text = "on" if value else "off"
                else:
                    text = value if isinstance(value, str) else json.dumps(value)
                opts += ["--set", "%s.%s=%s" % (name, p.name, text)]
            else:
                opts += ["--set", rng.choice(["noequals", "=1", "B.=1", ".P=1", name + ".Nope=1"])]
        if rng.random() < 0.1:
            opts.append("--quiet")
        return [o.replace("\0", "") for o in opts]   # a command line cannot carry a NUL


# ---------------------------------------------------------------------------------------------
# Running and judging

SANITIZER = re.compile(r"ERROR: (AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer)|runtime error:|"
                       r"SUMMARY: (Address|Leak|UndefinedBehavior)Sanitizer")
UNFIT = re.compile(r"internal error|unknown error|std::|basic_string|vector::|bad_alloc|bad_function_call|"
                   r"out_of_range|invalid_argument|\bstoi|\bstod|json\.exception|terminate called|what\(\)|"
                   r"assertion|\(null\)|nullptr|0x[0-9a-f]{6,}", re.IGNORECASE)
# Numbers as printf writes them, and library internals.
C_TEXTS = re.compile(r"-nan|\bnan\b|\binf\b|\b_M_|__cxx")


def judge(status, interrupted, err):
    """Why a run is kept, or None."""
    if SANITIZER.search(err):
        return "sanitizer"
    if interrupted:
        return "slow, stopped by an interrupt" if status == 130 else "hang"
    if status < 0:
        return "signal %s" % signal.Signals(-status).name
    if status not in (0, 1, 2):
        return "status %d" % status
    if status != 0:
        lines = [line for line in err.splitlines() if line.strip()]
        if not lines:
            return "no message"
        for line in lines:
            if UNFIT.search(line) or C_TEXTS.search(line):
                return "unfit message"
            if re.search(r":\s*$|:\s+\(|\(\)|\(\s*\)", line):
                return "empty message"
    return None


LIVE = set()   # runs under way, stopped with the generator


def stop_live_runs(signum, _frame):
    for proc in list(LIVE):
        try:
            os.killpg(proc.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    os._exit(128 + signum)


def run_model(hx_run, model, options, timeout, folder):
    path = os.path.join(folder, "model.json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(model, f, indent=1)
    csv = os.path.join(folder, "out.csv")
    command = [hx_run, path, "--csv", csv] + options
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1",
               UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1")
    proc = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env, cwd=folder,
                            start_new_session=True)
    LIVE.add(proc)
    interrupted = False
    try:
        out, err = proc.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        # An interrupt stops a run that is only long, and its summary shows how far it got;
        # a run that does not stop then hangs for good.
        interrupted = True
        os.killpg(proc.pid, signal.SIGINT)
        try:
            out, err = proc.communicate(timeout=10)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            out, err = proc.communicate()
    LIVE.discard(proc)
    return proc.returncode, interrupted, out.decode("utf-8", "replace"), err.decode("utf-8", "replace")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("hx_run")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--first", type=int, default=0, help="number of the first model")
    parser.add_argument("--count", type=int, default=None, help="models to run (default: until --minutes)")
    parser.add_argument("--minutes", type=float, default=5)
    parser.add_argument("--jobs", type=int, default=1)
    parser.add_argument("--timeout", type=float, default=10)
    parser.add_argument("--keep", default="fuzz-found", help="folder for the kept models")
    args = parser.parse_args()

    for signum in (signal.SIGINT, signal.SIGTERM):
        signal.signal(signum, stop_live_runs)
    hx_run = os.path.abspath(args.hx_run)
    types = block_types(hx_run)
    if not types:
        sys.exit("%s lists no block types" % hx_run)
    os.makedirs(args.keep, exist_ok=True)
    deadline = time.time() + args.minutes * 60
    kept, done, statuses = {}, 0, {}

    def one(i):
        rng = random.Random("%d/%d" % (args.seed, i))
        model, options = ModelMaker(types).make(rng)   # a maker keeps the model it makes
        with tempfile.TemporaryDirectory(prefix="hxfuzz") as folder:
            status, interrupted, out, err = run_model(hx_run, model, options, args.timeout, folder)
        reason = judge(status, interrupted, err)
        statuses[status] = statuses.get(status, 0) + 1
        if reason:
            stem = os.path.join(args.keep, "s%d_m%d" % (args.seed, i))
            with open(stem + ".json", "w", encoding="utf-8") as f:
                json.dump(model, f, indent=1)
            with open(stem + ".txt", "w", encoding="utf-8") as f:
                f.write("reason: %s\nstatus: %s\noptions: %s\n--- stderr\n%s\n--- stdout\n%s" %
                        (reason, status, json.dumps(options), err[-20000:], out[-5000:]))
        return reason

    i = args.first
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        running = set()
        while True:
            more = (args.count is None and time.time() < deadline) or (args.count is not None and i < args.first + args.count)
            while more and len(running) < args.jobs:
                running.add(pool.submit(one, i))
                i += 1
                more = (args.count is None and time.time() < deadline) or (args.count is not None and i < args.first + args.count)
            if not running:
                break
            finished, running = concurrent.futures.wait(running, return_when=concurrent.futures.FIRST_COMPLETED)
            for f in finished:
                done += 1
                reason = f.result()
                if reason:
                    kept[reason] = kept.get(reason, 0) + 1
    print("seed %d: %d models (%d to %d), exit statuses %s, kept %s in %s" %
          (args.seed, done, args.first, i - 1, dict(sorted(statuses.items(), key=str)), kept or "none", args.keep))


if __name__ == "__main__":
    main()
