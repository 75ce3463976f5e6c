// A return with every row of every copy filled, shared by the benchmarks.
#include "FullReturn.h"

#include <string>

#include "calc/Calc.h"

namespace tessel::bench {

namespace {

std::string amount(int n) {
    return tessel::WholeAmountText(1000.0 + 37.0 * n);
}

void fillGift(TAnswer& s, int page, int copy, int a, int fOffset, int mark, int n) {
    s.SetText(page, copy, a, std::to_string(n));
    s.SetText(page, copy, a + 1, "Donee " + std::to_string(n % 97));
    s.SetText(page, copy, a + fOffset, amount(n));
    if (n % 3 == 0) s.SetText(page, copy, mark, "X");
}

}  // namespace

void FillEverything(TAnswer& s) {
    int n = 1;
    s.SetText(1, 0, 0, "Pat");
    s.SetText(1, 0, 1, "Doe");
    s.SetText(1, 0, 39, "1,000");
    s.SetText(1, 0, 44, "2,000");
    for (int i = 0; i < 4; ++i) {
        fillGift(s, 2, 0, 3 + 7 * i, 4, 31 + i, n++);
        fillGift(s, 2, 0, 38 + 7 * i, 4, 66 + i, n++);
        fillGift(s, 2, 0, 75 + 8 * i, 5, 107 + i, n++);
        fillGift(s, 2, 0, 115 + 8 * i, 5, 147 + i, n++);
        fillGift(s, 2, 0, 157 + 8 * i, 5, 189 + i, n++);
        fillGift(s, 2, 0, 197 + 8 * i, 5, 229 + i, n++);
    }
    for (int page = 6; page <= 11; ++page) {
        const bool part1 = page <= 7;
        for (int copy = 0; copy < 4; ++copy)
            for (int j = 0; j < 40; ++j)
                fillGift(s, page, copy, 2 + (part1 ? 7 : 8) * j, part1 ? 4 : 5, (part1 ? 301 : 350) + j, n++);
    }
    for (int k = 0; k < 12; ++k)
        for (int col = 2; col <= 6; ++col) s.SetText(3, 0, col + 5 * k, col == 2 ? "1990" : amount(n++));
    for (int copy = 0; copy < 2; ++copy)
        for (int k = 0; k < 40; ++k)
            for (int col = 2; col <= 6; ++col)
                s.SetText(12, copy, col + 5 * k, col == 2 ? "1991" : amount(n++));
    for (int line : {82, 83, 86}) s.SetText(3, 0, line, amount(n++));
    for (int r = 0; r < 7; ++r) s.SetText(4, 0, 55 + 8 * r, amount(n++));
    s.SetText(4, 0, 111, amount(n++));
    for (int k = 0; k < 12; ++k) s.SetText(4, 0, 2 + 4 * k, "100");
    for (int page : {13, 14})
        for (int r = 0; r < 40; ++r) s.SetText(page, 0, 5 + 5 * r, "100");
    for (int r = 0; r < 12; ++r) s.SetText(5, 0, 60 + 7 * r, amount(n++));
    for (int line : {51, 54, 55}) s.SetText(5, 0, line, amount(n++));
    for (int page : {15, 16})
        for (int r = 0; r < 40; ++r) s.SetText(page, 0, 4 + 7 * r, amount(n++));
    s.SetText(19, 0, 2, amount(n++));
    for (int k = 0; k < 24; ++k) {
        s.SetText(19, 0, 12 * k + 13, k % 2 ? std::to_string(1980 + k) : "3/1977");
        s.SetText(19, 0, 12 * k + 14, amount(n++));
        s.SetText(19, 0, 12 * k + 20, amount(n++));
    }
}

}  // namespace tessel::bench
