#!/usr/bin/env python3
"""Random returns for the explanation agreement test.

Writes tests/fixtures/explain/random-returns.txt: the returns of
randreturn.random_return for seeds 1..N (default 220), each as a block that
starts with "return SEED" and holds one record per answer that differs from
an empty return:

    at PAGE COPY LINE OV "TEXT"        (a quote or backslash in TEXT after a backslash)

    python3 explainreturns.py [N]
"""

from __future__ import annotations

import os
import sys

from randreturn import random_return

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "tests", "fixtures", "explain", "random-returns.txt")


def quote(text: str) -> str:
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def main(argv):
    count = int(argv[0]) if argv else 220
    lines = ["# Random returns (tools/calcmodel/explainreturns.py), seeds 1 to %d" % count]
    for seed in range(1, count + 1):
        entries, _old = random_return(seed)
        lines.append("return %d" % seed)
        for (p, c, l), (t, o) in sorted(entries.items()):
            lines.append("at %d %d %d %d %s" % (p, c, l, 1 if o else 0, quote(t)))
    with open(OUT, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
