// Finding the main window's own controls the way a user names them: toolbar
// buttons by their names, tree items by the names they carry.
#pragma once

#include <QAbstractButton>
#include <QString>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "app/Main.h"

namespace tessel::test {

inline QTreeWidget* TreeOf(const app::MainWindow& window) {
    return window.findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
}

inline QTreeWidgetItem* TreeItemOf(const app::MainWindow& window, const QString& name) {
    for (QTreeWidgetItemIterator it(TreeOf(window)); *it; ++it)
        if ((*it)->data(0, app::kTreeItemNameRole).toString() == name) return *it;
    return nullptr;
}

inline QAbstractButton* ButtonOf(const app::MainWindow& window, const QString& name) {
    return window.findChild<QAbstractButton*>(name);
}

}  // namespace tessel::test
