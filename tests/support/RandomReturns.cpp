/*
 * Builds client returns from a seed for tests: each maker collects (page, copy, line, override,
 * text) entries in a RandomReturn, and fill() writes them into a TAnswer. MakeRandomReturn places
 * a few entries through the lines:: layout helpers. MakeCrossCheckReturn fills a return at fixed
 * addresses with amounts in many typed forms and junk. MakeScatteredReturn adds noise at random
 * addresses on top of that. WriteReturnsFolder saves a folder that alternates edited copies of a
 * sample file with random returns. Each generator's words are mapped to numbers by hand here, so a
 * seed gives the same entries on every standard library.
 */
#include "RandomReturns.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <tuple>

#include "TestSupport.h"
#include "answers/Lines.h"
#include "errors/ErrorReport.h"
#include "explain/Explain.h"
#include "files/ClientFile.h"

namespace tessel::test {

// Entries are written in order, so a later entry for the same address is written after an earlier
// one.
void RandomReturn::fill(TAnswer& store) const {
    for (const Entry& e : entries) {
        store.SetText(e.page, e.copy, e.line, e.text);
        store.SetOvRide(e.page, e.copy, e.line, e.ov);
    }
}

RandomReturn MakeRandomReturn(unsigned seed) {
    std::mt19937 rng(seed);
    // pick takes the raw word modulo n, so n must be positive; chance(30) is true when the pick is
    // 0 to 29.
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const auto chance = [&](int percent) { return pick(100) < percent; };
    static const char* const kAmounts[] = {
        "",           "1,000",  "15,000",   "250000", "1,015,000", "(1,733)",       "$(2,500)",
        "-300",       "12.5",   "9,999.49", "abc",    "5.",        "6,000,000,000", "999,999,999,999",
        "2147483647", "30,000", "500,001",  "0"};
    static const char* const kDonees[] = {"John Smith",  "JOHN SMITH",  "john smith ",  "Mary Jones",
                                          "Nephew, Bob", "Trust | Ann", "Grandchild 1", " "};
    static const char* const kPeriods[] = {"1976", "3/1977", "1998",    "2005",
                                           "2010", "2018",   "Q3/1977", "abc"};
    const auto amount = [&] { return std::string(kAmounts[pick(std::size(kAmounts))]); };
    RandomReturn out{seed, {}};
    const auto put = [&](int page, int copy, int line, std::string text) {
        out.entries.push_back({page, copy, line, false, std::move(text)});
    };
    for (int part = 1; part <= 3; ++part)
        for (const bool spouse : {false, true}) {
            const lines::GiftList page2 = lines::Page2Gifts(part, spouse);
            const lines::GiftList more = lines::ContinuationGifts(part, spouse);
            // Each of the three parts, with and without spouse, gets 0 to 3 gifts. About 30% of
            // them go on a random continuation copy and the rest on page 2. Items are drawn
            // freely, so two gifts can hit the same item and add a second entry for the same
            // lines.
            for (int n = pick(4); n > 0; --n) {
                const bool continued = chance(30);
                const lines::GiftList& l = continued ? more : page2;
                const int copy = continued ? pick(lines::Continuation::kScheduleACopies) : 0;
                const int i = pick(l.items);
                put(l.page, copy, l.a(i), std::to_string(i + 1));
                put(l.page, copy, l.B(i), kDonees[pick(std::size(kDonees))]);
                put(l.page, copy, l.F(i), amount());
                if (chance(30)) put(l.page, copy, l.mark(i), "X");
            }
        }
    for (int n = pick(3); n > 0; --n) {
        const int r = pick(lines::ScheduleBRows.items);
        put(lines::ScheduleBRows.page, 0, lines::ScheduleBRows.C(r), amount());
        put(lines::ScheduleBRows.page, 0, lines::ScheduleBRows.D(r), amount());
        put(lines::ScheduleBRows.page, 0, lines::ScheduleBRows.E(r), amount());
    }
    namespace ws = lines::Worksheet;
    // Rows fill from row 0 upward and stop at the first failed 40% draw, so the filled rows always
    // run without a gap.
    for (int k = 0; k < ws::kRows && chance(40); ++k) {
        put(lines::Page19::kPage, 0, ws::Line(ws::A, k), kPeriods[pick(std::size(kPeriods))]);
        put(lines::Page19::kPage, 0, ws::Line(ws::B, k), amount());
    }
    if (chance(30))
        put(lines::Page4::kPage, 0, lines::ScheduleCRows.E(pick(lines::ScheduleCRows.items)), amount());
    if (chance(30)) put(lines::Page5::kPage, 0, lines::ScheduleDPart3Rows(false).C(0), amount());
    if (chance(30)) put(lines::Page1::kPage, 0, lines::Page1::Part2Line18.line, amount());
    // Overrides, on computed lines and on others.
    const std::vector<LineAddress>& computed = ComputedLines();
    for (int n = pick(4); n > 0; --n) {
        // Each override is flagged true and lands on a line from ComputedLines; repeats of one
        // address are possible.
        const LineAddress at = computed[static_cast<size_t>(pick(static_cast<int>(computed.size())))];
        out.entries.push_back({at.page, at.copy, at.line, true, amount()});
    }
    return out;
}

std::vector<std::string> WriteReturnsFolder(const std::string& folder, int count,
                                            const std::string& samplePath) {
    // The reporter with an empty handler stays in scope for the whole loop, covering every read
    // and save below.
    const ScopedErrorReporter quiet([](const ErrorReport&) {});
    const std::string sample = ReadBytes(samplePath);
    std::vector<std::string> files;
    for (int i = 0; i < count; ++i) {
        char name[32];
        // Four-digit padding keeps the names in index order when sorted, for counts up to 10000:
        // return0007.rf9 comes before return0012.rf9.
        std::snprintf(name, sizeof name, "return%04d.rf9", i);
        const std::string path = (std::filesystem::path(folder) / name).string();
        if (i % 2 == 0) {
            // Each copy is another client: its own SSN, so that copies are
            // not taken for the sample's spouse.
            char ssn[16];
            std::snprintf(ssn, sizeof ssn, "900-%02d-%04d", i / 10000 % 100, i % 10000);
            TAnswer store;
            ReadClientFile(sample, store, samplePath);
            store.SetText(1, 0, 2, ssn);
            SaveClientFileAtomically(path, store);
        } else {
            TAnswer store;
            // Odd indexes get seeds 1, 2, 3 and so on: i = 1 gives seed 1 and i = 3 gives seed 2,
            // so no two random files share a seed.
            MakeRandomReturn(static_cast<unsigned>(i / 2 + 1)).fill(store);
            SaveClientFileAtomically(path, store);
        }
        files.push_back(path);
    }
    return files;
}

}  // namespace tessel::test

namespace tessel::test {

namespace {

// Draws from one seed. The mapping from the generator's words to numbers is
// written out here, so that a seed makes the same return on every library.
class Draw {
public:
    explicit Draw(unsigned seed) : rng_(seed) {}
    // Dividing a 32-bit word by 2^32 gives a value in [0, 1) that never reaches 1.
    double real() { return static_cast<double>(rng_()) / 4294967296.0; }
    bool chance(double p) { return real() < p; }
    // Both bounds are included: between(3, 5) returns 3 plus the word modulo 3.
    long long between(long long lo, long long hi) {
        return lo + static_cast<long long>(rng_() % static_cast<unsigned long long>(hi - lo + 1));
    }
    template <typename T>
    const T& choice(const std::vector<T>& from) {
        // The vector must not be empty.
        return from[static_cast<size_t>(between(0, static_cast<long long>(from.size()) - 1))];
    }
    // k different numbers of 0 .. n - 1 (all of them, in order, when k >= n).
    std::vector<int> sample(int n, int k) {
        std::vector<int> all(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) all[static_cast<size_t>(i)] = i;
        if (k >= n) return all;
        // Each of the first k slots is swapped with a random slot from itself onward, giving k
        // different values in random order. When k >= n no word is drawn, and later draws shift
        // accordingly.
        for (int i = 0; i < k; ++i) std::swap(all[static_cast<size_t>(i)], all[static_cast<size_t>(between(i, n - 1))]);
        all.resize(static_cast<size_t>(k));
        return all;
    }

private:
    std::mt19937 rng_;
};

std::string grouped(long long v) {
    std::string digits = std::to_string(v);
    // Inserts a comma every three digits, working from the right: 1234567 becomes 1,234,567.
    // Callers here pass only non-negative values.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<size_t>(at), ",");
    return digits;
}

const std::vector<std::string> kJunk = {"abc", "$",   "-",    "1.2.3", " ", "()",  "1e3",   "+5",    "\u20ac5", "1e-5",
                                        "12-34", "--7", "(1,2)", "0x10", "1 000", ".5", "5.", "1e400", "X", "N/A"};
const std::vector<std::string> kCrossDonees = {
    "John Smith", "JOHN SMITH",   "john smith",   "John Smith ",  "Mary Jones",   "mary jones",
    "\u00c9lise Dupont", "\u00e9lise dupont", "\u00c9LISE DUPONT", "Trust for Ann", "Ann's Trust", "Grandchild 1",
    "Grandchild 2", "GRANDCHILD 1", " ", "Z\u00f6e M\u00fcller", "Charity | Fund", "Nephew, Bob"};
const std::vector<std::string> kSplitMarks = {"X", "X", "X", "x", "", "", " X", "X "};

std::vector<std::string> crossPeriods() {
    std::vector<std::string> out;
    // The 46 years 1976 to 2021 come first and 21 odd forms follow, so a choice picks an odd form
    // 21 times in 67.
    for (int y = 1976; y <= 2021; ++y) out.push_back(std::to_string(y));
    for (const char* p : {"1/1977", "2/1977", "3/1977", "4/1977", "3/1980", "2/1999", "5/1977", "0/1977", "Q3/1977",
                          "/1977", " 3/1977", "3/", "1,998", "1998.0", "-1998", "abc", "1998 ", "19 98", "$2005",
                          "2005-", "(2010)"})
        out.emplace_back(p);
    return out;
}

// An amount in one of the forms preparers type, or junk.
std::string crossAmount(Draw& d) {
    // One real draw picks the form. Below 0.10 the text is empty. Up to 0.35 it is a plain or
    // grouped value up to 200000, and up to 0.50 a grouped value up to 3,000,000. Negatives take
    // up to 0.58, fractions up to 0.68, and dollar, percent or padded forms up to 0.74. Very large
    // values take up to 0.80 and junk up to 0.90; the rest are plain values up to 50000. Branches
    // draw different numbers of words, so later draws depend on the form chosen.
    const double r = d.real();
    if (r < 0.10) return "";
    if (r < 0.35) {
        const long long v = d.between(0, 200000);
        return d.chance(0.6) ? grouped(v) : std::to_string(v);
    }
    if (r < 0.50) return grouped(d.between(0, 3000000));
    if (r < 0.58) {
        const long long v = d.between(1, 99999);
        return d.choice(std::vector<std::string>{"(" + grouped(v) + ")", "-" + std::to_string(v), "-" + grouped(v),
                                                 std::to_string(v) + "-", "$(" + grouped(v) + ")"});
    }
    if (r < 0.68) {
        const long long v = d.between(0, 99999);
        const std::string n = std::to_string(v);
        return d.choice(std::vector<std::string>{n + ".5", "-" + n + ".5", grouped(v) + ".50", "$" + grouped(v) + ".49",
                                                 n + ".51", n + ".25", n + ".999", n + ".4999999999"});
    }
    if (r < 0.74) {
        const long long v = d.between(0, 9999);
        const std::string n = std::to_string(v);
        return d.choice(std::vector<std::string>{"$" + grouped(v), n + "%", "$ " + grouped(v) + ".00", " " + n + " "});
    }
    if (r < 0.80)
        return d.choice(std::vector<std::string>{"1e12", "1,000,000,000,000", "6,000,000,000", "5,400,000,000",
                                                 "12,000,000,000", "(20,000,000,000)", "999,999,999,999",
                                                 "123456789012345678", "2147483647", "5366700000", "5366711617"});
    if (r < 0.90) return d.choice(kJunk);
    return std::to_string(d.between(0, 50000));
}

std::string smallIntText(Draw& d) {
    return d.choice(std::vector<std::string>{"1", "2", "3", "7", "10", "0", "-2", "2.5", "abc", "1,0", " 4 ",
                                             "99999999999"});
}

using Answers = std::map<std::tuple<int, int, int>, std::pair<std::string, bool>>;

RandomReturn entriesOf(unsigned seed, const Answers& answers) {
    RandomReturn out{seed, {}};
    // The map is ordered by (page, copy, line), so entries come out sorted with one per address.
    for (const auto& [at, answer] : answers)
        out.entries.push_back({std::get<0>(at), std::get<1>(at), std::get<2>(at), answer.second, answer.first});
    return out;
}

}  // namespace

RandomReturn MakeCrossCheckReturn(unsigned seed) {
    Draw d(seed);
    Answers e;
    const auto put = [&](int p, int c, int l, const std::string& t, bool ov = false) {
        // Empty text without the override flag adds nothing and leaves an earlier entry at that
        // address in place. Any other put replaces that entry.
        if (!t.empty() || ov) e[{p, c, l}] = {t, ov};
    };
    const auto maybeOv = [&](int p, int c, int l, const std::function<std::string()>& make, double prob = 0.12) {
        // make() runs only when the chance hits, so how many words are drawn depends on earlier
        // outcomes.
        if (d.chance(prob)) put(p, c, l, make(), true);
    };
    const auto amount = [&] { return crossAmount(d); };
    const std::vector<std::string> periods = crossPeriods();
    // Most of the chances below are scaled by this density.
    const double dens = d.choice(std::vector<double>{0.15, 0.4, 0.8});  // how full the return is

    // Page 1.
    put(1, 0, 0, d.choice(std::vector<std::string>{"Ann", "\u00c9lise", "", "Bob Q."}));
    put(1, 0, 1, d.choice(std::vector<std::string>{"Smith", "M\u00fcller", "", "O'Brien"}));
    maybeOv(1, 0, 10, [&] { return smallIntText(d); }, 0.15);
    maybeOv(1, 0, 33, amount);
    maybeOv(1, 0, 36, amount);
    if (d.chance(dens)) put(1, 0, 39, amount());
    if (d.chance(dens)) put(1, 0, 44, amount());
    for (const int l : {29, 30, 32, 38, 45, 46}) maybeOv(1, 0, l, amount, 0.05);

    // Page 2: the items of each list.
    struct List {
        // first is the line of item 0's first field and step the lines per item. nA is the
        // amount's offset from an item's first line, and mark0 the mark line of item 0.
        int first, step, nA, mark0;
    };
    for (const List& list : {List{3, 7, 4, 31}, List{38, 7, 4, 66}, List{75, 8, 5, 107}, List{115, 8, 5, 147},
                             List{157, 8, 5, 189}, List{197, 8, 5, 229}})
        for (int i = 0; i < 4; ++i) {
            if (!d.chance(dens)) continue;
            // For List{75, 8, 5, 107} and i = 2, the item line is 91, the donee 92, the amount 96
            // and the mark 109.
            const int a = list.first + list.step * i;
            put(2, 0, a, d.chance(0.9) ? d.choice(std::vector<std::string>{"1", "2", std::to_string(i + 1), "", "A"}) : "");
            put(2, 0, a + 1, d.chance(0.92) ? d.choice(kCrossDonees) : "");
            put(2, 0, a + list.nA, amount());
            put(2, 0, list.mark0 + i, d.choice(kSplitMarks));
            if (d.chance(0.1)) {  // stale computed columns, maybe overridden
                // The two lines after the amount get an amount, and each is flagged as an override
                // half the time.
                put(2, 0, a + list.nA + 1, amount(), d.chance(0.5));
                put(2, 0, a + list.nA + 2, amount(), d.chance(0.5));
            }
        }
    for (const int l : {3, 73, 74, 156, 238}) maybeOv(2, 0, l, amount, 0.04);

    // The Schedule A continuation pages.
    for (int pg = 6; pg <= 11; ++pg) {
        const bool part1 = pg == 6 || pg == 7;
        const int step = part1 ? 7 : 8, nA = part1 ? 4 : 5, mark0 = part1 ? 301 : 350, total = part1 ? 296 : 325;
        for (int c = 0; c < 5; ++c) {
            if (d.real() < 0.45 * dens) {
                // Page 8 lists 40 twice, so a full 40 rows comes up 2 times in 6 there, against 1
                // in 6 elsewhere.
                const int rows = pg != 8 ? d.choice(std::vector<int>{1, 2, 3, 5, 8, 40})
                                         : d.choice(std::vector<int>{1, 3, 8, 20, 40, 40});
                // sample(40, 40) returns rows 0 to 39 in order.
                for (const int j : d.sample(40, rows)) {
                    const int a = 2 + step * j;
                    put(pg, c, a, d.chance(0.9) ? d.choice(std::vector<std::string>{"1", "2", std::to_string(j + 1), ""}) : "");
                    put(pg, c, a + 1, d.chance(0.92) ? d.choice(kCrossDonees) : "");
                    put(pg, c, a + nA, amount());
                    put(pg, c, mark0 + j, d.choice(kSplitMarks));
                }
            }
            if (d.chance(0.1))
                put(pg, c, total, d.choice(std::vector<std::string>{"5", "-5", "0", "abc", "1,000", amount()}), d.chance(0.3));
            maybeOv(pg, c, 0, [&] { return d.choice(std::vector<std::string>{"1", "7", "", "p"}); }, 0.08);
            maybeOv(pg, c, 1, [&] { return d.choice(std::vector<std::string>{"1", "4", "", "n"}); }, 0.08);
        }
    }

    // Page 3: Schedule B and Part 4.
    for (int k = 0; k < 12; ++k)
        if (d.real() < dens * 0.6) {
            put(3, 0, 2 + 5 * k, d.choice(periods));
            put(3, 0, 3 + 5 * k, d.choice(std::vector<std::string>{"Kansas City", "", "Ogden"}));
            put(3, 0, 4 + 5 * k, amount());
            put(3, 0, 5 + 5 * k, amount());
            put(3, 0, 6 + 5 * k, amount());
        }
    for (const int l : {82, 83, 86})
        if (d.real() < dens * 0.5) put(3, 0, l, amount());
    maybeOv(3, 0, 79, amount);
    for (const int l : {72, 73, 76, 78, 90}) maybeOv(3, 0, l, amount, 0.04);

    // Page 12: copy 0 rows, copy 1 column D.
    if (d.real() < dens * 0.6)
        for (const int k : d.sample(40, d.choice(std::vector<int>{1, 3, 10, 40})))
            for (const int off : {2, 3, 4, 5, 6}) put(12, 0, off + 5 * k, off >= 4 ? amount() : "1999");
    if (d.chance(0.25))
        for (const int k : d.sample(40, d.choice(std::vector<int>{1, 4}))) {
            put(12, 1, 5 + 5 * k, amount());
            put(12, 1, 4 + 5 * k, amount());
        }

    // Page 4: Schedule D, Part 1, column C, and Schedule C.
    for (int k = 0; k < 6; ++k) {
        if (d.real() < dens * 0.5) put(4, 0, 4 * k + 2, amount());
        if (d.real() < dens * 0.5) put(4, 0, 26 + 4 * k, amount());
        if (d.chance(0.05)) put(4, 0, 4 * k, "stale", d.chance(0.5));
    }
    for (int r = 0; r < 7; ++r)
        if (d.real() < dens * 0.3) {
            put(4, 0, 55 + 8 * r, amount());
            put(4, 0, 48 + 8 * r, "Spouse");
        }
    if (d.real() < dens * 0.3) put(4, 0, 111, amount());
    maybeOv(4, 0, 109, amount);
    maybeOv(4, 0, 113, amount);
    maybeOv(4, 0, 106, amount, 0.04);

    // Pages 13 and 14: column C.
    for (const int pg : {13, 14}) {
        if (d.real() < dens * 0.5)
            for (const int r : d.sample(40, d.choice(std::vector<int>{1, 3, 10}))) put(pg, 0, 5 * r + 5, amount());
        if (d.chance(0.05)) put(pg, 0, 2, "stale", true);
    }

    // Page 5: Schedule D, Parts 2 and 3.
    for (const int first : {58, 100})
        for (int r = 0; r < 6; ++r)
            if (d.real() < dens * 0.5) put(5, 0, first + 7 * r + 2, amount());
    for (const int l : {51, 54, 55})
        if (d.real() < dens * 0.4) put(5, 0, l, amount());
    maybeOv(5, 0, 50, amount);
    maybeOv(5, 0, 53, amount, 0.04);

    // Pages 15 and 16: column C.
    for (const int pg : {15, 16})
        if (d.real() < dens * 0.5)
            for (const int r : d.sample(40, d.choice(std::vector<int>{1, 3, 10}))) put(pg, 0, 2 + 7 * r + 2, amount());

    // Page 19: the worksheet.
    if (d.chance(dens)) {
        if (d.chance(0.4)) put(19, 0, 2, amount());
        std::vector<int> rows = d.sample(24, d.choice(std::vector<int>{1, 2, 4, 8, 24}));
        // Sorting fixes which draws go to which row: the puts below then draw in row order, not in
        // the order sample returned.
        std::sort(rows.begin(), rows.end());
        for (const int k : rows) {
            const int b = 12 * k;
            put(19, 0, b + 13, d.chance(0.9) ? d.choice(periods) : "");
            put(19, 0, b + 14, amount());
            if (d.chance(0.3)) put(19, 0, b + 20, amount());
            for (const int l : {b + 17, b + 18, b + 21, b + 23, 301 + k}) maybeOv(19, 0, l, amount, 0.06);  // guarded
            for (const int l : {b + 15, b + 19, 326 + k}) maybeOv(19, 0, l, amount, 0.03);
        }
    }
    for (const int l : {300, 325, 350, 6})
        if (d.chance(0.06)) put(19, 0, l, amount(), d.chance(0.5));

    return entriesOf(seed, e);
}

RandomReturn MakeScatteredReturn(unsigned seed) {
    RandomReturn out = MakeCrossCheckReturn(seed);
    // A second generator, seeded from the first (wrapping modulo 2^32), leaves the cross-check
    // return's draws as they are.
    Draw d(seed * 7919u + 1u);
    const std::vector<std::string> periods = crossPeriods();
    for (int n = d.choice(std::vector<int>{50, 200, 600}); n > 0; --n) {
        const int p = static_cast<int>(d.between(1, 19));
        const int lastCopy = PageLastCopy[static_cast<size_t>(p)];
        // Nine times in ten the copy is capped at 4. Pages 1 to 19 index both tables.
        const int c = static_cast<int>(d.between(0, d.chance(0.9) ? std::min(lastCopy, 4) : lastCopy));
        const int l = static_cast<int>(d.between(0, PageLastLine[static_cast<size_t>(p)]));
        std::string text;
        // Cases 0 and 1 give an amount, 2 in 6 of the time; case 5 leaves the text empty.
        switch (d.between(0, 5)) {
            case 0:
            case 1: text = crossAmount(d); break;
            case 2: text = d.choice(periods); break;
            case 3: text = d.choice(kSplitMarks); break;
            case 4: text = d.choice(kCrossDonees); break;
            default: break;
        }
        // These entries bypass put, so empty non-override texts and repeated addresses can appear.
        // They are appended after the sorted cross-check entries.
        out.entries.push_back({p, c, l, d.chance(0.3), text});
    }
    return out;
}

}  // namespace tessel::test
