#include "RandomReturns.h"

#include <cstdio>
#include <filesystem>
#include <random>

#include "TestSupport.h"
#include "answers/Lines.h"
#include "errors/ErrorReport.h"
#include "explain/Explain.h"
#include "files/ClientFile.h"

namespace tessel::test {

void RandomReturn::fill(TAnswer& store) const {
    for (const Entry& e : entries) {
        store.SetText(e.page, e.copy, e.line, e.text);
        store.SetOvRide(e.page, e.copy, e.line, e.ov);
    }
}

RandomReturn MakeRandomReturn(unsigned seed) {
    std::mt19937 rng(seed);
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
        const LineAddress at = computed[static_cast<size_t>(pick(static_cast<int>(computed.size())))];
        out.entries.push_back({at.page, at.copy, at.line, true, amount()});
    }
    return out;
}

std::vector<std::string> WriteReturnsFolder(const std::string& folder, int count,
                                            const std::string& samplePath) {
    const ScopedErrorReporter quiet([](const ErrorReport&) {});
    const std::string sample = ReadBytes(samplePath);
    std::vector<std::string> files;
    for (int i = 0; i < count; ++i) {
        char name[32];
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
            MakeRandomReturn(static_cast<unsigned>(i / 2 + 1)).fill(store);
            SaveClientFileAtomically(path, store);
        }
        files.push_back(path);
    }
    return files;
}

}  // namespace tessel::test
