#!/usr/bin/env python3
"""Random cross-check of `tessel19-cli print` against model.py.

usage: crosscheck.py CLI [N] [SEED] [--keep DIR]
Each case: random templates, tab files and answers in a temporary data
folder; the return is first recomputed with `calc` (so the model reads the
answers the print job will see), then printed; the output bytes and the
report codes (after those of the calculation, taken from a run with empty
templates) are compared with the model's.
"""
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import model  # noqa: E402

HEADS = [
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f2\\fnil Symbol;}"
    "{\\f14\\fnil\\fcharset2 Wingdings;}}\r\n{\\colortbl;\\red255\\green0\\blue0;}\r\n\\f0\\fs20 \\'b7",
    "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times;}{\\f3\\fnil\\fcharset2 Wingdings;}}"
    "{\\colortbl;\\red255\\green0\\blue0;}\\pard \\'b7",
    "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red255\\green0\\blue0;}\\fs24\\'b7",
    "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}{\\f127\\fnil wingdings;}}\\'b7",
]

PAGES = [(1, 0), (2, 0), (6, 0), (6, 2), (8, 1), (3, 0), (12, 0), (4, 0), (13, 0), (5, 0), (16, 0)]

WORDS = ["Name", "Line", "\\par", "\\b", "\\b0", "{\\i x}", "\\tab", "Total:", "a/b", "1/2",
         "'", "}", "{", "x/", "/x12/", "\\fswiss", "\\fs", "'",
         "{\\tslif0\\tslif1 page}", "{\\tslif282 {\\b x}\\}}", "{\\tslif205 ", "{\\tslif7",
         "{\\tslamt1 r}", "{\\tslno2 ____}", "{\\tslno1\\tslif2 z}", "{\\tslamt59\\tslif58 {\\b 0.400}}", "{\\tslx y}"]


def rand_marker(rng, page, lines_used):
    kind = rng.choice(model.KINDS)
    if page == 3 and rng.random() < 0.5:
        n = rng.choice([76, 77, 78, 79, 91, 95, 100, 5, 60])
    else:
        n = rng.randrange(model.PAGE_LINES[page])
        if rng.random() < 0.5:
            n = rng.randrange(min(30, model.PAGE_LINES[page]))
    lines_used.add(n)
    if model.PAGE_LINES[page] > 400 and rng.random() < 0.05:
        n = 400
        lines_used.add(n)
    num = str(n)
    r = rng.random()
    if r < 0.05 and n < 100:
        num = "0" + num  # leading zero
    elif r < 0.07 and n < 10:
        num = "00" + num
    elif r < 0.09:
        num = rng.choice(["a", "5a", "1x2", " 1"])  # malformed number
    close = "/"
    if len(num) == 3 and rng.random() < 0.2:
        close = rng.choice(["x", "}", " "])
    m = "/" + kind + num + close
    if rng.random() < 0.15:
        cut = rng.randrange(1, len(m))
        m = m[:cut] + rng.choice(["\r\n", "\r\n\r\n", "\n", "\r"]) + m[cut:]
    return m


def rand_template(rng, page, lines_used):
    head = rng.choice(HEADS)
    toks = []
    for _ in range(rng.randrange(3, 25)):
        r = rng.random()
        if r < 0.40:
            toks.append(rand_marker(rng, page, lines_used))
        elif r < 0.55:
            toks.append("\\fs%d " % rng.choice([0, 8, 11, 12, 15, 16, 18, 19, 20, 21, 22, 24, 25, 26, 28, 30, 40]))
        elif r < 0.58:
            toks.append(rng.choice(["\\fs2x4 ", "\\fs18\r\n", "\\fs20\\b ", "\\fs016{"]))
        elif r < 0.63:
            toks.append("/\r\n")
        else:
            toks.append(rng.choice(WORDS))
    body = ""
    for t in toks:
        body += t + rng.choice(["", " ", " ", "\r\n"])
    tail = rng.choice(["}\r\n", "}", "\\par }\r\n\r\n", "} \r\n", "\\fs16}\r\n", "\\fs1}",
                       "\\fs12}", "\\fs1}\r\n", "/*1", "/$12", "/&1\r\n2", "/*1/", "/^2/}", "/%3/'",
                       "'\r\n", "}'"])
    return head + "\r\n" + body + tail


def rand_tab(rng, page, lines_used):
    top = max(lines_used) if lines_used else 5
    count = top + 1 if rng.random() < 0.8 else rng.randrange(0, top + 2)
    if top >= 399 and rng.random() < 0.5:
        count = 405
    lines = []
    for k in range(count):
        w = rng.choice([0, 0, 0.5, 1, 1.25, 2, 3.5, 4, round(rng.uniform(0, 4), 3), round(rng.uniform(0, 1.5), 2)])
        rec = "%d %d %d %s %s %s %d" % (k, rng.randrange(9), 0, "0.0", "1.5", repr(float(w)), 1)
        lines.append(rec)
    if rng.random() < 0.06 and lines:
        i = rng.randrange(len(lines))
        parts = lines[i].split()
        parts[rng.randrange(7)] = rng.choice(["x", "abc", "-"])
        lines[i] = " ".join(parts)
    if rng.random() < 0.05 and len(lines) > 2:
        # a record split over two lines
        parts = lines[1].split()
        lines[1] = " ".join(parts[:3]) + "\r\n" + " ".join(parts[3:])
    if rng.random() < 0.1 and lines:
        lines[-1] += " trailing words"
    if rng.random() < 0.08 and len(lines) > 1:
        lines.insert(rng.randrange(1, len(lines)), rng.choice(["", "  "]))
    text = "".join(l + "\r\n" for l in lines)
    r = rng.random()
    if r < 0.05:
        text += "\r\n"
    elif r < 0.10 and lines:
        text = text[:-2 - rng.randrange(0, 6)]  # last record cut short
    return text


LONG = "This is a rather long description of a gift of property to a trust"
NONASCII = ["Müller", "Café", "€100", "naïve “quoted”", "Ångström", "\u0081x", "señor"]


def rand_answer(rng, page, copy, lines):
    r = rng.random()
    pool = [
        lambda: rng.choice(["1234.56", "(1,234)", "-1,234", "$1,234.50", "0", "0.00", "", "12-34",
                            "2.5", "-2.5", "1000000", "0.4", "0.5", "abc", "$", "-", "50%", "1e3",
                            ".5", "999999999.99", "1,234.49"]),
        lambda: rng.choice(["1/5/2019", "12/31/2019", "2/29/2019", "2/29/2020", "13/1/2019", "01/05/2019",
                            "1/5/19", "Jan 5th", "March 3, 2019", "soon", "", "5 Dec", "0/1/2019",
                            "1/5/2019 ", "31/12/2019", "4/31/2019", "10/10/0099"]),
        lambda: rng.choice(["0.125", "0.5", "1", "", "abc", "-0.0001", "12.3456", "(0.5)", "1,000"]),
        lambda: rng.choice(["X", "x", "Yes", "", " X"]),
        lambda: rng.choice(["John Smith", "", "  padded  ", LONG, LONG * 2, "a{b}c\\d", "\\fs12 hi",
                            "line one | line two", "W" * 30, "i" * 40, "\tTabbed\t"]),
        lambda: rng.choice(NONASCII),
        lambda: rng.choice(["{", "}", "\\", "a\\b{c}", "{\\b bold}", "\\'b7", "/", "x/", "5/*",
                            "\u00e9\u20ac{}", "\\fs40 big", "}}}}", "\\par"]),
        lambda: "/%s%d/" % (rng.choice(model.KINDS), rng.choice(lines)),
        lambda: "/%s%d/" % (rng.choice(model.KINDS), rng.choice(lines)),
        lambda: "see /*%d/ and /$%d/" % (rng.choice(lines), rng.choice(lines)),
    ]
    return rng.choice(pool)()


def run(cmd):
    return subprocess.run(cmd, capture_output=True)


def codes(stderr):
    return [int(m) for m in re.findall(rb"^error (\d+):", stderr, re.M)]


def one_case(cli, seed, keep=None):
    rng = random.Random(seed)
    k = rng.randrange(1, 5)
    sel = sorted(set(rng.sample(PAGES, k)), key=lambda pc: model.ORDER.index(pc))
    tmp = tempfile.mkdtemp(prefix="printmodel")
    try:
        data = os.path.join(tmp, "data")
        base = os.path.join(tmp, "base")
        for d in (data, base):
            os.makedirs(os.path.join(d, "RTF"))
            os.makedirs(os.path.join(d, "DAT"))
        templates, tabs, used = {}, {}, {}
        for page in sorted({p for p, _ in sel}):
            lu = set()
            templates[page] = rand_template(rng, page, lu)
            tabs[page] = rand_tab(rng, page, lu)
            used[page] = sorted(lu) or [1]
            for d, t, tb in ((data, templates[page], tabs[page]),
                             (base, model.HEAD_BASE if hasattr(model, "HEAD_BASE") else "{\\rtf1 \\'b7 x}\r\n", "0 0 0 0 0 0 0\r\n")):
                open(os.path.join(d, "RTF", "page%d.rtf" % page), "wb").write(t.encode("ascii"))
                open(os.path.join(d, "DAT", "PAGE%d.DAT" % page), "wb").write(tb.encode("ascii"))
        store = {}
        for page, copy in sel:
            for n in used[page]:
                if rng.random() < 0.85:
                    store[(page, copy, n)] = (rand_answer(rng, page, copy, used[page]), rng.random() < 0.2)
        inp = os.path.join(tmp, "in.rf9")
        mid = os.path.join(tmp, "mid.rf9")
        open(inp, "wb").write(model.write_rf9(store))
        r = run([cli, "calc", inp, mid, "--passes", "5"])
        if r.returncode != 0:
            return ("calc-failed", r.stderr.decode(errors="replace"))
        st = model.read_rf9(open(mid, "rb").read())
        pages = ",".join("%d:%d" % pc for pc in sel)
        out = os.path.join(tmp, "out.rtf")
        rb = run([cli, "print", mid, "-o", os.path.join(tmp, "base.rtf"), "--pages", pages, "--data", base])
        rp = run([cli, "print", mid, "-o", out, "--pages", pages, "--data", data])
        ctx = model.Ctx()
        eng = model.Engine(st, ctx)
        try:
            doc = model.build_document(eng, sel, templates, tabs)
            exp = model.output_bytes(doc)
            exp_rc = 0
        except model.LookupError_:
            exp, exp_rc = None, 1
        exp_codes = codes(rb.stderr) + ctx.reports
        got = open(out, "rb").read() if rp.returncode == 0 and os.path.exists(out) else None
        ok = got == exp and codes(rp.stderr) == exp_codes
        if keep and not ok:
            dst = os.path.join(keep, "case%d" % seed)
            shutil.rmtree(dst, ignore_errors=True)
            shutil.copytree(tmp, dst)
            if exp is not None:
                open(os.path.join(dst, "expected.rtf"), "wb").write(exp)
            open(os.path.join(dst, "info.txt"), "w").write(
                "pages %s\nexpected codes %s\ngot codes %s\nstderr %s\n" %
                (pages, exp_codes, codes(rp.stderr), rp.stderr.decode(errors="replace")[-2000:]))
        return ("ok" if ok else "diff", pages)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


def main():
    args = sys.argv[1:]
    keep = None
    if "--keep" in args:
        i = args.index("--keep")
        keep = args[i + 1]
        del args[i:i + 2]
        os.makedirs(keep, exist_ok=True)
    cli = args[0]
    n = int(args[1]) if len(args) > 1 else 50
    seed0 = int(args[2]) if len(args) > 2 else 1
    agree = 0
    bad = []
    for s in range(seed0, seed0 + n):
        res, info = one_case(cli, s, keep)
        if res == "ok":
            agree += 1
        else:
            bad.append((s, res, info))
    for b in bad:
        print("seed %d: %s %s" % b)
    for k in sorted(model.STATS):
        print("  %-40s %d" % (k, model.STATS[k]))
    print("%d of %d cases agree" % (agree, n))


if __name__ == "__main__":
    main()
