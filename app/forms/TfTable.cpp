/*
 * Lists database tables by title with tick boxes and empties the ticked ones. Each time the form
 * is shown, FillList asks the open database for the titles and SetTitles rebuilds the list. The
 * ticks live in the list items alone; CheckedTitles reads them back when 删除数据 is pressed and the
 * result goes to EmptyTables.
 */
#include "TfTable.h"

#include "Backup.h"
#include "DataModule.h"
#include "FormRegistry.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfTable::TfTable(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("fTable"));
    setWindowTitle(QStringLiteral("数据表管理"));
    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    // Names and captions are plain char strings; the captions are Chinese and so must be decoded
    // as UTF-8, while the object names are ASCII.
    auto button = [this](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setMinimumWidth(90);
        return b;
    };
    BitBtn1 = button("BitBtn1", "全选");
    BitBtn2 = button("BitBtn2", "清空");
    BitBtn3 = button("BitBtn3", "删除数据");
    BitBtn4 = button("BitBtn4", "退出");

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(BitBtn4);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(CheckListBox1, 1);
    layout->addLayout(buttons);
    resize(420, 360);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { SetAllChecked(true); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { SetAllChecked(false); });
    on(BitBtn3, &QPushButton::clicked, this, &TfTable::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
}

void TfTable::shown() { FillList(); }

void TfTable::FillList()
{
    // Without an open database the list stays as it was, which is empty on a new form.
    if (DM && DM->Conn.isOpen())
        SetTitles(EmptiableTableTitles(DM->Conn));
}

void TfTable::SetTitles(const QStringList& titles)
{
    // Rebuilding drops the earlier ticks, so a table ticked before the form was closed is not
    // still ticked when it is shown again.
    CheckListBox1->clear();
    for (const QString& t : titles) {
        auto* item = new QListWidgetItem(t, CheckListBox1);
        // Leaves out ItemIsSelectable: a row can be ticked but not highlighted, so a highlight
        // cannot be mistaken for a choice.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // Needed for the box to appear at all; an item without a check state is drawn as text
        // only.
        item->setCheckState(Qt::Unchecked);
    }
}

QStringList TfTable::CheckedTitles() const
{
    // Titles are collected from top to bottom; with nothing ticked the result is an empty list.
    QStringList titles;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (CheckListBox1->item(i)->checkState() == Qt::Checked)
            titles << CheckListBox1->item(i)->text();
    return titles;
}

void TfTable::SetAllChecked(bool checked)
{
    for (int i = 0; i < CheckListBox1->count(); ++i)
        CheckListBox1->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void TfTable::BitBtn3Click()
{
    // The titles shown in the list are also what identifies the tables to EmptyTables, so they
    // must reach it unchanged.
    if (DM)
        EmptyTables(*DM, CheckedTitles());
}

// formshots: the titles of a freshly installed database, two of them checked.
ZKW_REGISTER_FORM(TfTable, 122, []() -> std::unique_ptr<QWidget> {
    auto f = std::make_unique<TfTable>();
    f->SetTitles({QStringLiteral("职工基本信息表"), QStringLiteral("职工个人总账表"), QStringLiteral("职工个人总账临时表"),
                  QStringLiteral("职工个人明细表"), QStringLiteral("单位基本信息表"), QStringLiteral("单位总账表"),
                  QStringLiteral("变更记录表"), QStringLiteral("职工工号表"), QStringLiteral("直联业务记录表")});
    // Items count from 0, so 1 and 7 tick 职工个人总账表 and 职工工号表.
    f->CheckListBox1->item(1)->setCheckState(Qt::Checked);
    f->CheckListBox1->item(7)->setCheckState(Qt::Checked);
    return f;
});
