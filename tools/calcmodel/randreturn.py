#!/usr/bin/env python3
"""Random returns for the calculation cross-check.

A return is a dict {(page, copy, line): (text, override)} of the answers that
differ from an empty return, plus whether it is written in the layout of
files before version 23.03. Every page and copy that a computation reads is
touched now and then: amounts in all the forms users type (commas, dollar
signs, parentheses, minus signs, decimals, halves), unparsable entries, huge
values, split marks, worksheet periods, overrides on guarded and unguarded
lines.

    randreturn.py SEED OUT.rf9        writes one random return
    randreturn.py --focused NAME OUT   writes one of the small focused returns
"""

from __future__ import annotations

import random
import sys

import model
from model import PAGE_LAST_COPY, PAGE_LAST_LINE, Store, write_client_file

OLD_VERSION_LINE = " 2.30200000000000E+0001"

JUNK = ["abc", "$", "-", "1.2.3", " ", "()", "1e3", "+5", "\u20ac5", "1e-5", "12-34", "--7",
        "(1,2)", "0x10", "1 000", ".5", "5.", "1e400", "X", "N/A"]

DONEES = ["John Smith", "JOHN SMITH", "john smith", "John Smith ", "Mary Jones", "mary jones",
          "\u00c9lise Dupont", "\u00e9lise dupont", "\u00c9LISE DUPONT", "Trust for Ann",
          "Ann's Trust", "Grandchild 1", "Grandchild 2", "GRANDCHILD 1", " ", "Z\u00f6e M\u00fcller",
          "Charity | Fund", "Nephew, Bob"]

PERIODS = ([str(y) for y in range(1976, 2022)] +
           ["1/1977", "2/1977", "3/1977", "4/1977", "3/1980", "2/1999", "5/1977", "0/1977",
            "Q3/1977", "/1977", " 3/1977", "3/", "1,998", "1998.0", "-1998", "abc", "1998 ",
            "19 98", "$2005", "2005-", "(2010)"])

SPLIT_MARKS = ["X", "X", "X", "x", "", "", " X", "X "]


def amount(rng: random.Random, big=True) -> str:
    r = rng.random()
    if r < 0.10:
        return ""
    if r < 0.35:
        v = rng.randint(0, 200000)
        return f"{v:,}" if rng.random() < 0.6 else str(v)
    if r < 0.50:
        v = rng.randint(0, 3000000)
        return f"{v:,}"
    if r < 0.58:
        v = rng.randint(1, 99999)
        return rng.choice([f"({v:,})", f"-{v}", f"-{v:,}", f"{v}-", f"$({v:,})"])
    if r < 0.68:
        v = rng.randint(0, 99999)
        return rng.choice([f"{v}.5", f"-{v}.5", f"{v:,}.50", f"${v:,}.49", f"{v}.51", f"{v}.25",
                           f"{v}.999", f"{v}.4999999999"])
    if r < 0.74:
        v = rng.randint(0, 9999)
        return rng.choice([f"${v:,}", f"{v}%", f"$ {v:,}.00", f" {v} "])
    if r < 0.80 and big:
        return rng.choice(["1e12", "1,000,000,000,000", "6,000,000,000", "5,400,000,000",
                           "12,000,000,000", "(20,000,000,000)", "999,999,999,999",
                           "123456789012345678", "2147483647", "5366700000", "5366711617"])
    if r < 0.90:
        return rng.choice(JUNK)
    v = rng.randint(0, 50000)
    return str(v)


def small_int_text(rng: random.Random) -> str:
    return rng.choice(["1", "2", "3", "7", "10", "0", "-2", "2.5", "abc", "1,0", " 4 ", "99999999999"])


def random_return(seed: int):
    rng = random.Random(seed)
    e: dict = {}
    old = rng.random() < 0.08

    def put(p, c, l, t, ov=False):
        if t or ov:
            e[(p, c, l)] = (t, ov)

    def maybe_ov(p, c, l, gen, prob=0.12):
        if rng.random() < prob:
            put(p, c, l, gen(), True)

    dens = rng.choice([0.15, 0.4, 0.8])  # how full the return is

    # page 1
    put(1, 0, 0, rng.choice(["Ann", "\u00c9lise", "", "Bob Q."]))
    put(1, 0, 1, rng.choice(["Smith", "M\u00fcller", "", "O'Brien"]))
    maybe_ov(1, 0, 10, lambda: small_int_text(rng), 0.15)
    maybe_ov(1, 0, 33, lambda: amount(rng))
    maybe_ov(1, 0, 36, lambda: amount(rng))
    if rng.random() < dens:
        put(1, 0, 39, amount(rng))
    if rng.random() < dens:
        put(1, 0, 44, amount(rng))
    for l in (29, 30, 32, 38, 45, 46):  # unguarded: rewritten, the flag stays
        maybe_ov(1, 0, l, lambda: amount(rng), 0.05)

    # page 2 items
    for first, step, n_a, mark0 in ((3, 7, 4, 31), (38, 7, 4, 66), (75, 8, 5, 107),
                                    (115, 8, 5, 147), (157, 8, 5, 189), (197, 8, 5, 229)):
        for i in range(4):
            if rng.random() < dens:
                a = first + step * i
                put(2, 0, a, rng.choice(["1", "2", str(i + 1), "", "A"]) if rng.random() < 0.9 else "")
                put(2, 0, a + 1, rng.choice(DONEES) if rng.random() < 0.92 else "")
                put(2, 0, a + n_a, amount(rng))
                put(2, 0, mark0 + i, rng.choice(SPLIT_MARKS))
                if rng.random() < 0.1:  # stale computed columns, maybe overridden
                    put(2, 0, a + n_a + 1, amount(rng), rng.random() < 0.5)
                    put(2, 0, a + n_a + 2, amount(rng), rng.random() < 0.5)
    for l in (3, 73, 74, 156, 238):
        maybe_ov(2, 0, l, lambda: amount(rng), 0.04)

    # continuation pages 6 to 11
    for pg in range(6, 12):
        step, n_a, mark0, total = (7, 4, 301, 296) if pg in (6, 7) else (8, 5, 350, 325)
        for c in range(5):
            r = rng.random()
            if r < 0.45 * dens:
                rows = rng.choice([1, 2, 3, 5, 8, 40]) if pg != 8 else rng.choice([1, 3, 8, 20, 40, 40])
                for j in rng.sample(range(40), rows) if rows < 40 else range(40):
                    a = 2 + step * j
                    put(pg, c, a, rng.choice(["1", "2", str(j + 1), ""]) if rng.random() < 0.9 else "")
                    put(pg, c, a + 1, rng.choice(DONEES) if rng.random() < 0.92 else "")
                    put(pg, c, a + n_a, amount(rng))
                    put(pg, c, mark0 + j, rng.choice(SPLIT_MARKS))
            if rng.random() < 0.1:
                put(pg, c, total, rng.choice(["5", "-5", "0", "abc", "1,000"] + [amount(rng)]),
                    rng.random() < 0.3)
            maybe_ov(pg, c, 0, lambda: rng.choice(["1", "7", "", "p"]), 0.08)
            maybe_ov(pg, c, 1, lambda: rng.choice(["1", "4", "", "n"]), 0.08)

    # page 3
    for k in range(12):
        if rng.random() < dens * 0.6:
            put(3, 0, 2 + 5 * k, rng.choice(PERIODS))
            put(3, 0, 3 + 5 * k, rng.choice(["Kansas City", "", "Ogden"]))
            put(3, 0, 4 + 5 * k, amount(rng))
            put(3, 0, 5 + 5 * k, amount(rng))
            put(3, 0, 6 + 5 * k, amount(rng))
    for l in (82, 83, 86):
        if rng.random() < dens * 0.5:
            put(3, 0, l, amount(rng))
    maybe_ov(3, 0, 79, lambda: amount(rng))
    for l in (72, 73, 76, 78, 90):
        maybe_ov(3, 0, l, lambda: amount(rng), 0.04)

    # page 12: copy 0 rows, copy 1 column D (read by the totals step)
    if rng.random() < dens * 0.6:
        for k in rng.sample(range(40), rng.choice([1, 3, 10, 40])):
            for off in (2, 3, 4, 5, 6):
                put(12, 0, off + 5 * k, amount(rng) if off >= 4 else "1999")
    if rng.random() < 0.25:
        for k in rng.sample(range(40), rng.choice([1, 4])):
            put(12, 1, 5 + 5 * k, amount(rng))
            put(12, 1, 4 + 5 * k, amount(rng))

    # page 4: Schedule D Part 1 column C, Schedule C
    for k in range(6):
        if rng.random() < dens * 0.5:
            put(4, 0, 4 * k + 2, amount(rng))
        if rng.random() < dens * 0.5:
            put(4, 0, 26 + 4 * k, amount(rng))
        if rng.random() < 0.05:
            put(4, 0, 4 * k, "stale", rng.random() < 0.5)
    for r in range(7):
        if rng.random() < dens * 0.3:
            put(4, 0, 55 + 8 * r, amount(rng))
            put(4, 0, 48 + 8 * r, "Spouse")
    if rng.random() < dens * 0.3:
        put(4, 0, 111, amount(rng))
    maybe_ov(4, 0, 109, lambda: amount(rng))
    maybe_ov(4, 0, 113, lambda: amount(rng))
    maybe_ov(4, 0, 106, lambda: amount(rng), 0.04)

    # pages 13, 14: column C
    for pg in (13, 14):
        if rng.random() < dens * 0.5:
            for r in rng.sample(range(40), rng.choice([1, 3, 10])):
                put(pg, 0, 5 * r + 5, amount(rng))
        if rng.random() < 0.05:
            put(pg, 0, 2, "stale", True)

    # page 5
    for first in (58, 100):
        for r in range(6):
            if rng.random() < dens * 0.5:
                put(5, 0, first + 7 * r + 2, amount(rng))
    for l in (51, 54, 55):
        if rng.random() < dens * 0.4:
            put(5, 0, l, amount(rng))
    maybe_ov(5, 0, 50, lambda: amount(rng))
    maybe_ov(5, 0, 53, lambda: amount(rng), 0.04)

    # pages 15, 16: column C
    for pg in (15, 16):
        if rng.random() < dens * 0.5:
            for r in rng.sample(range(40), rng.choice([1, 3, 10])):
                put(pg, 0, 2 + 7 * r + 2, amount(rng))

    # page 19: worksheet
    if rng.random() < dens:
        if rng.random() < 0.4:
            put(19, 0, 2, amount(rng))
        rows = rng.choice([1, 2, 4, 8, 24])
        for k in sorted(rng.sample(range(24), rows)):
            b = 12 * k
            put(19, 0, b + 13, rng.choice(PERIODS) if rng.random() < 0.9 else "")
            put(19, 0, b + 14, amount(rng))
            if rng.random() < 0.3:
                put(19, 0, b + 20, amount(rng))
            for l in (b + 17, b + 18, b + 21, b + 23, 301 + k):  # guarded columns
                maybe_ov(19, 0, l, lambda: amount(rng), 0.06)
            for l in (b + 15, b + 19, 326 + k):  # unguarded
                maybe_ov(19, 0, l, lambda: amount(rng), 0.03)
    for l in (300, 325, 350, 6):
        if rng.random() < 0.06:
            put(19, 0, l, amount(rng), rng.random() < 0.5)

    if old:  # lines past 200 of pages 13 and 14 do not exist in such a file
        e = {k: v for k, v in e.items() if not (k[0] in (13, 14) and k[2] > 200)}
    return e, old


# ---------------------------------------------------------------------------
# Small focused returns: each aims at one rule where two readings of the rules
# could differ (read order, read count, rounding of halves, guards).

def _ws_rows(values, period="2019"):
    """Worksheet rows with a blank row between them, so each starts afresh."""
    e = {}
    for n, v in enumerate(values):
        k = 2 * n
        e[(19, 0, 12 * k + 13)] = (period, False)
        e[(19, 0, 12 * k + 14)] = (v, False)
    return e


def _skip(e, i, b="Grandchild", h=None, page=2, copy=0, spouse=False):
    """A Schedule A, Part 2 item (page 2) or row (page 8/9) with value F."""
    if page == 2:
        a = (115 if spouse else 75) + 8 * i
    else:
        a = 2 + 8 * i
    e[(page, copy, a)] = (str(i + 1), False)
    e[(page, copy, a + 1)] = (b, False)
    if h is not None:
        e[(page, copy, a + 5)] = (h, False)


def focused_returns():
    f = {}
    # GetTax on amounts whose excess times the rate is a half in decimal
    f["gettax_halves"] = _ws_rows(["25", "75", "175", "20,025", "60,025", "100,005",
                                   "250,025", "500,050", "750,050", "10,025", "40,010",
                                   "100,015"])
    f["gettax_halves2"] = _ws_rows(["150,005", "150,015", "1,000,005", "80,025", "20,075",
                                    "60,075", "250,075", "500,150", "750,150", "5,366,711,617",
                                    "5,366,711,618", "-11,936,211,617"])
    # P12 copies 0 and 1 of column D: which one is read first for each row
    f["order_specific_exemption"] = {(12, 0, 5): ("a0", False), (12, 1, 5): ("b0", False),
                                     (12, 0, 10): ("a1", False), (12, 1, 10): ("b1", False),
                                     (3, 0, 5): ("p0", False), (3, 0, 10): ("p1", False)}
    # Schedule B on page 3: columns C, D, E of each row
    f["order_schedule_b"] = {(3, 0, 4): ("c0", False), (3, 0, 5): ("d0", False),
                             (3, 0, 6): ("e0", False), (3, 0, 9): ("c1", False),
                             (3, 0, 11): ("e1", False),
                             (12, 0, 4): ("C0", False), (12, 0, 5): ("D0", False),
                             (12, 0, 6): ("E0", False), (12, 0, 9): ("C1", False)}
    # a direct skip whose net transfer is zero, with an unparsable exemption
    e = {}
    _skip(e, 0, h="0")
    _skip(e, 1, h="100,000")
    e[(5, 0, 60)] = ("junk0", False)
    e[(5, 0, 67)] = ("junk1", False)
    e[(4, 0, 2)] = ("nt0", False)
    e[(4, 0, 6)] = ("nt1", False)
    f["part3_zero_transfer"] = e
    # page 1 reads of user and overridden lines
    f["page1_reads"] = {(1, 0, 44): ("pre", False), (1, 0, 39): ("frn", False),
                        (1, 0, 33): ("cr7", True), (1, 0, 36): ("se10", True),
                        (2, 0, 3): ("1", False), (2, 0, 4): ("A", False), (2, 0, 7): ("50,000", False)}
    f["page1_reads_numbers"] = {(1, 0, 44): ("(5)", False), (1, 0, 33): ("-100", True),
                                (1, 0, 36): ("5,000,000", True), (3, 0, 5): ("1,000,000", False)}
    f["donees_override_junk"] = {(1, 0, 10): ("abc", True), (3, 0, 79): ("5", True),
                                 (2, 0, 3): ("1", False), (2, 0, 4): ("A", False),
                                 (2, 0, 7): ("50,000", False)}
    f["donees_junk_not_overridden_79"] = {(1, 0, 10): ("2.5", True),
                                          (2, 0, 7): ("50,000", False)}
    # total lines of the continuation pages read by the numbering
    f["cont_total_junk"] = {(6, 0, 296): ("tot0", False), (6, 2, 296): ("tot2", True),
                            (8, 1, 325): ("-5", False), (8, 3, 325): ("7", True),
                            (6, 1, 2): ("1", False), (6, 1, 6): ("10", False),
                            (7, 0, 0): ("9", True), (7, 0, 1): ("9", True)}
    # donee names that only a full case folding takes as one
    f["donees_casefold"] = {(2, 0, 3): ("1", False), (2, 0, 4): ("STRASSE", False),
                            (2, 0, 10): ("2", False), (2, 0, 11): ("stra\u00dfe", False),
                            (2, 0, 17): ("3", False), (2, 0, 18): ("\u00c9LISE", False),
                            (2, 0, 24): ("4", False), (2, 0, 25): ("\u00e9lise", False),
                            (2, 0, 38): ("5", False), (2, 0, 39): ("\u0178VES", False),
                            (2, 0, 45): ("6", False), (2, 0, 46): ("\u00ffves", False)}
    # 47 and more direct skips of one person, with nontaxable portions beyond row 39
    e = {}
    for i in range(4):
        _skip(e, i, h="1,000")
    for c in (0, 1):
        for j in range(40):
            _skip(e, j, h=str(100 + j), page=8, copy=c)
    for r in range(40, 80):
        e[(13, 0, 5 * r + 5)] = ("beyond", False)
    e[(13, 0, 5 * 39 + 5)] = ("5", False)
    f["skips_beyond_46"] = e
    # numbers at the edges of the formats
    f["format_edges"] = _ws_rows(["0.49999999999999994", "2.5", "-2.5", "1e15", "1e16",
                                  "123456789012345678", "1.7976931348623157e308",
                                  "4.9e-324", "1e-400", "0.5e1", "1e22", "9007199254740993"])
    f["format_edges_amounts"] = {(2, 0, 7): ("1e300", False), (2, 0, 31): ("X", False),
                                 (2, 0, 14): ("1.7976931348623157e308", False),
                                 (2, 0, 21): ("-1e300", False), (2, 0, 33): ("X", False),
                                 (4, 0, 111): ("1e16", False), (1, 0, 39): ("1e20", False)}
    return f


def scattered_return(seed: int):
    """A random return with a few hundred more answers scattered over any
    line of pages 1 to 19 (computed ones too), many of them overridden."""
    e, old = random_return(seed)
    rng = random.Random(seed * 7919 + 1)
    for _ in range(rng.choice([50, 200, 600])):
        p = rng.randint(1, 19)
        c = rng.randint(0, min(PAGE_LAST_COPY[p], 4 if rng.random() < 0.9 else PAGE_LAST_COPY[p]))
        l = rng.randint(0, PAGE_LAST_LINE[p])
        if old and p in (13, 14) and l > 200:
            continue
        t = rng.choice([amount(rng), amount(rng), rng.choice(PERIODS), rng.choice(SPLIT_MARKS),
                        rng.choice(DONEES), ""])
        e[(p, c, l)] = (t, rng.random() < 0.3)
    return e, old


# ---------------------------------------------------------------------------
# Returns with a started donee worksheet

# Donee texts of individuals: a husband and a wife (citizens or not, a life
# estate), children written twice, a grandchild's 529 gift, an in-law.
DONEE_PEOPLE = [
    "Jonas Brandt; husband, not a U.S. citizen; cash",
    "Jonas Brandt; husband; car",
    "Mary Doe; wife, resident alien; bonds",
    "Mary Doe; wife; life estate in the residence",
    "Mary Doe, 4 Elm St; wife, nonresident alien; cash",
    "Tom Brandt, 12 Elm St; son; 40% membership interest in Brandt Holdings LLC",
    "Tom Brandt, 12 Elm St; son; cash",
    "Tommy Brandt; son; car",
    "Sue Brandt; daughter; cash",
    "Lily Brandt; granddaughter; 529 plan contribution of 90,000",
    "Ann Lee; son's wife; cash",
    "Bo Lee; nephew; U.S. citizen; bonds",
    "Zo\u00eb M\u00fcller; wife, not a U.S. citizen; cash",
    "\u00c9LISE DUPONT; daughter; cash",
    "\u00c9lise Dupont; daughter; bonds",
]
# Gifts in trust, each with what the program proposes as its holders (for the
# spouse's income trust: the spouse, up to the gift's column H).
DONEE_TRUSTS = {
    "Brandt Family Trust; Tom Brandt and Sue Brandt each hold a withdrawal power of 15,000":
        "Tom Brandt = 15,000; Sue Brandt = 15,000",
    "Lee Trust; Crummey powers: Ann Lee, Bo Lee": "Ann Lee = ?; Bo Lee = ?",
    "Lee Trust II; Crummey powers: Ann Lee 20,000, Bo Lee 5,000": "Ann Lee = 20,000; Bo Lee = 5,000",
    "Lee Family Trust": "",
    "Dynasty Trust; no withdrawal powers": "none",
    "Generation Trust for Lily Brandt; 2642(c)(2) terms hold; Lily Brandt holds a withdrawal power of 15,000":
        "Lily Brandt = 15,000",
    "Education Trust for Lily Brandt; not 2642(c)(2)": "",
    "Marital trust for Mary Doe, wife; QTIP, income payable to her": None,
}
DONEE_VALUES = ["15,000", "200,000", "5,000", "60,000", "30,000", "7,500.50", "", "abc", "-1,000",
                "16,000", "155,000", "14,999.5", "1e6"]
DONEE_DATES = ["1/15/2019", "3/4/2019", "12/10/2019", "6/1/2019", "2019-05-01", "Mar 5, 2019", "",
               "13/1/2019", "5 June 2019", "12/10/2019", "2/29/2019", "Sept 9 19", "3.4.2019", "3/4-2019"]
DONEE_ANSWERS = {
    "spouse": ["yes", "no", "Yes", ""],
    "citizenship": ["citizen", "not a citizen", "resident not a citizen", "nonresident not a citizen",
                    "alien", ""],
    "present interest": ["yes", "no"],
    "2642(c)(2) terms": ["yes", "no"],
    "marital deduction": ["yes", "no"],
    "withdrawal powers": ["none", "Tom Brandt = 15,000; Sue Brandt = 15,000", "Sue Brandt = 7,500",
                          "Bo Lee = ?; Ann Lee = 20,000", "Lily Brandt = 15,000", "Tom Brandt = 30,000",
                          "Jonas Brandt = 200,000", "Zed Nobody = 15,000", "mary doe = 40,000",
                          "Sue Brandt = abc", "Sue Brandt = -5,000", "Sue Brandt", " ; Bo Lee = 1,000 ;",
                          "Mary Doe, 4 Elm St = 150,000", "Brandt Family Trust = 15,000"],
}


def _record_text(*fields):
    def esc(t):
        return (t.replace("%", "%25").replace(";", "%3B").replace("|", "%7C")
                .replace("\n", "%0A").replace("\r", "%0D"))
    return ";".join(esc(f) for f in fields)


def _holder_as_named(ws, name):
    """A holder whom a trust's text names as a row of the worksheet names that
    person: as the row's first text does, up to its first comma."""
    for p in ws.persons:
        if not p["trust"] and not p["holder_only"] and model.person_name(p["key"]) == model.normalized(name):
            return model.donee_parts(p["texts"][0])[0].strip().split(",")[0]
    return name


def donee_return(seed: int):
    """A return with gifts to persons and trusts, its worksheet (mostly)
    started, rows joined and split, and facts confirmed at random: mostly as
    proposed, some with another answer, some whose text changed since."""
    rng = random.Random(seed * 7919 + 41)
    e = {}
    e[(1, 0, 18)] = (rng.choice(["", "Jonas Brandt", "Mary Doe", "mary  doe", "Mary Doe, 4 Elm St",
                                 "ZO\u00cb M\u00dcLLER"]), False)
    slots = [(part, page, copy, first, mark, i)
             for part, _, page, copy, first, rows, mark in model.schedule_a_lists() if copy < 2
             for i in range(min(rows, 4 if page == 2 else 3))]
    texts = DONEE_PEOPLE + list(DONEE_TRUSTS)
    for n, (part, page, copy, first, mark, i) in enumerate(rng.sample(slots, rng.randint(1, 12))):
        mark += i
        a = first + (7 if part == 1 else 8) * i
        date, value = (a + 3, a + 4) if part == 1 else (a + 4, a + 5)
        e[(page, copy, a)] = (rng.choice([str(n + 1)] * 9 + [""]), False)
        e[(page, copy, a + 1)] = (rng.choice(texts), False)
        e[(page, copy, value)] = (rng.choice(DONEE_VALUES), False)
        e[(page, copy, date)] = (rng.choice(DONEE_DATES), False)
        if rng.random() < 0.3:
            e[(page, copy, mark)] = (rng.choice(["X", "X", "x"]), False)
    # Overridden results now and then.
    for at in ((1, 0, 10), (3, 0, 79), (4, 0, 2), (4, 0, 26)):
        if rng.random() < 0.08:
            e[at] = (rng.choice(["7", "abc", "12,345"]), True)

    records = []
    if rng.random() < 0.3:
        records.append(_record_text("join", "tom brandt, 12 elm st", "tommy brandt"))
    if rng.random() < 0.15:  # and on: a join of a joined row
        records.append(_record_text("join", "jonas brandt", "tom brandt, 12 elm st"))
    if rng.random() < 0.2:
        records.append(_record_text("split", model.normalized(rng.choice(texts))))
    mark = "Tessel donees 1" if rng.random() < 0.92 else "Tessel donees 2"

    def with_records(recs):
        s = build_store(e)
        for k, text in enumerate([mark] + recs):
            s.set(*model.donee_pool_at(k), text)
        model.run_passes(s, 1, model.Reports())
        return model.DoneeWorksheet(s)

    seen = set()
    for _ in range(2):  # again for the facts that a confirmed spouse brings
        ws = with_records(records)
        gifts = {f"g:{p}.{c}.{l}": g for (p, c, l), g in ((g["where"], g) for g in ws.gifts)}
        for subject, name, source, proposal in ws.asked:
            if (subject, name) in seen:
                continue
            seen.add((subject, name))
            if proposal is None:  # the holders, as the program proposes them
                g = gifts[subject]
                proposal = DONEE_TRUSTS.get(g["donee"])
                if proposal not in (None, "", "none"):
                    proposal = "; ".join(f"{_holder_as_named(ws, holder)} = {amount}" for holder, amount in
                                         (h.split(" = ") for h in proposal.split("; ")))
                if proposal is None:
                    # The spouse as line 13 names her when the text does, else as the text does.
                    line13 = e.get((1, 0, 18), ("", False))[0].strip()
                    named = line13 and model.normalized(line13) in model.normalized(g["donee"])
                    proposal = ((line13 if named else "Mary Doe") + " = " +
                                model.format_number(max(0.0, g["net"]), 0, 0, True))
                free = proposal in ("", "none")
            else:
                free = True
            if rng.random() < 0.25:
                continue
            value = proposal
            if free and rng.random() < 0.4:
                value = rng.choice(DONEE_ANSWERS[name])
            seal = model.fnv1a64(source + "\x1f" + proposal)
            if rng.random() < 0.1:  # made before the text changed
                seal = model.fnv1a64(source + " \x1f" + proposal)
            records.append(_record_text("fact", subject, name, seal, value))
            if rng.random() < 0.05:  # a second confirmation of the same fact comes later and counts
                again = rng.choice(DONEE_ANSWERS[name]) if free else proposal
                records.append(_record_text("fact", subject, name, seal, again))
    if rng.random() < 0.2:
        records += ["fact;p:sue brandt;nationality;0000000000000000;yes", "nonsense", "fact;too;short",
                    "join;only", "fact;g:2.0.3;present interest;%7A%7;yes"]
    rng.shuffle(records)
    # Now and then a confirmation written with escapes where none are needed,
    # and records spread over the pool with gaps.
    k = 1
    for text in records:
        if rng.random() < 0.05:
            text = text.replace("yes", "%79es")
        e[model.donee_pool_at(k)] = (text, False)
        k += rng.choice([1, 1, 1, 2, 60, 400])
    e[model.donee_pool_at(0)] = (mark, False)
    return e, False


def build_store(entries) -> Store:
    s = Store()
    for (p, c, l), (t, o) in entries.items():
        s.set(p, c, l, t)
        s.set_ov(p, c, l, o)
    return s


def file_bytes(entries, old: bool) -> bytes:
    s = build_store(entries)
    if old:
        return write_client_file(s, old_layout=True, version_line=OLD_VERSION_LINE)
    return write_client_file(s)


def main(argv):
    if len(argv) == 2:
        entries, old = random_return(int(argv[0]))
        with open(argv[1], "wb") as f:
            f.write(file_bytes(entries, old))
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
