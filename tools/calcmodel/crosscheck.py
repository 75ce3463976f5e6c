#!/usr/bin/env python3
"""Differential check of tessel19-cli calc against the reference model.

For each random return (seeds FIRST..FIRST+N-1) and for 1, 2 and 3 passes, runs
`tessel19-cli calc IN OUT --passes K` and the model, then compares every line
of OUT (text and override flag) and the reports on standard error, in order.

    crosscheck.py [--cli PATH] [--first S] [-n N] [--passes 1,2,3] [--keep DIR] [-v]
"""

from __future__ import annotations

import argparse
import os
import subprocess
import sys
import tempfile

import model
import randreturn

DEFAULT_CLI = os.path.join(os.path.dirname(__file__), "..", "..", "build-model", "tessel19-cli")


def run_cli(cli, src, dst, passes):
    p = subprocess.run([cli, "calc", src, dst, "--passes", str(passes)],
                       capture_output=True, timeout=120)
    return p.returncode, p.stderr.decode("utf-8", "replace").splitlines()


def read_output(path):
    s = model.Store()
    r = model.Reports()
    with open(path, "rb") as f:
        data = f.read()
    if not model.read_client_file(data, path, s, r):
        raise RuntimeError(f"cannot read {path}")
    n_lines = data.count(b"\n")
    return {(p, c, l): (t, o) for p, c, l, t, o in s.nonempty()}, n_lines


def compare(entries, old, cli, workdir, passes_list, verbose=False, label=""):
    """Returns a list of difference descriptions (empty when all agree)."""
    src = os.path.join(workdir, "in.rf9")
    dst = os.path.join(workdir, "out.rf9")
    with open(src, "wb") as f:
        f.write(randreturn.file_bytes(entries, old))
    store = model.Store()
    reports = model.Reports()
    if not model.read_client_file(open(src, "rb").read(), src, store, reports):
        return [f"{label}: model could not read its own input"]
    _, snaps = model.run_passes(store, max(passes_list), reports, snapshots=True)
    diffs = []
    for k in passes_list:
        expect, n_rep = snaps[k - 1]
        expect_rep = reports.lines()[:n_rep]
        rc, err = run_cli(cli, src, dst, k)
        if rc != 0:
            diffs.append(f"{label} passes={k}: cli exit {rc}: {err[-3:]}")
            continue
        got, n_lines = read_output(dst)
        if n_lines != 143538:
            diffs.append(f"{label} passes={k}: output has {n_lines} lines")
        keys = sorted(set(expect) | set(got))
        bad = [(key, expect.get(key, ("", False)), got.get(key, ("", False)))
               for key in keys if expect.get(key, ("", False)) != got.get(key, ("", False))]
        for key, e, g in bad[:12]:
            diffs.append(f"{label} passes={k}: P{key[0]}[{key[1]}]:{key[2]} model={e!r} cli={g!r}")
        if len(bad) > 12:
            diffs.append(f"{label} passes={k}: ... {len(bad) - 12} more line differences")
        if err != expect_rep:
            i = next((i for i, (a, b) in enumerate(zip(expect_rep, err)) if a != b),
                     min(len(err), len(expect_rep)))
            diffs.append(f"{label} passes={k}: reports differ at #{i} (model {len(expect_rep)}, "
                         f"cli {len(err)}): model={expect_rep[i:i + 2]!r} cli={err[i:i + 2]!r}")
        if verbose:
            print(f"{label} passes={k}: {len(bad)} line diffs, {len(expect_rep)}/{len(err)} reports")
    return diffs


def main(argv):
    ap = argparse.ArgumentParser()
    ap.add_argument("--cli", default=DEFAULT_CLI)
    ap.add_argument("--first", type=int, default=1)
    ap.add_argument("-n", type=int, default=20)
    ap.add_argument("--passes", default="1,2,3")
    ap.add_argument("--keep", help="folder to keep the input of every failing return in")
    ap.add_argument("-v", action="store_true")
    ap.add_argument("--scattered", action="store_true",
                    help="add a few hundred answers on any line, computed ones too")
    ap.add_argument("--donees", action="store_true",
                    help="returns with a started donee worksheet and facts confirmed at random")
    ap.add_argument("--focused", nargs="?", const="all",
                    help="run the small focused returns (all, or one by name) instead")
    a = ap.parse_args(argv)
    passes = [int(x) for x in a.passes.split(",")]
    failing = 0
    if a.focused:
        cases = randreturn.focused_returns()
        names = list(cases) if a.focused == "all" else [a.focused]
        with tempfile.TemporaryDirectory() as tmp:
            for name in names:
                d = compare(cases[name], False, a.cli, tmp, passes, a.v, label=name)
                if d:
                    failing += 1
                    print("\n".join(d), flush=True)
        print(f"{len(names) - failing} of {len(names)} focused returns agree on passes {a.passes}")
        return 1 if failing else 0
    with tempfile.TemporaryDirectory() as tmp:
        for seed in range(a.first, a.first + a.n):
            make = (randreturn.donee_return if a.donees else
                    randreturn.scattered_return if a.scattered else randreturn.random_return)
            entries, old = make(seed)
            d = compare(entries, old, a.cli, tmp, passes, a.v, label=f"seed {seed}")
            if d:
                failing += 1
                print("\n".join(d), flush=True)
                if a.keep:
                    os.makedirs(a.keep, exist_ok=True)
                    with open(os.path.join(a.keep, f"seed{seed}.rf9"), "wb") as f:
                        f.write(randreturn.file_bytes(entries, old))
    print(f"{a.n - failing} of {a.n} returns agree on passes {a.passes}")
    return 1 if failing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
