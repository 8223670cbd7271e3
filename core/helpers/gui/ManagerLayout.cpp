/*
 * Builds the common screen of a manager form in two calls. The caller first gets the query box,
 * creates its search fields and buttons, and then passes them in to be arranged together with the
 * check boxes and the grid. The returned struct only points at widgets owned by the form or the
 * box, so it must not outlive them.
 */
#include "ManagerLayout.h"

#include "FormParts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace zkw::widgets;

QGroupBox* MakeQueryBox(QWidget* form)
{
    auto* box = new QGroupBox(QStringLiteral("查询条件："), form);
    box->setObjectName(QStringLiteral("GroupBox1"));
    return box;
}

ManagerLayout LayOutManager(QWidget* form, QGroupBox* box, QGridLayout* fields,
                            std::initializer_list<QPushButton*> buttons, const char* multiName,
                            const char* multiCaption, const QList<ColumnDef>& columns, int frozen)
{
    ManagerLayout m;
    m.frozen = new QCheckBox(QStringLiteral("冻结列"), box);
    m.frozen->setObjectName(QStringLiteral("cbDJ"));
    m.frozen->setChecked(true);
    m.multi = new QCheckBox(QString::fromUtf8(multiCaption), box);
    m.multi->setObjectName(QString::fromLatin1(multiName));
    auto* row = new QHBoxLayout;
    row->addWidget(m.frozen);
    row->addWidget(m.multi);
    row->addStretch();
    for (QPushButton* b : buttons)
        row->addWidget(b);
    // Giving the box its layout here means it must not have one already. The search fields and the
    // button row are handed to this layout, which then owns both.
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->addLayout(fields);
    boxLayout->addLayout(row);

    m.grid = new DataGrid(form);
    m.grid->setObjectName(QStringLiteral("DBGridEh1"));
    m.grid->setColumns(columns);
    m.grid->setReadOnly(true);
    m.grid->setSortable(true);
    m.grid->setSortMode(DataGrid::SortMode::ByQuery);
    m.grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m.grid->setFrozenColumns(frozen);

    auto* layout = new QVBoxLayout(form);
    layout->addWidget(box);
    // Stretch 1 goes to the grid alone, so extra height enlarges the rows area and not the query
    // box.
    layout->addWidget(m.grid, 1);
    return m;
}

void ChooseManyRows(DataGrid* grid, bool many, zkw::db::Query& query)
{
    if (many) {
        grid->setSelectionMode(QAbstractItemView::MultiSelection);
    } else {
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        // Rows gathered while many could be chosen live in the query as well as in the view, so
        // changing the view's mode alone would leave them chosen there.
        query.clearSelection();
    }
}
