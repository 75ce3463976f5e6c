#!/usr/bin/env python3
"""An independent model of the print engine: fills rich-text page templates
with the answers of a return, joins the pages and produces the bytes of the
output document plus the error codes reported on the way.

Used by crosscheck.py to compare with `tessel19-cli print`, and to produce the
expected outputs of tests/fixtures/print-golden.
"""
import re
import struct
from decimal import Decimal, ROUND_HALF_UP, localcontext

FONT = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"

# Switches for behaviours decided by comparing with the program.
ESCAPE_BEFORE_FIT = False  # measure the escaped text rather than the typed one


# ---------------------------------------------------------------- font widths
def _load_widths(path=FONT):
    data = open(path, "rb").read()
    num = struct.unpack_from(">H", data, 4)[0]
    tab = {}
    for i in range(num):
        tag, _, off, ln = struct.unpack_from(">4sIII", data, 12 + 16 * i)
        tab[tag.decode("latin-1")] = off
    nhm = struct.unpack_from(">H", data, tab["hhea"] + 34)[0]
    hm = tab["hmtx"]
    adv = [struct.unpack_from(">H", data, hm + 4 * g)[0] for g in range(nhm)]

    def advance(g):
        return adv[g] if g < nhm else adv[nhm - 1]

    cm = tab["cmap"]
    count = struct.unpack_from(">H", data, cm + 2)[0]
    sub = None
    for i in range(count):
        pid, eid, off = struct.unpack_from(">HHI", data, cm + 4 + 8 * i)
        if (pid, eid) == (3, 1) and struct.unpack_from(">H", data, cm + off)[0] == 4:
            sub = cm + off
    segx2 = struct.unpack_from(">H", data, sub + 6)[0]
    seg = segx2 // 2
    ends = struct.unpack_from(">%dH" % seg, data, sub + 14)
    starts = struct.unpack_from(">%dH" % seg, data, sub + 16 + segx2)
    deltas = struct.unpack_from(">%dh" % seg, data, sub + 16 + 2 * segx2)
    ro_off = sub + 16 + 3 * segx2
    ros = struct.unpack_from(">%dH" % seg, data, ro_off)

    def glyph(c):
        for i in range(seg):
            if starts[i] <= c <= ends[i]:
                if ros[i] == 0:
                    return (c + deltas[i]) & 0xFFFF
                a = ro_off + 2 * i + ros[i] + 2 * (c - starts[i])
                g = struct.unpack_from(">H", data, a)[0]
                return (g + deltas[i]) & 0xFFFF if g else 0
        return 0

    w = {}
    for c in range(0x20, 0x100):
        w[c] = advance(glyph(c))
    return w


WIDTHS = _load_widths()


def char_units(ch):
    c = ord(ch)
    if c < 0x20:
        return 0
    if c > 0xFF:
        return 1208
    return WIDTHS[c]


# ---------------------------------------------------------------- numbers
NUM_RE = re.compile(r"^[+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?$")
INT_RE = re.compile(r"^[+-]?\d+$")


REPORT_EXTRA_MAX = 300


def shortened(extra):
    b = extra.encode("utf-8")
    if len(b) <= REPORT_EXTRA_MAX:
        return extra
    return b[:REPORT_EXTRA_MAX].decode("utf-8", errors="ignore") + "..."


class Ctx:
    """The reports of one print job: each code and extra text once."""

    def __init__(self):
        self.reports = []
        self.seen = set()

    def report(self, code, extra=""):
        stat("report %d" % code)
        key = (code, shortened(extra))
        if key in self.seen:
            stat("report repeated in the job")
            return
        self.seen.add(key)
        self.reports.append(code)


def remove_commas_and_signs(t):
    if t == "":
        return ""
    neg = "(" in t or "-" in t
    r = "".join(ch for ch in t if ch not in " $%(),-")
    return "-" + r if neg else r


def _dec(v):
    return Decimal("%.15g" % v) if v == v and abs(v) != float("inf") else None


def round_dec(v, places):
    with localcontext() as c:
        c.prec = 400
        d = _dec(v)
        q = Decimal(1).scaleb(-places)
        return d.quantize(q, rounding=ROUND_HALF_UP)


def _parse(ctx, text, code):
    t = remove_commas_and_signs(text if text != "" else "0.00")
    if not NUM_RE.match(t):
        ctx.report(code, t)
        return 0.0
    try:
        v = float(t)
    except ValueError:
        ctx.report(code, t)
        return 0.0
    if v != v or abs(v) == float("inf"):
        ctx.report(code, t)
        return 0.0
    return v


def str2float_p(ctx, text):
    return _parse(ctx, text, 21182)


def str2float_0(ctx, text):
    v = _parse(ctx, text, 21192)
    return float(round_dec(v, 0))


def str2float_2(ctx, text):
    v = _parse(ctx, text, 21202)
    return float(round_dec(v, 2))


def format_n(v, width, decimals, thousands=True):
    d = round_dec(v, decimals)
    if d == 0:
        d = abs(d)
    neg = d < 0
    s = "%.*f" % (decimals, abs(d)) if decimals else "%d" % int(abs(d))
    if decimals:
        s = format(abs(d), "f")
        if "." not in s:
            s += "." + "0" * decimals
    ip, _, fp = s.partition(".")
    if thousands:
        ip = "{:,}".format(int(ip))
    s = ip + ("." + fp if decimals else "")
    if neg:
        s = "-" + s
    return s.rjust(width)


def trim_leading(t):
    i = 0
    while i < len(t) and ord(t[i]) <= 32:
        i += 1
    return t[i:]


def trim_both(t):
    t = trim_leading(t)
    j = len(t)
    while j > 0 and ord(t[j - 1]) <= 32:
        j -= 1
    return t[:j]


# ---------------------------------------------------------------- dates
MONTHS = ["January", "February", "March", "April", "May", "June", "July",
          "August", "September", "October", "November", "December"]
DATE_RE = re.compile(r"^(\d{1,2})/(\d{1,2})/(\d{4})$")


def read_date(t):
    m = DATE_RE.match(t.strip(" "))  # blanks around the date are allowed
    if not m:
        return None
    mo, d, y = int(m.group(1)), int(m.group(2)), int(m.group(3))
    if not (1 <= mo <= 12) or y < 1 or d < 1:
        return None
    leap = (y % 4 == 0 and y % 100 != 0) or y % 400 == 0
    dim = [31, 29 if leap else 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31][mo - 1]
    if d > dim:
        return None
    return (y, mo, d)


def convert_date(ctx, t):
    if t == "":
        return True
    if read_date(t):
        return True
    for a in ("Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"):
        if a in t:
            return True
    ctx.report(21220, t)
    return False


def date_in_words(t):
    r = read_date(t) if t else None
    if not r:
        return t
    y, mo, d = r
    return "%s %d, %04d" % (MONTHS[mo - 1], d, y)


# ---------------------------------------------------------------- escaping
def is_control(ch):
    return ord(ch) < 0x20 or ord(ch) == 0x7F


def escape(t):
    """Answer text as data: rich-text characters and "/" as hex escapes (so a
    marker typed into an answer prints as typed), control characters left out."""
    if any(ch in "\\{}/" or ord(ch) > 127 for ch in t):
        stat("escaped answer")
    out = []
    for ch in t:
        c = ord(ch)
        if is_control(ch):
            stat("control character left out")
        elif ch == "/":
            out.append("\\'2f")
        elif ch == "\\":
            out.append("\\'5c")
        elif ch == "{":
            out.append("\\'7b")
        elif ch == "}":
            out.append("\\'7d")
        elif c < 0x80:
            out.append(ch)
        else:
            units = [c] if c <= 0xFFFF else [0xD800 + ((c - 0x10000) >> 10), 0xDC00 + ((c - 0x10000) & 0x3FF)]
            for u in units:
                out.append("\\u%d?" % (u - 0x10000 if u >= 0x8000 else u))
    return "".join(out)


# ---------------------------------------------------------------- fitting
FIT_ROWS = [(28, 14), (26, 13), (24, 12), (22, 11), (21, 10.5), (20, 10), (19, 9.5),
            (18, 9), (16, 8), (14, 7), (12, 6)]


def fit_text(text, size, width, measured=None):
    if width == 0:
        return text
    units = sum(char_units(ch) for ch in (text if measured is None else measured))
    for half, pt in FIT_ROWS:
        if half > size:
            continue
        m = units / 2048.0 * pt
        if width * 96 > m * 96 / 72:
            return "\\fs%d " % half + text
    stat("REDUCE TEXT")
    return "REDUCE TEXT"


# ---------------------------------------------------------------- engine
PAGE_LINES = {0: 1, 1: 76, 2: 251, 3: 101, 4: 176, 5: 301, 6: 351, 7: 351, 8: 401, 9: 401,
              10: 401, 11: 401, 12: 251, 13: 401, 14: 401, 15: 301, 16: 301, 17: 301,
              18: 301, 19: 401}
PAGE_COPIES = {p: 1 for p in range(20)}
PAGE_COPIES.update({p: 5 for p in range(6, 12)})
PAGE_COPIES.update({p: 25 for p in (12, 13, 14, 15, 16, 18, 19)})

ORDER = [(1, 0), (2, 0)] + [(p, c) for p in range(6, 12) for c in range(4)] + \
    [(3, 0), (12, 0), (19, 0), (4, 0), (13, 0), (14, 0), (5, 0), (15, 0), (16, 0)]

KINDS = "*<$#+%&@^"

STATS = {}


def stat(name):
    STATS[name] = STATS.get(name, 0) + 1


class LookupError_(Exception):
    pass


# The donor's name and SSN lines of the continuation pages; empty, they print
# page 1's donor.
DONOR_LINES = {6: (282, 283), 7: (282, 283), 8: (322, 323), 9: (322, 323), 10: (322, 323),
               11: (322, 323), 12: (205, 206), 13: (205, 206), 14: (205, 206), 15: (284, 285),
               16: (284, 285)}


def continuation_donor_text(store, page, line):
    lines = DONOR_LINES.get(page)
    if lines is None:
        return ""

    def p1(k):
        return trim_both(store.get((1, 0, k), ("", False))[0])
    if line == lines[1]:
        return p1(2)
    if line != lines[0]:
        return ""
    first, last = p1(0), p1(1)
    return first + " " + last if first and last else first + last


def printed_text(store, page, copy, line):
    text = store.get((page, copy, line), ("", False))[0]
    return text if text else continuation_donor_text(store, page, line)


def group_end(t, p):
    """Where the group opened at p closes, or -1; escaped braces are text."""
    depth = 0
    e = p
    while e < len(t):
        c = t[e]
        if c == "\\":
            e += 1
        elif c == "{":
            depth += 1
        elif c == "}":
            depth -= 1
            if depth == 0:
                return e
        e += 1
    return -1


IF_RE = re.compile(r"\\tsl(if|amt|no)(\d{0,4})")


def nonzero_amount(text):
    a = remove_commas_and_signs(text)
    if not NUM_RE.match(a):
        return False
    v = float(a)
    return v != 0 and abs(v) != float("inf")


def drop_groups_of_empty_lines(t, store, page, copy):
    """A group opened by \\tslifN words goes when a line N it names prints
    nothing; by \\tslamtN words, when line N holds no amount other than 0;
    by \\tslnoN words, when line N prints something."""
    p = 0
    while True:
        p = t.find("{\\tsl", p)
        if p < 0:
            return t
        q = p + 1
        keep = True
        while True:
            m = IF_RE.match(t, q)
            if not m:
                break
            q = m.end()
            if m.group(2) and int(m.group(2)) < PAGE_LINES[page]:
                text = printed_text(store, page, copy, int(m.group(2)))
                word = m.group(1)
                if (not nonzero_amount(text)) if word == "amt" else (text != "") if word == "no" else text == "":
                    keep = False
        if keep:
            p = q
            continue
        e = group_end(t, p)
        if e < 0:
            return t
        t = t[:p] + t[e + 1:]


def keep_review_marks(t, review):
    """The groups opened by \\tslreview (the review copy's "NOT FOR FILING")
    stay on the review copy and go from the copy to file; an unclosed one stays."""
    if review:
        return t
    p = 0
    while True:
        p = t.find("{\\tslreview", p)
        if p < 0:
            return t
        q = p + len("{\\tslreview")
        if q < len(t) and t[q].isalpha():
            p = q  # another control word
            continue
        e = group_end(t, p)
        if e < 0:
            return t
        t = t[:p] + t[e + 1:]


# ---------------------------------------------------------------- statements
# A text too long for its box even at the smallest size goes to a numbered
# statement when the data folder has the statement template; page 1 never does.
STATEMENT = "statement"  # the key of the statement template in `templates`
SMALLEST_PT = 6
ELLIPSIS = "\u2026"


def trim_end_controls(t):
    j = len(t)
    while j > 0 and ord(t[j - 1]) <= 32:
        j -= 1
    return t[:j]


def fits_smallest(text, width):
    units = sum(char_units(ch) for ch in text)
    return width * 96 > units / 2048.0 * SMALLEST_PT * 96 / 72


def statement_reference(entry, number, width):
    """The box of an entry that went to a statement: its beginning and the reference."""
    ref = ELLIPSIS + " See Statement %d" % number
    text = trim_end_controls(entry)
    n = 0
    for k in range(len(text) + 1):
        if fits_smallest(trim_end_controls(text[:k]) + ref, width):
            n = k
        else:
            break
    beginning = trim_end_controls(text[:n])
    shown = beginning + ref if beginning else "See Statement %d" % number
    stat("statement reference")
    return "\\fs12 " + escape(shown)


COLUMN_B = "column B (donee's name and address; relationship; description of gift)"


def _gift_place(store, page, copy, line, first_a, stride, items, part, spouse, first_item, sheet):
    if line < first_a or line >= first_a + stride * items:
        return ""
    i = (line - first_a) // stride
    a = first_a + stride * i
    off = line - a
    item = trim_both(store.get((page, copy, a), ("", False))[0]) or str(first_item + i + 1)
    where = "Schedule A, Part %d%s%s, item %s, " % (part, sheet, ", gifts made by spouse" if spouse else "", item)
    if off == 1:
        return where + COLUMN_B
    # Part 1 has no column C
    letters = "A?DEFGH" if part == 1 else "ABCDEFGH"
    if off < len(letters) and letters[off] != "?":
        return where + "column " + letters[off]
    return where + "line %d" % line


def _prior_place(line, first_a, items, first_row):
    if line < first_a or line >= first_a + 5 * items:
        return ""
    k = (line - first_a) // 5
    off = line - (first_a + 5 * k)
    where = "Schedule B, line 1, row %d, " % (first_row + k + 1)
    if off == 0:
        return where + "column A (calendar year or calendar quarter)"
    if off == 1:
        return where + "column B (Internal Revenue office where prior return was filed)"
    return where + "column " + chr(ord("A") + off)


PAGE2_GIFTS = {(1, False): (3, 7), (1, True): (38, 7), (2, False): (75, 8), (2, True): (115, 8),
               (3, False): (157, 8), (3, True): (197, 8)}
# The page copies' places as the program names them everywhere: the spouse's
# pages say so, and a page with several copies on screen names the copy.
PAGE_PLACES = {2: "Schedule A", 3: "Schedule A, Part 4 and Schedule B", 4: "Schedule C and Schedule D, Part 1",
               5: "Schedule D, Parts 2 and 3", 6: "Schedule A, Part 1 continuation",
               7: "Schedule A, Part 1 continuation", 8: "Schedule A, Part 2 continuation",
               9: "Schedule A, Part 2 continuation", 10: "Schedule A, Part 3 continuation",
               11: "Schedule A, Part 3 continuation", 12: "Schedule B continuation",
               13: "Schedule D, Part 1 continuation", 14: "Schedule D, Part 1 continuation",
               15: "Schedule D, Part 3 continuation", 16: "Schedule D, Part 3 continuation",
               19: "Prior Gifts Worksheet"}
SPOUSE_PAGES = {7, 9, 11, 14, 16}


def page_place(page, copy):
    place = PAGE_PLACES.get(page, "Form 709 page %d" % page)
    if page in SPOUSE_PAGES:
        place += " (spouse\u2019s gifts)"
    if 6 <= page <= 11:
        place += ", page %d" % (copy + 1)
    return place
ITEM_LINES = {(3, 81): "Schedule A, Part 4, line 4 (item numbers of Schedule A)",
              (3, 85): "Schedule A, Part 4, line 7 (item numbers of Schedule A)",
              (3, 92): "Schedule A, Part 4, line 12 (item numbers of Schedule A)",
              (5, 49): "Schedule D, Part 2, special QTIP election (item numbers of Schedule A)"}


def statement_place(store, page, copy, line):
    if page == 2:
        for (part, spouse), (first_a, stride) in sorted(PAGE2_GIFTS.items()):
            place = _gift_place(store, 2, copy, line, first_a, stride, 4, part, spouse, 0, "")
            if place:
                return place
    if 6 <= page <= 11:
        part, spouse = (page - 4) // 2, page % 2 == 1
        stride = 7 if part == 1 else 8
        place = _gift_place(store, page, copy, line, 2, stride, 40, part, spouse, 4 + copy * 40,
                            " (continuation page %d)" % (copy + 1))
        if place:
            return place
    if page == 3:
        place = _prior_place(line, 2, 12, 0)
        if place:
            return place
    if page == 12:
        place = _prior_place(line, 2, 40, 12 + copy * 40)
        if place:
            return "Schedule B (continuation page)" + place[len("Schedule B"):]
    if page == 4 and 48 <= line < 48 + 8 * 7:
        r = (line - 48) // 8
        off = line - (48 + 8 * r)
        where = "Schedule C, Part 1" if r == 0 else "Schedule C, Part 2, row %d" % r
        if off == 2:
            return where + ", column A (name of deceased spouse)"
        if off == 3:
            return where + ", column B (date of death)"
        return where + ", line %d" % line
    if (page, line) in ITEM_LINES:
        return ITEM_LINES[(page, line)]
    return page_place(page, copy) + ", entry %d" % line


class Statement:
    def __init__(self, number, page, copy, line, text, place, title=""):
        self.number, self.page, self.copy, self.line = number, page, copy, line
        self.text, self.place, self.title = text, place, title


# Attachments: page 17 begins with the mark; attachment k has five lines
# from 1 + 5k (kind, title, items "1:3, 3S:1", first text line in the pool
# of page 18, count of text lines); the pool runs through page 18's copies,
# 301 lines each.
ATTACHMENT_MARK = "Tessel attachments 1"
KIND_NAMES = {"valuation": "Valuation or appraisal", "trust": "Trust instrument and terms",
              "529": "529(c)(2)(B) election", "discount": "Valuation discount explanation",
              "2632c": "2632(c) election", "2632b": "2632(b) election out", "dsue": "DSUE support",
              "qtip": "QTIP", "allocation": "Notice of Allocation", "other": "Other"}
KIND_PLACES = {"529": "Schedule A, line B (section 529(c)(2)(B) election)",
               "discount": "Schedule A, line A (valuation discount)",
               "dsue": "Form 709, page 1, line 19, and Schedule C (DSUE amount)",
               "2632c": "Schedule A, Part 3, column C (2632(c) election)",
               "2632b": "Schedule A, Part 2, column C (2632(b) election out)",
               "qtip": "Schedule A, Part 4, line 4 (QTIP election)",
               "allocation": "Schedule D, Part 2, line 6 (Notice of Allocation)"}


def attachment_item_name(token):
    """An items token as the statement names it: "Schedule A, Part 1, item 3", or a
    token that is no item (Part 1 to 3, S for the spouse's list, a colon, a number)
    in quotes, as written."""
    head, colon, number = token.partition(":")
    head, number = trim_ascii(head), trim_ascii(number)
    spouse = head[-1:] in ("S", "s")
    if spouse:
        head = head[:-1]
    if not colon or len(head) != 1 or head not in "123" or not number:
        return '"%s"' % token
    return "Schedule A, Part %s%s, item %s" % (head, ", gifts made by spouse" if spouse else "", number)


def trim_ascii(text):
    """Control characters and blanks before, blanks after, as the program trims."""
    return trim_leading(text).rstrip(" ")


def attachment_slots(at):
    """The sound slots of page 17, in order, as (base line, first pool line, count):
    a slot whose place is no number, or whose text runs past the pool or into the
    lines of an earlier sound slot, is damaged and left out."""
    pool = 25 * 301
    sound = []
    for k in range(60):
        base = 1 + 5 * k
        if not trim_ascii(at(17, 0, base)):
            break
        first, count = trim_ascii(at(17, 0, base + 3)), trim_ascii(at(17, 0, base + 4))
        if not re.fullmatch(r"-?[0-9]+", first) or not re.fullmatch(r"-?[0-9]+", count):
            continue
        first, count = int(first), int(count)
        if first < 0 or count < 0 or (count > 0 and first + count > pool):
            continue
        if count > 0 and any(c > 0 and first < f + c and f < first + count for _, f, c in sound):
            continue
        sound.append((base, first, count))
    return sound


def attachment_statements(store, first):
    def at(page, copy, line):
        return store.get((page, copy, line), ("", False))[0]
    out = []
    if trim_ascii(at(17, 0, 0)) != ATTACHMENT_MARK:
        return out
    for k, (base, start, count) in enumerate(attachment_slots(at)):
        key = trim_ascii(at(17, 0, base)).lower()
        if key not in KIND_NAMES:
            key = "other"
        names = []
        for part in re.split("[,;]", at(17, 0, base + 2)):
            part = trim_ascii(part)
            if part:
                names.append(attachment_item_name(part))
        text = "\n".join(at(18, i // 301, i % 301) for i in range(start, start + count))
        title = trim_both(at(17, 0, base + 1)) or KIND_NAMES[key]
        out.append(Statement(first + k, 17, 0, 1 + 5 * k, text, "; ".join(names) or KIND_PLACES.get(key, "Form 709"),
                             title))
    return out


# A late return: its facts on page 19, copy 24 (the mark on line 0, the
# filing date on 1, the payment date on 2, "X" for an extension on 3, the
# rate entered for the k-th quarter after Q1 2026 on 10 + k). With a balance
# due (page 1, line 45) and anything late, the computation of penalties and
# interest follows the attachments as a statement. Worked here day by day,
# one factor a day in decimals, rather than by stretches of days.
LATE_MARK = "Tessel late return 1"
LATE_TITLE = "Computation of penalties and interest (estimate)"
LATE_PLACE = "Form 709, page 1, Part 2, line 19 (balance due)"
QUARTER_RATES = {(2020, 3): 3, (2020, 4): 3, (2021, 1): 3, (2021, 2): 3, (2021, 3): 3, (2021, 4): 3,
                 (2022, 1): 3, (2022, 2): 4, (2022, 3): 5, (2022, 4): 6, (2023, 1): 7, (2023, 2): 7,
                 (2023, 3): 7, (2023, 4): 8, (2024, 1): 8, (2024, 2): 8, (2024, 3): 8, (2024, 4): 8,
                 (2025, 1): 7, (2025, 2): 7, (2025, 3): 7, (2025, 4): 7, (2026, 1): 7}
LAST_KNOWN = (2026, 1)


def _late_day(t):
    import datetime
    r = read_date(t) if t else None
    return datetime.date(*r) if r else None


def _add_months(d, n):
    import calendar
    import datetime
    m = d.month - 1 + n
    y, m = d.year + m // 12, m % 12 + 1
    return datetime.date(y, m, min(d.day, calendar.monthrange(y, m)[1]))


def months_or_part(a, b):
    if b <= a:
        return 0
    n = (b.year - a.year) * 12 + b.month - a.month
    if _add_months(a, n) < b:
        n += 1
    while n > 1 and _add_months(a, n - 1) >= b:
        n -= 1
    return n


def _words(d):
    return "%s %d, %d" % (MONTHS[d.month - 1], d.day, d.year)


def _cents(v):
    return "$" + "{:,.2f}".format(v)


def _round_cents(v):
    return float(Decimal(v).quantize(Decimal("0.01"), ROUND_HALF_UP))


def _general(v):
    return ("%.15g" % v)


def _plural(n, one, many):
    return "%d %s" % (n, one if n == 1 else many)


def _quarter(d):
    return (d.year, (d.month - 1) // 3 + 1)


def _rate(q, rates):
    if q in QUARTER_RATES:
        return QUARTER_RATES[q], False
    k = (q[0] - LAST_KNOWN[0]) * 4 + q[1] - LAST_KNOWN[1] - 1
    t = rates.get(k, "").strip(" %")
    try:
        v = float(t)
    except ValueError:
        return None, False
    return (v, True) if 0 <= v <= 100 else (None, False)


def _interest(principal, a, b, rates):
    """The days after a through b: the interest, and the stretches by quarter."""
    import datetime
    factor, runs, d = Decimal(1), [], a + datetime.timedelta(1)
    with localcontext() as c:
        c.prec = 50
        while d <= b:
            q = _quarter(d)
            r, entered = _rate(q, rates)
            yd = 366 if (d.year % 4 == 0 and d.year % 100 != 0) or d.year % 400 == 0 else 365
            if r is not None:
                factor *= 1 + Decimal(repr(r)) / 100 / yd
            if runs and runs[-1][0] == q:
                runs[-1][3] = d
                runs[-1][4] += 1
            else:
                runs.append([q, r, entered, d, 1, yd, d])
            d += datetime.timedelta(1)
        amount = (Decimal(repr(principal)) * (factor - 1)).quantize(Decimal("0.01"), ROUND_HALF_UP)
    return float(amount), runs


def _run_line(run):
    q, r, entered, last, days, yd, first = run
    line = "  %s to %s (Q%d %d): %s at " % (_words(first), _words(last), q[1], q[0], _plural(days, "day", "days"))
    if r is None:
        return line + "a rate not yet entered (no interest counted)"
    return line + "%s%% / %d%s" % (_general(r), yd, " a day (rate entered on the Late Return page)" if entered
                                   else " a day")


def late_statement(store, first, today=None):
    import datetime

    def at(line):
        return store.get((19, 24, line), ("", False))[0]
    facts = at(0) == LATE_MARK
    filed_t, paid_t = (at(1), at(2)) if facts else ("", "")
    ext = facts and at(3) == "X"
    rates = {k: at(10 + k) for k in range(100) if facts and at(10 + k)}
    due = datetime.date(2020, 7, 15)
    filing_due = datetime.date(2020, 10, 15) if ext else due
    filed = _late_day(filed_t)
    filed_today = filed is None
    filed = filed or today or datetime.date.today()
    paid = _late_day(paid_t)
    paid_is_filed = paid is None
    paid = paid or filed
    try:
        balance = max(0.0, float(remove_commas_and_signs(store.get((1, 0, 45), ("", False))[0]) or "0"))
    except ValueError:
        balance = 0.0
    months_late = months_or_part(filing_due, filed)
    months_unpaid = months_or_part(due, paid)
    if balance <= 0 or (months_late == 0 and months_unpaid == 0):
        return []
    pay_months = min(months_unpaid, 50)
    offset = months_or_part(due, filing_due)
    fm = rm = 0
    for i in range(1, min(months_late, 5) + 1):
        if paid <= _add_months(filing_due, i - 1) + datetime.timedelta(1):
            break
        fm += 1
        if offset + i <= pay_months:
            rm += 1
    fpen = _round_cents(balance * (0.05 * fm - 0.005 * rm))
    ppen = _round_cents(balance * 0.005 * pay_months)
    it, tax_runs = _interest(balance, due, paid, rates) if paid > due else (0.0, [])
    end = max(filed, paid)
    ip, pen_runs = _interest(fpen, filing_due, end, rates) if fpen > 0 and end > filing_due else (0.0, [])
    missing = sorted({r[0] for r in tax_runs + pen_runs if r[1] is None})
    interest = _round_cents(it + ip)
    total = _round_cents((balance if paid >= filed else 0) + fpen + ppen + interest)
    b = _cents(balance)
    lines = ["Balance due (Form 709, page 1, Part 2, line 19): " + b,
             "Due date of the tax: July 15, 2020; of the return: " + _words(filing_due) +
             (" (extension of time to file)" if ext else ""),
             "Date filed: " + _words(filed) + (" (taken as the date of printing)" if filed_today else "") +
             "; date paid: " + _words(paid),
             "Months late: %d" % months_late, ""]
    lines += ["Failure to file (section 6651(a)(1)): 5% of the unpaid tax of " + b +
              " for each month or part of a month late, at most 5 months (25%).",
              "Months counted: %d of the %d months late" % (fm, months_late) +
              (" (a month whose first day came after the tax was paid is not counted)."
               if fm < min(months_late, 5) else "."),
              "Reduced by the failure-to-pay penalty of the " + _plural(rm, "month", "months") +
              " in which both apply (section 6651(c)(1)): " + b + " \u00d7 (5% \u00d7 " + str(fm) +
              " \u2212 0.5% \u00d7 " + str(rm) + ") = " + _cents(fpen) + ".", ""]
    lines += ["Failure to pay (section 6651(a)(2)): 0.5% of the unpaid tax of " + b +
              " for each month or part of a month from July 15, 2020 to the payment date, " + _words(paid) +
              (" (the filing date)" if paid_is_filed else "") + ", at most 50 months (25%).",
              b + " \u00d7 0.5% \u00d7 " + str(pay_months) + " = " + _cents(ppen) + ".",
              "Interest on this penalty runs only after the IRS's notice and demand: none is counted.", ""]
    if not tax_runs:
        lines += ["The tax is paid by July 15, 2020: no interest.", ""]
    else:
        lines += ["Interest on the tax of " + b + " from July 15, 2020 to " + _words(paid) +
                  ", compounded daily (section 6622) at the underpayment rate of each quarter:"]
        lines += [_run_line(r) for r in tax_runs] + ["Interest: " + _cents(it) + ".", ""]
    if not pen_runs:
        lines += ["No failure-to-file penalty: no interest on it.", ""]
    else:
        lines += ["Interest on the failure-to-file penalty of " + _cents(fpen) + " from the filing due date, " +
                  _words(filing_due) + ", to " + _words(end) + ", compounded daily:"]
        lines += [_run_line(r) for r in pen_runs] + ["Interest: " + _cents(ip) + ".", ""]
    lines += ["Failure-to-file penalty: " + _cents(fpen), "Failure-to-pay penalty: " + _cents(ppen),
              "Interest: " + _cents(interest), "Total due: " + _cents(total), ""]
    if missing:
        lines.append("The underpayment rate of " + ", ".join("Q%d %d" % (q[1], q[0]) for q in missing) +
                     " was not known when this was prepared; no interest is counted for it.")
    lines.append("This is an estimate. The IRS will compute the penalties and interest and send its own figures.")
    return [Statement(first, 19, 24, 0, "\n".join(lines), LATE_PLACE, LATE_TITLE)]


def is_return_statement(st):
    return st.page == 17 or (st.page, st.copy) == (19, 24)


def find_statements(store, templates, tabs):
    """The return's statements, numbered in print order; none without the template."""
    if STATEMENT not in templates:
        return []
    scan = Engine({}, Ctx())
    fields = {}
    for page, _ in ORDER:
        if page in fields or page not in templates or page not in tabs:
            continue
        scan.seen = []
        try:
            scan.fill(page, 0, templates[page], tabs[page])
        except LookupError_:
            scan.seen = None
            fields[page] = []
            continue
        fields[page] = scan.seen
    scan.seen = None
    out = []
    for page, copy in ORDER:
        if page == 1:
            continue  # page 1's identification must be shortened instead
        for line, kind, width, size in fields.get(page, []):
            if kind not in "*<" or width <= 0 or line in DONOR_LINES.get(page, ()):
                continue  # a continuation page's donor is page 1's, never on a statement
            if any((s.page, s.copy, s.line) == (page, copy, line) for s in out):
                continue
            text = printed_text(store, page, copy, line)
            if text == "" or fit_text(text, size, width) != "REDUCE TEXT":
                continue
            out.append(Statement(len(out) + 1, page, copy, line, text, statement_place(store, page, copy, line)))
    out += attachment_statements(store, len(out) + 1)
    return out + late_statement(store, len(out) + 1)


def fill_statement_template(t, statements, store, opens=False):
    """Each statement a section of its own ("\\sect " before it), but for the
    first of a document that the statements open."""
    p = t.find("{\\tslstatement")
    if p < 0:
        return t
    e = group_end(t, p)
    if e < 0:
        return t
    block = t[p + len("{\\tslstatement"):e]
    donor = escape(continuation_donor_text(store, 6, 282))
    ssn = escape(continuation_donor_text(store, 6, 283))

    def put(b, word, by):
        key = "\\" + word
        out, i = "", 0
        while True:
            j = b.find(key, i)
            if j < 0:
                return out + b[i:]
            k = j + len(key)
            if k < len(b) and b[k] == " ":
                k += 1
            out += b[i:j] + by
            i = k
    filled = ""  # outside any group: the last section keeps its properties
    for st in statements:
        b = put(block, "tslnumber", str(st.number))
        b = put(b, "tsltitle", " \\u8212? " + escape(st.title) if st.title else "")
        b = put(b, "tsldonor", donor)
        b = put(b, "tslssn", ssn)
        b = put(b, "tslplace", escape(st.place))
        if is_return_statement(st):
            text = "\\line ".join(escape(trim_both(t)) for t in st.text.split("\n"))
        else:
            text = escape(trim_both(st.text))
        b = put(b, "tsltext", text)
        if not (opens and st is statements[0]):
            filled += "\\sect "
        filled += b
    return t[:p] + filled + t[e + 1:]


class Engine:
    def __init__(self, store, ctx, printing=True, statements=None, review=False):
        self.store = store  # (page, copy, line) -> (text, overridden)
        self.ctx = ctx
        self.printing = printing
        self.review = review  # the review copy colours overrides; the copy to file never
        self.statements = {(s.page, s.copy, s.line): s for s in (statements or [])}
        self.seen = None  # when a list: every template marker is recorded as (line, kind, width, size)
        self.cfs = 0
        self.wing = ""

    # tab files ------------------------------------------------------------
    def read_tab(self, text):
        """Widths of a tab file's text, or None after reporting 21011."""
        lines = split_lines(text)
        widths = []
        li = 0
        while li < len(lines):
            toks = []
            while len(toks) < 7:
                if li >= len(lines):
                    # numbers missing at the end of the file read as 0, as a
                    # text-file number read does at the end of its file
                    toks.extend(["0"] * (7 - len(toks)))
                    break
                parts = lines[li].split()
                need = 7 - len(toks)
                toks.extend(parts[:need])
                if len(toks) < 7:
                    li += 1
            li += 1
            for i, t in enumerate(toks):
                ok = INT_RE.match(t) if i in (0, 1, 2, 6) else NUM_RE.match(t)
                if not ok:
                    self.ctx.report(21011)
                    return None
            widths.append(float(toks[5]))
        return widths

    # walk ----------------------------------------------------------------
    def get_num(self, s):
        W = self.W
        n = len(W)
        if s + 1 >= n - 3:  # 1-based s+1 not less than len-3
            self.ctx.report(21070)
            return -1
        result = -1
        digits = ""
        i = s
        while i < n and W[i] not in "\\ {}":
            digits += W[i]
            if INT_RE.match(digits) and -2**31 <= int(digits) < 2**31:
                result = int(digits)
            else:
                self.ctx.report(21060)
            i += 1
        return result

    def track_font_size(self, p):
        W = self.W
        if W[p:p + 3] == "\\fs" and p + 3 < len(W) and W[p + 3].isdigit() and W[p + 3] in "0123456789" \
                and p + 4 <= len(W) - 3:
            self.cfs = self.get_num(p + 3)

    def _delete(self, q, k):
        if k <= 0:
            return
        self.W = self.W[:q] + self.W[q + k:]

    def remove_line_breaks(self, q):
        W = self.W
        k = 0
        while q + k < len(W) and W[q + k] in "\r\n":
            k += 1
        self._delete(q, k)

    def substitute(self, page, copy, widths):
        self.wing = find_wingdings(self.W)
        p = 0
        while p < len(self.W) - 4:
            self.track_font_size(p)
            if self.W[p] != "/":
                p += 1
                continue
            if p + 1 >= len(self.W):
                return
            self.remove_line_breaks(p + 1)
            if p + 1 >= len(self.W):
                return
            kind = self.W[p + 1]
            if kind not in KINDS:
                p += 1
                continue
            if p + 2 >= len(self.W):
                return
            self.remove_line_breaks(p + 2)
            if p + 2 >= len(self.W):
                return
            d = self.W[p + 2]
            if d not in "0123456789":
                p += 1
                continue
            n = int(d)
            if p + 3 >= len(self.W):
                return
            self.remove_line_breaks(p + 3)
            if p + 3 >= len(self.W):
                return
            if self.W[p + 3] != "/":
                d = self.W[p + 3]
                if d not in "0123456789":
                    stat("malformed number")
                    p += 1
                    continue
                n = n * 10 + int(d)
                if p + 4 >= len(self.W):
                    return
                self.remove_line_breaks(p + 4)
                if p + 4 >= len(self.W):
                    return
                if self.W[p + 4] != "/":
                    d = self.W[p + 4]
                    if d not in "0123456789":
                        p += 1
                        continue
                    n = n * 10 + int(d)
            width = widths[n] if n < len(widths) and n < 400 else 0.0
            if self.seen is not None:
                self.seen.append((n, kind, width, self.cfs))
            stat("marker kind " + kind)
            if n >= 100:
                stat("three-digit marker")
            if n >= 400:
                stat("marker >= 400")
            if n >= len(widths):
                stat("marker beyond tab records")
            # the walk goes on after the inserted value: answers are data
            p += self.format_marker(page, copy, n, width, kind, p)

    def format_marker(self, page, copy, line, width, kind, p):
        dl = 4 if line < 10 else 5 if line < 100 else 6
        if line >= PAGE_LINES[page]:
            raise LookupError_("line %d of page %d" % (line, page))
        answer, ovr = self.store.get((page, copy, line), ("", False))
        ovr = ovr and self.review
        if answer == "":
            answer = continuation_donor_text(self.store, page, line)
        ctx = self.ctx
        v = ""
        if kind in "*<^" and any(is_control(ch) for ch in answer):
            ctx.report(21230, "page %d, copy %d, line %d" % (page, copy, line))
        if kind in "*<":
            size = self.cfs
            if ESCAPE_BEFORE_FIT:
                v = fit_text(escape(answer), size, width)
            else:
                v = fit_text(answer, size, width)
                if v == "REDUCE TEXT" and (page, copy, line) in self.statements:
                    v = statement_reference(answer, self.statements[(page, copy, line)].number, width)
                elif v != "REDUCE TEXT":
                    v = v[:len(v) - len(answer)] + escape(answer)
            v = trim_both(v) + "\\fs%d " % size
            if ovr:
                v = "\\cf1 " + v + "\\cf0 "
        elif kind in "$#+":
            a = remove_commas_and_signs(answer)
            blank = page not in (0, 1, 17) and not (page == 3 and line >= 78)
            if blank and (a == "" or str2float_0(ctx, a) == 0):
                v = ""
            else:
                v = format_n(str2float_2(ctx, a), 12, 0).strip(" ")
            if ovr:  # also around a blanked amount
                v = "\\cf1 " + v + "\\cf0 "
        elif kind == "%":
            if answer != "":
                v = trim_leading(format_n(str2float_p(ctx, answer) * 100, 11, 3)) + "%"
                if ovr and not self.printing:
                    v = "\\cf1 " + v + "\\cf0 "
        elif kind == "&":
            box = "\\u9746x" if answer == "X" else "\\u9744o"
            v = self.wing + "\\fs20 " + box + "\\fs%d" % self.cfs + "\\f0 "
        elif kind == "@":
            a = remove_commas_and_signs(answer)
            if a == "" and page not in (0, 1, 17):
                v = ""
            else:
                v = format_n(str2float_2(ctx, a), 8, 0)
        elif kind == "^":
            if convert_date(ctx, answer):
                v = date_in_words(answer)
            else:
                v = answer
            v = escape(v)
            if ovr:
                v = "\\cf1 " + v + "\\cf0 "
        # delete the marker, insert the value
        self.W = self.W[:p] + v + self.W[p + dl:]
        return len(v)

    # pages ---------------------------------------------------------------
    def fill(self, page, copy, template_text, tab_text):
        """FillTemplatePage: returns the filled text (joined with CR LF)."""
        lines = split_lines(template_text)
        widths = self.read_tab(tab_text)
        joined = "".join(l + "\r\n" for l in lines)
        joined = keep_review_marks(joined, self.review)
        if widths is None:
            self.W = joined
            return joined
        self.W = drop_groups_of_empty_lines(joined, self.store, page, copy)
        self.substitute(page, copy, widths)
        return self.W


def split_lines(t):
    lines = re.split(r"\r\n|\r|\n", t)
    if lines and lines[-1] == "":
        lines = lines[:-1]
    return lines


def find_wingdings(t):
    if "Wingdings" not in t:
        return ""
    i = t.find("fonttbl")
    p = (i + 7) if i >= 0 else 6  # 1-based position 7 when missing -> index 6
    n = len(t)
    while p + 1 < n - 3:
        if t[p] == "\\" and t[p + 1] == "f":
            if p + 2 >= n:
                return ""
            num = t[p + 2]
            q = p + 3
            if q >= n:
                return ""
            if t[q].isdigit() and t[q] in "0123456789":
                num += t[q]
                q += 1
                if q >= n:
                    return ""
                if t[q] in "0123456789":
                    num += t[q]
                    q += 1
                    start = q
                else:
                    start = q + 1
            else:
                start = q + 1
            entry = ""
            k = start
            while k < n and len(entry) < 100:
                entry += t[k]
                k += 1
                if entry.endswith(";"):
                    break
            if "WINGDINGS" in entry.upper():
                try:
                    return "\\f%d " % int(num)
                except ValueError:
                    return "\\f" + num + " "
            p = start + len(entry) + 1
            continue
        p += 1
    return ""


def trim_end(t, extra=""):
    while t:
        c = t[-1]
        if c in "\r\n " or c in extra:
            t = t[:-1]
        elif c == "}":
            return t[:-1]
        else:
            return t
    return t


def remove_through_bullet(t):
    i = t.find("\\'b7")
    if i < 0:
        return t[3:]
    return t[i + 4:]


def join(doc, filled, page_break=True):
    if doc is None:
        return filled
    w = "".join(l + "\r\n" for l in split_lines(filled))
    w = ("\\page " if page_break else "") + remove_through_bullet(w)
    w = trim_end(w)
    return trim_end(doc, "'") + w + "}"


def build_document(engine, selection, templates, tabs, statements=False):
    """selection: list of (page, copy) in any order; templates/tabs: page -> text
    (templates[STATEMENT]: the statement template). With `statements`, the
    return's statements follow the pages; without, boxes still cite them."""
    # Boxes cite their statements whether or not the job prints them.
    found = find_statements(engine.store, templates, tabs)
    engine.statements = {(s.page, s.copy, s.line): s for s in found}
    doc = None
    for pc in ORDER:
        if pc not in selection:
            continue
        page, copy = pc
        doc = join(doc, engine.fill(page, copy, templates[page], tabs[page]))
    if found and statements:
        text = "".join(l + "\r\n" for l in split_lines(templates[STATEMENT]))
        filled = keep_review_marks(fill_statement_template(text, found, engine.store, doc is None), engine.review)
        # each statement opens with its own section break
        doc = join(doc, filled, page_break=False)
    return doc


def output_bytes(doc):
    lines = split_lines(doc)
    s = "".join(l + "\r\n" for l in lines)
    return "".join(ch if ord(ch) < 128 else "?" for ch in s).encode("ascii")


def read_rf9(data):
    """The answer store of a client file's bytes."""
    text = data.decode("cp1252", errors="strict") if False else bytes_to_text(data)
    lines = text.split("\n")
    lines = [l[:-1] if l.endswith("\r") else l for l in lines]
    store = {}
    i = 2
    for p in range(20):
        for c in range(PAGE_COPIES[p]):
            i += 1
            for k in range(PAGE_LINES[p]):
                t = lines[i] if i < len(lines) else ""
                o = lines[i + 1] if i + 1 < len(lines) else "0"
                i += 2
                if t or o.strip() not in ("0", ""):
                    store[(p, c, k)] = (t, o.strip() not in ("0", ""))
    return store


CP1252_HOLES = {0x81, 0x8D, 0x8F, 0x90, 0x9D}


def bytes_to_text(b):
    out = []
    for x in b:
        if x in CP1252_HOLES:
            out.append(chr(x))
        else:
            out.append(bytes([x]).decode("cp1252"))
    return "".join(out)


def text_to_bytes(t):
    out = bytearray()
    for ch in t:
        if ord(ch) in CP1252_HOLES:
            out.append(ord(ch))
        else:
            try:
                out += ch.encode("cp1252")
            except UnicodeEncodeError:
                out += b"?"
    return bytes(out)


def write_rf9(store):
    """Bytes of a client file holding store ((p,c,k) -> (text, overridden))."""
    parts = ["Tessel_19", " 2.30900000000000E+0001"]
    for p in range(20):
        for c in range(PAGE_COPIES[p]):
            parts.append("***** Page %d; Cont %d" % (p, c))
            for k in range(PAGE_LINES[p]):
                t, o = store.get((p, c, k), ("", False))
                parts.append(t)
                parts.append("1" if o else "0")
    return text_to_bytes("".join(x + "\r\n" for x in parts))
