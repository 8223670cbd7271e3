/*
 * Three dialogs deal with yearly statements and share no state beyond the global data module.
 * TfJCD is a menu: two of its buttons open member pages by path, and the third opens the TfZKW_JCD
 * form by name. TUnitYearJcd reloads its year lists at each showing, and both of its buttons run
 * one download routine that differs by account type. TfZKW_JCD checks the year, fetches the
 * statement data if the local copy is not fresh, and then prints for the chosen department and
 * account. The registrations at the end run ReportFormsFixture() before they build a form.
 */
#include "StatementForms.h"

#include "Clock.h"
#include "CodeLists.h"
#include "DataModule.h"
#include "FormOpening.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "Interaction.h"
#include "LedgerPrints.h"
#include "Messages.h"
#include "NetworkTest.h"
#include "ReportFormsFixture.h"
#include "SqlHelpers.h"
#include "Statements.h"

#include <QApplication>
#include <QFileInfo>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// ---- TfJCD ----

TfJCD::TfJCD(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(u"fJCD"_s);
    setWindowTitle(u"结存单"_s);
    Button1 = MakeButton(u"Button1"_s, {}, this);
    Button2 = MakeButton(u"Button2"_s, {}, this);
    Button3 = MakeButton(u"Button3"_s, {}, this);
    Button2->hide(); // hidden in the design
    auto* layout = new QHBoxLayout(this);
    for (QPushButton* b : {Button1, Button2, Button3}) {
        b->setMinimumSize(120, 64);
        layout->addWidget(b);
    }
    resize(420, 110);
    on(Button1, &QPushButton::clicked, this, &TfJCD::Button1Click);
    on(Button2, &QPushButton::clicked, this, &TfJCD::Button2Click);
    on(Button3, &QPushButton::clicked, this, &TfJCD::Button3Click);
}

// The constructor makes the buttons with empty captions, so their text comes from here, by way of
// shown().
void TfJCD::FormShow()
{
    // Captions wrap onto several lines.
    Button1->setText(u"上一年度职工\n电子结存单"_s);
    Button2->setText(u"历年职工\n电子结存单"_s);
    Button3->setText(u"单位年度\n电子结存单"_s);
}

void TfJCD::Button1Click()
{
    OpenMemberPage(u"/units/UnitZKWQueryServlet?qolmaction=personbasicdetailquery&jf=cs"_s);
}

void TfJCD::Button2Click()
{
    // The form is asked for by its class name as text, so a rename of the class has to be carried
    // over to this string by hand.
    OpenForm(u"TfZKW_JCD"_s, this);
}

void TfJCD::Button3Click()
{
    OpenMemberPage(u"/units/unitjcdquery?jf=cs"_s);
}

// ---- TUnitYearJcd ----

TUnitYearJcd::TUnitYearJcd(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(u"UnitYearJcd"_s);
    setWindowTitle(u"住房公积金单位结存单"_s);
    // Builds one panel and hands its combo box and button back through the reference parameters,
    // so each call must be given the members that belong to that panel.
    auto panel = [this](const QString& name, const QString& title, QComboBox*& years, QPushButton*& button,
                        const QString& buttonName) {
        auto* box = new QGroupBox(title, this);
        box->setObjectName(name);
        years = new QComboBox(box);
        // The combo's object name follows from the panel's: "Panel1" gives chooseYear, and another
        // name gives bcChooseYear.
        years->setObjectName(name == u"Panel1" ? u"chooseYear"_s : u"bcChooseYear"_s);
        years->setMinimumWidth(100);
        button = MakeButton(buttonName, u"下载"_s, box);
        auto* row = new QHBoxLayout(box);
        row->addWidget(MakeLabel(name + u"Label"_s, u"选择年度"_s, box));
        row->addWidget(years);
        row->addStretch();
        row->addWidget(button);
        return box;
    };
    Panel1 = panel(u"Panel1"_s, u"住房公积金单位结存单:"_s, chooseYear, Button1, u"Button1"_s);
    Panel2 = panel(u"Panel2"_s, u"补充住房公积金单位结存单:"_s, bcChooseYear, Button2, u"Button2"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel1);
    layout->addWidget(Panel2);
    layout->addStretch();
    resize(380, 170);
    on(Button1, &QPushButton::clicked, this, &TUnitYearJcd::Button1Click);
    on(Button2, &QPushButton::clicked, this, &TUnitYearJcd::Button2Click);
}

void TUnitYearJcd::FormShow()
{
    // Both lists are emptied first, because a second showing would otherwise append the same years
    // again.
    chooseYear->clear();
    bcChooseYear->clear();
    QStringList years;
    UnitStatementYears(years);
    TUnitInfoNew info;
    LoadUnitInfo(info);
    // A unit counts as having a supplementary account when its unit_BC code is not blank after
    // trimming; without one the whole second panel disappears.
    const bool supplementary = !info.unit_BC.unit_code.trimmed().isEmpty();
    Panel2->setVisible(supplementary);
    Panel2->setEnabled(supplementary);
    bcChooseYear->setEnabled(supplementary);
    chooseYear->addItems(years);
    bcChooseYear->addItems(years);
    // Selects the last year of the list: with three years the index is 2. An empty list gives -1,
    // which means no selection, and the download then stops at its empty-year check.
    chooseYear->setCurrentIndex(int(years.size()) - 1);
    bcChooseYear->setCurrentIndex(int(years.size()) - 1);
}

void TUnitYearJcd::Button1Click()
{
    DownloadUnitStatement(u"1"_s);
}

void TUnitYearJcd::Button2Click()
{
    DownloadUnitStatement(u"2"_s);
}

// Returns false when no year is chosen, the file dialog is cancelled or overwriting is declined;
// otherwise the result is that of the download itself. Only "1" picks the basic panel's controls,
// and another value picks the supplementary ones.
bool TUnitYearJcd::DownloadUnitStatement(const QString& accountType)
{
    const bool basic = accountType == u"1";
    const QString year = (basic ? chooseYear : bcChooseYear)->currentText();
    if (year.isEmpty()) {
        ShowInfo(u"请选择年份"_s);
        return false;
    }
    zkw::ui::FileDialogRequest request;
    request.kind = zkw::ui::FileDialogKind::Save;
    request.fileName = UnitStatementFileName(accountType, year, Now());
    // The filter follows the extension that applies to the chosen year, so the dialog offers the
    // same type as the suggested file name; what is not .pdf is offered as TIFF.
    request.filter = UnitStatementExtension(year) == u".pdf" ? u"PDF文件 (*.pdf)"_s : u"TIFF文件 (*.tiff)"_s;
    request.confirmOverwrite = false; // asked below in the system's words
    // value(0) yields an empty string when the dialog returns no file, which the next check takes
    // as a cancel.
    const QString file = zkw::ui::interaction().fileDialog(request).value(0);
    if (file.isEmpty())
        return false;
    if (QFileInfo::exists(file) && AskOkCancel(u"是否覆盖该文件？"_s) != zkw::ui::IDOK)
        return false;
    QPushButton* button = basic ? Button1 : Button2;
    // The button stays disabled while the download runs, so it can't be started twice. The local
    // struct enables it again on leaving the function, after the returned call has finished, and
    // also if that call throws.
    button->setEnabled(false);
    struct Enable {
        QPushButton* b;
        ~Enable() { b->setEnabled(true); }
    } enable{button};
    // The leading :: is needed: without it the name finds this one-argument member instead of the
    // free function.
    return ::DownloadUnitStatement(accountType, year, file);
}

// ---- TfZKW_JCD ----

TfZKW_JCD::TfZKW_JCD(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(u"fZKW_JCD"_s);
    setWindowTitle(u"年度结存单打印"_s);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(u"Edit1"_s);
    Edit1->setMaxLength(4);
    // The pattern accepts digits only but also an empty text, so an empty year can still reach
    // CheckStatementYear().
    Edit1->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), Edit1));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(u"ComboBox1"_s);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(u"Edit2"_s);
    Edit2->setMaxLength(12);
    lblStatus = MakeLabel(u"lblStatus"_s, {}, this);
    BitBtn1 = MakeButton(u"BitBtn1"_s, u"打印预览"_s, this);
    BitBtn2 = MakeButton(u"BitBtn2"_s, u"关闭"_s, this);
    auto* grid = new QGridLayout(this);
    grid->addWidget(MakeLabel(u"Label1"_s, u"结存单年度："_s, this), 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(MakeLabel(u"Label2"_s, u"部      门："_s, this), 1, 0);
    grid->addWidget(ComboBox1, 1, 1);
    grid->addWidget(MakeLabel(u"Label3"_s, u"职 工 账 号："_s, this), 2, 0);
    grid->addWidget(Edit2, 2, 1);
    grid->addWidget(lblStatus, 3, 0, 1, 2);
    grid->addLayout(MakeButtonRow({BitBtn1, BitBtn2}), 4, 0, 1, 2);
    resize(340, 200);
    on(BitBtn1, &QPushButton::clicked, this, &TfZKW_JCD::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // Without a data module the combo stays empty; its index is then -1, which printing treats
    // like "全部职工".
    if (DM)
        FillDeptList();
}

void TfZKW_JCD::FillDeptList()
{
    ComboBox1->clear();
    // Entry 0 stands for no restriction. The others are written as "(id)name", the form from which
    // CodeOf() takes the id back when printing.
    ComboBox1->addItem(u"全部职工"_s);
    zkw::db::Query q(&DM->Conn);
    q.open(u"select deptid, deptname from department order by rowid"_s);
    for (q.first(); !q.eof(); q.next())
        ComboBox1->addItem(u'(' + q.fieldByName(u"deptid"_s).asString() + u')' + q.fieldByName(u"deptname"_s).asString());
}

// The steps go from cheap to costly: the year is checked before the accounts are opened, and data
// is fetched only if the stored statement is not fresh. Each refusal ends the method before
// anything is printed.
void TfZKW_JCD::BitBtn1Click()
{
    if (!CheckJY())
        return;
    const QString year = Edit1->text();
    if (const QString refused = CheckStatementYear(year, Today()); !refused.isEmpty()) {
        ShowInfo(refused);
        Edit1->setFocus();
        return;
    }
    const int accounts = OpenUnitAccounts();
    if (accounts <= 0) {
        ShowInfo(u"请先下载数据！"_s);
        return;
    }
    if (!StatementIsFresh(year, Now())) {
        const auto status = [this](const QString& text) {
            lblStatus->setText(text);
            // The fetch runs inside this click handler, so the event loop has to be pumped for the
            // new status text to be painted.
            QApplication::processEvents();
        };
        // A failed fetch ends here, so an outdated copy is not printed in its place.
        if (!FetchYearStatement(year, status))
            return;
    }
    if (const QString refused = CheckStatementAccount(Edit2->text()); !refused.isEmpty()) {
        ShowInfo(refused);
        Edit2->setFocus();
        return;
    }
    const QString dept = ComboBox1->currentIndex() > 0 ? CodeOf(ComboBox1->currentText()) : QString();
    // The number of accounts also picks the print: 1 gives the ordinary statement, 2 the BC one.
    // Both take the account text trimmed and an empty department for all staff.
    if (accounts == 1)
        PrintAnnualStatement(year, dept, Edit2->text().trimmed());
    else if (accounts == 2)
        PrintAnnualStatementBC(year, dept, Edit2->text().trimmed());
}

ZKW_REGISTER_FORM(TfJCD, 706, []() -> std::unique_ptr<QWidget> {
    ReportFormsFixture();
    return std::make_unique<TfJCD>();
});
ZKW_REGISTER_FORM(TUnitYearJcd, 707, []() -> std::unique_ptr<QWidget> {
    ReportFormsFixture();
    return std::make_unique<TUnitYearJcd>(); // the years come from the centre when shown
});
// The fixture has to run before the constructor, which looks at DM once and fills the department
// list only if it is set.
ZKW_REGISTER_FORM(TfZKW_JCD, 708, []() -> std::unique_ptr<QWidget> {
    ReportFormsFixture();
    return std::make_unique<TfZKW_JCD>();
});
