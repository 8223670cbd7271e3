/*
 * Builds the windows of three unit account businesses. An input form fills its read-only fields
 * from the stored unit data when it is shown, and on submit passes a callback to its input() on to
 * RunBusinessIn(). If the run was Answered, the outcome is read from the global record of that
 * business (DWJCWDBG, DWZHXH or DWBCZHKH), so that record has to be filled before a result window
 * is built. The log lists are pure configuration for TBusinessLogList. The registrations at the
 * end create the windows from sample records or fixture data.
 */
#include "AccountBusinessForms.h"

#include "BusinessRecords.h"
#include "Clock.h"
#include "CodeLists.h"
#include "DataModule.h"
#include "EmployerFormsFixture.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "Messages.h"
#include "Records.h"
#include "SqlHelpers.h"
#include "WebUtils.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace zkw::widgets;

namespace {

// Text that the user can read and copy but not edit. The submit path reads some of these fields
// back through input(), so they carry data as well as show it.
QLineEdit* shownField(QWidget* parent, QGridLayout* grid, const char* name, const char* caption)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    // Passing the current rowCount() as the row puts the field below what the grid already holds,
    // so the order of the calls is the order on screen.
    AddGridField(grid, grid->rowCount(), 0, MakeLabel({}, QString::fromUtf8(caption), parent), e);
    return e;
}

// The box is returned empty and outside any layout; the caller adds it to the grid with its
// caption and fills it. The name comes from a shared constant, so other code can find the box
// without repeating a literal.
QComboBox* dropDown(QWidget* parent, const QString& name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setMinimumWidth(260);
    return c;
}

// One label per entry, with the texts given as UTF-8 literals. The returned layout has no parent
// until the caller hands it to addLayout(), which takes ownership.
QVBoxLayout* noteLines(QWidget* parent, std::initializer_list<const char*> lines)
{
    auto* box = new QVBoxLayout;
    box->setSpacing(2);
    for (const char* line : lines)
        box->addWidget(MakeLabel({}, QString::fromUtf8(line), parent));
    return box;
}

// Installs the form's main layout with the grid on top and returns it, so that the caller can
// append notes and buttons below. Call it once per form, because a widget accepts only one layout.
QVBoxLayout* formLayout(QWidget* form, QGridLayout* grid)
{
    grid->setColumnMinimumWidth(1, 280);
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(24, 18, 24, 14);
    layout->addLayout(grid);
    layout->addSpacing(8);
    return layout;
}

// The log lists' first two columns; the footer's label as each list spells it.
QList<ColumnDef> logColumns(const QString& footer, const QList<ColumnDef>& rest)
{
    // The footer label sits under the first column and the row count under the second, so the two
    // read as one phrase across the columns.
    QList<ColumnDef> columns = {{.field = u"operid"_s, .title = u"网上业务流水号"_s, .width = 150,
                                 .footer = {FooterKind::Text, footer}},
                                {.field = u"workdatetime"_s, .title = u"操作时间"_s, .width = 140,
                                 .footer = {FooterKind::Count, {}}}};
    // The list's own columns follow the two shared ones: the branch change log passes five and
    // gets seven.
    return columns + rest;
}

} // namespace

// ---- The deposit-branch change ----

TfDWJCWDBG::TfDWJCWDBG(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(u"fDWJCWDBG"_s);
    setWindowTitle(u"单位缴存网点变更"_s);
    auto* grid = new QGridLayout;
    edtUnitCode = shownField(this, grid, "edtUnitCode", "单位基本账号：");
    edtUnitName = shownField(this, grid, "edtUnitName", "单位名称：");
    edtCurArea = shownField(this, grid, "edtCurArea", "当 前  辖 区：");
    edtCurBranch = shownField(this, grid, "edtCurBranch", "当前缴存网点：");
    // The object names are the branch_field constants, not literals as for the read-only fields
    // above.
    cbbNewArea = dropDown(this, branch_field::District);
    cbbNewBranch = dropDown(this, branch_field::Branch);
    AddGridField(grid, grid->rowCount(), 0, MakeLabel({}, u"变 更 后 辖 区："_s, this), cbbNewArea);
    AddGridField(grid, grid->rowCount(), 0, MakeLabel({}, u"变更后缴存网点："_s, this), cbbNewBranch);
    auto* layout = formLayout(this, grid);
    layout->addLayout(noteLines(this, {"友情提示：", "1、单位住房公积金缴存网点变更，每个工作日只能操作一次；",
                                       "2、单位有核定中的业务时，不能办理住房公积金缴存网点变更；",
                                       "3、若单位有涉及委托扣款业务变更等后续问题则由变更后的住房公积金缴存网点处理。"}));
    lblBranchLink = MakeLinkLabel(u"lblBranchLink"_s, u"业务网点查看"_s, this);
    layout->addWidget(lblBranchLink);
    btnSubmit = MakeButton(u"btnSubmit"_s, u"提交"_s, this);
    btnExit = MakeButton(u"btnExit"_s, u"退出"_s, this);
    // In a QDialog, Enter presses an auto-default button. With the flag off, Enter in a field does
    // not submit the business by itself.
    btnSubmit->setAutoDefault(false);
    btnExit->setAutoDefault(false);
    layout->addLayout(MakeButtonRow({btnSubmit, btnExit}));

    // The link text that the signal delivers is ignored; the page is asked for at the moment of
    // the click.
    connect(lblBranchLink, &QLabel::linkActivated, this, [] { zkw::ui::guarded([] { OpenCentreLink(BranchListPage()); }); });
    // Connected before FormShow() fills the districts, so filling them can already run the
    // handler. The handler therefore has to cope with an entry that has no code.
    connect(cbbNewArea, &QComboBox::currentIndexChanged, this, [this] { zkw::ui::guarded([this] { cbbNewAreaChange(); }); });
    on(btnSubmit, &QPushButton::clicked, this, &TfDWJCWDBG::btnSubmitClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// Runs from shown(). Without unit data the window stays open with empty fields and a disabled
// submit button, so that the user can still read the notes and leave.
void TfDWJCWDBG::FormShow()
{
    TUnitInfoNew unit;
    if (!LoadUnitInfo(unit)) {
        btnSubmit->setEnabled(false);
        ShowError(u"请先下载单位账户信息！"_s);
        return;
    }
    edtUnitCode->setText(unit.unitBasic.unit_code);
    edtUnitName->setText(unit.unitBasic.unit_name);
    // The unit row holds just a branch code; the lookup turns it into the two names shown,
    // district first and branch second.
    const auto [area, branch] = CurrentBranchNames(unit.unitBasic.branch_code);
    edtCurArea->setText(area);
    edtCurBranch->setText(branch);
    // Only the districts are filled here. The branches depend on the chosen district and come from
    // cbbNewAreaChange().
    FillPleaseChoose(cbbNewArea, LoadDistricts());
}

// Rebuilds the branch list for the chosen district. With the fixture's data, district 01 offers
// branches 0101 and 0102, while 02 offers 0201 alone.
void TfDWJCWDBG::cbbNewAreaChange()
{
    // Cleared before the district is tested, so a branch of the previous district can never stay
    // selected next to a new one.
    cbbNewBranch->clear();
    const QString district = ChosenCode(cbbNewArea);
    if (district.isEmpty())
        return;
    FillPleaseChoose(cbbNewBranch, BranchesOfDistrict(district));
}

// The unit code comes from the read-only field, so it is empty until FormShow() has loaded the
// unit. District and branch are passed as codes, not as the names on screen.
BranchChangeRequest TfDWJCWDBG::input() const
{
    return {edtUnitCode->text(), ChosenCode(cbbNewArea), ChosenCode(cbbNewBranch)};
}

void TfDWJCWDBG::btnSubmitClick()
{
    // The business gets a callback rather than finished values, so the fields are read when it
    // asks for them. Any result other than Answered ends here with the form still open and no
    // result window.
    if (RunBusinessIn(this, {btnSubmit}, BranchChangeBusiness([this] { return input(); })).run != BusinessRun::Answered)
        return;
    // Answered does not mean successful: the window tells the two apart by DWJCWDBG.bSucceed. It
    // lives on the stack and is destroyed before its owner.
    TfDWJCWDBG_Msg msg(this);
    RunChild(msg);
}

// Takes no outcome as a parameter. The operid is handed to the base while constructing and the
// rest is read in the body, so DWJCWDBG must already hold the answer.
TfDWJCWDBG_Msg::TfDWJCWDBG_Msg(QWidget* owner) : TBusinessResultForm(owner, BranchChangeAuditForm(), DWJCWDBG.operid)
{
    setObjectName(u"fDWJCWDBG_Msg"_s);
    setWindowTitle(u"单位缴存网点变更"_s);
    // A failure appends the returned message on a second line after "失败原因："; an empty retMsg would
    // leave that label with nothing behind it.
    if (DWJCWDBG.bSucceed)
        setOutcome(true, u"单位缴存网点变更成功。"_s);
    else
        setOutcome(false, u"单位缴存网点变更失败。\n失败原因："_s + DWJCWDBG.retMsg);
}

// The options hold the addresses of a query inside DM and of the audit form, so DM must exist
// before the list is built and both objects must outlive it. The fields have to be named in their
// declared order, as C++ requires of designated initializers.
TfZLWDBGGL::TfZLWDBGGL(QWidget* owner)
    : TBusinessLogList(owner, {.objectName = u"fZLWDBGGL"_s,
                               .caption = u"缴存网点变更结果查询"_s,
                               .log = BusinessLog::BranchChange,
                               .query = &DM->aqDWJCWDBG,
                               .columns = logColumns(u"总记录数:"_s,
                                                     {{.field = u"unit_code"_s, .title = u"单位账号"_s, .width = 100},
                                                      {.field = u"NEW_GLB_CODE_cn"_s, .title = u"变更后辖区"_s, .width = 110},
                                                      {.field = u"NEW_BRANCH_CODE_cn"_s, .title = u"变更后缴存网点"_s,
                                                       .width = 120},
                                                      {.field = u"retcode_cn"_s, .title = u"操作结果"_s, .width = 80},
                                                      {.field = u"retmsg"_s, .title = u"备注"_s, .width = 200}}),
                               .audit = &BranchChangeAuditForm(),
                               .filterPanel = true,
                               .sortByTraceNo = true,
                               .yellowFooter = true})
{
}

// ---- The closing ----

TfDWXH::TfDWXH(QWidget* owner) : zkw::ui::TForm(owner)
{
    // Same structure as the branch change form, but with a single choice to make, the reason. The
    // supplementary account is shown for information.
    setObjectName(u"fDWXH"_s);
    setWindowTitle(u"单位住房公积金账户注销"_s);
    auto* grid = new QGridLayout;
    edtUnitCode = shownField(this, grid, "edtUnitCode", "单位基本账号：");
    edtSuppCode = shownField(this, grid, "edtSuppCode", "单位补充账号：");
    edtUnitName = shownField(this, grid, "edtUnitName", "单 位  名 称：");
    edtCreditCode = shownField(this, grid, "edtCreditCode", "统一社会信用代码（组织机构代码）：");
    cbbReason = dropDown(this, closing_field::Reason);
    AddGridField(grid, grid->rowCount(), 0, MakeLabel({}, u"注 销  原 因："_s, this), cbbReason);
    auto* layout = formLayout(this, grid);
    // The notes are wrapped by hand: note 1 takes two entries and so does note 2. After a change
    // of wording, move the breaks too, or one label grows wider than the rest.
    layout->addLayout(noteLines(
        this, {"注意事项：",
               "1、办理单位住房公积金账户注销前，应确保单位住房公积金账户和单位补充住房公积金账户内的非销户状态",
               "职工账户均全部转出，否则，无法办理单位住房公积金账户注销。",
               "2、有补充住房公积金账号的单位，系统自动将单位补充住房公积金账户和单位住房公积金账户一同注销，无",
               "需单独办理单位补充住房公积金账户注销。",
               "3、单位如有以下情况的，请至单位账户所在地的市公积金管理中心业务网点咨询办理：",
               "（1）单位已注销了原先使用的身份认证卡，无法登录雇主缴存助手终端；",
               "（2）单位在市公积金管理中心未留存正确的18位统一社会信息代码。"}));
    btnSubmit = MakeButton(u"btnSubmit"_s, u"提交"_s, this);
    btnExit = MakeButton(u"btnExit"_s, u"退出"_s, this);
    btnSubmit->setAutoDefault(false);
    btnExit->setAutoDefault(false);
    layout->addLayout(MakeButtonRow({btnSubmit, btnExit}));
    on(btnSubmit, &QPushButton::clicked, this, &TfDWXH::btnSubmitClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// Needs the stored unit data just as the branch change does, and on failure likewise leaves the
// window open with submit disabled.
void TfDWXH::FormShow()
{
    TUnitInfoNew unit;
    if (!LoadUnitInfo(unit)) {
        btnSubmit->setEnabled(false);
        ShowError(u"请先下载单位账户信息！"_s);
        return;
    }
    edtUnitCode->setText(unit.unitBasic.unit_code);
    // A unit may have no supplementary account, so the code goes through
    // SupplementaryAccountOrNone() instead of straight into the field.
    edtSuppCode->setText(SupplementaryAccountOrNone(unit.unit_BC.unit_code));
    edtUnitName->setText(unit.unitBasic.unit_name);
    edtCreditCode->setText(unit.unitBasic.Credit_Code);
    FillPleaseChoose(cbbReason, CodeList213);
}

// Sends the basic account and the reason code only. The supplementary account is left out; the
// notes on the form say that it is closed together with the basic one.
ClosingRequest TfDWXH::input() const { return {edtUnitCode->text(), ChosenCode(cbbReason)}; }

void TfDWXH::btnSubmitClick()
{
    // Stops unless an answer came back; a refusal by the other side also counts as an answer and
    // is shown in the result window.
    if (RunBusinessIn(this, {btnSubmit}, ClosingBusiness([this] { return input(); })).run != BusinessRun::Answered)
        return;
    TfDWZHXH_Msg msg(this);
    RunChild(msg);
}

// Reads DWZHXH while constructing, so build it only after the closing has filled that record.
TfDWZHXH_Msg::TfDWZHXH_Msg(QWidget* owner) : TBusinessResultForm(owner, ClosingAuditForm(), DWZHXH.operid)
{
    setObjectName(u"fDWZHXH_Msg"_s);
    setWindowTitle(u"单位公积金账户注销"_s);
    if (DWZHXH.bSucceed)
        setOutcome(true, u"单位公积金账户注销成功。"_s);
    else
        setOutcome(false, u"单位公积金账户注销失败。\n失败原因："_s + DWZHXH.retMsg);
}

// Same options as the branch change log, with the reason in place of the new district and branch,
// which makes six columns in all.
TfZLDWZHXHGL::TfZLDWZHXHGL(QWidget* owner)
    : TBusinessLogList(owner, {.objectName = u"fZLDWZHXHGL"_s,
                               .caption = u"单位住房公积金账户注销查询"_s,
                               .log = BusinessLog::Closing,
                               .query = &DM->aqDWZHXHBG,
                               .columns = logColumns(u"总记录数:"_s,
                                                     {{.field = u"unit_code"_s, .title = u"单位账号"_s, .width = 100},
                                                      {.field = u"reason_cn"_s, .title = u"注销原因"_s, .width = 100},
                                                      {.field = u"retcode_cn"_s, .title = u"操作结果"_s, .width = 80},
                                                      {.field = u"retmsg"_s, .title = u"备注"_s, .width = 220}}),
                               .audit = &ClosingAuditForm(),
                               .filterPanel = true,
                               .sortByTraceNo = true,
                               .yellowFooter = true})
{
}

// ---- The supplementary account ----

TfDWBCZHKH::TfDWBCZHKH(QWidget* owner) : zkw::ui::TForm(owner)
{
    // Sixteen read-only fields and two ratio boxes. The fields are filled in FormShow() and read
    // back in input(), so a new field has to be added in both places as well.
    setObjectName(u"fDWBCZHKH"_s);
    setWindowTitle(u"岷安市补充住房公积金单位账户设立"_s);
    auto* grid = new QGridLayout;
    edtUnitCode = shownField(this, grid, "edtUnitCode", "单位住房公积金账号 ：");
    edtUnitName = shownField(this, grid, "edtUnitName", "单位全称 ：");
    edtConnector = shownField(this, grid, "edtConnector", "联系人 ：");
    edtTelephone = shownField(this, grid, "edtTelephone", "联系电话 ：");
    edtAddress = shownField(this, grid, "edtAddress", "联系地址 ：");
    edtPostCode = shownField(this, grid, "edtPostCode", "邮政编码 ：");
    edtQualification = shownField(this, grid, "edtQualification", "法人资格 ：");
    edtAffiliation = shownField(this, grid, "edtAffiliation", "隶属关系 ：");
    edtEconomicType = shownField(this, grid, "edtEconomicType", "经济类型 ：");
    edtNature = shownField(this, grid, "edtNature", "单位性质 ：");
    edtBranch = shownField(this, grid, "edtBranch", "公积金办理建行所属支行 ：");
    edtStartMonth = shownField(this, grid, "edtStartMonth", "启缴年月 ：");
    edtPayDay = shownField(this, grid, "edtPayDay", "发薪日 ：");
    edtDepositDay = shownField(this, grid, "edtDepositDay", "缴交日 ：");
    edtRatioFlag = shownField(this, grid, "edtRatioFlag", "缴存率标志 ：");
    edtAccountKind = shownField(this, grid, "edtAccountKind", "账户性质 ：");
    cbbUnitRatio = dropDown(this, supplementary_field::UnitRatio);
    cbbPersonRatio = dropDown(this, supplementary_field::PersonRatio);
    // Both boxes get the same entries in the same order, which the linking by index below relies
    // on. The prompt takes index 0, so index and ratio agree: index 3 is "3".
    for (QComboBox* c : {cbbUnitRatio, cbbPersonRatio})
        c->addItems({u"--请选择--"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s});
    AddGridField(grid, grid->rowCount(), 0, MakeLabel({}, u"单位缴存比例(%) ："_s, this), cbbUnitRatio);
    AddGridField(grid, grid->rowCount(), 0, MakeLabel({}, u"个人缴存比例(%) ："_s, this), cbbPersonRatio);
    auto* layout = formLayout(this, grid);
    btnSubmit = MakeButton(u"btnSubmit"_s, u"提交"_s, this);
    btnClear = MakeButton(u"btnClear"_s, u"清空"_s, this);
    btnExit = MakeButton(u"btnExit"_s, u"退出"_s, this);
    for (QPushButton* b : {btnSubmit, btnClear, btnExit})
        b->setAutoDefault(false);
    layout->addLayout(MakeButtonRow({btnSubmit, btnClear, btnExit}));

    // The two ratios follow each other.
    connect(cbbUnitRatio, &QComboBox::currentIndexChanged, cbbPersonRatio, &QComboBox::setCurrentIndex);
    // The loop ends by itself, because setCurrentIndex() emits nothing when the index does not
    // change. Choosing 3 for the unit sets the person to 3, which sets the unit to 3 again, and
    // there it stops.
    connect(cbbPersonRatio, &QComboBox::currentIndexChanged, cbbUnitRatio, &QComboBox::setCurrentIndex);
    on(btnSubmit, &QPushButton::clicked, this, &TfDWBCZHKH::btnSubmitClick);
    on(btnClear, &QPushButton::clicked, this, &TfDWBCZHKH::btnClearClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// Loads the opening data for today's date into the fields. Unlike the other two input forms, this
// one closes when there is no unit data.
void TfDWBCZHKH::FormShow()
{
    SupplementaryOpeningInput in;
    if (!SupplementaryOpeningOfUnit(Today(), in)) {
        btnSubmit->setEnabled(false);
        ShowError(u"请先下载单位账户信息！"_s);
        // The zero timer postpones the closing until control is back in the event loop, so the
        // dialog is not rejected while it is still being shown.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    // Pairs each field with the address of its value in the local record, which is valid here
    // because the loop below copies the texts before the function returns.
    const std::pair<QLineEdit*, const QString*> fields[] = {
        {edtUnitCode, &in.unitCode},         {edtUnitName, &in.unitName},       {edtConnector, &in.connector},
        {edtTelephone, &in.telephone},       {edtAddress, &in.address},         {edtPostCode, &in.postCode},
        {edtQualification, &in.qualification}, {edtAffiliation, &in.affiliation}, {edtEconomicType, &in.economicType},
        {edtNature, &in.nature},             {edtBranch, &in.branch},           {edtStartMonth, &in.startMonth},
        {edtPayDay, &in.payDay},             {edtDepositDay, &in.depositDay},   {edtRatioFlag, &in.ratioFlag},
        {edtAccountKind, &in.accountKind}};
    for (const auto& [edit, value] : fields)
        edit->setText(*value);
}

// The reverse of FormShow(): the record is rebuilt from the fields, so what is submitted is what
// the user sees.
SupplementaryOpeningInput TfDWBCZHKH::input() const
{
    SupplementaryOpeningInput in;
    in.unitCode = edtUnitCode->text();
    in.unitName = edtUnitName->text();
    in.connector = edtConnector->text();
    in.telephone = edtTelephone->text();
    in.address = edtAddress->text();
    in.postCode = edtPostCode->text();
    in.qualification = edtQualification->text();
    in.affiliation = edtAffiliation->text();
    in.economicType = edtEconomicType->text();
    in.nature = edtNature->text();
    in.branch = edtBranch->text();
    in.startMonth = edtStartMonth->text();
    in.payDay = edtPayDay->text();
    in.depositDay = edtDepositDay->text();
    in.ratioFlag = edtRatioFlag->text();
    in.accountKind = edtAccountKind->text();
    // Index 0 is the prompt and -1 means no entry; both give an empty string, so the prompt text
    // never travels as a ratio.
    in.unitRatio = cbbUnitRatio->currentIndex() > 0 ? cbbUnitRatio->currentText() : QString();
    in.personRatio = cbbPersonRatio->currentIndex() > 0 ? cbbPersonRatio->currentText() : QString();
    return in;
}

// Unlike the other two input forms, this one closes after any answer, successful or not. When the
// run was not Answered it stays open and keeps the chosen ratios.
void TfDWBCZHKH::btnSubmitClick()
{
    if (RunBusinessIn(this, {btnSubmit, btnClear}, SupplementaryOpeningBusiness([this] { return input(); })).run !=
        BusinessRun::Answered)
        return;
    // A failure needs just the returned message, while success opens the notice window with the
    // new account number.
    if (!DWBCZHKH.bSucceed) {
        ShowError(DWBCZHKH.retMsg);
    } else {
        TDWBCZHKHCG notice(this);
        RunChild(notice);
    }
    // Reached after success too, so the dialog's result code is Rejected in both cases and a
    // caller cannot tell the outcome from it.
    reject();
}

// Resets the ratios alone, since the other fields show unit data that the user did not type.
void TfDWBCZHKH::btnClearClick()
{
    // The linked signal already moves the person ratio when this index changes; the second call
    // then finds it at 0 and does nothing.
    cbbUnitRatio->setCurrentIndex(0);
    cbbPersonRatio->setCurrentIndex(0);
}

// Always reports success without looking at bSucceed, so it may only be opened after a successful
// answer. unit_code_bc and operid must be set in DWBCZHKH by then.
TDWBCZHKHCG::TDWBCZHKHCG(QWidget* owner) : TBusinessResultForm(owner, SupplementaryAuditForm(false), DWBCZHKH.operid)
{
    setObjectName(u"DWBCZHKHCG"_s);
    setWindowTitle(u"提示"_s);
    setOutcome(true, u"单位补充住房公积金账户设立处理成功！\n单位账号："_s + DWBCZHKH.unit_code_bc +
                         u"\n请妥善保管，并及时打印回执单！"_s);
    btnExit->setText(u"确定"_s);
    closeAfterDownload = true;
}

// Leaves out the filter panel, the sorting and the yellow footer, which therefore keep the
// defaults of the options type. It asks for its audit form with true, where the notice window
// passes false.
TfZLDWBCKHGL::TfZLDWBCKHGL(QWidget* owner)
    : TBusinessLogList(owner, {.objectName = u"fZLDWBCKHGL"_s,
                               .caption = u"单位补充公积金账户设立查询"_s,
                               .log = BusinessLog::Supplementary,
                               .query = &DM->aqDWBCKHGL,
                               .columns = logColumns(u"总记录数："_s,
                                                     {{.field = u"unit_code"_s, .title = u"单位账户"_s, .width = 100},
                                                      {.field = u"unitgrade"_s, .title = u"单位缴存比例"_s, .width = 90},
                                                      {.field = u"prigrade"_s, .title = u"个人缴存比例"_s, .width = 90},
                                                      {.field = u"retcode_cn"_s, .title = u"操作结果"_s, .width = 80},
                                                      {.field = u"retmsg"_s, .title = u"备注"_s, .width = 200},
                                                      {.field = u" "_s, .title = {}, .width = 40}}),
                               .audit = &SupplementaryAuditForm(true)})
{
}

// ---- Formshots ----

ZKW_REGISTER_FORM(TfDWJCWDBG, 625, []() -> std::unique_ptr<QWidget> {
    // The fixture runs first because the form reads the unit and the districts from the database.
    UnitBusinessFormsFixture();
    return std::make_unique<TfDWJCWDBG>();
});
ZKW_REGISTER_FORM(TfDWJCWDBG_Msg, 626, []() -> std::unique_ptr<QWidget> {
    // Assigning a whole new record also resets the members not named here, so nothing remains from
    // a window built earlier.
    DWJCWDBG = {.unit_code = u"887460931205"_s, .operid = u"WD20240612000001"_s, .bSucceed = true};
    return std::make_unique<TfDWJCWDBG_Msg>();
});
// A second view of a class registered above, this time with bSucceed false, to show the failure
// text with its reason.
ZKW_REGISTER_FORM_VIEW(TfDWJCWDBG_Msg_failed, 627, []() -> std::unique_ptr<QWidget> {
    DWJCWDBG = {.operid = u"WD20240612000002"_s, .bSucceed = false, .retMsg = u"单位有核定中的业务，不能变更缴存网点"_s};
    return std::make_unique<TfDWJCWDBG_Msg>();
});
ZKW_REGISTER_FORM(TfZLWDBGGL, 628, []() -> std::unique_ptr<QWidget> {
    UnitBusinessFormsFixture();
    return std::make_unique<TfZLWDBGGL>();
});
ZKW_REGISTER_FORM(TfDWXH, 629, []() -> std::unique_ptr<QWidget> {
    UnitBusinessFormsFixture();
    return std::make_unique<TfDWXH>();
});
ZKW_REGISTER_FORM(TfDWZHXH_Msg, 630, []() -> std::unique_ptr<QWidget> {
    DWZHXH = {.operid = u"XH20240612000001"_s, .bSucceed = true};
    return std::make_unique<TfDWZHXH_Msg>();
});
ZKW_REGISTER_FORM_VIEW(TfDWZHXH_Msg_failed, 631, []() -> std::unique_ptr<QWidget> {
    // The message lands on the second line of the outcome, after the "失败原因：" label.
    DWZHXH = {.operid = u"XH20240612000002"_s, .bSucceed = false, .retMsg = u"尚有职工账户未转出"_s};
    return std::make_unique<TfDWZHXH_Msg>();
});
ZKW_REGISTER_FORM(TfZLDWZHXHGL, 632, []() -> std::unique_ptr<QWidget> {
    UnitBusinessFormsFixture();
    return std::make_unique<TfZLDWZHXHGL>();
});
ZKW_REGISTER_FORM(TfDWBCZHKH, 633, []() -> std::unique_ptr<QWidget> {
    UnitBusinessFormsFixture();
    return std::make_unique<TfDWBCZHKH>();
});
ZKW_REGISTER_FORM(TDWBCZHKHCG, 634, []() -> std::unique_ptr<QWidget> {
    // Cleared first, then given just the two values that the notice reads.
    DWBCZHKH = {};
    DWBCZHKH.unit_code_bc = u"209460931205"_s;
    DWBCZHKH.operid = u"BC20240612000001"_s;
    return std::make_unique<TDWBCZHKHCG>();
});
ZKW_REGISTER_FORM(TfZLDWBCKHGL, 635, []() -> std::unique_ptr<QWidget> {
    UnitBusinessFormsFixture();
    return std::make_unique<TfZLDWBCKHGL>();
});
