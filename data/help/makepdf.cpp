// Builds the manual tessel_19.pdf from the help pages, so that the two never
// tell different stories. Usage: makepdf OUTPUT.pdf PAGE.htm...
// Each page's body goes on a new page of the manual, without its navigation
// line (marked <!--nav--> ... <!--/nav-->). Needs no display: run it with
// QT_QPA_PLATFORM=offscreen.
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextStream>

namespace {

QString bodyOf(const QString& html) {
    static const QRegularExpression body(
        "<body[^>]*>(.*)</body>",
        QRegularExpression::DotMatchesEverythingOption | QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression nav("<!--nav-->.*?<!--/nav-->",
                                        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = body.match(html);
    QString out = m.hasMatch() ? m.captured(1) : html;
    out.remove(nav);
    // The text document draws no cell borders from a style sheet; ask for them.
    out.replace("<table>", "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\">");
    return out;
}

// The look of the help pages' style sheet, in the subset the text document knows.
const char* const kStyle =
    "body { font-family: 'Liberation Serif', 'DejaVu Serif', serif; font-size: 11pt; }"
    "h1 { font-family: 'Liberation Sans', 'DejaVu Sans', sans-serif; font-size: 18pt; color: #1e4f8f; }"
    "h2 { font-family: 'Liberation Sans', 'DejaVu Sans', sans-serif; font-size: 13pt; color: #1e4f8f; }"
    "th { background-color: #e8eef6; text-align: left; }"
    "kbd { font-family: 'DejaVu Sans Mono', monospace; }"
    "a { color: #1a1a1a; text-decoration: none; }";

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        QTextStream(stderr) << "usage: makepdf OUTPUT.pdf PAGE.htm...\n";
        return 2;
    }

    QString html = QStringLiteral(
        "<html><body>"
        "<h1 align=\"center\" style=\"font-size: 28pt\"><br><br><br>Tessel_19</h1>"
        "<p align=\"center\" style=\"font-size: 16pt\">User Manual</p>"
        "<p align=\"center\">IRS Form 709, United States Gift (and Generation-Skipping Transfer) Tax Return,"
        "<br>for gifts made during calendar year 2019</p>"
        "<p align=\"center\">Version 23.09</p>");
    for (qsizetype i = 2; i < args.size(); ++i) {
        QFile page(args[i]);
        if (!page.open(QIODevice::ReadOnly)) {
            QTextStream(stderr) << "makepdf: cannot read " << args[i] << ": " << page.errorString() << "\n";
            return 1;
        }
        html += "<div style=\"page-break-before: always\">" + bodyOf(QString::fromUtf8(page.readAll())) +
                "</div>";
    }
    html += "</body></html>";

    QTextDocument doc;
    doc.setDefaultStyleSheet(kStyle);
    doc.setDefaultFont(QFont("Liberation Serif", 11));
    doc.setHtml(html);
    doc.setMetaInformation(QTextDocument::DocumentTitle, "Tessel_19 User Manual");

    const QString output = args[1];
    {
        QPdfWriter writer(output);
        writer.setTitle("Tessel_19 User Manual");
        writer.setCreator("Tessel_19");
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        doc.print(&writer);
    }
    if (QFileInfo(output).size() <= 0) {
        QTextStream(stderr) << "makepdf: nothing was written to " << output << "\n";
        return 1;
    }
    return 0;
}
