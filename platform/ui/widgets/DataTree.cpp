/*
 * Turns flat rows linked by parent ids into a tree whose items each carry an id in a data role.
 * setRows rebuilds the whole tree and notes the top parent; the other methods work on the items it
 * built, searching them one by one for an id. A change of current item goes out as that item's id.
 */
#include "DataTree.h"

#include <QHash>
#include <QHeaderView>
#include <QSet>

#include <functional>

namespace zkw::widgets {

namespace {
constexpr int kIdRole = Qt::UserRole;
} // namespace

DataTree::DataTree(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt passes a null item when nothing is current any more; listeners then get an empty id.
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        emit currentIdChanged(item ? item->data(0, kIdRole).toString() : QString());
    });
}

void DataTree::setRows(const QList<TreeRow>& rows, const QString& topParent, const QString& rootText)
{
    rows_ = rows;
    top_ = topParent;
    // With signals blocked, neither clear() nor the refill emits currentIdChanged, so listeners
    // are not told that the old current item is gone.
    const QSignalBlocker block(this);
    clear();
    QHash<QString, QList<int>> children;
    for (int i = 0; i < rows.size(); ++i)
        children[rows[i].parentId].append(i);
    QTreeWidgetItem* root = nullptr;
    if (!rootText.isEmpty()) {
        root = new QTreeWidgetItem(this, {rootText});
        root->setData(0, kIdRole, topParent);
    }
    // Breadth first from the top; a row already placed is never placed again.
    QSet<QString> visited{topParent};
    // The list serves as a queue: it grows while it is read, so the loop goes by index and copies
    // each entry before append can move the storage.
    QList<QPair<QString, QTreeWidgetItem*>> todo{{topParent, root}};
    for (qsizetype next = 0; next < todo.size(); ++next) {
        const auto [parentId, parentItem] = todo[next];
        for (const int i : children.value(parentId)) {
            const TreeRow& r = rows[i];
            if (visited.contains(r.id))
                continue;
            visited.insert(r.id);
            auto* item = parentItem ? new QTreeWidgetItem(parentItem, {r.text}) : new QTreeWidgetItem(this, {r.text});
            item->setData(0, kIdRole, r.id);
            todo.append({r.id, item});
        }
    }
    if (root)
        root->setExpanded(true);
}

QTreeWidgetItem* DataTree::itemOf(const QString& id) const
{
    for (QTreeWidgetItemIterator it(const_cast<DataTree*>(this)); *it; ++it)
        if ((*it)->data(0, kIdRole).toString() == id)
            return *it;
    return nullptr;
}

QString DataTree::currentId() const
{
    const QTreeWidgetItem* item = currentItem();
    return item ? item->data(0, kIdRole).toString() : QString();
}

bool DataTree::setCurrentId(const QString& id)
{
    QTreeWidgetItem* item = itemOf(id);
    if (!item)
        return false;
    setCurrentItem(item);
    return true;
}

QStringList DataTree::descendants(const QString& id) const
{
    QStringList out;
    const QTreeWidgetItem* item = itemOf(id);
    // Without a root text no item carries the top id, so the invisible root stands in and the
    // whole tree is listed.
    if (!item && id == top_)
        item = invisibleRootItem();
    if (!item)
        return out;
    std::function<void(const QTreeWidgetItem*)> walk = [&](const QTreeWidgetItem* parent) {
        for (int i = 0; i < parent->childCount(); ++i) {
            out << parent->child(i)->data(0, kIdRole).toString();
            walk(parent->child(i));
        }
    };
    walk(item);
    return out;
}

} // namespace zkw::widgets
