/*
 * Asks the centre for a staff member's sealing state by either fund account or ID number. The
 * constructor builds the fields and connects the buttons, and FormActivate prepares the card types
 * and the focus when the form is shown. While the user types, eventFilter passes keys from the two
 * edits to the KeyPress methods, which empty the other edit, so typing leaves one search key at a
 * time. s() packs the fields into a TSealingInput for RunSealingQuery and leads the user back to
 * the field that failed the check.
 */
#include "TfZGFC.h"

#include "CodeLists.h"
#include "Edits.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "Messages.h"
#include "SealingQuery.h"
#include "WidgetHelpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

TfZGFC::TfZGFC(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("fZGFC"));
    setWindowTitle(QStringLiteral("职工封存状态查询"));
    auto edit = [this](const char* name, int maxLength) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(maxLength);
        e->setMinimumWidth(220);
        // eventFilter sees the keys of an edit because of this call; without it, typing would no
        // longer empty the other field.
        e->installEventFilter(this);
        return e;
    };
    Edit1 = edit("Edit1", 12);
    Edit2 = edit("Edit2", 18);
    card_type_combobox = new zkw::widgets::CodeCombo(this);
    card_type_combobox->setObjectName(QStringLiteral("card_type_combobox"));
    RadioButton1 = new QRadioButton(QStringLiteral("基本账户"), this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    // Both radio buttons have this form as parent, so Qt keeps them exclusive and s() can read
    // RadioButton1 alone.
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("补充账户"), this);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    BitBtn1 = MakeButton(QStringLiteral("BitBtn1"), QStringLiteral("查询"), this);
    BitBtn2 = MakeButton(QStringLiteral("BitBtn2"), QStringLiteral("退出"), this);

    auto* grid = new QGridLayout;
    const struct {
        const char* caption;
        QWidget* field;
    } rows[] = {{"职工账号：", Edit1}, {"证件类型", card_type_combobox}, {"证件号码：", Edit2}};
    // Numbers the captions Label1 to Label3 and ends at 3, the grid row that the account types
    // take.
    int row = 0;
    for (const auto& r : rows) {
        QLabel* caption = MakeLabel(QStringLiteral("Label%1").arg(row + 1), QString::fromUtf8(r.caption), this);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        caption->setBuddy(r.field);
        grid->addWidget(caption, row, 0);
        grid->addWidget(r.field, row++, 1);
    }
    auto* types = new QHBoxLayout;
    types->addWidget(RadioButton1);
    types->addSpacing(24);
    types->addWidget(RadioButton2);
    types->addStretch();
    grid->addLayout(types, row, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addSpacing(24);
    buttons->addWidget(BitBtn2);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->addLayout(grid);
    layout->addSpacing(16);
    layout->addLayout(buttons);

    on(BitBtn1, &QPushButton::clicked, this, &TfZGFC::s);
    on(BitBtn2, &QPushButton::clicked, this, &TfZGFC::BitBtn2Click);
}

void TfZGFC::FormActivate()
{
    FillCodeCombo(card_type_combobox, SealingCardTypes());
    // An empty list leaves the combo without a selection (-1).
    card_type_combobox->setCurrentIndex(card_type_combobox->count() > 0 ? 0 : -1);
    Edit1->setFocus();
}

// Runs before the edit handles the key, so the other field is already empty when the new character
// arrives.
bool TfZGFC::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == Edit1 || watched == Edit2)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keys that type, erase or confirm; moving the cursor empties nothing.
        if (!key->text().isEmpty()) {
            if (watched == Edit1)
                Edit1KeyPress(key->key());
            else
                Edit2KeyPress(key->key());
            // Enter stops here. Passed on, it could also reach the dialog's default button, while
            // it is meant to move the focus and nothing more.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                return true;
        }
    }
    return zkw::ui::TForm::eventFilter(watched, event);
}

namespace {

// The other field is emptied on Enter too, because that key carries a carriage return as its text
// and so passes the test in eventFilter.
void typedInto(QLineEdit* other, QPushButton* query, int key)
{
    other->clear();
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        query->setFocus();
}

} // namespace

void TfZGFC::Edit1KeyPress(int key) { typedInto(Edit2, BitBtn1, key); }

void TfZGFC::Edit2KeyPress(int key) { typedInto(Edit1, BitBtn1, key); }

void TfZGFC::s()
{
    const TSealingInput in{Edit1->text(), Edit2->text(), card_type_combobox->code(), RadioButton1->isChecked()};
    const TSealingCheck check = RunSealingQuery(in);
    if (check.ok())
        return;
    // The focus moves after the message, so it stays on the field to correct. A failure in
    // anything but the ID number leads to the account.
    ShowError(check.message);
    (check.field == TSealingCheck::Field::IdNumber ? Edit2 : Edit1)->setFocus();
}

void TfZGFC::BitBtn2Click() { reject(); }

// formshots: a query by ID number for a supplementary account.
ZKW_REGISTER_FORM(TfZGFC, 320, []() -> std::unique_ptr<QWidget> {
    CodeList216 = {QStringLiteral("(01A)身份证"), QStringLiteral("(03I)外国护照"),
                   QStringLiteral("(04M)外国人永久居留身份证")};
    auto f = std::make_unique<TfZGFC>();
    f->FormActivate();
    // setText sends no key press, so the filter does not run and no field is emptied.
    f->Edit2->setText(QStringLiteral("35010219800101001X"));
    f->RadioButton2->setChecked(true);
    return f;
});
