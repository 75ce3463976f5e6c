// Templates and tab files are installed data but can be damaged: the tab file
// reader and the template walk must never crash or hang on any bytes. The
// first byte chooses which reader gets the rest.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "answers/Answers.h"
#include "errors/ErrorReport.h"
#include "print/PrtSend.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const tessel::ScopedErrorReporter quiet([](const tessel::ErrorReport&) {});
    static tessel::TAnswer store;
    static const bool filled = [] {
        store.SetText(2, 0, 3, "/*4/");  // an answer holding a marker, walked again
        store.SetText(2, 0, 4, "/*3/");  // and one leading back to it
        store.SetText(2, 0, 5, "Mu\xC3\xB1oz {x} \\fs48");
        store.SetText(2, 0, 6, "X");
        return true;
    }();
    (void)filled;
    if (size == 0) return 0;
    static tessel::PrintEngine engine;
    engine.Store = &store;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1) {
        engine.ReadTabFile(bytes);
    } else {
        engine.WorkText.assign(bytes);
        tessel::TabWidthArray widths{};
        widths.fill(1.5);
        try {
            engine.SubstituteMarkers(2, 0, widths);
        } catch (const std::exception&) {
            // A marker beyond the page's lines ends the job with a message.
        }
    }
    return 0;
}
