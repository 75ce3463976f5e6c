#include "app/StyleBook.h"

#include <QFile>

// The resources of a static library must be registered by hand.
static void initLayoutResources() {
    Q_INIT_RESOURCE(layouts);
}

namespace tessel::app {

QString StyleBook() {
    static const QString text = [] {
        initLayoutResources();
        QFile f(QStringLiteral(":/layouts/stylebook.qss"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }();
    return text;
}

}  // namespace tessel::app
