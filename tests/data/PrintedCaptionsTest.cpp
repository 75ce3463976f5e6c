// The printed pages read like the IRS form: the sample's page copies, printed
// with the installed templates, show the form's captions of each page in the
// form's order (tests/fixtures/form709-captions.txt), so a dropped, moved or
// misworded caption is caught.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "PageFiles.h"
#include "answers/Ansi.h"
#include "calc/Settle.h"
#include "files/ClientFile.h"
#include "print/PrtSend.h"

namespace tessel::test {
namespace {

// The visible text of a rich-text document, one entry per sheet (split at
// "\page"). Destinations, the font and colour tables and hidden text are
// skipped; paragraph, line, cell and tab breaks read as blanks.
std::vector<std::string> SheetTexts(const std::string& rtf) {
    struct State {
        bool skip = false;
        bool hidden = false;
    };
    std::vector<State> stack{State{}};
    std::vector<std::string> sheets(1);
    auto emit = [&](const std::string& s) {
        if (!stack.back().skip && !stack.back().hidden) sheets.back() += s;
    };
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const std::map<std::string, std::string> symbols{
        {"par", " "},           {"line", " "},          {"cell", " "},     {"row", " "},
        {"tab", " "},           {"endash", "\u2013"},   {"emdash", "\u2014"}, {"bullet", "\u2022"},
        {"lquote", "\u2018"},   {"rquote", "\u2019"},   {"ldblquote", "\u201C"}, {"rdblquote", "\u201D"}};
    size_t i = 0;
    while (i < rtf.size()) {
        const char c = rtf[i];
        if (c == '{') {
            stack.push_back(stack.back());
            if (rtf.compare(i + 1, 2, "\\*") == 0) stack.back().skip = true;
            ++i;
        } else if (c == '}') {
            if (stack.size() > 1) stack.pop_back();
            ++i;
        } else if (c == '\r' || c == '\n') {
            ++i;
        } else if (c != '\\') {
            emit(std::string(1, c));
            ++i;
        } else if (i + 1 < rtf.size() && !letter(rtf[i + 1])) {
            const char s = rtf[i + 1];
            if (s == '\\' || s == '{' || s == '}') emit(std::string(1, s));
            if (s == '~') emit(" ");  // a blank that does not break
            i += s == '\'' ? 4 : 2;  // a byte written in hex is no caption text here
        } else {
            size_t e = i + 1;
            while (e < rtf.size() && letter(rtf[e])) ++e;
            const std::string word = rtf.substr(i + 1, e - i - 1);
            bool hasParam = false;
            long param = 0;
            const bool negative = e < rtf.size() && rtf[e] == '-';
            if (negative) ++e;
            while (e < rtf.size() && digit(rtf[e])) {
                param = param * 10 + (rtf[e++] - '0');
                hasParam = true;
            }
            if (negative) param = -param;
            if (e < rtf.size() && rtf[e] == ' ') ++e;
            i = e;
            if (word == "u" && hasParam) {
                std::string utf8;
                AppendUtf8(utf8, static_cast<char32_t>(param < 0 ? param + 65536 : param));
                emit(utf8);
                // The fallback character that follows.
                if (i < rtf.size() && rtf[i] == '\\' && i + 1 < rtf.size() && rtf[i + 1] == '\'')
                    i += 4;
                else if (i < rtf.size())
                    ++i;
            } else if (word == "page") {
                sheets.emplace_back();
            } else if (word == "v") {
                stack.back().hidden = !hasParam || param != 0;
            } else if (word == "plain") {
                stack.back().hidden = false;
            } else if (word == "fonttbl" || word == "colortbl" || word == "info" || word == "stylesheet") {
                stack.back().skip = true;
            } else if (const auto it = symbols.find(word); it != symbols.end()) {
                emit(it->second);
            }
        }
    }
    return sheets;
}

// Runs of blanks made one blank, none at either end.
std::string Collapse(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == ' ' || c == '\t') {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Page number -> its captions in order, from the fixture file.
std::map<int, std::vector<std::string>> FormCaptions() {
    std::istringstream in(ReadText(TESSEL_CAPTIONS_FILE));
    std::map<int, std::vector<std::string>> out;
    std::vector<int> pages;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("[page ", 0) == 0) {
            pages.clear();
            std::istringstream numbers(line.substr(6, line.find(']') - 6));
            for (int page; numbers >> page;) pages.push_back(page);
            continue;
        }
        for (int page : pages) out[page].push_back(Collapse(line));
    }
    return out;
}

TEST(PrintedCaptions, EverySampleSheetShowsTheFormsCaptionsInOrder) {
    TAnswer store;
    ASSERT_TRUE(ReadClientFile(ReadText(TESSEL_SAMPLE_FILE), store, "sample.rf9"));
    SettleReturn(store, 10);
    PrintEngine engine;
    const PrintFolders folders{DataDir() / "RTF", DataDir() / "DAT"};
    // The form's sheets only: the statement pages (the sample's attachments) are no form page.
    ASSERT_TRUE(MakePrintDocument(engine, store, folders, AllPrintSelection(), true, false));
    const std::vector<std::string> sheets = SheetTexts(engine.PrintDocument);
    const auto& rows = PrintSelectionRows();
    ASSERT_EQ(sheets.size(), rows.size()) << "one sheet per page copy";
    const auto captions = FormCaptions();
    for (size_t k = 0; k < rows.size(); ++k) {
        const int page = rows[k].page;
        const auto it = captions.find(page);
        ASSERT_NE(it, captions.end()) << "no captions listed for page " << page;
        const std::string text = Collapse(sheets[k]);
        size_t at = 0;
        for (const std::string& caption : it->second) {
            const size_t hit = text.find(caption, at);
            if (hit == std::string::npos) {
                ADD_FAILURE() << "page " << page << " copy " << rows[k].copy << ": \"" << caption
                              << "\" is missing after: " << text.substr(at > 80 ? at - 80 : 0, 240);
                break;
            }
            at = hit + caption.size();
        }
    }
}

}  // namespace
}  // namespace tessel::test
