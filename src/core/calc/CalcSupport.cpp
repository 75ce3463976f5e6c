#include "calc/CalcSupport.h"

#include <cstdint>
#include <cstdio>

#include "calc/LineRecord.h"

namespace tessel {

std::string WholeAmountText(double value) {
    return TrimLeading(TrimTrailing(FormatNumber("%12.0n", value)));
}

std::string RateText(double value) {
    return FormatNumber("%5.3n", value);
}

std::string DollarText(double value) {
    return "$" + WholeAmountText(value);
}

std::string PercentText(double share) {
    return FloatToGeneral(share * 100) + "%";
}

std::string DecimalShareText(double share) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", share);
    return text;
}

namespace calc {

// A pass reads thousands of amounts, nearly all of them whole numbers with
// separators, which PlainWholeAmount reads directly; Str2Float_0's parse,
// round and re-parse gives the same (a zero without sign, as the rounding
// writes it).
double WholeDollars(std::string_view text) {
    if (text.empty()) return 0;
    if (const std::optional<double> plain = PlainWholeAmount(text)) return *plain == 0 ? 0 : *plain;
    return Str2Float_0(text);
}

void SplitGift(TAnswer& s, const lines::GiftList& list, int copy, int i, const char* unsplitG) {
    const LineAddress f{list.page, copy, list.F(i)};
    const LineAddress g{list.page, copy, list.G(i)};
    LineRule columnG(s, g);
    LineRule columnH(s, {list.page, copy, list.H(i)});
    if (Marked(s, list.page, copy, list.mark(i))) {
        // G is rounded (halves away from zero) before H is taken from it, so an
        // odd dollar goes to G.
        columnG.is(RuleForm::Half, "one-half of column F, as the gift is split with the spouse");
        columnG.put(WholeAmountText(columnG.whole(f) / 2));
        columnH.is(RuleForm::Sum, "column F minus column G, as the gift is split with the spouse");
        const double fValue = columnH.whole(f);
        const double gValue = columnH.whole(g, -1);
        columnH.put(WholeAmountText(fValue - gValue));
    } else {
        columnG.is(RuleForm::Fixed, *unsplitG == '\0' ? "left empty, as the gift is not split"
                                                      : "0.00, as the gift is not split");
        columnG.put(unsplitG);
        columnH.is(RuleForm::Sum, "column F, as the gift is not split");
        columnH.put(WholeAmountText(columnH.whole(f)));
    }
}

}  // namespace calc
}  // namespace tessel
