#!/usr/bin/env python3
"""Golden cases of the calculation pass for CI, produced by the reference model.

Each case is a small return (the answers that differ from an empty one). This
script writes, per case, tests/fixtures/golden/<case>/answers.txt and
expected.txt; the GoogleTest tests/cli/golden/GoldenTest.cpp builds the return
with the core, runs tessel19-cli calc for 1 and 2 passes and compares.

    golden.py [--cli PATH] [--out DIR] [--check-only] [CASE ...]

With --cli (default build-model/tessel19-cli) every case is first run through
the CLI for 1, 2 and 3 passes; a case on which the CLI and the model disagree
is written to tests/fixtures/golden-pending/ instead, which CTest does not run.

File formats (UTF-8, one record a line, '#' starts a comment line):
  answers.txt   version 23.02                    optional: write the file in the
                                                 layout of files before 23.03
                requires x87                     optional: the case depends on
                                                 80-bit long double arithmetic
                at PAGE COPY LINE[+STEPxCOUNT] OV "TEXT"
  expected.txt  pass K                           starts the results after K passes
                report CODE                      the reports of a run of K passes,
                                                 in order
                at PAGE COPY LINE[+STEPxCOUNT] OV "TEXT"
                                                 every answer that is not empty or
                                                 has its override on; all others
                                                 are empty and not overridden
A range LINE+STEPxCOUNT stands for the COUNT lines LINE, LINE+STEP, ... that all
hold TEXT with override OV. In TEXT, \\ is a backslash and \" a double quote.
"""

from __future__ import annotations

import argparse
import os
import shutil
import sys
import tempfile

import crosscheck
import model

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
GOLDEN = os.path.join(ROOT, "tests", "fixtures", "golden")
PENDING = os.path.join(ROOT, "tests", "fixtures", "golden-pending")
PASSES = (1, 2)


# ---------------------------------------------------------------------------
# Cases

class Case:
    def __init__(self, name, note, old=False, x87=False):
        self.name, self.note, self.old, self.x87 = name, note, old, x87
        self.e = {}

    def put(self, p, c, l, t, ov=False):
        model.Store._check(p, c, l)
        self.e[(p, c, l)] = (t, ov)
        return self

    # Schedule A item on page 2: part 1..3, spouse or donor, item i
    def item(self, part, spouse, i, a, b, f, mark="", date=""):
        first = {(1, False): 3, (1, True): 38, (2, False): 75, (2, True): 115,
                 (3, False): 157, (3, True): 197}[(part, spouse)]
        step, foff = (7, 4) if part == 1 else (8, 5)
        mark0 = {(1, False): 31, (1, True): 66, (2, False): 107, (2, True): 147,
                 (3, False): 189, (3, True): 229}[(part, spouse)]
        base = first + step * i
        self.put(2, 0, base, a).put(2, 0, base + 1, b).put(2, 0, base + foff, f)
        if mark:
            self.put(2, 0, mark0 + i, mark)
        if date:
            self.put(2, 0, base + foff - 1, date)
        return self

    # row j of copy c of continuation page 6..11
    def row(self, page, c, j, a, b, f, mark="", date=""):
        step, foff, mark0 = (7, 4, 301) if page in (6, 7) else (8, 5, 350)
        base = 2 + step * j
        self.put(page, c, base, a).put(page, c, base + 1, b).put(page, c, base + foff, f)
        if mark:
            self.put(page, c, mark0 + j, mark)
        if date:
            self.put(page, c, base + foff - 1, date)
        return self

    # the donee worksheet: its mark and then one record a line
    def donees(self, *records):
        for i, text in enumerate(("Tessel donees 1",) + records):
            self.put(*model.donee_pool_at(i), text)
        return self

    # Schedule B row k on page 3 (or page 12, copy c)
    def sched_b(self, k, period, office, c_, d, e_, page=3, copy=0):
        for off, t in ((2, period), (3, office), (4, c_), (5, d), (6, e_)):
            if t:
                self.put(page, copy, off + 5 * k, t)
        return self

    # worksheet row k
    def ws(self, k, period, gifts, h=""):
        self.put(19, 0, 12 * k + 13, period)
        if gifts:
            self.put(19, 0, 12 * k + 14, gifts)
        if h:
            self.put(19, 0, 12 * k + 20, h)
        return self


BRANDT_SON = "Tom Brandt, 12 Elm St, Austin TX; son; 40% membership interest in Brandt Holdings LLC"

# What `tessel19-cli fix --only donee-fact-unconfirmed` keeps when it confirms
# every proposal of brandt_return's worksheet.
BRANDT_CONFIRMED = (
    "fact;p:jonas brandt;relationship;f60bbcaf7b009fb7;husband, not a U.S. citizen",
    "fact;p:jonas brandt;spouse;0c3d129b3d8307aa;yes",
    "fact;p:jonas brandt;citizenship;4e2511711ac3de52;not a citizen",
    "fact;p:jonas brandt;skip person;326a72d68d12cd1f;no",
    "fact;g:2.0.3;present interest;c010c6ef6100b7c6;yes",
    "fact;p:tom brandt, 12 elm st, austin tx;relationship;8c678a758630e40f;son",
    "fact;p:tom brandt, 12 elm st, austin tx;spouse;151326c793a2c527;no",
    "fact;p:tom brandt, 12 elm st, austin tx;skip person;b1a27d8c559bf9d6;no",
    "fact;p:tom brandt, 12 elm st, austin tx;address;254a2ecf7785ddc5;12 Elm St, Austin TX",
    "fact;g:2.0.10;present interest;5a9fb56b843f51ad;yes",
    "fact;g:2.0.17;withdrawal powers;7dbc3dfe6d0c17ed;Tom Brandt = 15,000%3B Sue Brandt = 15,000",
    "fact;p:lily brandt, 3 oak rd, austin tx;relationship;7e712ec23b87628a;granddaughter",
    "fact;p:lily brandt, 3 oak rd, austin tx;spouse;126938376ee6d204;no",
    "fact;p:lily brandt, 3 oak rd, austin tx;skip person;2571f1a84ea1bef3;yes",
    "fact;p:lily brandt, 3 oak rd, austin tx;address;02b95a91b5efcb70;3 Oak Rd, Austin TX",
    "fact;g:2.0.75;present interest;50fac5b6becbd112;yes",
    "fact;g:2.0.75;529 election;341dc452c0d0de76;contribution = 75,000%3B elected = 75,000",
    "fact;g:2.0.3;marital deduction;c010c6ef6100b7c6;yes",
)


def brandt_return(name, note):
    """A married donor whose husband is not a U.S. citizen, with four 2019 gifts."""
    c = Case(name, note)
    c.put(1, 0, 0, "Helga").put(1, 0, 1, "Brandt").put(1, 0, 2, "123-45-6789")
    c.put(1, 0, 18, "Jonas Brandt")
    c.put(2, 0, 2, "X")
    c.item(1, False, 0, "1", "Jonas Brandt; husband, not a U.S. citizen; cash", "200,000", date="1/15/2019")
    c.item(1, False, 1, "2", BRANDT_SON, "60,000", date="3/4/2019")
    c.item(1, False, 2, "3", "Brandt Family Trust; Tom Brandt and Sue Brandt each hold a withdrawal power "
           "of 15,000", "30,000", date="12/10/2019")
    c.item(2, False, 0, "1", "Lily Brandt, 3 Oak Rd, Austin TX; granddaughter; 529 plan contribution of "
           "75,000, five-year election (one fifth)", "15,000", date="6/1/2019")
    return c


# What `tessel19-cli fix --only donee-fact-unconfirmed` keeps for weiss_return's
# worksheet, after the nephew's text was split off the son's row.
WEISS_CONFIRMED = (
    "split;max weiss%3B nephew (son of the donor's brother)%3B cash",
    'fact;p:anna weiss;same person;19bd7eebb58f3de7;yes',
    'fact;p:anna weiss;relationship;a11fba3ad8f4a96f;wife, nonresident alien',
    'fact;p:anna weiss;spouse;c567564d17eb2c53;yes',
    'fact;p:anna weiss;citizenship;806200cdb1365ead;nonresident not a citizen',
    'fact;p:anna weiss;skip person;5f14be63fff95a7b;no',
    'fact;g:2.0.3;present interest;8f1ce4ee79b82d94;yes',
    'fact;g:2.0.10;present interest;283f49d9bd3fa8f5;yes',
    'fact;g:2.0.17;present interest;a933c9bc1fac7880;yes',
    'fact;g:2.0.24;withdrawal powers;4951d4dacba61b05;Max Weiss = 15,000%3B Eva Weiss = 15,000',
    'fact;g:2.0.75;withdrawal powers;57a659a6343ea0d6;Ida Weiss = 15,000',
    'fact;g:2.0.75;2642(c)(2) terms;c93bb361fb0868ed;yes',
    'fact;g:2.0.83;withdrawal powers;c80b828747d93083;Ole Weiss = 10,000',
    'fact;p:ida weiss;relationship;5cdb2b9e75dc3c5c;granddaughter',
    'fact;p:ida weiss;spouse;5f232808e930fd31;no',
    'fact;p:ida weiss;skip person;e2b796c9392dd795;yes',
    'fact;g:2.0.91;present interest;a3b21e65ef957bfe;yes',
    'fact;p:ole weiss;relationship;6c904058e8ceca2c;grandson',
    'fact;p:ole weiss;spouse;c4a3dfc49ca1f651;no',
    'fact;p:ole weiss;skip person;40029ee8bb1aaef5;yes',
    'fact;g:2.0.115;present interest;ff8c525662b9e2d1;yes',
    'fact;p:eva weiss;relationship;fd69a054d3115788;daughter',
    'fact;p:eva weiss;spouse;f65165355368f067;no',
    'fact;p:eva weiss;skip person;3c75b9880aaf5efb;no',
    'fact;g:2.0.157;present interest;d497aa857bd394c6;yes',
    'fact;p:max weiss;relationship;343c2242c15df94e;son',
    'fact;p:max weiss;spouse;2bd2aec68fe49769;no',
    'fact;p:max weiss;skip person;941277da7d838cc1;no',
    'fact;g:6.0.2;present interest;a344e01feaf49281;yes',
    "fact;p:max weiss%3B nephew (son of the donor's brother)%3B cash;relationship;77896dbf97b139b2;nephew (son of the donor's brother)",
    "fact;p:max weiss%3B nephew (son of the donor's brother)%3B cash;spouse;71e4b2f221565257;no",
    "fact;p:max weiss%3B nephew (son of the donor's brother)%3B cash;skip person;b7f0387645d1014b;no",
    'fact;g:6.0.9;present interest;6d55f71f3f321893;yes',
    'fact;g:2.0.3;marital deduction;8f1ce4ee79b82d94;yes',
    'fact;g:2.0.10;marital deduction;56c88bb2d12f62f9;no',
    'fact;g:2.0.17;marital deduction;a933c9bc1fac7880;yes',
)


def weiss_return(name, note):
    """A donor whose wife is a nonresident alien, a split gift in trust with two
    holders, direct skips to trusts with and without 2642(c)(2) terms, a gift
    made by the spouse, gifts without a date and an overridden column C."""
    c = Case(name, note)
    c.put(1, 0, 0, "Karl").put(1, 0, 1, "Weiss").put(1, 0, 18, "Anna Weiss")
    c.item(1, False, 0, "1", "Anna Weiss; wife, nonresident alien; cash", "100,000", date="2/1/2019")
    c.item(1, False, 1, "2", "Anna Weiss; wife, nonresident alien; life estate in the residence", "80,000",
           date="3/1/2019")
    c.item(1, False, 2, "3", "Anna Weiss; wife; cash", "60,000")
    c.item(1, False, 3, "4", "Weiss Kids Trust; Crummey powers: Max Weiss, Eva Weiss each 15,000", "40,000",
           "X", date="6/1/2019")
    c.row(6, 0, 0, "5", "Max Weiss; son; cash", "10,000", date="6/1/2019")
    c.row(6, 0, 1, "6", "Max Weiss; nephew (son of the donor's brother); cash", "4,000", date="10/1/2019")
    c.item(2, False, 0, "1", "Grandchild Trust for Ida Weiss; 2642(c)(2) terms hold; Ida Weiss holds a "
           "withdrawal power of 15,000", "20,000", date="7/1/2019")
    c.item(2, False, 1, "2", "Skip Trust; Crummey powers: Ole Weiss 10,000", "10,000", date="8/1/2019")
    c.item(2, False, 2, "3", "Ida Weiss; granddaughter; cash", "5,000", date="9/1/2019")
    c.item(2, True, 0, "1", "Ole Weiss; grandson; cash", "30,000", "X", date="1/1/2019")
    c.item(3, False, 0, "1", "Eva Weiss; daughter; cash", "3,000")
    c.put(4, 0, 6, "999", True)
    return c


# The same for a return whose trust names as holder a son's second text that
# is joined to his row.
JOINED_HOLDER_CONFIRMED = (
    'join;tom brandt;tommy brandt',
    'fact;p:tom brandt;same person;b86b60fa83f14a63;yes',
    'fact;p:tom brandt;relationship;0f2c15fab51df8fc;son',
    'fact;p:tom brandt;spouse;d81952fa0524239a;no',
    'fact;p:tom brandt;skip person;0a7f4084fd99e657;no',
    'fact;g:2.0.3;present interest;05419b79833bc84b;yes',
    'fact;g:2.0.10;present interest;7f2df9691640cbb0;yes',
    'fact;g:2.0.17;withdrawal powers;77afccd9651390dc;Tommy Brandt = 15,000',
)


def cases():
    out = []

    c = Case("realistic_return", "a married donor with gifts in all three Parts of Schedule A, "
             "prior periods, a deceased spouse's unused exclusion and a GST allocation")
    c.put(1, 0, 0, "Margaret").put(1, 0, 1, "Okafor").put(1, 0, 2, "123-45-6789")
    c.put(1, 0, 12, "X")
    c.item(1, False, 0, "1", "Daughter, Ada Okafor. Cash", "30,000", "X")
    c.item(1, False, 1, "2", "Son, Ben Okafor. 100 shares XYZ Corp.", "45,501", "X")
    c.item(1, False, 2, "3", "Friend, Carl D\u00edaz. Painting", "16,000")
    c.item(1, True, 0, "1", "Daughter, Ada Okafor. Cash", "30,000", "X")
    c.item(2, False, 0, "1", "Grandson, Eli Okafor. Cash", "200,000", "X")
    c.item(2, False, 1, "2", "Granddaughter, Fay Okafor. Cash", "50,000")
    c.item(3, False, 0, "1", "Trust for grandchildren", "120,000")
    c.row(6, 0, 0, "4", "Nephew, Gus Okafor. Car", "28,000", "X")
    c.row(6, 0, 1, "5", "Niece, Hana Okafor. Tuition", "15,000")
    c.put(3, 0, 82, "20,000").put(3, 0, 83, "15,000").put(3, 0, 86, "5,000")
    c.sched_b(0, "1998", "Kansas City", "0", "", "100,000")
    c.sched_b(1, "2/1976", "Kansas City", "", "30,000", "")
    c.sched_b(2, "2005", "Ogden", "121,800", "", "250,000")
    c.ws(0, "1998", "100,000").ws(1, "2005", "250,000")
    c.put(4, 0, 48, "John Okafor").put(4, 0, 55, "2,000,000")
    c.put(4, 0, 2, "10,000")
    c.put(5, 0, 60, "50,000")
    c.put(1, 0, 44, "10,000")
    out.append(c)

    c = Case("split_gifts_odd", "split gifts with odd, negative, empty and fractional values; "
             "marks that are not exactly X")
    c.item(1, False, 0, "1", "A", "10,001", "X")
    c.item(1, False, 1, "2", "B", "-3", "X")
    c.item(1, False, 2, "3", "C", "", "X")
    c.item(1, False, 3, "4", "D", "1,001", "X")
    c.item(1, True, 0, "1", "E", "2.5", "X")
    c.item(1, True, 1, "2", "F", "7", "x")
    c.item(1, True, 2, "3", "G", "9", " X")
    c.item(1, True, 3, "4", "H", "1,234.50", "X")
    c.item(2, False, 0, "1", "I", "(1,001)", "X")
    c.item(3, True, 0, "1", "J", "$15,001", "X ")
    c.row(6, 0, 0, "5", "K", "3", "")
    c.row(6, 0, 1, "6", "L", "3", "X")
    c.row(7, 0, 0, "5", "M", "3", "")
    c.row(7, 0, 1, "6", "N", "-0.5", "X")
    c.row(11, 0, 39, "40", "O", "99,999", "X")
    out.append(c)

    c = Case("continuation_numbering", "page numbers and counts of the continuation pages, "
             "their one-pass lag, overrides and a copy whose rows were cleared")
    c.row(8, 0, 0, "5", "Skip A", "1,000")
    c.row(8, 2, 3, "9", "Skip B", "2,000")
    c.row(6, 1, 0, "5", "Gift", "500")
    c.put(7, 3, 0, "9", True).put(7, 3, 1, "9", True)
    c.row(9, 0, 0, "5", "Refund", "-700")
    c.put(10, 0, 325, "5")  # a stale total with no rows left
    c.put(10, 0, 0, "1").put(10, 0, 1, "1")
    c.row(11, 1, 0, "5", "Gift", "100")
    c.put(11, 1, 0, "7", True)
    c.put(6, 4, 6, "1,000")  # copy 4 is never computed
    out.append(c)

    c = Case("schedule_b_exactly_30000", "specific exemption exactly at the threshold, "
             "page 3 rows only")
    c.sched_b(0, "2/1976", "Kansas City", "", "20,000", "40,000")
    c.sched_b(1, "4/1975", "Ogden", "", "10,000", "25,000")
    c.sched_b(11, "1990", "Ogden", "192,800", "", "600,000")
    out.append(c)

    c = Case("schedule_b_attachments", "the Schedule B continuation page, the specific "
             "exemption of two copies of page 12 and line 10 of page 1")
    c.sched_b(0, "2/1976", "Kansas City", "", "25,000", "40,000")
    c.sched_b(0, "1/1976", "Ogden", "", "15,000", "10,000", page=12)
    c.sched_b(39, "2010", "Ogden", "1,000", "", "30,000", page=12)
    c.put(12, 1, 5, "2,500").put(12, 1, 4, "999")
    out.append(c)

    c = Case("worksheet_quarters_overrides", "prior-period worksheet: opening row, quarters, "
             "a blank row, overridden columns, a junk period and the 500,000 threshold")
    c.put(19, 0, 2, "50,000")
    c.ws(0, "3/1977", "20,000").ws(1, "2/1980", "30,000", "5,000")
    c.put(19, 0, 12 * 2 + 14, "1,000")  # gifts without a period
    c.ws(3, "1998", "200,000").put(19, 0, 12 * 3 + 21, "700,000", True)
    c.ws(4, "Q3/1977", "50,000")
    c.ws(5, "2019", "199,001").put(19, 0, 12 * 5 + 17, "1,234", True)
    c.ws(6, "1,998", "")
    c.ws(7, "2020", "10").put(19, 0, 301 + 7, "9,999", True)
    c.sched_b(0, "1977", "Ogden", "5,000", "", "500,001")
    out.append(c)

    c = Case("schedule_d_over_46", "84 direct skips of the donor: six on page 4, forty on "
             "the continuation page, the rest left out; GST allocations beyond page 5")
    for i in range(4):
        c.item(2, False, i, str(i + 1), f"Grandchild {i + 1}", f"{(i + 1) * 1000:,}")
    for cp in (0, 1):
        for j in range(40):
            n = 5 + 40 * cp + j
            c.row(8, cp, j, str(n), f"Grandchild {n}", f"{n * 1000 + 1:,}")
    c.row(8, 2, 0, "85", "Grandchild 85", "9,000")
    c.item(2, True, 0, "1", "Grandchild 1", "7,000")
    c.put(4, 0, 2, "500").put(13, 0, 5, "1,000").put(13, 0, 5 * 39 + 5, "2,000")
    c.put(5, 0, 60, "1,000").put(15, 0, 4, "3,000").put(15, 0, 2 + 7 * 39 + 2, "40,000")
    out.append(c)

    c = Case("gst_ratios", "inclusion ratios and rates of Schedule D, Part 3, and the "
             "exemption reconciliation of Part 2 capped at what is available")
    c.item(2, False, 0, "1", "GC 1", "100,000").put(5, 0, 60, "")
    c.item(2, False, 1, "2", "GC 2", "100,000").put(5, 0, 67, "100,000")
    c.item(2, False, 2, "3", "GC 3", "300,000").put(5, 0, 74, "100,000")
    c.item(2, False, 3, "4", "GC 4", "0").put(5, 0, 81, "5,000")
    c.row(8, 0, 0, "5", "GC 5", "100").put(5, 0, 88, "150")
    c.row(8, 0, 1, "6", "GC 6", "200,000", "X").put(4, 0, 22, "50,000").put(5, 0, 95, "33,333")
    c.item(2, True, 0, "1", "GC 7", "70,000").put(5, 0, 102, "10,000")
    c.put(5, 0, 51, "11,300,000").put(5, 0, 54, "25,000").put(5, 0, 55, "1,000")
    out.append(c)

    c = Case("negative_balances", "deductions above the gifts, negative prior gifts, "
             "overridden credits and a refund")
    c.item(1, False, 0, "1", "Son", "100,000")
    c.item(1, False, 1, "2", "Daughter", "60,000")
    c.put(3, 0, 82, "10,000").put(3, 0, 83, "15,000").put(3, 0, 86, "300,000")
    c.sched_b(0, "2001", "Ogden", "(5,000)", "", "(50,000)")
    c.put(1, 0, 33, "100", True).put(1, 0, 36, "250", True)
    c.put(1, 0, 39, "-1,000").put(1, 0, 44, "2,500")
    c.put(1, 0, 10, "1", True)
    out.append(c)

    c = Case("overflow", "amounts whose gift tax does not fit 32 bits, and very large amounts")
    c.item(1, False, 0, "1", "Foundation", "6,000,000,000")
    c.item(1, False, 1, "2", "Museum", "1e12", "X")
    c.ws(0, "2019", "12,000,000,000")
    c.put(4, 0, 111, "(20,000,000,000)")
    c.put(1, 0, 44, "999,999,999,999,999")
    out.append(c)

    c = Case("unparsable_entries", "entries that do not parse: each read is reported, in order, "
             "and counts as zero")
    c.item(1, False, 0, "1", "Junk split", "abc", "X")
    c.item(1, False, 1, "2", "Dollar", "$")
    c.item(2, False, 0, "1", "Minus", "-")
    c.item(3, False, 0, "1", "Dots", "1.2.3")
    c.put(3, 0, 82, "()").put(3, 0, 5, "twenty")
    c.ws(0, "abc", "1,000").ws(1, "3/1977", "x1")
    c.put(1, 0, 10, "2.5", True)
    c.put(5, 0, 60, "n/a")
    c.put(12, 1, 5, "\u20ac5")
    out.append(c)

    c = Case("old_version_file", "a file written before version 23.03: pages 13 and 14 have "
             "201 lines per copy, and everything after them is read in its place", old=True)
    for i in range(4):
        c.item(2, False, i, str(i + 1), f"GC {i + 1}", "10,000")
    for j in range(4):
        c.row(8, 0, j, str(5 + j), f"GC {5 + j}", "20,000")
    c.put(13, 0, 5, "5,000").put(13, 0, 10, "20,000").put(13, 3, 200, "kept")
    c.put(14, 24, 200, "last line of page 14")
    c.put(15, 0, 4, "10,000").put(16, 0, 4, "1")
    c.ws(0, "2018", "1,000,000")
    c.put(19, 24, 400, "last line")
    out.append(c)

    c = Case("donees_case", "donees compared without regard to letter case, and the "
             "annual exclusions that follow one pass later")
    c.item(1, False, 0, "1", "John Smith", "20,000")
    c.item(1, False, 1, "2", "JOHN SMITH", "20,000")
    c.item(1, False, 2, "3", "John Smith ", "20,000")
    c.item(1, False, 3, "", "Nobody", "20,000")
    c.item(1, True, 0, "1", "\u00c9lise Dupont", "20,000", "X")
    c.item(2, False, 0, "1", "\u00e9lise dupont", "20,000")
    c.row(10, 2, 5, "9", "\u00c9LISE DUPONT", "20,000")
    c.row(9, 0, 0, "1", " ", "1,000")
    c.row(6, 0, 0, "1", "", "1,000")
    out.append(c)

    c = brandt_return("donee_worksheet_confirmed", "a started donee worksheet with every fact confirmed: "
                      "a husband who is not a U.S. citizen, an LLC interest to a son, a 529 contribution "
                      "with the five-year election for a granddaughter (a direct skip), a trust whose text "
                      "names the son and a daughter as holders of withdrawal powers")
    c.donees(*BRANDT_CONFIRMED)
    out.append(c)

    c = brandt_return("donee_worksheet_unconfirmed", "a started donee worksheet with facts left unconfirmed "
                      "(the husband's citizenship, the 529 gift's present interest), one lapsed (the son's "
                      "gift changed after it was confirmed) and a joined row whose own gift is unconfirmed")
    c.item(1, False, 1, "2", BRANDT_SON, "65,000", date="3/4/2019")
    c.item(1, False, 3, "4", "Tommy Brandt; son; cash", "5,000", date="5/1/2019")
    c.donees("join;tom brandt, 12 elm st, austin tx;tommy brandt",
             *[r for r in BRANDT_CONFIRMED if ";citizenship;" not in r and
               not r.startswith("fact;g:2.0.75;present interest;")])
    out.append(c)

    c = weiss_return("donee_worksheet_rules", "a started donee worksheet, every fact confirmed: a wife who "
                     "is a nonresident alien (gifts that would qualify for the marital deduction and a life "
                     "estate, which takes at most 15,000), a split gift in trust whose holders' powers are "
                     "halved, a son's power before his own gift of the same date, direct skips to a trust with "
                     "the 2642(c)(2) terms and to one without, a gift made by the spouse, a row split in two, "
                     "gifts without a date, an overridden column C")
    c.donees(*WEISS_CONFIRMED)
    out.append(c)

    c = Case("donee_worksheet_joined_holder", "a trust names as holder of a withdrawal power a text joined "
             "to the son's row: one person, whose exclusion his own gift has used up")
    c.item(1, False, 0, "1", "Tom Brandt; son; cash", "15,000", date="1/5/2019")
    c.item(1, False, 1, "2", "Tommy Brandt; son; car", "1,000", date="1/6/2019")
    c.item(1, False, 2, "3", "Kids Trust; Crummey powers: Tommy Brandt 15,000", "15,000", date="2/1/2019")
    c.donees(*JOINED_HOLDER_CONFIRMED)
    out.append(c)

    c = Case("gettax_halves", "the gift tax on amounts whose excess times the rate is a half: "
             "80-bit extended arithmetic, halves to even", x87=True)
    for n, v in enumerate(["75", "175", "60,025", "100,005", "250,025", "20,075"]):
        c.ws(2 * n, "2019", v)
    c.put(4, 0, 109, "5,000,075", True)
    out.append(c)

    return out


# ---------------------------------------------------------------------------
# Writing

def quote(t: str) -> str:
    return '"' + t.replace("\\", "\\\\").replace('"', '\\"') + '"'


def compress(records):
    """records: {(p,c,l): (text, ov)} -> 'at' lines with arithmetic runs folded."""
    groups = {}
    for (p, c, l), (t, o) in records.items():
        groups.setdefault((p, c, t, o), []).append(l)
    items = []
    for (p, c, t, o), lines in groups.items():
        lines.sort()
        i = 0
        while i < len(lines):
            if i + 2 < len(lines):
                step = lines[i + 1] - lines[i]
                n = 2
                while i + n < len(lines) and lines[i + n] - lines[i + n - 1] == step:
                    n += 1
                if n >= 3:
                    items.append((p, c, lines[i], step, n, o, t))
                    i += n
                    continue
            items.append((p, c, lines[i], 0, 1, o, t))
            i += 1
    items.sort(key=lambda x: (x[0], x[1], x[2]))
    out = []
    for p, c, l, step, n, o, t in items:
        where = f"{l}+{step}x{n}" if n > 1 else str(l)
        out.append(f"at {p} {c} {where} {1 if o else 0} {quote(t)}")
    return out


def answers_text(case: Case) -> str:
    lines = [f"# {case.name}: {case.note}"]
    if case.old:
        lines.append("version 23.02")
    if case.x87:
        lines.append("requires x87")
    lines += compress(case.e)
    return "\n".join(lines) + "\n"


def expected_text(case: Case) -> str:
    store = model.Store()
    for (p, c, l), (t, o) in case.e.items():
        store.set(p, c, l, t)
        store.set_ov(p, c, l, o)
    reports = model.Reports()
    calc = model.Calculator(store, reports)
    lines = [f"# {case.name}: expected results of tessel19-cli calc, from tools/calcmodel/golden.py"]
    for k in range(1, max(PASSES) + 1):
        calc.calculate()
        if k in PASSES:
            lines.append(f"pass {k}")
            lines += [f"report {code}" for code, _ in reports]
            lines += compress({(p, c, l): (t, o) for p, c, l, t, o in store.nonempty()})
    return "\n".join(lines) + "\n"


def main(argv):
    ap = argparse.ArgumentParser()
    ap.add_argument("--cli", default=crosscheck.DEFAULT_CLI)
    ap.add_argument("--no-cli", action="store_true", help="write every case to golden/ unchecked")
    ap.add_argument("names", nargs="*")
    a = ap.parse_args(argv)
    all_cases = cases()
    chosen = [c for c in all_cases if not a.names or c.name in a.names]
    bad = 0
    with tempfile.TemporaryDirectory() as tmp:
        for case in chosen:
            diffs = [] if a.no_cli else crosscheck.compare(case.e, case.old, a.cli, tmp, [1, 2, 3],
                                                           label=case.name)
            dest_root = PENDING if diffs else GOLDEN
            other = GOLDEN if diffs else PENDING
            shutil.rmtree(os.path.join(other, case.name), ignore_errors=True)
            d = os.path.join(dest_root, case.name)
            os.makedirs(d, exist_ok=True)
            with open(os.path.join(d, "answers.txt"), "w", encoding="utf-8", newline="\n") as f:
                f.write(answers_text(case))
            with open(os.path.join(d, "expected.txt"), "w", encoding="utf-8", newline="\n") as f:
                f.write(expected_text(case))
            if diffs:
                bad += 1
                print("\n".join(diffs))
            print(f"{case.name}: {'PENDING (cli disagrees)' if diffs else 'agrees'}")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
