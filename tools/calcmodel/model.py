#!/usr/bin/env python3
"""Reference model of the Form 709 calculation pass, written apart from the C++.

Everything the pass touches is modelled here from the written rules: the answer
store's shape, the client file reader and writer, the value parsers and number
formats, GetTax with x87 extended arithmetic, the nineteen steps in their order
with the return's own work totals, guarded lines, the donee worksheet of a
return that has started it, and every report.

It is a developer tool (tools/calcmodel/crosscheck.py drives it against
tessel19-cli); nothing in the build or the tests needs Python.

Usage as a stand-in for the CLI:
    model.py calc IN.rf9 OUT.rf9 [--passes N]
reports go to standard error as "error CODE: MESSAGE", one per line.
"""

from __future__ import annotations

import math
import re
import sys
from decimal import ROUND_HALF_UP, Context, Decimal, localcontext
from fractions import Fraction

# --------------------------------------------------------------------------
# Store shape

PAGE_LAST_LINE = [0, 75, 250, 100, 175, 300, 350, 350, 400, 400, 400, 400,
                  250, 400, 400, 300, 300, 300, 300, 400]
PAGE_LAST_COPY = [0, 0, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4, 24, 24, 24, 24, 24, 0, 24, 24]
OLD_LAST_LINE_13_14 = 200  # last year's files and files before version 23.03

VERSION_LINE = " 2.30900000000000E+0001"


class Store:
    """The answer store: text and override flag per (page, copy, line)."""

    def __init__(self) -> None:
        self.text = [[[""] * (PAGE_LAST_LINE[p] + 1) for _ in range(PAGE_LAST_COPY[p] + 1)]
                     for p in range(20)]
        self.ov = [[[False] * (PAGE_LAST_LINE[p] + 1) for _ in range(PAGE_LAST_COPY[p] + 1)]
                   for p in range(20)]
        self.program_name = "Tessel_19"
        self.version_no = 23.09

    def get(self, p: int, c: int, l: int) -> str:
        self._check(p, c, l)
        return self.text[p][c][l]

    def set(self, p: int, c: int, l: int, t: str) -> None:
        self._check(p, c, l)
        self.text[p][c][l] = t

    def get_ov(self, p: int, c: int, l: int) -> bool:
        self._check(p, c, l)
        return self.ov[p][c][l]

    def set_ov(self, p: int, c: int, l: int, v: bool) -> None:
        self._check(p, c, l)
        self.ov[p][c][l] = v

    @staticmethod
    def _check(p: int, c: int, l: int) -> None:
        if not (0 <= p <= 19 and 0 <= c <= PAGE_LAST_COPY[p] and 0 <= l <= PAGE_LAST_LINE[p]):
            raise IndexError(f"answer address outside the store: {p},{c},{l}")

    def nonempty(self):
        """(p, c, l, text, ov) of every answer that differs from a fresh store."""
        for p in range(20):
            for c in range(PAGE_LAST_COPY[p] + 1):
                tl, ol = self.text[p][c], self.ov[p][c]
                for l in range(PAGE_LAST_LINE[p] + 1):
                    if tl[l] or ol[l]:
                        yield p, c, l, tl[l], ol[l]


# --------------------------------------------------------------------------
# Windows-1252 with the five unassigned bytes passed through as U+0081 ...

_DEC = []
for _b in range(256):
    try:
        _DEC.append(bytes([_b]).decode("cp1252"))
    except UnicodeDecodeError:
        _DEC.append(chr(_b))
_ENC = {ch: bytes([b]) for b, ch in enumerate(_DEC)}


def ansi_decode(b: bytes) -> str:
    return "".join(_DEC[x] for x in b) if any(x >= 0x80 for x in b) else b.decode("ascii")


def ansi_encode(s: str) -> bytes:
    if s.isascii():
        return s.encode("ascii")
    return b"".join(_ENC.get(ch, b"?") for ch in s)


# --------------------------------------------------------------------------
# Reports

CATALOG = {
    2118: ("2118-Str2Float_P. An error occurred while Tessel was attempting to convert this text to a real number: ", True),
    2119: ("2119-Str2Float_0. An error occurred while Tessel was attempting to convert this text to a real number: ", True),
    2120: ("2120-Str2Float_2. An error occurred while Tessel was attempting to convert this text to a real number: ", True),
    2121: ("2121-Str2Int. An error occurred while Tessel was attempting to convert this text to an integer number: ", True),
    1804: ("1804-An error occurred when Tessel attempted to create an answer structure for the file to be opened. ", False),
    2901: ("2901-Calculation Error. Page 1. ", False),
    2902: ("2902-Calculation Error. Page 2. ", False),
    2903: ("2903-Calculation Error. Page 3. ", False),
    3302: ("3302-An error occurred when Tessel attempted to open the file: ", True),
}


# Reports that have a message of their own rather than their number's.
CODE_CATALOG = {
    18040: ("1804-The gift tax on this amount is beyond what Tessel computes: ", True),
}


def compose(code: int, extra: str = "") -> str:
    msg = CODE_CATALOG.get(code) or CATALOG.get(code // 10)
    if msg is None:
        return f"Unidentified error -  {code // 10}"
    return msg[0] + extra if msg[1] else msg[0]


class Reports(list):
    def report(self, code: int, extra: str = "") -> None:
        self.append((code, compose(code, extra)))

    def lines(self):
        return [f"error {c}: {m}" for c, m in self]


# --------------------------------------------------------------------------
# Value parsers and number formats

_REAL = re.compile(r"[+-]?([0-9]+(\.[0-9]*)?|\.[0-9]+)([eE][+-]?[0-9]+)?")
_INT = re.compile(r"[+-]?[0-9]+")
_CTX = Context(prec=2000)


def remove_commas_and_signs(t: str) -> str:
    if t == "":
        return ""
    neg = "(" in t or "-" in t
    out = "".join(ch for ch in t if ch not in " $%(),-")
    return "-" + out if neg else out


def parse_real(s: str):
    if not _REAL.fullmatch(s):
        return None
    v = float(s)
    if math.isinf(v):
        return None
    return v


def parse_int(s: str):
    if not _INT.fullmatch(s):
        return None
    v = int(s)
    if not -2**31 <= v <= 2**31 - 1:
        return None
    return v


def format_number(v: float, width: int, decimals: int, seps: bool) -> str:
    """The one formatting routine: half away from zero on the 15-digit form."""
    if math.isnan(v):
        s = "NAN"
    elif math.isinf(v):
        s = "INF" if v > 0 else "-INF"
    else:
        with localcontext(_CTX):
            d = Decimal(format(v, ".14e"))
            q = d.quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_UP)
            if q.is_zero():
                q = abs(q)
            s = format(q, (",." if seps else ".") + f"{decimals}f")
    return s.rjust(width)


FIELD_MAX_CHARS = 32767  # what a one-line field of the window holds


def cut_to_field(t: str) -> str:
    """A text joined from entries, cut to what an entry can hold."""
    return t[:FIELD_MAX_CHARS]


def whole_amount_text(v: float) -> str:
    return format_number(v, 12, 0, True).strip(" ")


def rate_text(v: float) -> str:
    return format_number(v, 5, 3, True)


def float_to_general(v: float) -> str:
    """General float format, up to 15 significant digits, no separators."""
    if v == 0:
        return "0"
    if math.isnan(v) or math.isinf(v):
        return "NAN" if math.isnan(v) else ("INF" if v > 0 else "-INF")
    with localcontext(_CTX):
        d = Decimal(format(v, ".14e")).normalize()
        sign, digits, exp = d.as_tuple()
        ndig = len(digits)
        pointpos = ndig + exp  # digits before the decimal point
        if 1e-5 <= abs(v) and pointpos <= 15:
            s = format(d, "f")
        else:
            mant = "".join(map(str, digits))
            m = mant[0] + ("." + mant[1:] if len(mant) > 1 else "")
            s = ("-" if sign else "") + m + "E" + str(pointpos - 1)
            return s
    return s


class Parsers:
    """W, N and I reads, each its own parse with its own report."""

    def __init__(self, reports: Reports):
        self.reports = reports

    def str2float_p(self, t: str) -> float:
        if t == "":
            t = "0.00"
        s = remove_commas_and_signs(t)
        v = parse_real(s)
        if v is None:
            self.reports.report(21182, s)
            return 0.0
        return v

    def str2float_0(self, t: str) -> float:
        if t == "":
            t = "0.00"
        s = remove_commas_and_signs(t)
        v = parse_real(s)
        if v is not None:
            v = parse_real(format_number(v, 14, 0, False).strip(" "))
        if v is None:
            self.reports.report(21192, s)
            return 0.0
        return v

    def str2int(self, t: str) -> int:
        if t == "":
            t = "0"
        s = remove_commas_and_signs(t)
        v = parse_int(s)
        if v is None:
            self.reports.report(21212, s)
            return 0
        return v


# --------------------------------------------------------------------------
# GetTax in x87 extended precision

GIFT_TAX_TABLE = [
    (0.0, 10000.0, 0.0, 0.18),
    (10000.0, 20000.0, 1800.0, 0.20),
    (20000.0, 40000.0, 3800.0, 0.22),
    (40000.0, 60000.0, 8200.0, 0.24),
    (60000.0, 80000.0, 13000.0, 0.26),
    (80000.0, 100000.0, 18200.0, 0.28),
    (100000.0, 150000.0, 23800.0, 0.30),
    (150000.0, 250000.0, 38800.0, 0.32),
    (250000.0, 500000.0, 70800.0, 0.34),
    (500000.0, 750000.0, 155800.0, 0.37),
    (750000.0, 1000000.0, 248300.0, 0.39),
    (1000000.0, 9999999.0, 345800.0, 0.40),
]

EXTENDED = True  # round every operation to a 64-bit mantissa (x87); False: exact


def _ext(x: Fraction) -> Fraction:
    """x rounded to the nearest x87 extended value (64-bit mantissa, ties to even)."""
    if not EXTENDED or x == 0:
        return x
    sign = -1 if x < 0 else 1
    a = abs(x)
    e = a.numerator.bit_length() - a.denominator.bit_length()
    if a < Fraction(2) ** e:
        e -= 1
    scale = Fraction(2) ** (e - 63)
    m = a / scale
    q, r = divmod(m.numerator, m.denominator)
    twice = 2 * r
    if twice > m.denominator or (twice == m.denominator and q % 2 == 1):
        q += 1
    return sign * q * scale


def get_tax(amount: float, reports: Reports) -> int:
    row = GIFT_TAX_TABLE[11]
    for r in GIFT_TAX_TABLE[:11]:
        if r[1] >= amount:
            row = r
            break
    lower, _upper, base, rate = row
    excess = _ext(Fraction(amount) - Fraction(lower))
    prod = _ext(excess * Fraction(rate))
    tax = _ext(Fraction(base) + prod)
    t = round(tax)  # Fraction rounds half to even
    if not -2**31 <= t <= 2**31 - 1:
        reports.report(18040, whole_amount_text(amount))
        return -1
    return int(t)


# --------------------------------------------------------------------------
# The calculation pass

GUARDED_NOTE = "Including Continuation Page(s)"
SCHD_NOTE = "Including continuation pages ..."

BASIC_EXCLUSION = {1978: "134000", 1979: "147333", 1980: "161563", 1981: "175625",
                   1982: "225000", 1983: "275000", 1984: "325000", 1985: "400000",
                   1986: "500000", 1998: "625000", 1999: "650000", 2000: "675000",
                   2001: "675000", 2011: "5000000", 2012: "5120000", 2013: "5250000",
                   2014: "5340000", 2015: "5430000", 2016: "5450000", 2017: "5490000",
                   2018: "11180000", 2019: "11400000"}
for _y in range(1987, 1998):
    BASIC_EXCLUSION[_y] = "600000"
for _y in range(2002, 2011):
    BASIC_EXCLUSION[_y] = "1000000"


def simple_fold(text: str) -> str:
    """Case folding one character to one character (Unicode's simple folds):
    'JOHN' and 'john', '\u00c9LISE' and '\u00e9lise' are one donee; 'STRASSE' and
    'stra\u00dfe' stay two, which full folding would join."""
    out = []
    for ch in text:
        f = ch.casefold()
        if len(f) != 1:
            f = ch.lower() if len(ch.lower()) == 1 else ch
        out.append(f)
    return "".join(out)


class Calculator:
    """The pass over one store, with the work totals that store carries."""

    # What becomes of a person's 47th and later direct skips on Schedule D,
    # Part 1 (left open): "stop" places nothing past row 39 of the
    # continuation page, "write" goes on into the lines after it.
    overflow_rows = "stop"

    def __init__(self, store: Store, reports: Reports | None = None):
        self.S = store
        self.reports = reports if reports is not None else Reports()
        self.P = Parsers(self.reports)
        self.tot = dict(Part1Total=0.0, Part2Total=0.0,
                        Part3Total=0.0, SpecificExemptionTotal=0.0,
                        SchBContCTotal=0.0, SchBContDTotal=0.0, SchBContETotal=0.0,
                        PriorCreditTotal=0.0, PriorGiftsTotal=0.0)
        self.flags = dict(SchedA1Cont=False, SchedA1SCont=False, SchedA2Cont=False,
                          SchedA2SCont=False, SchedA3Cont=False, SchedA3SCont=False)
        self.err_flag = False
        self.donees = None

    # reads and writes -------------------------------------------------
    def T(self, p, c, l):
        return self.S.get(p, c, l)

    def put(self, p, c, l, t):
        self.S.set(p, c, l, t)

    def ovr(self, p, c, l):
        return self.S.get_ov(p, c, l)

    def put_guarded(self, p, c, l, t):
        if not self.ovr(p, c, l):
            self.put(p, c, l, t)

    def W(self, p, c, l):
        return self.P.str2float_0(self.S.get(p, c, l))

    def N(self, p, c, l):
        return self.P.str2float_p(self.S.get(p, c, l))

    def I(self, p, c, l):
        return self.P.str2int(self.S.get(p, c, l))

    def gettax(self, v):
        return get_tax(v, self.reports)

    @staticmethod
    def smaller(a, b):
        return b if b <= a else a

    # driver -------------------------------------------------------------
    def calculate(self):
        self.calc_ttls()
        self.err_flag = False
        for n in range(6, 12):
            for c in range(4):
                self.calc_cont(n, c)
        self.calc2()
        # The worksheet reads the gifts' column H as this pass has just put it.
        self.donees = DoneeWorksheet(self.S) if donee_worksheet_started(self.S) else None
        self.calc13_14(13)
        self.calc13_14(14)
        self.calc4()
        self.calc15_16(15)
        self.calc15_16(16)
        self.calc5()
        self.calc12()
        self.calc3()
        self.calc19()
        self.calc1()

    # CalcTtls -----------------------------------------------------------
    def calc_ttls(self):
        for k in self.flags:
            self.flags[k] = False
        parts = [
            # total, donor H lines, spouse H lines, donor page, spouse page, flags
            ("Part1Total", [9 + 7 * i for i in range(4)],
             [44 + 7 * i for i in range(4)], 6, 7, "SchedA1Cont", "SchedA1SCont"),
            ("Part2Total", [82 + 8 * i for i in range(4)],
             [122 + 8 * i for i in range(4)], 8, 9, "SchedA2Cont", "SchedA2SCont"),
            ("Part3Total", [164 + 8 * i for i in range(4)],
             [204 + 8 * i for i in range(4)], 10, 11, "SchedA3Cont", "SchedA3SCont"),
        ]
        for tot, dl, sl, dp, sp, df, sf in parts:
            self.tot[tot] = 0.0
            for l in dl:
                self.tot[tot] += self.W(2, 0, l)
            for l in sl:
                self.tot[tot] += self.W(2, 0, l)
            hl = (lambda j: 8 + 7 * j) if dp == 6 else (lambda j: 9 + 8 * j)
            for c in range(4):
                for j in range(40):
                    v = self.W(dp, c, hl(j))
                    self.tot[tot] += v
                    if v > 0:
                        self.flags[df] = True
            for c in range(4):
                for j in range(40):
                    v = self.W(sp, c, hl(j))
                    self.tot[tot] += v
                    if v > 0:
                        self.flags[sf] = True
        self.tot["SpecificExemptionTotal"] = 0.0
        for k in range(12):
            self.tot["SpecificExemptionTotal"] += self.W(3, 0, 5 + 5 * k)
        for k in range(40):
            self.tot["SpecificExemptionTotal"] += self.W(12, 0, 5 + 5 * k)
            self.tot["SpecificExemptionTotal"] += self.W(12, 1, 5 + 5 * k)

    # split rule ---------------------------------------------------------
    def split(self, p, c, F, G, H, mark, unmarked_g):
        if self.T(p, c, mark) == "X":
            self.put(p, c, G, whole_amount_text(self.W(p, c, F) / 2))
            self.put(p, c, H, whole_amount_text(self.W(p, c, F) - self.W(p, c, G)))
        else:
            self.put(p, c, G, unmarked_g)
            self.put(p, c, H, whole_amount_text(self.W(p, c, F)))

    # Calc6 .. Calc11 --------------------------------------------------------
    def calc_cont(self, n, c):
        total = 296 if n in (6, 7) else 325
        count = 0
        for k in range(4):
            if self.W(n, k, total) > 0:
                count += 1
        if not self.ovr(n, c, 1):
            self.put(n, c, 1, str(count))
        if not self.ovr(n, c, 0):
            self.put(n, c, 0, str(c + 1))
        if self.W(n, c, total) == 0:
            self.put(n, c, 0, "")
            self.put(n, c, 1, "")
        s = 0.0
        for j in range(40):
            if n in (6, 7):
                a = 2 + 7 * j
                F, G, H, mark = a + 4, a + 5, a + 6, 301 + j
            else:
                a = 2 + 8 * j
                F, G, H, mark = a + 5, a + 6, a + 7, 350 + j
            self.split(n, c, F, G, H, mark, "" if n == 6 else "0.00")
            s += self.W(n, c, H)
        self.put(n, c, total, whole_amount_text(s))

    # Calc2 ----------------------------------------------------------------
    def calc2(self):
        if True:  # nothing in the step can fail, so no 29027 here
            self.put(2, 0, 3, "1")
            self.put(2, 0, 75, "1")
            self.put(2, 0, 157, "1")
            for i in range(4):
                a = 3 + 7 * i
                self.split(2, 0, a + 4, a + 5, a + 6, 31 + i, "0.00")
            for i in range(4):
                a = 38 + 7 * i
                self.split(2, 0, a + 4, a + 5, a + 6, 66 + i, "0.00")
            self.put(2, 0, 73, GUARDED_NOTE if (self.flags["SchedA1Cont"] or self.flags["SchedA1SCont"]) else "")
            self.put(2, 0, 74, whole_amount_text(self.tot["Part1Total"]))
            for i in range(4):
                a = 75 + 8 * i
                self.split(2, 0, a + 5, a + 6, a + 7, 107 + i, "0.00")
            for i in range(4):
                a = 115 + 8 * i
                self.split(2, 0, a + 5, a + 6, a + 7, 147 + i, "0.00")
            self.put(2, 0, 155, GUARDED_NOTE if (self.flags["SchedA2Cont"] or self.flags["SchedA2SCont"]) else "")
            self.put(2, 0, 156, whole_amount_text(self.tot["Part2Total"]))
            for i in range(4):
                a = 157 + 8 * i
                self.split(2, 0, a + 5, a + 6, a + 7, 189 + i, "0.00")
            for i in range(4):
                a = 197 + 8 * i
                self.split(2, 0, a + 5, a + 6, a + 7, 229 + i, "0.00")
            self.put(2, 0, 237, GUARDED_NOTE if (self.flags["SchedA3Cont"] or self.flags["SchedA3SCont"]) else "")
            self.put(2, 0, 238, whole_amount_text(self.tot["Part3Total"]))

    # direct-skip sequences (Schedule A, Part 2) ------------------------------
    @staticmethod
    def skip_sequence(spouse: bool):
        if not spouse:
            seq = [(2, 0, 75 + 8 * i, 76 + 8 * i, 82 + 8 * i) for i in range(4)]
            pg = 8
        else:
            seq = [(2, 0, 115 + 8 * i, 116 + 8 * i, 122 + 8 * i) for i in range(4)]
            pg = 9
        for c in (0, 1):
            seq += [(pg, c, 2 + 8 * j, 3 + 8 * j, 9 + 8 * j) for j in range(40)]
        return seq

    def qualifying(self, spouse: bool):
        for p, c, a, b, h in self.skip_sequence(spouse):
            if self.T(p, c, a) != "" and self.T(p, c, b) != "":
                yield p, c, a, h

    def place(self, src, dp, dc, la, lb, lc, ld):
        p, c, a, h = src
        self.put(dp, dc, la, self.T(p, c, a))
        self.put(dp, dc, lb, self.T(p, c, h))
        if self.donees:
            # Column C: what the annual exclusions take of the direct skip.
            self.put_guarded(dp, dc, lc, whole_amount_text(self.donees.nontaxable_at(p, c, a)))
        self.put(dp, dc, ld, whole_amount_text(self.W(dp, dc, lb) - self.W(dp, dc, lc)))

    # Calc13, Calc14 ---------------------------------------------------------
    def calc13_14(self, page):
        for r in range(40):
            self.put(page, 0, 5 * r + 2, "")
            self.put(page, 0, 5 * r + 4, "")
            if self.donees:
                self.put_guarded(page, 0, 5 * r + 5, "")
            self.put(page, 0, 5 * r + 6, "")
        n = 0
        for src in self.qualifying(page == 14):
            n += 1
            if n <= 6:
                continue
            r = n - 7
            if r >= 40 and self.overflow_rows == "stop":
                continue
            self.place(src, page, 0, 5 * r + 2, 5 * r + 4, 5 * r + 5, 5 * r + 6)

    # Calc4 -----------------------------------------------------------------
    def calc4(self):
        for spouse in (False, True):
            base = 24 if spouse else 0
            for k in range(6):
                self.put(4, 0, base + 4 * k, "")
                self.put(4, 0, base + 4 * k + 1, "")
                if self.donees:
                    self.put_guarded(4, 0, base + 4 * k + 2, "")
                self.put(4, 0, base + 4 * k + 3, "")
            k = 0
            for src in self.qualifying(spouse):
                if k >= 6:
                    break
                b = base + 4 * k
                self.place(src, 4, 0, b, b + 1, b + 2, b + 3)
                k += 1
        if not self.ovr(4, 0, 109):
            self.put(4, 0, 109, whole_amount_text(11400000))
        s = 0.0
        for r in range(7):
            s += self.W(4, 0, 55 + 8 * r)
        self.put(4, 0, 106, whole_amount_text(s))
        self.put(4, 0, 110, self.T(4, 0, 106))
        self.put(4, 0, 112, whole_amount_text(self.W(4, 0, 109) + self.W(4, 0, 110) + self.W(4, 0, 111)))
        if not self.ovr(4, 0, 113):
            self.put(4, 0, 113, str(self.gettax(self.W(4, 0, 112))))

    # Schedule D, Part 3 ------------------------------------------------------
    @staticmethod
    def part1_rows(spouse: bool):
        if not spouse:
            rows = [(4, 4 * k, 4 * k + 3) for k in range(6)]
            pg = 13
        else:
            rows = [(4, 24 + 4 * k, 27 + 4 * k) for k in range(6)]
            pg = 14
        rows += [(pg, 5 * m + 2, 5 * m + 6) for m in range(40)]
        return rows

    def taking_part(self, spouse: bool):
        for p, a, d in self.part1_rows(spouse):
            if self.T(p, 0, a) != "":
                yield p, a, d

    def fill_part3(self, src, page, copy, base):
        p, a, d = src
        self.put(page, copy, base, self.T(p, 0, a))
        self.put(page, copy, base + 1, self.T(p, 0, d))
        if self.W(page, copy, base + 1) != 0:
            ratio = self.W(page, copy, base + 2) / self.W(page, copy, base + 1)
        else:
            ratio = 0.0
        self.put(page, copy, base + 3, rate_text(ratio))
        e = 1 - ratio
        self.put(page, copy, base + 4, rate_text(e))
        g = e * 0.40
        self.put(page, copy, base + 5, rate_text(g))
        self.put(page, copy, base + 6,
                 whole_amount_text(self.W(page, copy, base + 1) * self.N(page, copy, base + 5)))

    def clear_part3(self, page, base):
        for off in (0, 1, 3, 4, 5, 6):
            self.put(page, 0, base + off, "")

    def calc15_16(self, page):
        for r in range(40):
            self.clear_part3(page, 2 + 7 * r)
        n = 0
        for src in self.taking_part(page == 16):
            n += 1
            if n <= 6:
                continue
            r = n - 7
            if r >= 40:  # cannot happen: at most 46 rows take part
                continue
            self.fill_part3(src, page, 0, 2 + 7 * r)
        s = 0.0
        for r in range(40):
            s += self.W(page, 0, 2 + 7 * r + 2)
        self.put(page, 0, 282, whole_amount_text(s))
        s = 0.0
        for r in range(40):
            s += self.W(page, 0, 2 + 7 * r + 6)
        self.put(page, 0, 283, whole_amount_text(s))

    def calc5(self):
        for r in range(6):
            self.clear_part3(5, 58 + 7 * r)
        for r in range(6):
            self.clear_part3(5, 100 + 7 * r)
        for spouse, first in ((False, 58), (True, 100)):
            r = 0
            for src in self.taking_part(spouse):
                if r >= 6:
                    break
                self.fill_part3(src, 5, 0, first + 7 * r)
                r += 1
        self.put(5, 0, 142, SCHD_NOTE if self.W(15, 0, 282) + self.W(16, 0, 282) > 0 else "")
        rows = [58 + 7 * r for r in range(6)] + [100 + 7 * r for r in range(6)]
        c = 0.0
        for b in rows:
            c += self.W(5, 0, b + 2)
        c += self.W(15, 0, 282)
        c += self.W(16, 0, 282)
        self.put(5, 0, 143, whole_amount_text(c))
        h = 0.0
        for b in rows:
            h += self.W(5, 0, b + 6)
        h += self.W(15, 0, 283)
        h += self.W(16, 0, 283)
        self.put(5, 0, 144, whole_amount_text(h))
        if not self.ovr(5, 0, 50):
            self.put(5, 0, 50, whole_amount_text(11400000))
        a = self.W(5, 0, 50) - self.W(5, 0, 51)
        self.put(5, 0, 52, whole_amount_text(a))
        self.put(5, 0, 53, self.T(5, 0, 143))
        if a < c:
            self.put(5, 0, 53, whole_amount_text(a))
        self.put(5, 0, 56, whole_amount_text(self.W(5, 0, 53) + self.W(5, 0, 54) + self.W(5, 0, 55)))
        self.put(5, 0, 57, whole_amount_text(self.W(5, 0, 52) - self.W(5, 0, 56)))

    # Calc12 -------------------------------------------------------------------
    def calc12(self):
        t = self.tot
        t["SchBContCTotal"] = t["SchBContDTotal"] = t["SchBContETotal"] = 0.0
        for k in range(40):
            t["SchBContCTotal"] += self.W(12, 0, 4 + 5 * k)
            t["SchBContDTotal"] += self.W(12, 0, 5 + 5 * k)
            t["SchBContETotal"] += self.W(12, 0, 6 + 5 * k)
        self.put(12, 0, 202, whole_amount_text(t["SchBContCTotal"]))
        self.put(12, 0, 203, whole_amount_text(t["SchBContDTotal"]))
        self.put(12, 0, 204, whole_amount_text(t["SchBContETotal"]))

    # Calc3 --------------------------------------------------------------------
    def calc3(self):
        t = self.tot
        self.put(3, 0, 78, whole_amount_text(t["Part1Total"] + t["Part2Total"] + t["Part3Total"]))
        if not self.ovr(3, 0, 79):
            if self.donees:
                e = self.donees.line2
            else:
                e = self.I(1, 0, 10) * 15000.0
            if e > self.W(3, 0, 78):
                e = self.W(3, 0, 78)
            self.put(3, 0, 79, whole_amount_text(e))
        self.put(3, 0, 80, whole_amount_text(self.W(3, 0, 78) - self.W(3, 0, 79)))
        self.put(3, 0, 84, whole_amount_text(self.W(3, 0, 82) - self.W(3, 0, 83)))
        self.put(3, 0, 87, whole_amount_text(self.W(3, 0, 84) + self.W(3, 0, 86)))
        self.put(3, 0, 88, whole_amount_text(self.W(3, 0, 80) - self.W(3, 0, 87)))
        self.put(3, 0, 89, self.T(5, 0, 144))
        self.put(3, 0, 90, whole_amount_text(self.W(3, 0, 88) + self.W(3, 0, 89)))
        C = t["SchBContCTotal"]
        D = t["SchBContDTotal"]
        E = t["SchBContETotal"]
        for k in range(12):
            C += self.W(3, 0, 4 + 5 * k)
            D += self.W(3, 0, 5 + 5 * k)
            E += self.W(3, 0, 6 + 5 * k)
        note = "Col. C from wrksht; " if t["PriorCreditTotal"] > 0 else ""
        if t["SchBContCTotal"] + t["SchBContDTotal"] + t["SchBContETotal"] > 0:
            note += "incl. attachments"
        self.put(3, 0, 72, note)
        if t["PriorGiftsTotal"] > 500000:
            self.put(3, 0, 73, self.T(19, 0, 1))
        else:
            self.put(3, 0, 73, whole_amount_text(C))
        self.put(3, 0, 74, whole_amount_text(D))
        self.put(3, 0, 75, whole_amount_text(E))
        self.put(3, 0, 76, whole_amount_text(D - 30000) if D > 30000 else "")
        self.put(3, 0, 77, whole_amount_text(E + self.W(3, 0, 76)))

    # Calc19 -------------------------------------------------------------------
    def basic_exclusion_for_period(self, period: str) -> str:
        if "/" in period:
            n = self.P.str2int(period[:period.index("/")])
            if n in (1, 2):
                return "30000"
            if n in (3, 4):
                return "120667"
            return ""
        y = self.P.str2int(period)
        return BASIC_EXCLUSION.get(y, "")

    @staticmethod
    def ws_row(k):
        if k < 0:
            return dict(b=2, c=3, d=4, e=5, f=6, g=7, h=8, i=9, j=10, k=11, l=300, m=325, n=350)
        b = 12 * k
        return dict(a=b + 13, b=b + 14, c=b + 15, d=b + 16, e=b + 17, f=b + 18, g=b + 19,
                    h=b + 20, i=b + 21, j=b + 22, k=b + 23, l=301 + k, m=326 + k, n=351 + k)

    def calc19(self):
        P = 19
        self.put(P, 0, 0, cut_to_field(self.T(1, 0, 0) + " " + self.T(1, 0, 1)))
        for l in range(3, 12):
            self.put(P, 0, l, "")
        if self.W(P, 0, 2) > 0:
            self.put(P, 0, 3, "0")
            self.put(P, 0, 4, self.T(P, 0, 2))
            self.put(P, 0, 5, "0")
            self.put(P, 0, 6, whole_amount_text(self.gettax(self.W(P, 0, 4))))
            for l in (7, 8, 9, 10, 11, 300, 325, 350):
                self.put(P, 0, l, "0")
        t = self.tot
        t["PriorCreditTotal"] = 0.0
        for k in range(24):
            r = self.ws_row(k)
            for col in "cdgjmn":
                self.put(P, 0, r[col], "")
            for col in "efikl":
                if not self.ovr(P, 0, r[col]):
                    self.put(P, 0, r[col], "")
        t["PriorGiftsTotal"] = 0.0
        for k in range(24):
            t["PriorGiftsTotal"] += self.W(P, 0, self.ws_row(k)["b"])
        try:
            for k in range(24):
                r = self.ws_row(k)
                if self.T(P, 0, r["a"]) == "":
                    continue
                q = self.ws_row(k - 1)
                self.put(P, 0, r["c"], self.T(P, 0, q["d"]))
                self.put(P, 0, r["d"], whole_amount_text(self.W(P, 0, r["b"]) + self.W(P, 0, r["c"])))
                if not self.ovr(P, 0, r["e"]):
                    if self.W(P, 0, q["f"]) > 0:
                        self.put(P, 0, r["e"], self.T(P, 0, q["f"]))
                    else:
                        self.put(P, 0, r["e"], whole_amount_text(self.gettax(self.W(P, 0, r["c"]))))
                if not self.ovr(P, 0, r["f"]):
                    self.put(P, 0, r["f"], whole_amount_text(self.gettax(self.W(P, 0, r["d"]))))
                self.put(P, 0, r["g"], whole_amount_text(self.W(P, 0, r["f"]) - self.W(P, 0, r["e"])))
                if not self.ovr(P, 0, r["i"]):
                    self.put(P, 0, r["i"], self.basic_exclusion_for_period(self.T(P, 0, r["a"])))
                self.put(P, 0, r["j"], whole_amount_text(self.W(P, 0, r["h"]) + self.W(P, 0, r["i"])))
                if not self.ovr(P, 0, r["k"]):
                    self.put(P, 0, r["k"], whole_amount_text(self.gettax(self.W(P, 0, r["j"]))))
                if not self.ovr(P, 0, r["l"]):
                    self.put(P, 0, r["l"], whole_amount_text(self.W(P, 0, q["l"]) + self.W(P, 0, q["n"])))
                self.put(P, 0, r["m"], whole_amount_text(self.W(P, 0, r["k"]) - self.W(P, 0, r["l"])))
                self.put(P, 0, r["n"], whole_amount_text(self.smaller(self.W(P, 0, r["g"]), self.W(P, 0, r["m"]))))
                t["PriorCreditTotal"] += self.W(P, 0, r["n"])
        finally:
            self.put(P, 0, 1, whole_amount_text(t["PriorCreditTotal"]))

    # Calc1 --------------------------------------------------------------------
    @staticmethod
    def schedule_a_items():
        items = []
        items += [(2, 0, 3 + 7 * i, 4 + 7 * i) for i in range(4)]
        items += [(2, 0, 38 + 7 * i, 39 + 7 * i) for i in range(4)]
        for pg in (6, 7):
            items += [(pg, c, 2 + 7 * j, 3 + 7 * j) for c in range(4) for j in range(40)]
        items += [(2, 0, 75 + 8 * i, 76 + 8 * i) for i in range(4)]
        items += [(2, 0, 115 + 8 * i, 116 + 8 * i) for i in range(4)]
        for pg in (8, 9):
            items += [(pg, c, 2 + 8 * j, 3 + 8 * j) for c in range(4) for j in range(40)]
        items += [(2, 0, 157 + 8 * i, 158 + 8 * i) for i in range(4)]
        items += [(2, 0, 197 + 8 * i, 198 + 8 * i) for i in range(4)]
        for pg in (10, 11):
            items += [(pg, c, 2 + 8 * j, 3 + 8 * j) for c in range(4) for j in range(40)]
        return items

    def calc1(self):
        if True:  # nothing in the step can fail, so no 29017 here
            donees = set()
            for p, c, a, b in self.schedule_a_items():
                if self.T(p, c, a) != "" and self.T(p, c, b) != "":
                    donees.add(simple_fold(self.T(p, c, b)))
            if self.donees:
                self.put_guarded(1, 0, 10, str(self.donees.line10))
            elif not self.ovr(1, 0, 10):
                self.put(1, 0, 10, str(len(donees)))
            W, put, wat = self.W, self.put, whole_amount_text
            put(1, 0, 27, self.T(3, 0, 90))
            put(1, 0, 28, self.T(3, 0, 77))
            put(1, 0, 29, wat(W(1, 0, 27) + W(1, 0, 28)))
            put(1, 0, 30, str(self.gettax(W(1, 0, 29))))
            put(1, 0, 31, str(self.gettax(W(1, 0, 28))))
            put(1, 0, 32, wat(W(1, 0, 30) - W(1, 0, 31)))
            if not self.ovr(1, 0, 33):
                if W(4, 0, 113) <= 0:
                    put(1, 0, 33, wat(4505800))
                else:
                    put(1, 0, 33, self.T(4, 0, 113))
            put(1, 0, 34, self.T(3, 0, 73))
            d = W(1, 0, 33) - W(1, 0, 34)
            put(1, 0, 35, wat(0 if d < 0 else d))
            if not self.ovr(1, 0, 36):
                put(1, 0, 36, wat(0.2 * self.tot["SpecificExemptionTotal"]))
            d = W(1, 0, 35) - W(1, 0, 36)
            put(1, 0, 37, wat(0 if d < 0 else d))
            put(1, 0, 38, float_to_general(self.smaller(W(1, 0, 32), W(1, 0, 37))))
            put(1, 0, 40, wat(W(1, 0, 38) + W(1, 0, 39)))
            d = W(1, 0, 32) - W(1, 0, 40)
            put(1, 0, 41, wat(0 if d < 0 else d))
            put(1, 0, 42, self.T(5, 0, 144))
            put(1, 0, 43, wat(W(1, 0, 41) + W(1, 0, 42)))
            if W(1, 0, 44) >= W(1, 0, 43):
                put(1, 0, 46, wat(W(1, 0, 44) - W(1, 0, 43)))
                put(1, 0, 45, "")
            else:
                put(1, 0, 45, wat(W(1, 0, 43) - W(1, 0, 44)))
                put(1, 0, 46, "")


# --------------------------------------------------------------------------
# The donee worksheet
#
# A return that has started the worksheet (page 19, copy 1, line 0 holds the
# mark) takes Schedule A, Part 4, line 2, page 1 line 10 and Schedule D,
# Part 1, column C from the persons of its gifts and the facts the preparer
# has confirmed. The worksheet keeps only confirmations, joins and splits, one
# record a line, in the pool of page 19 copies 1 to 23.
#
# A confirmation counts while its seal matches: the FNV-1a hash of the text the
# fact is read from, a unit separator and the program's proposal. The model
# reads the proposals of the facts the figures depend on (spouse, citizenship,
# present interest, 2642(c)(2), marital deduction) from the texts as the
# program does. The holders of a gift in trust are proposed from the trust's
# text and the other persons of the return; the model does not read them and
# accepts a seal made with the confirmed value itself, with "none" or with
# nothing proposed.

DONEE_MARK = "Tessel donees 1"
DONEE_PAGE = 19
DONEE_FIRST_COPY = 1
DONEE_LAST_COPY = 23
DONEE_COPY_LINES = 401
ANNUAL_EXCLUSION = 15000.0
NONCITIZEN_SPOUSE_EXCLUSION = 155000.0
NO_DATE = 99999999
NONCITIZEN = ("resident not a citizen", "nonresident not a citizen", "not a citizen")
FACT_NAMES = ("same person", "relationship", "spouse", "citizenship", "skip person", "address",
              "present interest", "withdrawal powers", "2642(c)(2) terms", "marital deduction",
              "529 election")


def donee_pool_at(i: int):
    return DONEE_PAGE, DONEE_FIRST_COPY + i // DONEE_COPY_LINES, i % DONEE_COPY_LINES


def donee_worksheet_started(store: Store) -> bool:
    return store.get(*donee_pool_at(0)) == DONEE_MARK


def _utf8(text: str) -> bytes:
    return text.encode("utf-8", "surrogateescape")


def fnv1a64(text: str) -> str:
    h = 0xCBF29CE484222325
    for b in _utf8(text):
        h = ((h ^ b) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return f"{h:016x}"


def _hex_pair(two: bytes):
    """The byte two characters after '%' stand for, as strtol(.., 16) reads
    them when it must take both; None otherwise."""
    i, neg = 0, False
    if two[i:i + 1] in (b" ", b"\t", b"\n", b"\v", b"\f", b"\r"):
        i += 1
    if i < 2 and two[i:i + 1] in (b"+", b"-"):
        neg = two[i:i + 1] == b"-"
        i += 1
    digits = two[i:]
    if not digits or any(chr(c) not in "0123456789abcdefABCDEF" for c in digits):
        return None
    v = int(digits.decode("ascii"), 16)
    return (-v if neg else v) & 0xFF


def _record_fields(line: str):
    out = []
    for raw in _utf8(line).split(b";"):
        buf, i = bytearray(), 0
        while i < len(raw):
            if raw[i] == 0x25 and i + 2 < len(raw):
                v = _hex_pair(raw[i + 1:i + 3])
                if v is not None:
                    buf.append(v)
                    i += 3
                    continue
            buf.append(raw[i])
            i += 1
        out.append(bytes(buf).decode("utf-8", "surrogateescape"))
    return out


def _trim(text: str) -> str:
    i = 0
    while i < len(text) and ord(text[i]) <= 0x20:
        i += 1
    return text[i:].rstrip(" ")


def collapse_blanks(text: str) -> str:
    return " ".join(w for w in re.split(r"[ \t\n\r]+", text) if w)


def normalized(text: str) -> str:
    return collapse_blanks(simple_fold(text))


def person_key(donee: str) -> str:
    return normalized(re.split(r"[;|\n\r]", donee, maxsplit=1)[0])


def person_name(key: str) -> str:
    k = normalized(key)
    if "," not in k:
        return k
    pieces = k.split(",")
    name = _trim(pieces[0])
    suffix = _trim(pieces[1]).rstrip(".")
    return name + ", " + suffix if suffix in ("jr", "sr", "ii", "iii", "iv") else name


def donee_words(folded: str, numbers: bool):
    return re.findall(r"[a-z0-9\u0080-\U0010ffff]+" if numbers else r"[a-z\u0080-\U0010ffff]+", folded)


def donee_parts(donee: str):
    """The parts between ';', '|' and line breaks; blank ones after the first go."""
    parts = re.split(r"[;|\n\r]", donee)
    return parts[:1] + [p for p in parts[1:] if p.strip(" \t\r\n")]


def names_trust(donee: str) -> bool:
    """Whether a donee text names a trust: the word "trust" or "trusts"."""
    words = donee_words(simple_fold(donee).replace("n't", " not").replace("n\u2019t", " not"), True)
    return "trust" in words or "trusts" in words


NEGATIONS = ("no", "not", "without", "nor", "never", "non", "none", "neither", "cannot", "lacks", "lacking")


def says_2642c2(donee: str) -> bool:
    """Whether a trust's text says the terms of section 2642(c)(2) hold: "2642(c)"
    not closely preceded by a denial within its part of the text."""
    folded = simple_fold(donee).replace("n't", " not").replace("n\u2019t", " not")
    for part in donee_parts(folded):
        ws = donee_words(part, True)
        for i, w in enumerate(ws):
            if w == "2642" and ws[i + 1:i + 2] == ["c"] and not any(x in NEGATIONS for x in ws[max(0, i - 3):i]):
                return True
    return False


def reads_as_spouse(relationship: str) -> bool:
    """"wife", "husband" or "spouse" with at most "the", "my", "his", ... before it."""
    ws = donee_words(normalized(relationship), False)
    for i, w in enumerate(ws):
        if w in ("wife", "husband", "spouse"):
            return all(x in ("the", "my", "donor", "current", "her", "his") for x in ws[:i])
    return False


def citizenship_said(text: str) -> str:
    plain = collapse_blanks(normalized(text).replace(".", " "))
    said = [("nonresident not a citizen", ("nonresident alien", "non-resident alien", "nonresident non-citizen",
                                           "nonresident noncitizen")),
            ("resident not a citizen", ("resident alien", "resident non-citizen", "resident noncitizen",
                                        "green card")),
            ("not a citizen", ("not a u s citizen", "not a us citizen", "not a citizen", "non-citizen",
                               "noncitizen", "non citizen", "not a united states citizen")),
            ("citizen", ("u s citizen", "us citizen", "united states citizen"))]
    for value, phrases in said:
        if any(ph in plain for ph in phrases):
            return value
    return ""


def marital_proposal(donee: str, trust: bool) -> str:
    f = normalized(donee)
    if "life estate" in f or "terminable" in f or "term of years" in f:
        return "no"
    return "yes" if not trust or "qtip" in donee_words(f, True) else ""


_MONTHS = ("january", "february", "march", "april", "may", "june", "july", "august",
           "september", "october", "november", "december")


def date_key(typed: str) -> int:
    """The gift's date as yyyymmdd; 0 when the text is no date (three pieces:
    m/d/yy(yy), yyyy-mm-dd, "Mar 5, 2019", "5 March 2019", one separator kind)."""
    pieces, seps, sep = [], [], None
    i = 0
    while i < len(typed):
        ch = typed[i]
        if ch.isascii() and ch.isalnum():
            digits = ch.isdigit()
            j = i
            while j < len(typed) and typed[j].isascii() and (typed[j].isdigit() if digits else typed[j].isalpha()):
                j += 1
            run = typed[i:j].lower()
            if digits and len(run) > 4:
                return 0
            if pieces:
                seps.append(sep or " ")
            pieces.append((run, digits))
            sep, i = None, j
            continue
        if ch in "/-.,":
            if sep not in (None, " "):
                return 0
            sep = ch
        elif ch in " \t":
            sep = sep or " "
        else:
            return 0
        i += 1
    if len(pieces) != 3:
        return 0

    def year_of(p):
        if not p[1] or len(p[0]) not in (2, 4):
            return None
        n = int(p[0])
        return n if len(p[0]) == 4 else (2000 + n if n <= 30 else 1900 + n)

    def month_of(word):
        for m, name in enumerate(_MONTHS, 1):
            if word == name or (len(word) == 3 and name.startswith(word)) or (m == 9 and word == "sept"):
                return m
        return 0

    def key(y, m, d):
        if y is None or not 1 <= m <= 12 or y < 1 or d < 1:
            return 0
        days = [31, 29 if (y % 4 == 0 and y % 100 != 0) or y % 400 == 0 else 28,
                31, 30, 31, 30, 31, 31, 30, 31, 30, 31][m - 1]
        return y * 10000 + m * 100 + d if d <= days else 0

    (a, ad), (b, bd), (c, cd) = pieces
    if ad and bd and cd:
        if seps[0] != seps[1] or seps[0] in (" ", ","):
            return 0
        if len(a) == 4:
            return 0 if len(b) > 2 or len(c) > 2 else key(int(a), int(b), int(c))
        if len(a) > 2 or len(b) > 2:
            return 0
        return key(year_of(pieces[2]), int(a), int(b))
    if not ad and bd and cd and len(b) <= 2:
        return key(year_of(pieces[2]), month_of(a), int(b))
    if ad and not bd and cd and len(a) <= 2:
        return key(year_of(pieces[2]), month_of(b), int(a))
    return 0


def schedule_a_lists():
    """(part, spouse, page, copy, first A, rows, step, E, F, H, first mark), in the
    order the worksheet takes the gifts: page 2's lists by Part, donor before
    spouse, then the continuation copies by Part, donor before spouse."""
    out = []
    page2 = {(1, False): (3, 31), (1, True): (38, 66), (2, False): (75, 107), (2, True): (115, 147),
             (3, False): (157, 189), (3, True): (197, 229)}
    for part in (1, 2, 3):
        for spouse in (False, True):
            a, mark = page2[(part, spouse)]
            out.append((part, spouse, 2, 0, a, 4, mark))
    for part in (1, 2, 3):
        for spouse in (False, True):
            for copy in range(4):
                out.append((part, spouse, 4 + 2 * part + spouse, copy, 2, 40, 301 if part == 1 else 350))
    return out


class DoneeWorksheet:
    """The persons and gifts of a started return, with the exclusions taken."""

    def __init__(self, store: Store):
        self.S = store
        self.P = Parsers(Reports())  # the calculation reports what does not parse; this keeps quiet
        self.confirmed = {}
        self.joins = []
        self.splits = []
        self.persons = []
        self.by_key = {}
        self.gifts = []
        self.at = {}
        # (subject, fact name, source, proposal) of every fact the figures may
        # depend on; the proposal is None where the model does not read it.
        self.asked = []
        self._read_records()
        self._gather()
        self._person_facts()
        self._gift_facts()
        self._powers()
        self._exclude()
        self._count()

    # the records ------------------------------------------------------------
    def _read_records(self):
        n = (DONEE_LAST_COPY - DONEE_FIRST_COPY + 1) * DONEE_COPY_LINES
        for i in range(1, n):
            line = self.S.get(*donee_pool_at(i))
            if line == "":
                continue
            f = _record_fields(line)
            if f[0] == "fact" and len(f) == 5 and f[2] in FACT_NAMES:
                self.confirmed[(f[1], f[2])] = (f[3], f[4])
            elif f[0] == "join" and len(f) == 3:
                self.joins.append((f[2], f[1]))
            elif f[0] == "split" and len(f) == 2:
                self.splits.append(f[1])

    def _fact(self, subject, name, source, proposal):
        """The confirmed value of a fact, or None when it is not confirmed.
        `proposal` is the program's proposal, or a function giving the
        proposals a confirmation of that value may have been sealed with."""
        self.asked.append((subject, name, source, proposal if isinstance(proposal, str) else None))
        kept = self.confirmed.get((subject, name))
        if kept is None:
            return None
        seal, value = kept
        proposals = (proposal,) if isinstance(proposal, str) else proposal(value)
        return value if any(fnv1a64(source + "\x1f" + p) == seal for p in proposals) else None

    # persons and gifts ------------------------------------------------------------
    def _key(self, donee):
        key = person_key(donee)
        if normalized(donee) in self.splits:
            key = normalized(donee)
        return self._joined(key)

    def _joined(self, key):
        for _ in range(16):
            into = next((i for f, i in self.joins if f == key and i != key), None)
            if into is None:
                break
            key = into
        return key

    def _person(self, key):
        if key not in self.by_key:
            self.by_key[key] = len(self.persons)
            self.persons.append(dict(key=key, texts=[], trust=False, holder_only=False, spouse=False,
                                     citizenship="citizen", gifts=[], exclusion=0.0, counted=False))
        return self.by_key[key]

    def _gather(self):
        for part, spouse, page, copy, first, rows, mark in schedule_a_lists():
            step = 7 if part == 1 else 8
            e, f, h = (3, 4, 6) if part == 1 else (4, 5, 7)
            for r in range(rows):
                a = first + step * r
                number, donee = self.S.get(page, copy, a), self.S.get(page, copy, a + 1)
                if number == "" or donee == "":
                    continue
                g = dict(where=(page, copy, a), donee=donee,
                         date=date_key(self.S.get(page, copy, a + e)),
                         value=self.P.str2float_0(self.S.get(page, copy, a + f)),
                         net=self.P.str2float_0(self.S.get(page, copy, a + h)),
                         split=self.S.get(page, copy, mark + r) == "X",
                         trust=names_trust(donee), skip=part == 2, powers=[], excluded=0.0,
                         present=False, holders="none", c2=False, marital=False)
                g["person"] = who = self._person(self._key(donee))
                p = self.persons[who]
                if normalized(donee) not in (normalized(t) for t in p["texts"]):
                    p["texts"].append(donee)
                p["trust"] = p["trust"] or g["trust"]
                p["gifts"].append(len(self.gifts))
                self.at[g["where"]] = len(self.gifts)
                self.gifts.append(g)

    def _person_facts(self):
        spouse_line = normalized(self.S.get(1, 0, 18))
        spouse_name = person_name(spouse_line)
        for p in self.persons:
            if p["trust"]:
                continue
            # A person's facts are sealed with the texts in no order (sorted), so
            # that the same texts listed the other way round keep them.
            subject, texts = "p:" + p["key"], " / ".join(sorted(p["texts"]))
            relationship = next((_trim(donee_parts(t)[1]) for t in p["texts"] if len(donee_parts(t)) > 1), "")
            line13 = spouse_name != "" and person_name(p["key"]) == spouse_name
            proposal = "yes" if line13 or reads_as_spouse(relationship) else "no"
            p["spouse"] = self._fact(subject, "spouse", texts + "\x1f" + spouse_line, proposal) == "yes"
            p["proposed spouse"] = proposal == "yes"
            if p["spouse"] or p["proposed spouse"]:
                said = next((c for c in map(citizenship_said, p["texts"]) if c), "")
                c = self._fact(subject, "citizenship", texts, said)
                p["citizenship"] = "citizen" if c is None or not p["spouse"] else c

    def _gift_facts(self):
        for g in self.gifts:
            page, copy, line = g["where"]
            subject = f"g:{page}.{copy}.{line}"
            source = "\x1f".join([g["donee"], format_number(g["value"], 0, 0, True), str(g["date"])] +
                                 (["split"] if g["split"] else []))
            if not g["trust"]:
                g["present"] = self._fact(subject, "present interest", source, "yes") == "yes"
            else:
                held = self._fact(subject, "withdrawal powers", source, lambda v: (v, "none", ""))
                g["holders"] = "none" if held is None else held
                if g["skip"]:
                    g["c2"] = self._fact(subject, "2642(c)(2) terms", source,
                                         "yes" if says_2642c2(g["donee"]) else "") == "yes"
            p = self.persons[g["person"]]
            if p["spouse"] or p.get("proposed spouse"):
                marital = self._fact(subject, "marital deduction", source, marital_proposal(g["donee"], g["trust"]))
                g["marital"] = p["spouse"] and marital == "yes"

    @staticmethod
    def holder_entries(value):
        """"Ann Lee = 15,000; Bo Lee = ?" as [(name, amount or None)]; "none" is none."""
        out = []
        if _trim(value) == "none":
            return out
        for entry in value.split(";"):
            entry = _trim(entry)
            if not entry:
                continue
            name, eq, amount = entry.partition("=")
            name, amount = _trim(name), _trim(amount)
            v = parse_real(remove_commas_and_signs(amount)) if eq and amount else None
            if name:
                out.append((name, v))
        return out

    def _powers(self):
        for g in self.gifts:
            if not g["trust"]:
                continue
            for name, amount in self.holder_entries(g["holders"]):
                # A holder named as a text that is joined to another row is
                # that row's person: the join says the two are one person.
                key = self._joined(normalized(name))
                # A holder named by name alone ("Tom Brandt") is the person of a
                # text of that name ("Tom Brandt, 12 Elm St; son") that is joined
                # to another row, as of one that is not.
                for f, i in self.joins:
                    if person_name(f) == key:
                        key = i
                who = next((i for i, p in enumerate(self.persons)
                            if not p["trust"] and key in (p["key"], person_name(p["key"]))), None)
                if who is None:
                    who = self._person(key)
                    self.persons[who]["holder_only"] = True
                # The donor's share of a split gift carries the power in proportion.
                share = min(max(g["net"] / g["value"], 0.0), 1.0) if g["value"] > 0 else 1.0
                g["powers"].append(dict(holder=who, power=max(0.0, amount) * share if amount is not None else 0.0,
                                        taken=0.0))

    # the exclusions --------------------------------------------------------------
    def _exclude(self):
        steps = []
        for gi, g in enumerate(self.gifts):
            when = g["date"] or NO_DATE
            steps.append((when, gi, -1))
            steps += [(when, gi, k) for k in range(len(g["powers"]))]
        steps.sort()
        left, left_other, cap = {}, {}, {}
        for i, p in enumerate(self.persons):
            noncitizen_spouse = p["spouse"] and p["citizenship"] in NONCITIZEN
            cap[i] = NONCITIZEN_SPOUSE_EXCLUSION if noncitizen_spouse else ANNUAL_EXCLUSION
            left[i], left_other[i] = cap[i], ANNUAL_EXCLUSION
        for _, gi, k in steps:
            g = self.gifts[gi]
            if k < 0:
                who = g["person"]
                # A gift in trust is excluded only through its holders' powers.
                offered = max(0.0, g["net"]) if g["present"] and not g["trust"] else 0.0
            else:
                who = g["powers"][k]["holder"]
                offered = g["powers"][k]["power"]
            take = min(offered, left[who])
            # A spouse who is not a citizen: the larger exclusion only for gifts
            # that would qualify for the marital deduction.
            limited = cap[who] == NONCITIZEN_SPOUSE_EXCLUSION and not g["marital"]
            if limited:
                take = min(take, left_other[who])
            take = max(0.0, min(take, max(0.0, g["net"] - g["excluded"])))
            left[who] -= take
            if limited:
                left_other[who] -= take
            g["excluded"] += take
            self.persons[who]["exclusion"] += take
            if k >= 0:
                g["powers"][k]["taken"] = take
        self.line2 = 0.0
        for g in self.gifts:
            self.line2 += g["excluded"]
            g["nontaxable"] = min(g["excluded"], max(0.0, g["net"])) if not g["trust"] or g["c2"] else 0.0

    def _count(self):
        self.line10 = 0
        for p in self.persons:
            if p["holder_only"]:
                p["counted"] = p["exclusion"] > 0
            elif p["trust"]:
                p["counted"] = not any(pw["taken"] > 0 for gi in p["gifts"] for pw in self.gifts[gi]["powers"])
            else:
                p["counted"] = True
            self.line10 += p["counted"]

    def nontaxable_at(self, page, copy, line) -> float:
        gi = self.at.get((page, copy, line))
        return 0.0 if gi is None else self.gifts[gi]["nontaxable"]


# --------------------------------------------------------------------------
# Client files

def write_client_file(store: Store, old_layout: bool = False, version_line: str = VERSION_LINE) -> bytes:
    out = ["Tessel_19", version_line]
    for p in range(20):
        last = OLD_LAST_LINE_13_14 if old_layout and p in (13, 14) else PAGE_LAST_LINE[p]
        for c in range(PAGE_LAST_COPY[p] + 1):
            out.append(f"***** Page {p}; Cont {c}")
            tl, ol = store.text[p][c], store.ov[p][c]
            for l in range(last + 1):
                out.append(tl[l])
                out.append("1" if ol[l] else "0")
    return ansi_encode("\r\n".join(out) + "\r\n")


class _ReadFailure(Exception):
    pass


def read_client_file(data: bytes, name: str, store: Store, reports: Reports,
                     last_year: bool = False) -> bool:
    lines = data.split(b"\n")
    if data.endswith(b"\n"):
        lines.pop()
    pos = 0

    def line() -> str:
        nonlocal pos
        if pos >= len(lines):
            pos += 1
            return ""
        b = lines[pos]
        pos += 1
        if b.endswith(b"\r"):
            b = b[:-1]
        return ansi_decode(b)

    def override() -> bool:
        # Skips blanks and line ends before the number; past the end it is 0.
        nonlocal pos
        while True:
            if pos >= len(lines):
                return False
            s = line().strip(" \r\t")
            if s:
                break
        tok = s.split()[0]
        v = parse_int(tok)
        if v is None:
            raise _ReadFailure
        return v != 0

    try:
        store.program_name = line()
        vtext = line().strip(" ")
        if not re.fullmatch(r"[+-]?([0-9]+(\.[0-9]*)?|\.[0-9]+)([eE][+-]?[0-9]+)?", vtext):
            raise _ReadFailure
        version = float(vtext)
        for p in range(20):
            for c in range(PAGE_LAST_COPY[p] + 1):
                line()
                count = PAGE_LAST_LINE[p] + 1
                if p in (13, 14) and (last_year or int(version * 100) < 2303):
                    count = OLD_LAST_LINE_13_14 + 1
                for k in range(count):
                    store.text[p][c][k] = line()
                    store.ov[p][c][k] = override()
        store.version_no = version
        return True
    except _ReadFailure:
        reports.report(33020, name)
        return False


# --------------------------------------------------------------------------
# Running passes

def run_passes(store: Store, passes: int, reports: Reports | None = None, snapshots: bool = False):
    """Runs `passes` passes over a return read afresh (work totals from zero).

    Returns the Calculator; with snapshots, also a list of (texts, ovs, n_reports)
    after every pass."""
    calc = Calculator(store, reports)
    snaps = []
    for _ in range(passes):
        calc.calculate()
        if snapshots:
            snaps.append(({(p, c, l): (t, o) for p, c, l, t, o in store.nonempty()}, len(calc.reports)))
    return (calc, snaps) if snapshots else calc


def main(argv):
    if len(argv) < 3 or argv[0] != "calc":
        print(__doc__, file=sys.stderr)
        return 2
    passes = 1
    if "--passes" in argv:
        i = argv.index("--passes")
        passes = int(argv[i + 1])
        argv = argv[:i] + argv[i + 2:]
    src, dst = argv[1], argv[2]
    store = Store()
    reports = Reports()
    with open(src, "rb") as f:
        ok = read_client_file(f.read(), src, store, reports)
    if ok:
        run_passes(store, passes, reports)
    for ln in reports.lines():
        print(ln, file=sys.stderr)
    if not ok:
        return 1
    with open(dst, "wb") as f:
        f.write(write_client_file(store))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
