/*
 * Lets a unit change its basic or contact details, shows the outcome and lists earlier changes.
 * Both edit forms put the current values beside the new ones: initInfo reads the unit row,
 * FormShow fills the two columns, and input() collects them again when Submit runs the business.
 * The basic form also needs the register's answer from the global LegalUnitInfo. An answered
 * submission leaves its outcome in the global FtpParams, from which the result window is built, so
 * that window must be created after the answer has arrived.
 */
#include "InfoChangeForms.h"

#include "BusinessRecords.h"
#include "CodeLists.h"
#include "DataModule.h"
#include "EmployerFormsFixture.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "JsonReplies.h"
#include "Messages.h"
#include "Records.h"
#include "WebUtils.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace zkw::widgets;

namespace {

// Used for the current values and also for those new values that come from the register, which the
// user may see and copy but not alter.
QLineEdit* readOnlyEdit(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    return e;
}

// Typing is allowed so that an item can be found by its text. NoInsert stops Enter from adding the
// typed text to the list, but currentText can still return text that matches no item, so input()
// has to check it.
QComboBox* typedCombo(QWidget* parent, const QString& name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

// The texts of the items with a code.
QStringList textsWithCode(const QStringList& items)
{
    // Dropping the items without a code, such as a title row, shifts positions: with one such row
    // in front, item 3 of the source list is item 2 of the result. An index found in the source
    // list has to allow for that.
    QStringList texts;
    for (const QString& item : items)
        if (!CodeOf(item).isEmpty())
            texts << TextOf(item);
    return texts;
}

// Rows of two columns, "当前信息如下" and "将修改成以下信息".
QGridLayout* twoColumns(QWidget* parent)
{
    // Row 0 holds the two headings and column 0 is left free for the captions that addRow puts
    // there.
    auto* grid = new QGridLayout;
    grid->addWidget(MakeLabel(u"lblCurrent"_s, u"当前信息如下"_s, parent), 0, 1);
    grid->addWidget(MakeLabel(u"lblNew"_s, u"将修改成以下信息"_s, parent), 0, 2);
    grid->setColumnMinimumWidth(1, 240);
    grid->setColumnMinimumWidth(2, 240);
    return grid;
}

void addRow(QGridLayout* grid, QWidget* parent, const QString& caption, QWidget* current, QWidget* edited)
{
    // rowCount is the next free row here: it is 1 once the headings are in row 0, and grows by one
    // with each call. The order of the calls is thus the order on the screen.
    const int row = grid->rowCount();
    auto* label = MakeLabel({}, caption, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(label, row, 0);
    grid->addWidget(current, row, 1);
    // Rows for values that cannot change pass null and leave the third column empty.
    if (edited)
        grid->addWidget(edited, row, 2);
}

// Shared by both edit forms. A missing unit row is reported to the user here, so callers can
// simply stop on false without a message of their own.
bool loadUnitRow(TUnitInfoNew& unit)
{
    if (LoadUnitInfo(unit))
        return true;
    ShowInfo(u"请先下载单位信息!"_s);
    return false;
}

} // namespace

TfDWJBXXXG::TfDWJBXXXG(QWidget* owner) : zkw::ui::TForm(owner)
{
    namespace f = basic_info_field;
    // Of the new values, just the certificate kind, the nature and the legal-person qualification
    // can be chosen; the others are filled from the register and stay read-only, as the notice
    // below the fields explains. The contents of the lists come later, in FormShow.
    setObjectName(u"fDWJBXXXG"_s);
    setWindowTitle(u"单位公积金账户基本信息修改业务"_s);
    lblUnitCode = MakeLabel(u"lblUnitCode"_s, {}, this);
    lblCreditCode = MakeLabel(u"lblCreditCode"_s, {}, this);
    edtOldUnitName = readOnlyEdit(this, u"edtOldUnitName"_s);
    edtOldPrincipal = readOnlyEdit(this, u"edtOldPrincipal"_s);
    edtOldCertKind = readOnlyEdit(this, u"edtOldCertKind"_s);
    edtOldCategory = readOnlyEdit(this, u"edtOldCategory"_s);
    edtOldNature = readOnlyEdit(this, u"edtOldNature"_s);
    edtOldQualification = readOnlyEdit(this, u"edtOldQualification"_s);
    edtNewUnitName = readOnlyEdit(this, f::UnitName);
    edtNewPrincipal = readOnlyEdit(this, f::Principal);
    cbbNewCertKind = typedCombo(this, f::CertKind);
    edtNewCategory = readOnlyEdit(this, f::Category);
    cbbNewNature = typedCombo(this, f::Nature);
    cbbNewQualification = typedCombo(this, f::Qualification);

    auto* grid = twoColumns(this);
    addRow(grid, this, u"单位基本公积金账号："_s, lblUnitCode, nullptr);
    addRow(grid, this, u"统一社会信用代码："_s, lblCreditCode, nullptr);
    addRow(grid, this, u"单位名称"_s, edtOldUnitName, edtNewUnitName);
    addRow(grid, this, u"法人姓名"_s, edtOldPrincipal, edtNewPrincipal);
    addRow(grid, this, u"法人代表人证件类型"_s, edtOldCertKind, cbbNewCertKind);
    addRow(grid, this, u"法人类别"_s, edtOldCategory, edtNewCategory);
    addRow(grid, this, u"单位性质"_s, edtOldNature, cbbNewNature);
    addRow(grid, this, u"是否具备法人资格"_s, edtOldQualification, cbbNewQualification);

    auto* notice = new QVBoxLayout;
    notice->setSpacing(2);
    notice->addWidget(MakeLabel(u"lblNotice1"_s,
                                u"提示：单位基本公积金账号、统一社会信用代码、单位名称、法人姓名、法人类别的修改后信息"_s, this));
    notice->addWidget(MakeLabel(u"lblNotice2"_s,
                                u"默认不可手动修改，如与单位实际情况不符，请携带相关材料至岷安市公积金管理中心区管理部，"_s, this));
    auto* last = new QHBoxLayout;
    lblDetail = MakeLinkLabel(u"lblDetail"_s, u"详情"_s, this);
    lblClick = MakeLinkLabel(u"lblClick"_s, u"请点击"_s, this);
    last->addWidget(lblDetail);
    last->addWidget(lblClick);
    last->addWidget(MakeLabel(u"lblNotice3"_s, u"。"_s, this));
    last->addStretch();
    notice->addLayout(last);

    btnSubmit = MakeButton(u"btnSubmit"_s, u"提交"_s, this);
    btnExit = MakeButton(u"btnExit"_s, u"退出"_s, this);
    // Without this, Enter in one of the editable lists could click a button of the dialog, and so
    // submit the form while the user is still searching for an item.
    btnSubmit->setAutoDefault(false);
    btnExit->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 14);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(notice);
    layout->addSpacing(8);
    layout->addLayout(MakeButtonRow({btnSubmit, btnExit}));

    // The two links read as one phrase to the user and open the same page.
    for (QLabel* link : {lblClick, lblDetail})
        connect(link, &QLabel::linkActivated, this, [] { zkw::ui::guarded([] { OpenCentreLink(UnitAccountGuidePage()); }); });
    on(btnSubmit, &QPushButton::clicked, this, &TfDWJBXXXG::btnSubmitClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// Separate from initInfo so that the row can be read without asking the register; the formshot
// relies on this.
bool TfDWJBXXXG::loadUnit() { return loadUnitRow(unit_); }

bool TfDWJBXXXG::initInfo()
{
    // The look-up needs the credit code from the row just read, so the order is fixed, and a
    // missing row means the register is not asked.
    return loadUnit() && LookUpLegalUnit(unit_.unitBasic.Credit_Code);
}

void TfDWJBXXXG::FormShow()
{
    const TUnitBasic& u = unit_.unitBasic;
    const TLegalUnitInfo& l = LegalUnitInfo;
    // These two lists come first because the texts of the current values below are found in them
    // by code. They are kept as members since input() and the submitted business use them again.
    dwxzList = JsonListToCodeList(l.StrCompanyPropertyList);
    frlbList = JsonListToCodeList(l.StrFrzjlxList);
    lblUnitCode->setText(u.unit_code);
    lblCreditCode->setText(u.Credit_Code);
    edtOldUnitName->setText(u.unit_name);
    edtOldPrincipal->setText(u.principalname);
    edtOldCertKind->setText(TextOfCode(frlbList, u.frzjlx));
    edtOldCategory->setText(TextOfCode(CodeList214, u.gb_legal_person_type));
    edtOldNature->setText(TextOfCode(dwxzList, u.companyProperty));
    edtOldQualification->setText(TextOfCode(CodeList001, u.unit_atr_code1));
    // From here on the new column is filled from the register's answer and not from the unit row,
    // so a difference between the two columns is what the submission would change.
    edtNewUnitName->setText(l.Unitname);
    edtNewPrincipal->setText(l.principalname);
    edtNewCategory->setText(l.GbLegalPersonTypeName);

    // Each list is emptied before it is filled, so showing the form again does not double the
    // items.
    cbbNewCertKind->clear();
    cbbNewCertKind->addItems(textsWithCode(frlbList));
    cbbNewCertKind->setCurrentIndex(IndexOfCode(frlbList, u.frzjlx));
    cbbNewNature->clear();
    // The prompt takes position 0 and is no item of dwxzList. The current nature is not
    // preselected, so the user has to make a choice; leaving the prompt in place makes
    // natureChosen false in input().
    cbbNewNature->addItem(u"(请选择)"_s);
    cbbNewNature->addItems(textsWithCode(dwxzList));
    cbbNewNature->setCurrentIndex(0);
    cbbNewQualification->clear();
    cbbNewQualification->addItems(textsWithCode(CodeList001));
    // The list's first item is its title row, which the drop-down leaves out.
    cbbNewQualification->setCurrentIndex(IndexOfCode(CodeList001, u.unit_atr_code1) - 1);
}

// Reads the widgets and not unit_, so what is sent is what the user sees.
BasicInfoInput TfDWJBXXXG::input() const
{
    BasicInfoInput in;
    in.unitCode = lblUnitCode->text();
    in.unitName = edtNewUnitName->text();
    in.principalName = edtNewPrincipal->text();
    // The lists take typing to find an item; a typed text that is no item has no code to send, so it
    // counts as nothing chosen.
    in.certKindText = cbbNewCertKind->currentText();
    if (IndexOfText(frlbList, in.certKindText) < 0)
        in.certKindText.clear();
    in.category = edtNewCategory->text();
    in.natureText = cbbNewNature->currentText();
    // The text is passed on as it stands, and the flag tells whether it is a real item. The prompt
    // and a half-typed text both fail the look-up and count as not chosen.
    in.natureChosen = IndexOfText(dwxzList, in.natureText) >= 0;
    in.qualificationText = cbbNewQualification->currentText();
    return in;
}

void TfDWJBXXXG::btnSubmitClick()
{
    // The input and the two lists are handed over as functions, so they are read when the business
    // asks for them and not while it is being set up. They capture this form, which stays alive
    // during the call.
    const auto r = RunBusinessIn(this, {btnSubmit},
                                 BasicInfoBusiness([this] { return input(); }, [this] { return dwxzList; },
                                                   [this] { return frlbList; }));
    // Any other outcome leaves the form open with the input intact. Answered does not mean
    // accepted: the result window decides that from FtpParams.
    if (r.run != BusinessRun::Answered)
        return;
    TfDWXXXG_Msg msg(this);
    RunChild(msg);
}

TfDWLXXXXG::TfDWLXXXXG(QWidget* owner) : zkw::ui::TForm(owner)
{
    namespace f = contact_field;
    // Unlike the basic form, all new values here are typed by the user, so none of them depends on
    // the register.
    setObjectName(u"fDWLXXXXG"_s);
    setWindowTitle(u"单位公积金账户联系信息修改业务"_s);
    lblUnitCode = MakeLabel(u"lblUnitCode"_s, {}, this);
    lblCreditCode = MakeLabel(u"lblCreditCode"_s, {}, this);
    lblUnitName = MakeLabel(u"lblUnitName"_s, {}, this);
    edtOldAddress = readOnlyEdit(this, u"edtOldAddress"_s);
    edtOldPostCode = readOnlyEdit(this, u"edtOldPostCode"_s);
    edtOldConnector = readOnlyEdit(this, u"edtOldConnector"_s);
    edtOldMobile = readOnlyEdit(this, u"edtOldMobile"_s);
    edtOldPhone = readOnlyEdit(this, u"edtOldPhone"_s);
    const auto edit = [this](const QString& name, int maxLength) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        // Zero means no limit beyond QLineEdit's own. With a limit, text set by code is cut as
        // well: a postcode field keeps six characters of whatever FormShow puts in.
        if (maxLength > 0)
            e->setMaxLength(maxLength);
        return e;
    };
    edtNewAddress = edit(f::Address, 0);
    edtNewPostCode = edit(f::PostCode, 6);
    edtNewConnector = edit(f::Connector, 0);
    edtNewMobile = edit(f::Mobile, 11);
    edtNewPhone = edit(f::Phone, 0);

    auto* grid = twoColumns(this);
    addRow(grid, this, u"单位基本公积金账号："_s, lblUnitCode, nullptr);
    addRow(grid, this, u"统一社会信用代码："_s, lblCreditCode, nullptr);
    addRow(grid, this, u"单位名称："_s, lblUnitName, nullptr);
    addRow(grid, this, u"联系地址"_s, edtOldAddress, edtNewAddress);
    addRow(grid, this, u"邮政编码"_s, edtOldPostCode, edtNewPostCode);
    addRow(grid, this, u"联系人姓名"_s, edtOldConnector, edtNewConnector);
    addRow(grid, this, u"联系人移动电话"_s, edtOldMobile, edtNewMobile);
    addRow(grid, this, u"单位联系电话"_s, edtOldPhone, edtNewPhone);

    btnSubmit = MakeButton(u"btnSubmit"_s, u"提交"_s, this);
    btnExit = MakeButton(u"btnExit"_s, u"退出"_s, this);
    btnSubmit->setAutoDefault(false);
    btnExit->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 14);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(MakeButtonRow({btnSubmit, btnExit}));

    on(btnSubmit, &QPushButton::clicked, this, &TfDWLXXXXG::btnSubmitClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// Needs only the stored unit row, so the formshot can call it as it is.
bool TfDWLXXXXG::initInfo() { return loadUnitRow(unit_); }

void TfDWLXXXXG::FormShow()
{
    const TUnitBasic& u = unit_.unitBasic;
    lblUnitCode->setText(u.unit_code);
    lblCreditCode->setText(u.Credit_Code);
    lblUnitName->setText(u.unit_name);
    // The rows and the values below are matched by position, so an added field needs an entry in
    // both arrays and a higher loop bound.
    const std::pair<QLineEdit*, QLineEdit*> rows[] = {{edtOldAddress, edtNewAddress},
                                                      {edtOldPostCode, edtNewPostCode},
                                                      {edtOldConnector, edtNewConnector},
                                                      {edtOldMobile, edtNewMobile},
                                                      {edtOldPhone, edtNewPhone}};
    const QString values[] = {u.address, u.post_code, u.connector, u.Telephone, u.mobile};
    for (int i = 0; i < 5; ++i) {
        rows[i].first->setText(values[i]);
        // The new field starts as a copy of the current one, so a row the user leaves alone
        // normally yields an equal pair in input().
        rows[i].second->setText(values[i]);
    }
}

ContactInfoInput TfDWLXXXXG::input() const
{
    ContactInfoInput in;
    in.unitCode = lblUnitCode->text();
    // Each pair holds the current value first and the new one second. Both are passed on, which
    // lets the receiver see which rows were changed; swapping them would present the old value as
    // the new one.
    in.address = {edtOldAddress->text(), edtNewAddress->text()};
    in.postCode = {edtOldPostCode->text(), edtNewPostCode->text()};
    in.connector = {edtOldConnector->text(), edtNewConnector->text()};
    in.mobile = {edtOldMobile->text(), edtNewMobile->text()};
    in.phone = {edtOldPhone->text(), edtNewPhone->text()};
    return in;
}

void TfDWLXXXXG::btnSubmitClick()
{
    // The button is handed over for the duration of the run, and the input is again read through a
    // function.
    const auto r = RunBusinessIn(this, {btnSubmit}, ContactInfoBusiness([this] { return input(); }));
    if (r.run != BusinessRun::Answered)
        return;
    TfDWXXXG_Msg msg(this);
    RunChild(msg);
}

// The serial number and the outcome are taken from FtpParams while the window is being built, so
// setting them afterwards has no effect on it.
TfDWXXXG_Msg::TfDWXXXG_Msg(QWidget* owner) : TBusinessResultForm(owner, InfoChangeAuditForm(false), FtpParams.operid)
{
    setObjectName(u"fDWXXXG_Msg"_s);
    setWindowTitle(u"单位信息修改"_s);
    // Success is exactly 1; every other value counts as a failure and shows the error text after
    // the prefix.
    if (FtpParams.isSuccess == 1)
        setOutcome(true, u"提交成功：请重新下载单位数据后，核对修改后的单位信息。"_s);
    else
        setOutcome(false, u"提交失败:"_s + FtpParams.ErrorMsg);
}

// The list is described entirely by the arguments to the base class. DM must exist before this
// form is created, because the address of its query is taken here without a check. The base
// receives the audit form by address, so the object behind InfoChangeAuditForm has to outlive the
// list. In the footer the caption stands under the first column and the count under the second.
TfDWXXXGGL::TfDWXXXGGL(QWidget* owner)
    : TBusinessLogList(owner, {.objectName = u"fDWXXXGGL"_s,
                               .caption = u"单位账户信息修改查询"_s,
                               .log = BusinessLog::InfoChange,
                               .query = &DM->aqTemp,
                               .columns = {{.field = u"operid"_s, .title = u"网上业务流水号"_s, .width = 150,
                                            .footer = {FooterKind::Text, u"总记录数："_s}},
                                           {.field = u"workdatetime"_s, .title = u"操作时间"_s, .width = 140,
                                            .footer = {FooterKind::Count, {}}},
                                           {.field = u"unit_code"_s, .title = u"单位账户"_s, .width = 100},
                                           {.field = u"ywtype_cn"_s, .title = u"业务类型"_s, .width = 120},
                                           {.field = u"retcode_cn"_s, .title = u"操作结果"_s, .width = 80},
                                           {.field = u"retmsg"_s, .title = u"备注"_s, .width = 220}},
                               .audit = &InfoChangeAuditForm(true)})
{
}

ZKW_REGISTER_FORM(TfDWJBXXXG, 620, []() -> std::unique_ptr<QWidget> {
    UnitBusinessFormsFixture();
    auto f = std::make_unique<TfDWJBXXXG>();
    // loadUnit is enough because the fixture has already supplied the register's answer; initInfo
    // would look it up again.
    f->loadUnit();
    return f;
});
ZKW_REGISTER_FORM(TfDWLXXXXG, 621, []() -> std::unique_ptr<QWidget> {
    UnitBusinessFormsFixture();
    auto f = std::make_unique<TfDWLXXXXG>();
    f->initInfo();
    return f;
});
ZKW_REGISTER_FORM(TfDWXXXG_Msg, 622, []() -> std::unique_ptr<QWidget> {
    UnitBusinessFormsFixture();
    // The outcome is set before the window is built, since its constructor reads it.
    FtpParams.isSuccess = 1;
    FtpParams.operid = u"DW20240612000001"_s;
    return std::make_unique<TfDWXXXG_Msg>();
});
ZKW_REGISTER_FORM_VIEW(TfDWXXXG_Msg_failed, 623, []() -> std::unique_ptr<QWidget> {
    UnitBusinessFormsFixture();
    // Set explicitly because FtpParams is global and may still hold the success of another
    // formshot.
    FtpParams.isSuccess = 0;
    FtpParams.ErrorMsg = u"单位存在核定中的业务，不能修改"_s;
    return std::make_unique<TfDWXXXG_Msg>();
});
ZKW_REGISTER_FORM(TfDWXXXGGL, 624, []() -> std::unique_ptr<QWidget> {
    // The fixture also has to come first here: it supplies the logged submissions that the list
    // shows.
    UnitBusinessFormsFixture();
    return std::make_unique<TfDWXXXGGL>();
});
