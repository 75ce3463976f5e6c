#include "answers/Answers.h"

#include <new>

#include "errors/ErrorReport.h"
#include "errors/Codes.h"

namespace tessel {

const std::array<int, kPageCount> PageLastLine = {0,   75,  250, 100, 175, 300, 350, 350, 400, 400,
                                                  400, 400, 250, 400, 400, 300, 300, 300, 300, 400};

const std::array<int, kPageCount> PageLastCopy = {0, 0, 0,  0,  0,  0,  4,  4, 4,  4,
                                                  4, 4, 24, 24, 24, 24, 24, 0, 24, 24};

namespace detail {
int FailPageListAt = 0;
int PageListsMade = 0;
}  // namespace detail

namespace {

std::string addressText(int page, int copy, int line) {
    return "answer address out of range: page " + std::to_string(page) + ", copy " + std::to_string(copy) +
           ", line " + std::to_string(line);
}
}  // namespace

AnswerAddressError::AnswerAddressError(int page, int copy, int line)
    : std::out_of_range(addressText(page, copy, line)) {}

TAnswer::TAnswer() {
    try {
        ProgramName = "Tessel_19";
        VersionNo = 23.09;
        block_ = std::make_unique<RAnswer>();
        PAnsw = block_.get();
        for (int page = 0; page < kPageCount; ++page)
            for (int copy = 0; copy <= PageLastCopy[page]; ++copy) DoPage(page, copy);
    } catch (...) {
        ReportError(codes::kStoreBuildFailed);
    }
}

TAnswer::~TAnswer() = default;

void TAnswer::DoPage(int x, int y) {
    auto list = std::make_unique<AnswerList>();
    AnswerList* raw = list.get();
    PAnsw->Page[x][y] = std::move(list);
    try {
        if (detail::FailPageListAt > 0 && ++detail::PageListsMade == detail::FailPageListAt)
            throw std::bad_alloc();
        const auto n = static_cast<size_t>(PageLastLine[x]) + 1;
        raw->Text.resize(n);
        raw->Obj.resize(n);
    } catch (...) {
        raw->Text.clear();
        raw->Obj.clear();
        ReportError(codes::kPageListFailed);
    }
}

bool TAnswer::ValidAddress(int page, int copy, int line) {
    return page >= 0 && page < kPageCount && copy >= 0 && copy <= PageLastCopy[page] && line >= 0 &&
           line <= PageLastLine[page];
}

AnswerList& TAnswer::List(int page, int copy) {
    return const_cast<AnswerList&>(static_cast<const TAnswer*>(this)->List(page, copy));
}

const AnswerList& TAnswer::List(int page, int copy) const {
    if (page < 0 || page >= kPageCount || copy < 0 || copy > PageLastCopy[page] || !PAnsw ||
        !PAnsw->Page[page][copy])
        throw AnswerAddressError(page, copy, 0);
    return *PAnsw->Page[page][copy];
}

const std::string& TAnswer::Text(int page, int copy, int line) const {
    const AnswerList& list = List(page, copy);
    if (line < 0 || line >= list.Count()) throw AnswerAddressError(page, copy, line);
    return list.Text[static_cast<size_t>(line)];
}

void TAnswer::SetText(int page, int copy, int line, std::string text) {
    AnswerList& list = List(page, copy);
    if (line < 0 || line >= list.Count()) throw AnswerAddressError(page, copy, line);
    list.Text[static_cast<size_t>(line)] = std::move(text);
}

bool TAnswer::OvRide(int page, int copy, int line) const {
    const AnswerList& list = List(page, copy);
    if (line < 0 || line >= list.Count()) throw AnswerAddressError(page, copy, line);
    return list.Obj[static_cast<size_t>(line)].OvRide;
}

void TAnswer::SetOvRide(int page, int copy, int line, bool on) {
    AnswerList& list = List(page, copy);
    if (line < 0 || line >= list.Count()) throw AnswerAddressError(page, copy, line);
    list.Obj[static_cast<size_t>(line)].OvRide = on;
}

}  // namespace tessel
