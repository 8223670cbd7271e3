/*
 * Small dialogs that ask what to do with postings or staff data and leave the answer in
 * SysInfo.Params before accepting. The range chooser serves units and staff through one flag,
 * resets its dates when shown, and has them checked only on download. The exit buttons reject the
 * dialog and write nothing to Params. The registrations at the end run ReportFormsFixture() before
 * building each form.
 */
#include "PostingChoosers.h"

#include "Clock.h"
#include "Edits.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "Messages.h"
#include "PostingQueries.h"
#include "Records.h"
#include "ReportFormsFixture.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using zkw::widgets::DateEdit;

// The flag picks the object name, title and labels here, and is kept because the range check on
// download needs it too. The layout is the same for both variants.
TPostingsChooser::TPostingsChooser(QWidget* owner, bool staff) : zkw::ui::TForm(owner), staff_(staff)
{
    setObjectName(staff ? u"fZGJYMX"_s : u"fDWJYMX"_s);
    setWindowTitle(staff ? u"职工账户明细信息"_s : u"单位账户明细信息"_s);
    GroupBox1 = new QGroupBox(staff ? u"时间范围:"_s : u"日期范围:"_s, this);
    GroupBox1->setObjectName(u"GroupBox1"_s);
    DateTimePicker1 = new DateEdit(GroupBox1);
    DateTimePicker1->setObjectName(u"DateTimePicker1"_s);
    DateTimePicker2 = new DateEdit(GroupBox1);
    DateTimePicker2->setObjectName(u"DateTimePicker2"_s);
    for (DateEdit* d : {DateTimePicker1, DateTimePicker2})
        d->setDisplayFormat(u"yyyy年MM月dd日"_s);
    // Only a note to the user: the pickers themselves get no date limits here, and the chosen
    // range is examined when download is clicked.
    Label3 = MakeLabel(u"Label3"_s, u"仅提供最近18个月的数据下载"_s, GroupBox1);
    auto* grid = new QGridLayout(GroupBox1);
    grid->addWidget(MakeLabel(u"Label1"_s, staff ? u"开始时间"_s : u"开始日期"_s, GroupBox1), 0, 0);
    grid->addWidget(DateTimePicker1, 0, 1);
    grid->addWidget(MakeLabel(u"Label2"_s, staff ? u"截止时间"_s : u"截止日期"_s, GroupBox1), 1, 0);
    grid->addWidget(DateTimePicker2, 1, 1);
    grid->addWidget(Label3, 2, 0, 1, 2);
    BitBtn1 = MakeButton(u"BitBtn1"_s, u"下载"_s, this);
    BitBtn3 = MakeButton(u"BitBtn3"_s, u"查询"_s, this);
    BitBtn2 = MakeButton(u"BitBtn2"_s, u"退出"_s, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(MakeButtonRow({BitBtn1, BitBtn3, BitBtn2}));
    resize(320, 180);
    on(BitBtn1, &QPushButton::clicked, this, &TPostingsChooser::BitBtn1Click);
    on(BitBtn3, &QPushButton::clicked, this, &TPostingsChooser::BitBtn3Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// Runs from shown(), so dates entered earlier give way to the defaults.
void TPostingsChooser::FormActivate()
{
    DateTimePicker1->setEnabled(true);
    DateTimePicker2->setEnabled(true);
    const QDate today = Today();
    // Start is the first day of the previous month: on 15 January 2024 this goes to 1 January,
    // then back to 1 December 2023.
    DateTimePicker1->setDate(QDate(today.year(), today.month(), 1).addMonths(-1));
    DateTimePicker2->setDate(today);
}

void TPostingsChooser::BitBtn1Click()
{
    // An empty message means the range passed. Otherwise the message is shown, focus moves to the
    // picker at fault, and the dialog stays open with Params unchanged.
    const PostingsRange r = CheckPostingsRange(DateTimePicker1->date(), DateTimePicker2->date(), Today(), staff_);
    if (!r.message.isEmpty()) {
        ShowInfo(r.message);
        (r.focus == PostingsRange::Focus::End ? DateTimePicker2 : DateTimePicker1)->setFocus();
        return;
    }
    SysInfo.Params = r.result;
    accept();
}

void TPostingsChooser::BitBtn3Click()
{
    // The dates are neither checked nor passed on, so an invalid range does not block a query.
    SysInfo.Params = u"query"_s;
    accept();
}

TfDownloadQry::TfDownloadQry(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(u"fDLQry"_s);
    setWindowTitle(u"职工信息下载与查询"_s);
    BitBtn1 = MakeButton(u"BitBtn1"_s, u"下载"_s, this);
    BitBtn3 = MakeButton(u"BitBtn3"_s, u"查询"_s, this);
    BitBtn2 = MakeButton(u"BitBtn2"_s, u"退出"_s, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(MakeButtonRow({BitBtn1, BitBtn3, BitBtn2}));
    resize(300, 90);
    on(BitBtn1, &QPushButton::clicked, this, &TfDownloadQry::BitBtn1Click);
    on(BitBtn3, &QPushButton::clicked, this, &TfDownloadQry::BitBtn3Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TfDownloadQry::BitBtn1Click()
{
    // This dialog has no dates, so Params receives a fixed word where the range chooser would
    // store its range.
    SysInfo.Params = u"download"_s;
    accept();
}

void TfDownloadQry::BitBtn3Click()
{
    SysInfo.Params = u"query"_s;
    accept();
}

// The form is created without an owner widget, so the returned unique_ptr is what keeps it alive.
ZKW_REGISTER_FORM(TfDWJYMX, 702, []() -> std::unique_ptr<QWidget> {
    ReportFormsFixture();
    return std::make_unique<TfDWJYMX>();
});
ZKW_REGISTER_FORM(TfZGJYMX, 703, []() -> std::unique_ptr<QWidget> {
    ReportFormsFixture();
    return std::make_unique<TfZGJYMX>();
});
ZKW_REGISTER_FORM(TfDownloadQry, 704, []() -> std::unique_ptr<QWidget> {
    ReportFormsFixture();
    return std::make_unique<TfDownloadQry>();
});
