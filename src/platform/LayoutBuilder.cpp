/*
 * Turns parsed layout objects into Qt widgets on a page panel. QtBuilder::build hides the panel
 * and runs a Builder over each root. The Builder sizes and fills the panel, then walks the objects
 * depth first, choosing a widget factory by class name, with hand-painted PageBox widgets for
 * shapes and containers. Each widget gets its geometry, state and dynamic properties, and is
 * recorded in a BuiltPage together with the callout panels found under help buttons. ClassOf,
 * TagOf, StyleOf and SetStyle read and change those properties later, and LayoutColor parses every
 * colour value the builder meets.
 */
#include "platform/LayoutBuilder.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "files/SafeFile.h"

namespace tessel::platform {

namespace {

// These property names are shared by the builder and by the readers ClassOf, TagOf, StyleOf and
// SetStyle, so they must stay the same in both.
constexpr char kClassProperty[] = "layoutClass";
constexpr char kTagProperty[] = "tag";
constexpr char kStyleProperty[] = "styleLookup";

// Boxes, panels, rules and callouts: painted by hand, which is cheaper than a
// style sheet per widget and needs no style book entries.
class PageBox : public QWidget {
public:
    enum class Line { None, Top, Left };

    explicit PageBox(QWidget* parent) : QWidget(parent) {}

    // An invalid or fully transparent colour is not drawn. Thickness is the pen width in pixels,
    // and radius is the corner radius.
    QColor fill;
    QColor stroke;
    double thickness = 0;
    double radius = 0;
    Line line = Line::None;

protected:
    // A rule paints a solid bar in the stroke colour along the top or left edge and ignores the
    // fill. It is at least 1 pixel wide: thickness 0.4 rounds to 0 and is raised to 1. A box
    // insets its rectangle by half the pen width so the stroke stays inside the widget: a 2-pixel
    // stroke on a 100x50 widget draws from (1,1) to (99,49).
    void paintEvent(QPaintEvent*) override {
        const bool hasFill = fill.isValid() && fill.alpha() > 0;
        const bool hasStroke = stroke.isValid() && stroke.alpha() > 0 && thickness > 0;
        if (!hasFill && !hasStroke) return;
        QPainter p(this);
        if (line != Line::None) {
            if (!hasStroke) return;
            const int t = std::max(1, static_cast<int>(std::lround(thickness)));
            if (line == Line::Top)
                p.fillRect(0, 0, width(), t, stroke);
            else
                p.fillRect(0, 0, t, height(), stroke);
            return;
        }
        // Antialiasing is turned on only for rounded corners.
        p.setRenderHint(QPainter::Antialiasing, radius > 0);
        const double half = hasStroke ? thickness / 2 : 0;
        const QRectF r = QRectF(rect()).adjusted(half, half, -half, -half);
        p.setPen(hasStroke ? QPen(stroke, thickness) : QPen(Qt::NoPen));
        p.setBrush(hasFill ? QBrush(fill) : QBrush(Qt::NoBrush));
        if (radius > 0)
            p.drawRoundedRect(r, radius, radius);
        else
            p.drawRect(r);
    }
};

// Compares ASCII letters only and scans every start position. An empty word always matches, and a
// word longer than the text never does.
bool containsNoCase(const std::string& text, std::string_view word) {
    auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
    if (word.size() > text.size()) return false;
    for (size_t i = 0; i + word.size() <= text.size(); ++i) {
        size_t k = 0;
        while (k < word.size() && lower(text[i + k]) == lower(word[k])) ++k;
        if (k == word.size()) return true;
    }
    return false;
}

// Layout numbers are trusted only within a sane range, so a damaged file
// cannot ask for absurd widget sizes.
int units(double v, double scale) {
    // NaN and infinity become 0. Clamping to ±100000 pixels before rounding keeps the result
    // within int. Example: 10.4 at scale 1.5 is 15.6, which rounds to 16.
    if (!std::isfinite(v)) return 0;
    const double px = std::clamp(v * scale, -100000.0, 100000.0);
    return static_cast<int>(std::lround(px));
}

// Gives the colour property as text for LayoutColor, or an empty string when the property is
// absent.
std::string colorText(const LayoutObject& o, std::string_view property) {
    const LayoutProperty* p = o.find(property);
    if (!p) return {};
    if (p->value.kind == LayoutValue::Kind::Number) {
        // A plain number is an ARGB value, also written as a negative 32-bit
        // number; any other number is no colour.
        const double v = p->value.number;
        // Only whole numbers in the signed or unsigned 32-bit range pass. The low 32 bits are
        // written as "x" followed by eight hex digits: -16777216 becomes "xFF000000".
        if (!(v >= -2147483648.0 && v <= 4294967295.0) || v != std::trunc(v)) return {};
        char buf[16];
        std::snprintf(buf, sizeof buf, "x%08X", static_cast<unsigned>(static_cast<long long>(v) & 0xFFFFFFFF));
        return buf;
    }
    return p->value.text;
}

// The fallback is used only when the property is absent. A property that is present but unreadable
// gives an invalid colour, so nothing is painted.
QColor colorOr(const LayoutObject& o, std::string_view property, QColor fallback) {
    const LayoutProperty* p = o.find(property);
    if (!p) return fallback;
    return LayoutColor(colorText(o, property));  // claNull gives an invalid colour: nothing drawn
}

// Any other value, including "Leading" and an empty string, aligns left.
Qt::Alignment horizontal(const std::string& align) {
    if (align == "Center") return Qt::AlignHCenter;
    if (align == "Trailing") return Qt::AlignRight;
    return Qt::AlignLeft;
}

// Any other value, including an empty string, centres vertically.
Qt::Alignment vertical(const std::string& align) {
    if (align == "Leading") return Qt::AlignTop;
    if (align == "Trailing") return Qt::AlignBottom;
    return Qt::AlignVCenter;
}

class Builder {
public:
    // A scale that is zero, negative or NaN is replaced by 1.0.
    Builder(QWidget* panel, const BuildOptions& options, BuiltPage& out)
        : panel_(panel), scale_(options.scale > 0 ? options.scale : 1.0), out_(out) {}

    // The page's own font: the platform's sans font at the default size.
    void pageFont() {
        // Sets the page font to 12 layout units scaled, at least 1 pixel, and leaves the panel
        // untouched when the font already matches.
        QFont f = panel_->font();
        f.setPixelSize(std::max(1, units(12, scale_)));
        if (f != panel_->font()) panel_->setFont(f);
    }

    void root(const LayoutObject& r) {
        // Width and Height take precedence over Size.Width and Size.Height. The size is kept
        // unscaled, and the largest value over all roots wins.
        const double w = r.number("Width", r.number("Size.Width", 0));
        const double h = r.number("Height", r.number("Size.Height", 0));
        if (w > 0) out_.layoutSize.setWidth(std::max(out_.layoutSize.width(), units(w, 1)));
        if (h > 0) out_.layoutSize.setHeight(std::max(out_.layoutSize.height(), units(h, 1)));
        // Fill.Color is applied only when it is present, and an unreadable value or claNull gives
        // a white window background.
        if (r.find("Fill.Color")) {
            const QColor c = LayoutColor(colorText(r, "Fill.Color"));
            QPalette pal = panel_->palette();
            pal.setColor(QPalette::Window, c.isValid() ? c : QColor(Qt::white));
            panel_->setPalette(pal);
        }
        for (const auto& child : r.children) object(child, panel_, QPoint(0, 0));
    }

private:
    // `origin` is the parent's top left on the page panel, for callouts.
    void object(const LayoutObject& o, QWidget* parent, QPoint origin) {
        // Chooses a factory by class name. A group box is recorded as Other. Every unknown class
        // becomes a PageBox, and only TCalloutPanel among those gets its own kind.
        const std::string& cls = o.className;
        QWidget* w = nullptr;
        ControlClass kind = ControlClass::Other;
        if (cls == "TLabel") {
            w = label(o, parent);
            kind = ControlClass::Label;
        } else if (cls == "TEdit") {
            w = edit(o, parent);
            kind = ControlClass::Edit;
        } else if (cls == "TMemo") {
            w = memo(o, parent);
            kind = ControlClass::Memo;
        } else if (cls == "TCheckBox") {
            w = checkBox(o, parent);
            kind = ControlClass::CheckBox;
        } else if (cls == "TButton") {
            auto* b = new QPushButton(QString::fromStdString(o.string("Text")), parent);
            // Without this, a page button could become the dialog's Enter button just by taking
            // focus.
            b->setAutoDefault(false);
            setFontOf(b, o);
            textColor(o, b, QPalette::ButtonText);
            w = b;
            kind = ControlClass::Button;
        } else if (cls == "TGroupBox") {
            auto* g = new QGroupBox(QString::fromStdString(o.string("Text")), parent);
            setFontOf(g, o);
            w = g;
        } else {
            w = box(o, parent);
            if (cls == "TCalloutPanel") kind = ControlClass::CalloutPanel;
        }

        // Position and size are scaled. A negative size is clamped to 0, but a negative position
        // is kept.
        const QPoint pos(units(o.number("Position.X"), scale_), units(o.number("Position.Y"), scale_));
        w->setGeometry(QRect(pos, QSize(std::max(0, units(o.number("Size.Width"), scale_)),
                                        std::max(0, units(o.number("Size.Height"), scale_)))));
        w->setObjectName(QString::fromStdString(o.name));
        w->setProperty(kClassProperty, QString::fromStdString(cls));
        w->setProperty(kTagProperty, o.tag());
        if (o.find("StyleLookup"))
            w->setProperty(kStyleProperty, QString::fromStdString(o.string("StyleLookup")).toUpper());
        if (o.find("Hint")) w->setToolTip(QString::fromStdString(o.string("Hint")));
        // What a screen reader announces: the line and caption the page shows.
        if (o.find("AccessibleName"))
            w->setAccessibleName(QString::fromStdString(o.string("AccessibleName")));
        if (!o.flag("Enabled", true)) w->setEnabled(false);
        // A control that takes focus but has TabStop off can still be clicked into but is skipped
        // by Tab. A control that never takes focus is left alone.
        if (!o.flag("TabStop", true) && w->focusPolicy() != Qt::NoFocus) w->setFocusPolicy(Qt::ClickFocus);
        if (!o.flag("Visible", true)) w->hide();

        // The control is recorded before its children, which gives the pre-order list that
        // BuiltPage uses as the tab order.
        out_.controls.push_back({w, kind, o.tag()});

        // A help button is any button whose name contains "help" in any letter case.
        const bool help = kind == ControlClass::Button && containsNoCase(o.name, "HELP");
        // An index is stored rather than a reference, because the recursion below can push more
        // callouts and move the vector.
        const size_t helpIndex = out_.callouts.size();
        if (help) out_.callouts.push_back({w, {}});
        // The pixel offset of this widget on the page panel: its own position plus the offsets of
        // all its parents.
        const QPoint here = origin + pos;
        for (const auto& child : o.children) {
            if (help && child.className == "TCalloutPanel") {
                // On the page panel at the button's place, so the button does not clip it.
                const size_t before = out_.controls.size();
                // object() records the callout panel first, so its widget is at index `before`.
                // Its position, relative to the button, is shifted by `here`: for a button at
                // (200,40) inside a group at (10,10), a callout at (0,30) moves to (210,80).
                object(child, panel_, here);
                QWidget* panelWidget = out_.controls[before].widget;
                panelWidget->move(here + panelWidget->pos());
                panelWidget->hide();
                out_.callouts[helpIndex].panels.push_back(panelWidget);
            } else {
                object(child, w, here);
            }
        }
    }

    // Every text control gets its font set, starting from the page's: the
    // window's style book stops fonts from passing from parent to child, so a
    // control left alone would show the desktop's font, neither at the page
    // size nor at the window's magnification.
    void setFontOf(QWidget* w, const LayoutObject& o) const { w->setFont(font(o, panel_->font())); }

    // The layout family comes first, and the inherited family remains as the fallback. The size
    // defaults to 12 units. Style flags are read only from a set value and only ever switch
    // attributes on.
    QFont font(const LayoutObject& o, QFont f) const {
        if (o.find("Font.Family")) {
            const QString family = QString::fromStdString(o.string("Font.Family"));
            if (!family.isEmpty()) f.setFamilies({family, f.family()});
        }
        f.setPixelSize(std::max(1, units(o.number("Font.Size", 12), scale_)));
        if (const LayoutProperty* p = o.find("Font.Style"); p && p->value.kind == LayoutValue::Kind::Set) {
            for (const auto& s : p->value.items) {
                if (s == "fsBold") f.setBold(true);
                if (s == "fsItalic") f.setItalic(true);
                if (s == "fsUnderline") f.setUnderline(true);
                if (s == "fsStrikeOut") f.setStrikeOut(true);
            }
        }
        return f;
    }

    void textColor(const LayoutObject& o, QWidget* w, QPalette::ColorRole role) const {
        // An absent or unreadable FontColor leaves the widget's palette unchanged.
        if (!o.find("FontColor")) return;
        const QColor c = LayoutColor(colorText(o, "FontColor"));
        if (!c.isValid()) return;
        QPalette pal = w->palette();
        pal.setColor(role, c);
        w->setPalette(pal);
    }

    QWidget* label(const LayoutObject& o, QWidget* parent) {
        auto* l = new QLabel(parent);
        // Plain text, so the layout text is never read as rich text.
        l->setTextFormat(Qt::PlainText);
        l->setText(QString::fromStdString(o.string("Text")));
        setFontOf(l, o);
        l->setAlignment(horizontal(o.string("TextAlign")) | vertical(o.string("VertTextAlign")));
        // Labels wrap only when asked to, while memos wrap unless WordWrap is false.
        l->setWordWrap(o.flag("WordWrap", false));
        textColor(o, l, QPalette::WindowText);
        return l;
    }

    QWidget* edit(const LayoutObject& o, QWidget* parent) {
        auto* e = new QLineEdit(parent);
        e->setText(QString::fromStdString(o.string("Text")));
        setFontOf(e, o);
        e->setAlignment(horizontal(o.string("TextAlign")) | Qt::AlignVCenter);
        // A line field cuts its text at 32,767 characters unless told
        // otherwise: an entry may hold more.
        const int n = o.find("MaxLength") ? o.integer("MaxLength", 0) : 0;
        // An absent MaxLength, or one of 0 or less, gives kEntryMaxCharacters.
        e->setMaxLength(n > 0 ? n : kEntryMaxCharacters);
        if (o.find("TextPrompt")) e->setPlaceholderText(QString::fromStdString(o.string("TextPrompt")));
        if (o.flag("ReadOnly", false)) e->setReadOnly(true);
        textColor(o, e, QPalette::Text);
        return e;
    }

    QWidget* memo(const LayoutObject& o, QWidget* parent) {
        auto* m = new QPlainTextEdit(parent);
        m->setPlainText(QString::fromStdString(o.string("Text")));
        setFontOf(m, o);
        m->setLineWrapMode(o.flag("WordWrap", true) ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        // Tab moves to the next control instead of inserting a tab character.
        m->setTabChangesFocus(true);
        textColor(o, m, QPalette::Text);
        return m;
    }

    QWidget* checkBox(const LayoutObject& o, QWidget* parent) {
        auto* c = new QCheckBox(QString::fromStdString(o.string("Text")), parent);
        setFontOf(c, o);
        textColor(o, c, QPalette::WindowText);
        return c;
    }

    QWidget* box(const LayoutObject& o, QWidget* parent) {
        auto* b = new PageBox(parent);
        const std::string& cls = o.className;
        // Rectangles default to a white fill and a 1-unit black stroke. The corner radius is
        // scaled, and a negative radius becomes 0.
        if (cls == "TRectangle") {
            b->fill = colorOr(o, "Fill.Color", Qt::white);
            b->stroke = colorOr(o, "Stroke.Color", Qt::black);
            b->thickness = o.number("Stroke.Thickness", 1);
            b->radius = std::max(0.0, o.number("XRadius", 0)) * scale_;
        } else if (cls == "TLine") {
            b->stroke = colorOr(o, "Stroke.Color", Qt::black);
            // Line thickness is scaled and is at least 1 pixel. Any LineType other than "Left"
            // gives a top rule.
            b->thickness = std::max(1.0, o.number("Stroke.Thickness", 1) * scale_);
            b->line = o.string("LineType") == "Left" ? PageBox::Line::Left : PageBox::Line::Top;
        } else if (cls == "TCalloutPanel") {
            b->fill = colorOr(o, "Fill.Color", QColor(0xFF, 0xFF, 0xE1));
            b->stroke = colorOr(o, "Stroke.Color", QColor(0x80, 0x80, 0x80));
            b->thickness = o.number("Stroke.Thickness", 1);
        } else {
            // TLayout, TPanel, TImage: a plain container unless the layout fills it.
            b->fill = colorOr(o, "Fill.Color", QColor());
            b->stroke = colorOr(o, "Stroke.Color", QColor());
            b->thickness = o.number("Stroke.Thickness", 0);
        }
        // A NaN or negative thickness becomes 0, and any thickness is capped at 50.
        if (!std::isfinite(b->thickness) || b->thickness < 0) b->thickness = 0;
        b->thickness = std::min(b->thickness, 50.0);
        return b;
    }

    QWidget* panel_;
    double scale_;
    BuiltPage& out_;
};

class QtBuilder : public LayoutBuilder {
public:
    BuiltPage build(const std::vector<LayoutObject>& roots, QWidget* panel,
                    const BuildOptions& options) override {
        BuiltPage page;
        // Children added to a visible widget would each need their own show;
        // building under a hidden panel shows them all in one go.
        const bool wasVisible = panel->isVisible();
        // The panel is shown again on both the normal and the throwing path, so an error still
        // leaves it visible. The exception is then passed on to the caller.
        if (wasVisible) panel->hide();
        try {
            Builder b(panel, options, page);
            b.pageFont();
            for (const auto& r : roots) b.root(r);
        } catch (...) {
            if (wasVisible) panel->show();
            throw;
        }
        if (wasVisible) panel->show();
        return page;
    }
};

}  // namespace

// Returns a new builder on each call, owned through a shared pointer.
std::shared_ptr<LayoutBuilder> QtLayoutBuilder() {
    return std::make_shared<QtBuilder>();
}

// Null, a widget without the property, or any other class name gives Other. A group box therefore
// reads back as Other.
ControlClass ClassOf(const QObject* control) {
    if (!control) return ControlClass::Other;
    const QVariant v = control->property(kClassProperty);
    if (!v.isValid()) return ControlClass::Other;
    const QString c = v.toString();
    if (c == QLatin1String("TLabel")) return ControlClass::Label;
    if (c == QLatin1String("TEdit")) return ControlClass::Edit;
    if (c == QLatin1String("TMemo")) return ControlClass::Memo;
    if (c == QLatin1String("TCheckBox")) return ControlClass::CheckBox;
    if (c == QLatin1String("TButton")) return ControlClass::Button;
    if (c == QLatin1String("TCalloutPanel")) return ControlClass::CalloutPanel;
    return ControlClass::Other;
}

int TagOf(const QObject* control) {
    // A widget without the property reads as 0, like a null pointer.
    return control ? control->property(kTagProperty).toInt() : 0;
}

QString StyleOf(const QObject* control) {
    return control ? control->property(kStyleProperty).toString() : QString();
}

// Does nothing when the stored name is already the same. Unpolishing and polishing makes the style
// evaluate its property selectors again, and update() repaints the widget.
void SetStyle(QWidget* control, const QString& style) {
    const QString upper = style.toUpper();
    if (control->property(kStyleProperty).toString() == upper) return;
    control->setProperty(kStyleProperty, upper);
    control->style()->unpolish(control);
    control->style()->polish(control);
    control->update();
}

QColor LayoutColor(const std::string& value) {
    QString v = QString::fromStdString(value).trimmed();
    // The "cla" prefix is matched in any letter case, and the rest is lower-cased for Qt's colour
    // names. claNull gives an invalid colour.
    if (v.startsWith(QLatin1String("cla"), Qt::CaseInsensitive)) {
        const QString name = v.mid(3).toLower();
        if (name == QLatin1String("null")) return {};
        return QColor::fromString(name);
    }
    // A prefixed value needs exactly eight hex digits, read as ARGB: "#80FF0000" is
    // half-transparent red. A six-digit value such as "#FF0000" is invalid here.
    if (v.startsWith(QLatin1Char('x')) || v.startsWith(QLatin1Char('$')) || v.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const uint argb = v.mid(1).toUInt(&ok, 16);
        if (!ok || v.size() != 9) return {};
        return QColor::fromRgba(argb);
    }
    // Anything else is tried as a colour name, and an empty or unknown value gives an invalid
    // colour.
    return QColor::fromString(v.toLower());
}

}  // namespace tessel::platform
