/*
 * Confirms the direct-connect sealing of one person and plugs that step into the staff picker. The
 * entry hook takes a copy of the picker's rows and gives AddSealingPerson a callback that opens
 * this dialog. The dialog reads its person from the global FC_One, so that record has to be filled
 * before FormShow runs. The typed values go to AcceptSealingDialog, whose answer decides whether
 * the dialog closes with OK. A second hook processes the finished list and may reload the picker's
 * grid.
 */
#include "TfZLFCBL.h"

#include "BusinessRecords.h"
#include "CodeLists.h"
#include "DataModule.h"
#include "DirectSealing.h"
#include "Edits.h"
#include "FormOpening.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "OpeningForms.h"
#include "Records.h"
#include "TfTJCX.h"

#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfZLFCBL::TfZLFCBL(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(u"fZLFCBL"_s);
    setWindowTitle(u"直联封存"_s);
    lblNotice = MakeLabel(u"lblNotice"_s, u"提示：终止劳动关系以外的其他封存原因请直接至单位公积金账户所属区公积金业务网点办理。"_s, this);
    lblNotice->setStyleSheet(u"color: red"_s);
    lblNotice->setWordWrap(true);
    const auto readOnly = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        return e;
    };
    edName = readOnly("edName");
    edAcct = readOnly("edAcct");
    edFCNY = readOnly("edFCNY");
    edReason = readOnly("edReason");
    edLastPay = readOnly("edLastPay");
    Edit1 = new QLineEdit(this);
    // The limit also cuts what setText puts in; the notice of nine characters that FormShow may
    // place here still fits.
    Edit1->setMaxLength(11);
    Edit2 = new QLineEdit(this);
    DateTimePicker2 = new zkw::widgets::DateEdit(this);
    NameWidgets({{Edit1, "Edit1"}, {Edit2, "Edit2"}, {DateTimePicker2, "DateTimePicker2"}});
    DateTimePicker2->installEventFilter(this);
    // A press on the date text or another inner part goes to that child widget, not to the picker,
    // so the children need the filter too.
    for (QObject* child : DateTimePicker2->children())
        child->installEventFilter(this);
    lblOptional = MakeLabel(u"lblOptional"_s, u"可选填"_s, this);
    lblOptional->setStyleSheet(u"color: blue"_s);

    auto* grid = new QGridLayout;
    const struct {
        const char* name;
        const char* caption;
        QWidget* field;
    } rows[] = {{"Label1", "个人姓名：", edName},      {"Label2", "个人账号：", edAcct},
                {"Label3", "封存年月：", edFCNY},      {"Label4", "封存原因：", edReason},
                {"Label5", "末次汇缴年月：", edLastPay}, {"Label6", "个人手机号码：", Edit1},
                {"Label7", "证件号码：", Edit2},       {"Label8", "退工日期：", DateTimePicker2}};
    int r = 0;
    for (const auto& row : rows) {
        grid->addWidget(MakeLabel(QString::fromLatin1(row.name), QString::fromUtf8(row.caption), this), r, 0, Qt::AlignRight);
        grid->addWidget(row.field, r, 1);
        ++r;
    }
    // Row 5, counted from zero, is the mobile number (Label6); the index has to follow if the
    // table above is reordered.
    grid->addWidget(lblOptional, 5, 2);

    Button1 = MakeButton(u"Button1"_s, u"确定"_s, this);
    Button2 = MakeButton(u"Button2"_s, u"取消"_s, this);
    on(Button1, &QPushButton::clicked, this, &TfZLFCBL::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfZLFCBL::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblNotice);
    layout->addLayout(grid);
    layout->addLayout(MakeButtonRow({Button1, Button2}));
    setFixedSize(420, 360);
}

void TfZLFCBL::FormShow()
{
    edName->setText(FC_One.sName);
    edAcct->setText(FC_One.sAcct);
    edFCNY->setText(FC_One.sFCNY);
    edReason->setText(TextOfCode(CodeList110, FC_One.sReason));
    edLastPay->setText(FC_One.sLastPayMonth);
    // Today, but shown only once the user has clicked the picker.
    picked_ = false;
    DateTimePicker2->setDisplayFormat(u"yyyy-MM-dd"_s);
    // Qt shows the special text while the date equals the minimum, so the next line makes the
    // field look blank. It is one space because an empty text switches the feature off.
    DateTimePicker2->setSpecialValueText(u" "_s);
    DateTimePicker2->setDate(DateTimePicker2->minimumDate());
    // The notice stands in the field in place of a number; the disabled state is what tells
    // Button1Click not to pass it on.
    if (!FC_One.sMobile.isEmpty()) {
        Edit1->setText(u"已有实名认证手机号"_s);
        Edit1->setEnabled(false);
        lblOptional->hide();
    }
}

bool TfZLFCBL::eventFilter(QObject* watched, QEvent* event)
{
    // The first click only shows the date: it must not also step a section of it.
    if (event->type() == QEvent::MouseButtonPress && !picked_) {
        DateTimePicker2Click();
        return true;
    }
    return zkw::ui::TForm::eventFilter(watched, event);
}

void TfZLFCBL::DateTimePicker2Click()
{
    // Without this return a later call would overwrite the date the user has chosen with today's.
    if (picked_)
        return;
    picked_ = true;
    DateTimePicker2->setSpecialValueText(QString());
    DateTimePicker2->setDate(QDate::currentDate());
}

void TfZLFCBL::Button1Click()
{
    QString field;
    // picked_ goes along because the date alone can't tell a blank picker: until the click it
    // holds minimumDate. On a refusal `field` names the input to focus and the dialog stays open.
    if (AcceptSealingDialog(Edit2->text(), picked_, DateTimePicker2->date(), Edit1->isEnabled() ? Edit1->text() : QString(),
                            &field))
        accept();
    else
        FocusNamed(this, field);
}

namespace {

// The picker's direct-connect sealing: its entry opens this dialog, its "处理" sends the list.
[[maybe_unused]] const bool kSealingInstalled = [] {
    // This runs during static initialisation, so it only stores the hooks; fTJCX and DM are looked
    // at when a hook is called.
    PickerHooks().sealingEntry = [] {
        auto* picker = dynamic_cast<TfTJCX*>(fTJCX);
        if (!picker || !DM)
            return;
        PickerRows rows = picker->listRows();
        // AddSealingPerson decides whether and when the dialog opens; true means it was closed
        // with OK.
        AddSealingPerson(DM->aqZGZH, rows, [picker] { return OpenForm(u"TfZLFCBL"_s, picker) == QDialog::Accepted; });
        picker->setListRows(rows);
    };
    PickerHooks().sealingProcess = [](PickerRows& list) {
        // The reload depends on `asked`, not on the result, so a run that returns false can still
        // refresh the grid.
        bool asked = false;
        const bool done = ProcessDirectSealing(list, &asked);
        // The grid again with the business's state alone: the sealed accounts are gone.
        if (auto* picker = dynamic_cast<TfTJCX*>(fTJCX); picker && asked)
            picker->GetData({});
        return done;
    };
    return true;
}();

} // namespace

ZKW_REGISTER_FORM(TfZLFCBL, 447, []() -> std::unique_ptr<QWidget> {
    OpeningFormshotUnit();
    // The code lists come before FormShow, which turns the reason code into text through
    // CodeList110.
    LoadCodeListsFrom(DM->aqTemp);
    FC_One = TFC_One{};
    FC_One.sZHLX = u"10"_s;
    FC_One.sName = u"王芳"_s;
    FC_One.sAcct = u"100000002205"_s;
    FC_One.sIDNo = u"110101198202020022"_s;
    FC_One.sReason = u"11"_s;
    FC_One.sLastPayMonth = u"202405"_s;
    FC_One.sFCNY = u"202406"_s;
    auto w = std::make_unique<TfZLFCBL>();
    w->FormShow();
    return w;
});
