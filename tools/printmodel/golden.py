#!/usr/bin/env python3
"""Writes the print golden cases of tests/fixtures/print-golden from model.py.

usage: golden.py CLI OUTDIR
Every case is first checked against the program (`tessel19-cli print`); a
case on which the two disagree is reported and not written.
Files of a case: answers.txt (at PAGE COPY LINE OV "TEXT", text in UTF-8 with
\\" and \\\\ escaped), pages.txt (the --pages list), RTF/pageN.rtf (and
RTF/statement.rtf where the case has statement pages), DAT/PAGEN.DAT,
expected.rtf (the document) and reports.txt (the report codes, one a line);
options.txt (further arguments of `print`, e.g. --mark-overrides) where the
case has them.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import model  # noqa: E402

HEAD = ("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f2\\fnil Symbol;}"
        "{\\f14\\fnil\\fcharset2 Wingdings;}}\r\n{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\r\n"
        "\\f0\\'b7")
HEAD_NO_WINGDINGS = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red255\\green0\\blue0;}\\'b7"


STATEMENT = (HEAD + "\r\n{\\tslstatement\r\n\\pard\\fs24 Form 709 (2019) \\u8212? Statement \\tslnumber \\par\r\n"
             "\\fs18 \\tsldonor \\tab \\tslssn\\par\r\n\\tslplace\\par\r\n\\fs20 \\tsltext\\par\r\n}\r\n}\r\n")
STATEMENT_TITLED = STATEMENT.replace("Statement \\tslnumber \\par", "Statement \\tslnumber \\tsltitle \\par")
# A statement template like the installed one: each statement a section with
# a running head on its further sheets, and the review copy's marks.
STATEMENT_SECTIONS = (HEAD + "\\v0\r\n{\\tslstatement\r\n\\sectd\\sbkpage\\titlepg\r\n"
                      "{\\headerf\\pard {\\tslreview {\\b NOT FOR FILING}}\\par}\r\n"
                      "{\\header\\pard Form 709 (2019) \\u8212? Statement \\tslnumber  (continued)\\tab "
                      "{\\tslreview NOT FOR FILING}\\par \\tsldonor \\tab \\tslssn\\par}\r\n"
                      "\\pard\\fs24 Form 709 (2019) \\u8212? Statement \\tslnumber \\tsltitle \\par\r\n"
                      "\\fs18 \\tsldonor \\tab \\tslssn\\par\r\n\\tslplace\\par\r\n\\fs20 \\tsltext\\par\r\n}\r\n}\r\n")
LONG_GIFT = ("Margaret Ellen Whitfield-Hargreaves, 1400 Commonwealth Avenue, Apartment 12B, Boston, MA 02134; "
             "niece; 1,250 shares of Acme Industrial Holdings Inc. common stock, CUSIP 004567AB8, valued at the "
             "mean of the high and low quoted selling prices on the date of gift \u2014 M\u00fcller & Co.")
LONG_TRUST = ("The Whitfield Family Irrevocable Trust dated June 1, 2015, Robert J. Whitfield and First Coastal "
              "Trust Company, N.A., trustees; trust for grandchildren; cash and marketable securities")


def tab(widths, extra=""):
    """A tab file: one record per width."""
    return "".join("%d 0 0 0.0 0.0 %s 0\r\n" % (k, w) for k, w in enumerate(widths)) + extra


# A return with overridden amounts, a text, a percentage and a date, pages
# with review marks (one left unfilled by a bad tab file) and a statement in
# the installed template's shape: printed as the review copy and as the copy
# to file.
MARKED_RETURN = dict(
    pages=[(1, 0), (2, 0), (4, 0)],
    statements=True,
    templates={1: HEAD + "\r\n\\fs20 {\\tslreview {\\b NOT FOR FILING}}|/*0/|/$39/|/%8/|/^12/|/&13/\\par\r\n}\r\n",
               2: HEAD + "\r\n\\fs20 Form 709 {\\tslreview NOT {\\b FOR} FILING} item /*3/: /*4/ /$9/\\par\r\n}\r\n",
               4: HEAD + "\r\n\\fs20 {\\tslreview NOT FOR FILING}{\\tslreviewer x} /*1/\\par\r\n}\r\n",
               "statement": STATEMENT_SECTIONS},
    tabs={1: tab([1.5] + [0] * 39), 2: tab([0, 0, 0, 0, 2.0] + [0] * 5),
          4: "0 0 0 0 0 0 0\r\n1 0 0 0 0 x 0\r\n"},
    answers={(1, 0, 0): "Ann", (1, 0, 1): "Lee", (1, 0, 2): "111-22-3333", (1, 0, 39): "1234",
             (1, 0, 8): "0.5", (1, 0, 12): "1/5/2019", (2, 0, 3): "1", (2, 0, 4): LONG_GIFT,
             (2, 0, 9): "700", (4, 0, 1): "four"},
    overrides={(1, 0, 39), (1, 0, 8), (1, 0, 12), (2, 0, 4), (2, 0, 9)},
)


CASES = {
    # Amounts, percentages, short amounts, dates and check boxes on page 1,
    # where an empty or zero amount prints as 0.
    "page1_kinds": dict(
        pages=[(1, 0)],
        templates={1: HEAD + "\r\n\\fs20 Amt /$1/ neg /#2/ empty /+3/ junk /$4/\\par\r\n"
                   "Short /@5/|/@6/|/@7/\\par Pct /%8/|/%9/|/%11/\\par\r\n"
                   "Dates /^12/|/^13/|/^14/|/^15/|/^16/\\par\r\n"
                   "Boxes /&17/ /&18/ /&19/ \\fs16 /&20/\\par\r\n}\r\n"},
        tabs={1: tab([0] * 21)},
        answers={(1, 0, 1): "1234.56", (1, 0, 2): "(1,234)", (1, 0, 4): "abc", (1, 0, 5): "0",
                 (1, 0, 6): "1234", (1, 0, 8): "0.125", (1, 0, 9): "-0.5", (1, 0, 11): "x",
                 (1, 0, 12): "1/5/2019", (1, 0, 13): "2/29/2019", (1, 0, 14): "Jan 5th",
                 (1, 0, 15): "soon", (1, 0, 17): "X", (1, 0, 18): "x", (1, 0, 19): "Yes"},
        overrides={(1, 0, 1), (1, 0, 8), (1, 0, 12)},
    ),
    # Page 3 blanks empty and zero whole-dollar amounts below line 78 only;
    # other answer pages blank them everywhere, and blank empty short amounts.
    "zero_blank_rules": dict(
        pages=[(2, 0), (3, 0)],
        templates={2: HEAD + "\r\n\\fs20 p2 /$1/|/$2/|/@0/|/@1/\\par\r\n}\r\n",
                   3: HEAD + "\r\n\\fs20 p3 /$77/|/$78/|/$91/|/$92/|/$93/|/@94/\\par}\r\n"},
        tabs={2: tab([0] * 3), 3: tab([0] * 101)},
        answers={(2, 0, 1): "0", (2, 0, 2): "5", (3, 0, 77): "0", (3, 0, 78): "0", (3, 0, 91): "0",
                 (3, 0, 93): "12.5"},
        overrides=set(),
    ),
    # Text fitting: sizes chosen from the template size, REDUCE TEXT, width 0,
    # size 0 before the first font size of the run, and overridden text.
    "text_fitting": dict(
        pages=[(1, 0)],
        templates={1: HEAD + "\r\nfirst /*1/\\fs25 a /*2/ b /*3/ \\fs24 c /*4/ d /*5/ e /<6/\r\n"
                   "\\fs11 f /*7/\\fs28 g /*8/ h /*9/\\par\r\n}\r\n"},
        tabs={1: tab([0, 1, 3, 1.2, 0.8, 0.05, 0, 2, 4, 1.0])},
        answers={(1, 0, 1): "John Smith", (1, 0, 2): "  padded text  ",
                 (1, 0, 3): "This is a rather long description of a gift of property to a trust",
                 (1, 0, 4): "Abcdefghijklmnop", (1, 0, 5): "WWWWWWWWWW", (1, 0, 6): "no width",
                 (1, 0, 7): "short", (1, 0, 8): "fits at fourteen points", (1, 0, 9): ""},
        overrides={(1, 0, 4)},
    ),
    # Rich-text characters and non-ASCII letters in answers are escaped, and
    # a text is measured as typed.
    "escaping": dict(
        pages=[(1, 0)],
        templates={1: HEAD + "\r\n\\fs24 /*1/|/*2/|/*3/|/^4/|/*5/\\par\r\n}\r\n"},
        tabs={1: tab([0, 0.5, 0, 0, 0, 3])},
        answers={(1, 0, 1): "{}{}{}{}{}{}", (1, 0, 2): "a\\b{c}", (1, 0, 3): "M\u00fcller \u20ac5",
                 (1, 0, 4): "{soon}", (1, 0, 5): "\\fs40 big"},
        overrides=set(),
    ),
    # An answer is data: markers and control words typed into answers print
    # as typed (a first name of "/*2/" does not print the SSN), also when an
    # amount or date marker prints them, and the walk goes on after them.
    "markers_in_answers": dict(
        pages=[(1, 0)],
        templates={1: HEAD + "\r\n\\fs20 /*0/|/*1/|/*2/|/*4/|/$6/|/^7/\\par\r\n}\r\n"},
        tabs={1: tab([0] * 8)},
        answers={(1, 0, 0): "/*2/", (1, 0, 1): "see /$3/ and /&9/", (1, 0, 2): "123-45-6789",
                 (1, 0, 3): "1234", (1, 0, 4): "to /*5/\\fs40 /", (1, 0, 5): "back /*4/", (1, 0, 6): "/$3/",
                 (1, 0, 7): "Jan /^7/"},
        overrides=set(),
    ),
    # Line breaks inside markers and after "/", leading zeros, a three-digit
    # marker closed by any character, malformed numbers, a cut-off marker.
    "marker_shapes": dict(
        pages=[(2, 0)],
        templates={2: HEAD + "\r\n\\fs20 A/$1\r\n2/B a/\r\nb /*05/ /*005/ /$104x /$104/ /*1a/ /x12/"
                   "/*1//*2/\\par\r\n}/$1"},
        tabs={2: tab([0] * 105)},
        answers={(2, 0, 1): "one", (2, 0, 2): "two", (2, 0, 5): "five", (2, 0, 12): "1200",
                 (2, 0, 104): "104"},
        overrides=set(),
    ),
    # Joining pages: heads dropped, trailing blanks, line breaks, apostrophes
    # and the final brace trimmed, the font size carried from page to page.
    "joined_pages": dict(
        pages=[(1, 0), (2, 0), (6, 1), (3, 0)],
        templates={1: HEAD + "\r\n\\fs16 one /*1/\\par '\r\n}  \r\n\r\n",
                   2: HEAD + "\r\ntwo /*1/\\par\r\n}'\r\n",
                   6: HEAD_NO_WINGDINGS + "\r\nsix /*1/ /&2/\\fs22\r\n\\par \r\n",
                   3: HEAD + "\r\nthree /*91/ /&92/\\par \\fs1}"},
        tabs={1: tab([0, 1]), 2: tab([0, 1]), 6: tab([0, 1, 0]), 3: tab([0] * 93)},
        answers={(1, 0, 1): "Donor", (2, 0, 1): "Page two", (6, 1, 1): "Gift", (6, 1, 2): "X",
                 (3, 0, 91): "Worksheet", (3, 0, 92): "X"},
        overrides=set(),
    ),
    # Tab files: a record that is not a number leaves the page unfilled; a
    # record split over lines, words after a record, markers beyond the
    # records and at 400 print without a width limit; font sizes that are
    # not numbers report 21060.
    "tab_files": dict(
        pages=[(2, 0), (13, 0), (4, 0)],
        templates={2: HEAD + "\r\n\\fs20 /*1/ unfilled\\par\r\n}\r\n",
                   13: HEAD + "\r\n\\fs2x4 /*1/|/*2/|/*3/|/*400/|\\fs18\r\n/*2/\\par\r\n}\r\n",
                   4: HEAD + "\r\n\\fs20 /*1/ after\\par\r\n}\r\n"},
        tabs={2: "0 0 0 0 0 0 0\r\n1 0 0 0 0 x 0\r\n",
              13: "0 0 0 0 0 0 0\r\n1 0 0\r\n0 0 0.1 0\r\n2 0 0 0 0 0.2 0 words\r\n",
              4: "0 0 0 0 0 0 0\r\n1 0 0 0 0 1 -\r\n"},
        answers={(2, 0, 1): "two", (13, 0, 1): "A long text for a tiny box", (13, 0, 2): "Beta",
                 (13, 0, 3): "A long text without a limit", (13, 0, 400): "Four hundred",
                 (4, 0, 1): "four"},
        overrides=set(),
    ),
    # Continuation pages carry the donor: an empty name or SSN prints page
    # 1's, a typed one wins; the page-number group of a copy not in use goes
    # whole (nested and escaped braces included), and a group naming a line
    # the page does not have stays.
    "continuation_donor": dict(
        pages=[(1, 0), (6, 0), (6, 1), (12, 0)],
        templates={1: HEAD + "\r\n\\fs20 /*0/|/*1/|/*2/\\par\r\n}\r\n",
                   6: HEAD + "\r\n\\fs20 {\\tslif0\\tslif1 Continuation page /*0/ of /*1/}|"
                   "{\\tslif1 nested {\\b one} \\} two}|{\\tslif999 no such line}|/*282/|/*283/\\par\r\n}\r\n",
                   12: HEAD + "\r\n\\fs20 /*205/|/*206/\\par\r\n}\r\n"},
        tabs={1: tab([0] * 3), 6: tab([0] * 284), 12: tab([0] * 207)},
        answers={(1, 0, 0): "  Margaret A. ", (1, 0, 1): "Whitfield", (1, 0, 2): "987-65-4321",
                 (6, 0, 6): "1000", (6, 0, 282): "Typed Name", (12, 0, 206): "111-22-3333"},
        overrides=set(),
    ),
    # An entry too long for its box even at the smallest size prints its
    # beginning and a statement reference; the statement pages follow the
    # last page with the whole text, the donor's name and SSN and where the
    # entry belongs. Page 1's identification never goes to a statement.
    "two_statements": dict(
        pages=[(1, 0), (2, 0), (6, 0)],
        statements=True,
        templates={1: HEAD + "\r\n\\fs20 /*0/|/*1/|/*2/\\par\r\n}\r\n",
                   2: HEAD + "\r\n\\fs20 item /*3/: /*4/\\par\r\n}\r\n",
                   6: HEAD + "\r\n\\fs16 /*282/ item /*2/: /*3/\\par\r\n}\r\n",
                   "statement": STATEMENT},
        tabs={1: tab([1.5] * 3), 2: tab([0, 0, 0, 0, 2.0]), 6: tab([0, 0, 0, 1.2] + [0] * 279)},
        answers={(1, 0, 0): "Margaret A.", (1, 0, 1): "Whitfield-Hargreaves of the Very Long Family Name Estate",
                 (1, 0, 2): "987-65-4321", (2, 0, 3): "1",
                 (2, 0, 4): LONG_GIFT, (6, 0, 2): "5", (6, 0, 3): LONG_TRUST},
        overrides={(2, 0, 4)},
    ),
    # Statements are numbered over the whole return, whatever pages a job
    # takes: page 3 alone cites Statement 3, and the statement pages hold
    # every statement of the return. Alone, they are the whole document.
    "statements_numbered_over_the_return": dict(
        pages=[(3, 0)],
        statements=True,
        templates={2: HEAD + "\r\n\\fs20 /*4/\\par\r\n}\r\n",
                   6: HEAD + "\r\n\\fs16 /*3/\\par\r\n}\r\n",
                   3: HEAD + "\r\n\\fs18 /*2/ /*3/\\par\r\n}\r\n",
                   "statement": STATEMENT},
        tabs={2: tab([0, 0, 0, 0, 2.0]), 6: tab([0, 0, 0, 1.2]), 3: tab([0, 0, 0.6, 1.0])},
        answers={(1, 0, 0): "Ann", (1, 0, 1): "Lee", (1, 0, 2): "111-22-3333", (2, 0, 4): LONG_GIFT,
                 (6, 1, 3): LONG_TRUST, (3, 0, 2): "Q4 1976",
                 (3, 0, 3): "Internal Revenue Service Center, Kansas City, Missouri, and the preparer's {copy}"},
        overrides=set(),
    ),
    "statements_only": dict(
        pages=[],
        statements=True,
        templates={2: HEAD + "\r\n\\fs20 /*4/\\par\r\n}\r\n", "statement": STATEMENT},
        tabs={2: tab([0, 0, 0, 0, 2.0])},
        answers={(2, 0, 4): LONG_GIFT},
        overrides=set(),
    ),
    # The return's attachments (pages 17 and 18) follow the text statements,
    # numbered on over the whole return whatever pages the job takes, each
    # with its title, the gift items it concerns (or the line its kind
    # supports) and its text line by line.
    "attachments_after_statements": dict(
        pages=[(6, 0)],
        statements=True,
        templates={2: HEAD + "\r\n\\fs20 /*4/\\par\r\n}\r\n",
                   6: HEAD + "\r\n\\fs16 /*2/ /*3/\\par\r\n}\r\n", "statement": STATEMENT_TITLED},
        tabs={2: tab([0, 0, 0, 0, 2.0]), 6: tab([0, 0, 0, 1.2])},
        answers={(1, 0, 0): "Ann", (1, 0, 1): "Lee", (1, 0, 2): "111-22-3333", (2, 0, 4): LONG_GIFT,
                 (6, 0, 2): "5", (6, 0, 3): "Sophia Nguyen; friend; piano",
                 (17, 0, 0): "Tessel attachments 1",
                 (17, 0, 1): "valuation", (17, 0, 2): "Appraisal of the piano {Steinway}",
                 (17, 0, 3): "1:5, 3S:2", (17, 0, 4): "0", (17, 0, 5): "3",
                 (18, 0, 0): "Qualified appraisal by Harmon \u2014 M\u00fcller & Co.", (18, 0, 1): "",
                 (18, 0, 2): "Value: $45,000 / basis $18,000",
                 (17, 0, 6): "dsue", (17, 0, 7): "", (17, 0, 8): "", (17, 0, 9): "3", (17, 0, 10): "1",
                 (18, 0, 3): "Form 706 pages 1 to 3 attached."},
        overrides=set(),
    ),
    # Groups that print only beside an amount other than zero (\\tslamtN,
    # the rates of a row with a net transfer) or only while a line prints
    # nothing (\\tslnoN, the rule of an empty blank); a group may name both.
    "conditional_groups": dict(
        pages=[(12, 0), (13, 0)],
        templates={p: HEAD + "\r\n\\fs20 [/$220/]{\\tslamt220 [/*221/]}[/*222/{\\tslno222 ____}]"
                   "{\\tslamt223\\tslno222 both}{\\tslamt224 bad}\\par\r\n}\r\n" for p in (12, 13)},
        tabs={12: tab([0] * 225), 13: tab([0] * 225)},
        answers={(12, 0, 220): "5,000", (12, 0, 221): "0.400", (12, 0, 223): "(7)", (12, 0, 224): "1e999",
                 (13, 0, 220): "0", (13, 0, 221): "1.000", (13, 0, 222): "3, 7", (13, 0, 223): "2",
                 (13, 0, 224): "x"},
        overrides=set(),
    ),
    # A balance due paid late: after the attachments, the computation of
    # penalties and interest (filed with an extension, paid later, one rate
    # entered and one still missing, so an estimate).
    "late_return_statement": dict(
        pages=[(1, 0)],
        statements=True,
        templates={1: HEAD + "\r\n\\fs20 Balance due /$45/\\par\r\n}\r\n", "statement": STATEMENT_TITLED},
        tabs={1: tab([0] * 46)},
        answers={(1, 0, 0): "Ann", (1, 0, 1): "Lee", (1, 0, 2): "111-22-3333", (2, 0, 4): "Nephew; cash",
                 (2, 0, 7): "11,665,000",
                 (17, 0, 0): "Tessel attachments 1", (17, 0, 1): "allocation", (17, 0, 2): "",
                 (17, 0, 3): "", (17, 0, 4): "0", (17, 0, 5): "1", (18, 0, 0): "Doe Trust, EIN [EIN]",
                 (19, 24, 0): "Tessel late return 1", (19, 24, 1): "3/16/2026", (19, 24, 2): "8/3/2026",
                 (19, 24, 3): "X", (19, 24, 10): "6.5"},
        overrides=set(),
    ),
    # The review copy (--mark-overrides): overridden amounts, texts and dates
    # in colour 1 (percentages not, in a Print job), and the templates' review
    # marks kept, on the pages (also one left unfilled by a bad tab file) and
    # in both running heads of each statement section.
    "review_copy": dict(MARKED_RETURN, review=True),
    # The copy to file of the same return: one colour, the review marks gone
    # (also from the page a bad tab file leaves unfilled).
    "copy_to_file": dict(MARKED_RETURN),
    # The statements alone, the first in the document's own section.
    "statement_sections_alone": dict(
        pages=[],
        statements=True,
        templates={2: HEAD + "\r\n\\fs20 /*4/ /*11/\\par\r\n}\r\n", "statement": STATEMENT_SECTIONS},
        tabs={2: tab([0, 0, 0, 0, 2.0] + [0] * 6 + [2.0])},
        answers={(1, 0, 0): "Ann", (1, 0, 1): "Lee", (1, 0, 2): "111-22-3333", (2, 0, 4): LONG_GIFT,
                 (2, 0, 11): LONG_TRUST},
        overrides=set(),
    ),
    # A data folder without the statement template prints "REDUCE TEXT".
    "no_statement_template": dict(
        pages=[(2, 0), (6, 0)],
        statements=True,
        templates={2: HEAD + "\r\n\\fs20 item /*3/: /*4/\\par\r\n}\r\n",
                   6: HEAD + "\r\n\\fs16 item /*2/: /*3/\\par\r\n}\r\n"},
        tabs={2: tab([0, 0, 0, 0, 2.0]), 6: tab([0, 0, 0, 1.2])},
        answers={(2, 0, 3): "1", (2, 0, 4): LONG_GIFT, (6, 0, 2): "5", (6, 0, 3): LONG_TRUST},
        overrides=set(),
    ),
}


def quote(t):
    return '"' + t.replace("\\", "\\\\").replace('"', '\\"') + '"'


def codes(stderr):
    return [int(m) for m in re.findall(rb"^error (\d+):", stderr, re.M)]


def make(cli, name, case, outdir):
    tmp = tempfile.mkdtemp(prefix="printgolden")
    try:
        data = os.path.join(tmp, "case")
        os.makedirs(os.path.join(data, "RTF"))
        os.makedirs(os.path.join(data, "DAT"))
        for p, t in case["templates"].items():
            file = "statement.rtf" if p == model.STATEMENT else "page%d.rtf" % p
            open(os.path.join(data, "RTF", file), "wb").write(t.encode("ascii"))
        for p, t in case["tabs"].items():
            open(os.path.join(data, "DAT", "PAGE%d.DAT" % p), "wb").write(t.encode("ascii"))
        store = {a: (t, a in case["overrides"]) for a, t in case["answers"].items()}
        inp = os.path.join(tmp, "in.rf9")
        mid = os.path.join(tmp, "mid.rf9")
        open(inp, "wb").write(model.write_rf9(store))
        subprocess.run([cli, "calc", inp, mid, "--passes", "5"], check=True, capture_output=True)
        st = model.read_rf9(open(mid, "rb").read())
        pages = ",".join(["%d:%d" % pc for pc in case["pages"]] + (["statements"] if case.get("statements") else []))
        out = os.path.join(tmp, "out.rtf")
        options = ["--mark-overrides"] if case.get("review") else []
        r = subprocess.run([cli, "print", inp, "-o", out, "--pages", pages, "--data", data] + options,
                           capture_output=True)
        ctx = model.Ctx()
        doc = model.build_document(model.Engine(st, ctx, review=bool(case.get("review"))), case["pages"],
                                   case["templates"], case["tabs"], case.get("statements", False))
        exp = model.output_bytes(doc)
        got = open(out, "rb").read() if os.path.exists(out) else b""
        got_codes = codes(r.stderr)
        # the calculation's own reports come first
        calc_codes = got_codes[:len(got_codes) - len(ctx.reports)]
        if got != exp or got_codes[len(calc_codes):] != ctx.reports:
            print("%s: DISAGREES\n expected %r\n got      %r\n codes %s vs %s" %
                  (name, exp, got, ctx.reports, got_codes))
            return False
        dst = os.path.join(outdir, name)
        shutil.rmtree(dst, ignore_errors=True)
        shutil.copytree(data, dst)
        with open(os.path.join(dst, "answers.txt"), "w", encoding="utf-8", newline="\n") as f:
            f.write("# at PAGE COPY LINE OVERRIDE \"TEXT\"\n")
            for (p, c, k), t in sorted(case["answers"].items()):
                f.write("at %d %d %d %d %s\n" % (p, c, k, 1 if (p, c, k) in case["overrides"] else 0, quote(t)))
        open(os.path.join(dst, "pages.txt"), "w").write(pages + "\n")
        if options:
            open(os.path.join(dst, "options.txt"), "w").write(" ".join(options) + "\n")
        open(os.path.join(dst, "expected.rtf"), "wb").write(exp)
        open(os.path.join(dst, "reports.txt"), "w").write("".join("%d\n" % c for c in got_codes))
        print("%s: agrees (%d reports)" % (name, len(got_codes)))
        return True
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


def main():
    cli, outdir = sys.argv[1], sys.argv[2]
    ok = all([make(cli, n, c, outdir) for n, c in CASES.items()])
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
