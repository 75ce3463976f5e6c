// Builds Qt widgets from a parsed page layout (files/Layout.h). The page
// controls carry what binds them to the answers as dynamic properties:
//   "layoutClass"  the layout class name ("TEdit", "TCheckBox", ...)
//   "tag"          the integer Tag
//   "styleLookup"  the style lookup name in upper case ("EDITOVERRIDEABLE", ...),
//                  which the style book matches with attribute selectors.
#pragma once

#include <QColor>
#include <QSize>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "files/Layout.h"

class QWidget;
class QObject;

namespace tessel::platform {

// The page control classes the window treats differently.
enum class ControlClass { Other, Label, Edit, Memo, CheckBox, Button, CalloutPanel };

struct PageControl {
    QWidget* widget = nullptr;
    ControlClass cls = ControlClass::Other;
    int tag = 0;
};

struct HelpCallouts {
    QWidget* button = nullptr;
    std::vector<QWidget*> panels;  // children of the button in the layout
};

// What one build put on the page panel.
struct BuiltPage {
    // Every built control, depth first in file order (the tab order).
    std::vector<PageControl> controls;
    // Help buttons and their callout panels, which the builder places on the
    // page panel (so the button does not clip them), hidden.
    std::vector<HelpCallouts> callouts;
    // The page size of the root objects in layout units (0 when none gave one).
    QSize layoutSize;
};

struct BuildOptions {
    // Layout units to pixels: positions, sizes and font sizes are multiplied by it.
    double scale = 1.0;
};

class LayoutBuilder {
public:
    virtual ~LayoutBuilder() = default;
    // Adds the controls of `roots` to `panel` and applies the root objects'
    // size and fill to the panel. Throws LayoutError for a value it cannot use.
    virtual BuiltPage build(const std::vector<LayoutObject>& roots, QWidget* panel,
                            const BuildOptions& options) = 0;
};

// The builder that makes real Qt widgets.
std::shared_ptr<LayoutBuilder> QtLayoutBuilder();

// Properties of a page control.
ControlClass ClassOf(const QObject* control);
int TagOf(const QObject* control);
QString StyleOf(const QObject* control);
// Sets the style lookup name (stored upper case) and re-polishes the widget so
// the style book's selectors see the change.
void SetStyle(QWidget* control, const QString& style);

// A layout colour value: claName identifiers (SVG colour names), claNull,
// xAARRGGBB or #AARRGGBB. Gives an invalid colour for claNull or junk.
QColor LayoutColor(const std::string& value);

}  // namespace tessel::platform
