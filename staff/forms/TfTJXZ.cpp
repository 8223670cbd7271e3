/*
 * Lets the user confirm or correct the unit's five contact fields. FormShow copies them from
 * TJJBXX into the edits; the confirm button gathers them into a local TTJJBXX, checks it and saves
 * it. The dialog is accepted only after both steps succeed, so a caller can take acceptance as
 * leave to go on.
 */
#include "TfTJXZ.h"

#include "BusinessRecords.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "Messages.h"
#include "StopPayContacts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <iterator>

TfTJXZ::TfTJXZ(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("fTJXZ"));
    setWindowTitle(QStringLiteral("停缴"));
    struct Row {
        QLineEdit** edit;
        const char* name;
        const char* caption;
        int maxLength; // 0: no limit
    };
    // The row order fixes both the layout and the label names: i = 0 gives Label1 and i = 4 gives
    // Label5, which is why the hint below is Label6.
    const Row rows[] = {{&Edit1, "Edit1", "上级主管单位：", 0},
                        {&Edit2, "Edit2", "联系地址：", 60},
                        {&Edit3, "Edit3", "邮政编码：", 6},
                        {&Edit4, "Edit4", "联系人：", 8},
                        {&Edit5, "Edit5", "联系电话：", 15}};
    auto* grid = new QGridLayout;
    grid->setColumnMinimumWidth(1, 300);
    for (int i = 0; i < int(std::size(rows)); ++i) {
        const Row& r = rows[i];
        *r.edit = new QLineEdit(this);
        (*r.edit)->setObjectName(QString::fromLatin1(r.name));
        // A limit of 0 must be skipped, since setMaxLength(0) would let the field take no text at
        // all.
        if (r.maxLength)
            (*r.edit)->setMaxLength(r.maxLength);
        QLabel* caption = MakeLabel(QStringLiteral("Label%1").arg(i + 1), QString::fromUtf8(r.caption), this);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        caption->setBuddy(*r.edit);
        grid->addWidget(caption, i, 0);
        grid->addWidget(*r.edit, i, 1);
    }
    Label6 = MakeLabel(QStringLiteral("Label6"), QStringLiteral("若没有上级主管单位，请填写“无”。"), this);
    Label6->setStyleSheet(QStringLiteral("color: #c00000;"));
    Button1 = MakeButton(QStringLiteral("Button1"), QStringLiteral("确定"), this);
    Button2 = MakeButton(QStringLiteral("Button2"), QStringLiteral("取消"), this);
    // Enter in a field confirms the dialog.
    Button1->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addSpacing(24);
    buttons->addWidget(Button2);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->addLayout(grid);
    layout->addSpacing(6);
    layout->addWidget(Label6);
    layout->addSpacing(12);
    layout->addLayout(buttons);

    on(Button1, &QPushButton::clicked, this, &TfTJXZ::Button1Click);
    on(Button2, &QPushButton::clicked, this, &TfTJXZ::Button2Click);
}

// Runs at each showing and overwrites what was typed before with the values in TJJBXX.
void TfTJXZ::FormShow()
{
    Edit1->setText(TJJBXX.ParentUnit);
    Edit2->setText(TJJBXX.address);
    Edit3->setText(TJJBXX.PostCode);
    Edit4->setText(TJJBXX.Contacter);
    Edit5->setText(TJJBXX.Tel);
}

void TfTJXZ::Button1Click()
{
    // The order of the initializer must match the fields of TTJJBXX, the same order in which
    // FormShow reads them.
    const TTJJBXX typed{Edit1->text(), Edit2->text(), Edit3->text(), Edit4->text(), Edit5->text()};
    const TStopPayCheck check = CheckStopPayContacts(typed);
    if (!check.ok) {
        // A check can fail without a message; then the focus alone shows where the input is
        // wanted.
        if (!check.message.isEmpty())
            ShowInfo(check.message);
        // The numeric value of check.field is the index: 3 selects Edit3, and 0 meets the null
        // entry and moves no focus. A new value in that enum needs a new entry here, or the index
        // runs past the array.
        QLineEdit* const edits[] = {nullptr, Edit1, Edit2, Edit3, Edit4, Edit5};
        if (QLineEdit* e = edits[int(check.field)])
            e->setFocus();
        return;
    }
    // A failed save keeps the dialog open with the typed text, so the user can try again or
    // cancel.
    if (!SaveStopPayContacts(typed)) {
        ShowError(QStringLiteral("保存失败！"));
        return;
    }
    accept();
}

void TfTJXZ::Button2Click() { reject(); }

// formshots: a unit's block as the settings file holds it.
ZKW_REGISTER_FORM(TfTJXZ, 310, []() -> std::unique_ptr<QWidget> {
    TJJBXX = {QStringLiteral("无"), QStringLiteral("示例市中心区人民路100号科技大厦8层"), QStringLiteral("100010"),
              QStringLiteral("王晓明"), QStringLiteral("010-66001234")};
    auto f = std::make_unique<TfTJXZ>();
    // Fills the fields at once, without waiting for shown().
    f->FormShow();
    return f;
});
