// A page layout all the way to the widgets on screen (offscreen Qt): any
// text must either be refused with LayoutError or build a page, without a
// crash, whatever the values of its properties.
#include <QApplication>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "files/Layout.h"
#include "platform/LayoutBuilder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "fuzz_page_widgets";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    (void)app;
    static const std::shared_ptr<tessel::platform::LayoutBuilder> builder = tessel::platform::QtLayoutBuilder();
    try {
        const auto roots =
            tessel::ParseLayout(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.psf");
        QWidget panel;
        for (const double scale : {1.0, 0.9}) builder->build(roots, &panel, {scale});
    } catch (const tessel::LayoutError&) {
    }
    return 0;
}
