#pragma once

// A tree over (id, parent id, text) rows, such as the departments and their parents. Each row appears
// once, under the first parent that reaches it from the top; rows that no top-level row reaches (a loop
// in the data, a missing parent) are left out, so bad data never hangs the tree.

#include <QList>
#include <QString>
#include <QTreeWidget>

namespace zkw::widgets {

struct TreeRow {
    QString id{};
    QString parentId{};
    QString text{};
};

class DataTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit DataTree(QWidget* parent = nullptr);

    // Rows whose parent is topParent form the top level; with a root text they hang under one root item
    // of id topParent.
    void setRows(const QList<TreeRow>& rows, const QString& topParent, const QString& rootText = {});
    QString currentId() const;
    // False when no item has that id.
    bool setCurrentId(const QString& id);
    QTreeWidgetItem* itemOf(const QString& id) const;
    // The ids below id, depth first in row order (id itself not included).
    QStringList descendants(const QString& id) const;

signals:
    void currentIdChanged(const QString& id);

private:
    QList<TreeRow> rows_;
    QString top_;
};

} // namespace zkw::widgets
