/*
 * Runs the yearly base adjustment for one unit: a small dialog picks the basic or the
 * supplementary fund, and the work-list form shows that fund's staff in a grid bound to the shared
 * query DM->aqJSTZ. The fund, ratio and fine-tuning state live in the global JSTZ, so a fund must
 * be selected before anything asks basic() or fund(). Choosing a ratio saves it and recalculates
 * the rows; uploading recalculates once more, passes a chain of checks and then hands a callback
 * to the confirmation dialog. The helper dialogs return their results through dialog codes or
 * globals. Other code refreshes the footer through a hook which holds the form's pointer and so is
 * cleared on closing.
 */
#include "JstzForms.h"

#include "AccountData.h"
#include "Amounts.h"
#include "BaseAdjustmentPrints.h"
#include "BusinessRecords.h"
#include "CodeLists.h"
#include "DataGrid.h"
#include "DataModule.h"
#include "DataTree.h"
#include "DatasetRules.h"
#include "DateRules.h"
#include "DirectConnectLog.h"
#include "FormOpening.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "Interaction.h"
#include "Jstz.h"
#include "JsonReplies.h"
#include "JstzWorkbookForms.h"
#include "Messages.h"
#include "NetworkTest.h"
#include "OnlineOperations.h"
#include "RatioCombo.h"
#include "Records.h"
#include "SqlHelpers.h"
#include "TuJstzZgxzTZForm.h"
#include "TextUtils.h"
#include "UnifiedDownload.h"
#include "YJCECal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace zkw::widgets;

// TfGZXG leaves the typed salary here for BulkEdit. The value means something only while
// BatchSalaryDone is true; otherwise it may be left from an earlier edit.
double BatchSalaryValue = 0;
bool BatchSalaryDone = false;

namespace {

// The bool exists so that the lambda runs during static initialisation, which puts the table
// printer into the shared hooks before a form is opened.
[[maybe_unused]] const bool kHooksInstalled = [] {
    ZLGLHooks().printJSTZTable = Print_JSTZTable;
    return true;
}();

// Shared by CheckAndUpload and the form factory near the end, so the confirmation shows the same
// text whichever way it is made.
const QString kOpeningMemo = QStringLiteral("校验成功，请点击下方\"确认上传\"按钮！如果想更改数据，请点击下方\"返回\"按钮！");

// The order of the columns is part of the contract: callers hide 0 (deptid), 9 (jcjs2) and 10
// (jcbl2) by index, and PlaceDetailsPanel adds up the widths of 1 to 5. Inserting or moving a
// column means changing those numbers too. The two flags open the salary and the fine-tuned ratio
// for typing.
QList<ColumnDef> jstzColumns(bool salaryEditable, bool ratio2Editable)
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    return {
        {.field = "deptid", .title = "部门号", .width = 60},
        {.field = "empid", .title = "工号", .width = 70, .footer = {FooterKind::Text, QStringLiteral("总数：")}},
        {.field = "pri_account", .title = "职工账号", .width = 100, .footer = {FooterKind::Count}},
        {.field = "name", .title = "姓名", .width = 80},
        {.field = "month_pay", .title = "调整前月缴存额", .width = 100, .alignment = right, .display = CellDisplay::Money,
         .footer = {FooterKind::Sum}},
        {.field = "hj_state_cn", .title = "账户状态", .width = 70},
        {.field = "id_card_num", .title = "身份证号", .width = 150},
        {.field = "gz", .title = "工资", .width = 90, .alignment = right, .readOnly = !salaryEditable,
         .display = CellDisplay::Money, .footer = {FooterKind::Sum}},
        {.field = "jcjs", .title = "调整后月缴存额", .width = 100, .alignment = right, .display = CellDisplay::Money,
         .footer = {FooterKind::Sum}},
        {.field = "jcjs2", .title = "微调月缴存额", .width = 90, .alignment = right},
        {.field = "jcbl2", .title = "微调比例", .width = 70, .alignment = right, .readOnly = !ratio2Editable},
    };
}

// Object names are plain ASCII, but the captions are Chinese in narrow literals and must be read
// as UTF-8.
QPushButton* button(const char* name, const char* text, QWidget* parent)
{
    return MakeButton(QString::fromLatin1(name), QString::fromUtf8(text), parent);
}

// The ratio chosen in the box; empty while "请选择" (or nothing) is shown.
QString chosenRatio(const QComboBox* box)
{
    const QString t = box->currentText().trimmed();
    return t == QStringLiteral("请选择") ? QString() : t;
}

// Both states mean that a row has unposted changes; SaveAll posts in these states alone.
bool queryEditing(zkw::db::Query& q)
{
    return q.state() == zkw::db::DataSetState::Edit || q.state() == zkw::db::DataSetState::Insert;
}

// Builds a footer row of fixed text from figures already computed in fen, unlike the Count and Sum
// cells, which the grid works out from its own rows. It serves rows which the grid does not list,
// such as the abnormal staff.
FooterRow figuresRow(const QString& title, const JstzFigures& f, const QColor& color)
{
    FooterRow row;
    row.color = color;
    row.cells.insert(QStringLiteral("empid"), {FooterKind::Text, title});
    row.cells.insert(QStringLiteral("pri_account"), {FooterKind::Text, QString::number(f.count)});
    row.cells.insert(QStringLiteral("month_pay"), {FooterKind::Text, QStringLiteral("￥") + fenText(f.monthPay, true)});
    row.cells.insert(QStringLiteral("gz"), {FooterKind::Text, fenText(f.gz)});
    row.cells.insert(QStringLiteral("jcjs"), {FooterKind::Text, fenText(f.jcjs)});
    return row;
}

// The grid keeps its sums current as its rows change: setting the same footers again would only rebuild
// the footer view.
void showFooterRows(DataGrid* grid, const QList<FooterRow>& rows)
{
    // The grid's present rows are compared by value, so getStatisticalLine can be called after
    // each change at little cost.
    if (grid->footerRows() != rows)
        grid->setFooterRows(rows);
}

} // namespace

// ---- the work list ----

TFrm_JSTZ::TFrm_JSTZ(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("Frm_JSTZ"));
    setWindowTitle(QStringLiteral("基本公积金基数调整"));
    TreeView1 = new DataTree(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    cbHideDept = new QCheckBox(QStringLiteral("隐藏部门"), this);
    cbHideDept->setObjectName(QStringLiteral("cbHideDept"));
    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setColumns(jstzColumns(true, false));
    DBGridEh1->setSortable(true);
    // Sorting is left to the query: a change of sort marks runs JstzBaseSql again through
    // SortByMarkedColumns, so the sort applies to whatever filter is in force.
    DBGridEh1->setSortMode(DataGrid::SortMode::ByQuery);
    DBGridEh1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGridEh1->setFooterColor(QColor(255, 255, 0));
    DBGridEh1->setColumnVisible(0, false);
    DBGridEh1->setColumnVisible(9, false);
    DBGridEh1->setColumnVisible(10, false);
    ComboBox_BL = new QComboBox(this);
    ComboBox_BL->setObjectName(QStringLiteral("ComboBox_BL"));
    lblBL = MakeLabel(QStringLiteral("lblBL"), QStringLiteral("缴存比例:"), this);
    lblFlow = MakeLabel(QStringLiteral("lblFlow"), QString(), this);
    lblNotesHead = MakeLabel(QStringLiteral("lblNotesHead"), QStringLiteral("注意事项:"), this);
    lblNote1 = MakeLabel(QStringLiteral("lblNote1"), QString(), this);
    lblNote2 = MakeLabel(QStringLiteral("lblNote2"),
                         QStringLiteral("2.工资输入完毕后，请选择缴存比例，点击“信息校验及上传”按钮。"), this);
    for (QLabel* l : {lblFlow, lblNote1, lblNote2})
        l->setWordWrap(true);

    btnPLXG = button("btnPLXG", "批量修改", this);
    btnFind = button("btnFind", "人员查找", this);
    btnReset = button("btnReset", "重置", this);
    btnImport = button("btnImport", "导入EXCEL", this);
    btnExport = button("btnExport", "导出EXCEL", this);
    btnPrint = button("btnPrint", "打印相关表单", this);
    btnSheBao = button("btnSheBao", "导入社保工资", this);
    btnCheck = button("btnCheck", "信息校验及上传", this);
    btnResult = button("btnResult", "调整结果查询", this);
    btnUnit = button("btnUnit", "查改单位信息", this);
    btnSalaryChange = button("btnSalaryChange", "个别员工工资变更", this);
    btnWT = button("btnWT", "微调", this);
    btnLowerRatio = button("btnLowerRatio", "降低缴存比例", this);
    btnExit = button("btnExit", "退出", this);
    // The two ratio buttons start hidden; SetAccountType shows btnWT for the supplementary fund of
    // a fine-tuning unit.
    btnLowerRatio->hide();
    btnWT->hide();

    auto* left = new QVBoxLayout;
    left->addWidget(cbHideDept);
    left->addWidget(TreeView1, 1);
    auto* ratioRow = new QHBoxLayout;
    ratioRow->addWidget(lblBL);
    ratioRow->addWidget(ComboBox_BL);
    ratioRow->addWidget(btnWT);
    ratioRow->addWidget(btnLowerRatio);
    ratioRow->addStretch();
    auto* centre = new QVBoxLayout;
    centre->addWidget(lblFlow);
    centre->addLayout(ratioRow);
    centre->addWidget(DBGridEh1, 1);
    centre->addWidget(lblNotesHead);
    centre->addWidget(lblNote1);
    centre->addWidget(lblNote2);
    auto* buttons = new QGridLayout;
    const QList<QPushButton*> all = {btnPLXG, btnFind,   btnReset,  btnImport,       btnExport, btnPrint, btnSheBao,
                                     btnCheck, btnResult, btnUnit, btnSalaryChange, btnExit};
    // Six buttons to a row, filled in list order: btnCheck has index 7, so it lands in row 7 / 6 =
    // 1, column 7 % 6 = 1.
    for (int i = 0; i < all.size(); ++i)
        buttons->addWidget(all[i], i / 6, i % 6);
    centre->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(centre, 1);
    resize(1100, 680);

    connect(cbHideDept, &QCheckBox::toggled, TreeView1, &QWidget::setHidden);
    // activated fires for a choice by the user, not for setCurrentIndex. Loading the box from code
    // therefore starts no recalculation, and such callers run ratioChangeHandling themselves.
    connect(ComboBox_BL, &QComboBox::activated, this, [this] { zkw::ui::guarded([this] { RatioChanged(); }); });
    connect(TreeView1, &DataTree::currentIdChanged, this,
            [this](const QString& id) { zkw::ui::guarded([this, id] { TreeChanged(id); }); });
    // JstzBaseSql is read when the marks change, not when the form is built, so a search made in
    // between is respected.
    connect(DBGridEh1, &DataGrid::sortMarksChanged, this, [this] {
        zkw::ui::guarded([this] { SortByMarkedColumns(*DBGridEh1, DM->aqJSTZ, JstzBaseSql); });
    });
    on(btnPLXG, &QPushButton::clicked, this, &TFrm_JSTZ::BulkEdit);
    on(btnFind, &QPushButton::clicked, this, &TFrm_JSTZ::SearchToggle);
    on(btnReset, &QPushButton::clicked, this, &TFrm_JSTZ::DoResertDialog);
    on(btnPrint, &QPushButton::clicked, this, &TFrm_JSTZ::PrintForms);
    on(btnSheBao, &QPushButton::clicked, this, &TFrm_JSTZ::ImportSheBao);
    on(btnCheck, &QPushButton::clicked, this, &TFrm_JSTZ::CheckAndUpload);
    on(btnResult, &QPushButton::clicked, this, &TFrm_JSTZ::ResultQuery);
    on(btnUnit, &QPushButton::clicked, this, &TFrm_JSTZ::UnitInfo);
    on(btnWT, &QPushButton::clicked, this, &TFrm_JSTZ::FineTune);
    on(btnLowerRatio, &QPushButton::clicked, this, &TFrm_JSTZ::LowerRatio);
    // reject is virtual, so this reaches the override below, which saves pending edits and the
    // ratio before closing.
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnImport, &QPushButton::clicked, this, [this] { zkw::ui::guarded([this] { JstzImportExcel(*this); }); });
    connect(btnExport, &QPushButton::clicked, this, [this] { zkw::ui::guarded([this] { JstzExportExcel(*this); }); });
    connect(btnSalaryChange, &QPushButton::clicked, this,
            [this] { zkw::ui::guarded([this] { JstzOpenSalaryChange(*this); }); });
}

// The query belongs to the data module and not to this form, so the grid is detached from it
// first. The hook captures this form and must not remain callable after it is gone; reject clears
// it too, but the form can also be destroyed without being closed.
TFrm_JSTZ::~TFrm_JSTZ()
{
    if (DBGridEh1)
        DBGridEh1->setQuery(nullptr);
    JstzStatisticalLineHook() = nullptr;
}

QString TFrm_JSTZ::fund() const { return JSTZ.strZHLX; }
// "10" is the basic fund; any other value, also an empty one before a fund is selected, takes the
// supplementary path.
bool TFrm_JSTZ::basic() const { return JSTZ.strZHLX == QLatin1String("10"); }

// Empty because the set-up is in FormShow, which the opener calls itself before ShowModal.
void TFrm_JSTZ::shown() {}

void TFrm_JSTZ::NotYetOpen() { ShowInfo(QStringLiteral("该功能尚未开放。")); }

// Prepares the form for one session. The caller sets isJBJSTZ first and shows the form afterwards,
// so the roster question and the pre-declaration notice come up before the window does.
void TFrm_JSTZ::FormShow()
{
    DBGridEh1->setQuery(&DM->aqJSTZ);
    searchOn_ = false;
    btnFind->setText(QStringLiteral("人员查找"));
    // These flags are global and could still hold the state of an earlier session, which would
    // paint rows red before a check has been made.
    JstzMarkErrors = false;
    JstzBulkEdit = false;
    JSTZ.JBSucceed = false;
    // Lets code outside the form refresh the footer after changing rows. The lambda holds this
    // form, so the hook is valid only until reject or the destructor clears it.
    JstzStatisticalLineHook() = [this] { getStatisticalLine(); };
    // The column is ignored, so a wrong row turns red across its full width. The flags are read at
    // paint time: CheckAndUpload needs only to set JstzMarkErrors and call update().
    DBGridEh1->setCellColors([this](int row, int) {
        CellColors c;
        if (JstzMarkErrors && JstzRowIsWrong(DM->aqJSTZ, row, basic(), JSTZ.isWT_Grade))
            c.background = QColor(255, 0, 0);
        return c;
    });

    zkw::db::Query depts(&DM->Conn);
    // '000' stands for the company itself and is left out here, because setRows adds it as the
    // root under the company's name.
    depts.open(QStringLiteral("select deptid, masterid, deptname from Department where deptid <> '000' order by rowid"));
    QList<TreeRow> rows;
    for (int r = 0; r < depts.recordCount(); ++r) {
        // The code is shown behind the name: a department "A" with id "012" appears as "A(012)".
        const QString id = depts.value(r, 0).toString().trimmed();
        rows.append({id, depts.value(r, 1).toString().trimmed(), depts.value(r, 2).toString().trimmed() + u'(' + id + u')'});
    }
    // Setting the current node would otherwise call TreeChanged, which opens the list for fund()
    // before SetAccountType has selected a fund.
    TreeView1->blockSignals(true);
    TreeView1->setRows(rows, QStringLiteral("000"), SysInfo.CompanyName + QStringLiteral("(000)"));
    TreeView1->collapseAll();
    TreeView1->setCurrentId(QStringLiteral("000"));
    if (QTreeWidgetItem* root = TreeView1->itemOf(QStringLiteral("000")))
        root->setExpanded(true);
    TreeView1->blockSignals(false);

    lblNote1->setText(QStringLiteral("1.单位只需按实填写职工%1年月平均工资，系统自动计算缴存基数。").arg(SysInfo.strAppLastYear));
    lblNote2->setText(lblNote2->text().trimmed());
    lblNotesHead->setText(QStringLiteral("注意事项:"));
    // Texts from the notice list replace captions by object name, which is why the widgets' names
    // must stay as they are. An entry counts when it names this form and has status "0"; labels
    // are searched before buttons, and an unknown name is passed over.
    for (const TJSTZNoticeInfo& n : JSTZNoticeList) {
        if (n.formName != QLatin1String("Frm_JSTZ") || n.status != QLatin1String("0"))
            continue;
        if (auto* label = findChild<QLabel*>(n.componentName))
            label->setText(n.msg);
        else if (auto* b = findChild<QPushButton*>(n.componentName))
            b->setText(n.msg);
    }

    // Must come before the roster questions and the statistics below, as those work on the
    // selected fund.
    SetAccountType(isJBJSTZ ? ZhlxCode(QStringLiteral("0")) : ZhlxCode(QStringLiteral("1")));
    // The comparison runs first, so the user is asked only when the roster differs. Cancel leaves
    // the earlier list in place for viewing.
    if (RosterDiffers(false) &&
        AskInfoOkCancel(QStringLiteral("贵单位当前的汇缴人员与6月份汇缴人员不匹配，若要进行基数调整，请点击“确定”按钮进行人员"
                                       "更新。\n若要浏览上次基数调整内容，请点击“取消”。")) == IDOK)
        DoResert();
    // Comes after the possible reset, so that the footer counts the rebuilt list.
    getStatisticalLine();
    // A declaration made before is still waiting for its upload: if the staff have changed since,
    // the user is told to reset first, otherwise to check and upload.
    if (HasPreDeclaration())
        ShowInfo(RosterDiffers(true)
                     ? QStringLiteral("贵单位人员有变化，请重置人员信息，重新进行基数调整后，再确认上传")
                     : QStringLiteral("贵单位已完成基数调整预申报，请核实确认后点击上传"));
}

// Switches the whole form to a fund; used when the form opens and again when the user goes on from
// the basic to the supplementary fund. It therefore sets the state of the widgets in both branches
// and relies on nothing left from the other fund's layout.
void TFrm_JSTZ::SetAccountType(const QString& zhlx)
{
    // First, because basic() and the helpers below read the selection from JSTZ.
    SelectJstzFund(zhlx);
    const bool isBasic = basic();
    // A new set of columns needs its hidden ones set again. Salaries can be typed for the basic
    // fund alone; the supplementary fund takes them from there.
    DBGridEh1->setColumns(jstzColumns(isBasic, false));
    DBGridEh1->setColumnVisible(0, false);
    DBGridEh1->setColumnVisible(9, false);
    DBGridEh1->setColumnVisible(10, false);
    lblBL->setText(QStringLiteral("缴存比例:"));
    if (isBasic) {
        setWindowTitle(QStringLiteral("基本公积金基数调整"));
        lblFlow->setText(QStringLiteral("操作流程：1．输入工资――2．信息校验及上传――3．查看调整结果――4．打印相关表单"));
        btnWT->hide();
        for (QPushButton* b : {btnSheBao, btnPLXG, btnImport})
            b->setEnabled(true);
        btnSalaryChange->show();
    } else {
        setWindowTitle(QStringLiteral("补充公积金基数调整"));
        lblFlow->setText(QStringLiteral("操作流程：1．选择缴存比例――2.信息校验及上传――3．查看调整结果――4．打印相关表单"));
        // Fine-tuning is offered to units entitled to it. WTFlag "0" is what upLoadData later
        // reads as a fine-tuning upload.
        btnWT->setVisible(IsFineTuneUnit());
        if (IsFineTuneUnit()) {
            btnWT->setText(QStringLiteral("微调"));
            JSTZ.WTFlag = QStringLiteral("0");
        }
        // These three bring in salaries, which the supplementary fund does not accept from the
        // user.
        for (QPushButton* b : {btnSheBao, btnPLXG, btnImport})
            b->setEnabled(false);
        btnSalaryChange->hide();
    }
    // The box is filled before ratioChangeHandling, which reads the ratio from it. The list is
    // opened last, so it shows the rows after both the recalculation and the salary copy.
    LoadRatioCombo();
    ratioChangeHandling();
    CopyBasicSalaries();
    OpenJstzFund(zhlx);
}

// Fills the box with the fund's ratios and selects the saved one. A saved ratio that is not among
// them, such as the "0" stored for no choice, leaves the box as FillRatioCombo set it. Callers
// follow with ratioChangeHandling to make the selection take effect.
void TFrm_JSTZ::LoadRatioCombo()
{
    FillRatioCombo(basic() ? QStringLiteral("JSTZ_JB") : QStringLiteral("JSTZ_BC"), ComboBox_BL);
    const QString saved = SavedRatio(basic());
    if (!saved.isEmpty()) {
        const int i = ComboBox_BL->findText(saved);
        if (i >= 0)
            ComboBox_BL->setCurrentIndex(i);
    }
}

// The path for a choice made by the user: apply it first, then show the lowered-ratio notice for 5
// or 6 in the basic fund. Code that loads the box calls ratioChangeHandling directly and so shows
// no notice.
void TFrm_JSTZ::RatioChanged()
{
    ratioChangeHandling();
    if (basic() && (ComboBox_BL->currentText() == QLatin1String("5") || ComboBox_BL->currentText() == QLatin1String("6")))
        OpenForm(QStringLiteral("TfJSTZ_BLmsg2"), this);
}

// Makes the box's ratio the current one: it is saved, put into JSTZ.BL and used to recalculate the
// rows. With no choice "0" is saved and BL becomes 0, since toInt of an empty string gives 0; the
// supplementary fund then stops, while the basic fund still recalculates.
void TFrm_JSTZ::ratioChangeHandling()
{
    const QString ratio = chosenRatio(ComboBox_BL);
    const bool none = ratio.isEmpty();
    SaveRatioSetting(basic(), none ? QStringLiteral("0") : ratio);
    JSTZ.BL = ratio.toInt();
    if (!basic()) {
        if (none)
            return;
        // FineTune may have set isWT_Grade since the columns were last built, so they are built
        // again; the fine-tuned ratio is visible and editable in that mode alone.
        DBGridEh1->setColumns(jstzColumns(false, JSTZ.isWT_Grade));
        DBGridEh1->setColumnVisible(0, false);
        DBGridEh1->setColumnVisible(9, false);
        DBGridEh1->setColumnVisible(10, JSTZ.isWT_Grade);
        btnPLXG->setEnabled(false);
    }
    zkw::ui::BusyCursor busy;
    // The result can be ignored here because CombPLCL shows its own recalculation error.
    CombPLCL();
}

// Posts a row still being edited. Run it before reopening, recalculating or replacing the list, as
// a salary just typed may otherwise exist only in the query's edit buffer. It does nothing when no
// edit is open.
void TFrm_JSTZ::SaveAll()
{
    if (queryEditing(DM->aqJSTZ))
        DM->aqJSTZ.post();
}

// Recalculates with -1 in the place where CombPLCL passes the chosen ratio, and does not look at
// the deposit limits; CheckAndUpload checks those itself afterwards. Returns false after showing
// the error.
bool TFrm_JSTZ::PLCL()
{
    QString error;
    // The grid is held still during the recalculation and released before a message box can
    // appear.
    DBGridEh1->beginUpdate();
    const bool ok = RecalcJstzRows(-1, &error);
    DBGridEh1->endUpdate();
    if (!ok)
        ShowError(QStringLiteral("批量计算失败，数据未作修改：") + error);
    return ok;
}

// Recalculates with the ratio in JSTZ.BL, so ratioChangeHandling must have set it. True means that
// the rows were recalculated and the deposit limits were also met.
bool TFrm_JSTZ::CombPLCL()
{
    QString error;
    DBGridEh1->beginUpdate();
    const bool ok = RecalcJstzRows(JSTZ.BL, &error);
    DBGridEh1->endUpdate();
    if (!ok) {
        ShowError(QStringLiteral("批量计算失败，数据未作修改：") + error);
        return false;
    }
    return CheckSuppDepositLimits(basic());
}

// Builds the footer in one of two forms. Without abnormal staff it is a single row counted and
// summed by the grid; with them there are three rows, for example 95 normal, 5 abnormal and 100 in
// all, and a button that opens the abnormal list.
void TFrm_JSTZ::getStatisticalLine()
{
    // The whole fund's figures show only beside abnormal rows.
    const JstzFigures abnormal = JstzAbnormalFigures(fund());
    if (abnormal.count == 0) {
        FooterRow row;
        row.cells.insert(QStringLiteral("empid"), {FooterKind::Text, QStringLiteral("总数：")});
        row.cells.insert(QStringLiteral("pri_account"), {FooterKind::Count});
        for (const char* f : {"month_pay", "gz", "jcjs"})
            row.cells.insert(QString::fromLatin1(f), {FooterKind::Sum});
        showFooterRows(DBGridEh1, {row});
        // The pointer is set to null because the code below and PlaceDetailsPanel take a non-null
        // one as a living button. Deleting null is harmless, so no test is needed.
        delete pnlDetails;
        pnlDetails = nullptr;
        return;
    }
    FooterRow normal;
    normal.cells.insert(QStringLiteral("empid"), {FooterKind::Text, QStringLiteral("正常状态人数：")});
    normal.cells.insert(QStringLiteral("pri_account"), {FooterKind::Count});
    for (const char* f : {"month_pay", "gz", "jcjs"})
        normal.cells.insert(QString::fromLatin1(f), {FooterKind::Sum});
    showFooterRows(DBGridEh1, {normal, figuresRow(QStringLiteral("异常状态人数："), abnormal, QColor(255, 128, 0)),
                               figuresRow(QStringLiteral("总人数："), fundFigures(abnormal), QColor(255, 255, 255))});
    // Made on first need and kept for later refreshes. Its parent is the grid, so it floats over
    // the footer and its position is in the grid's coordinates.
    if (!pnlDetails) {
        pnlDetails = MakeButton(QStringLiteral("pnlDetails"), QStringLiteral("点击查看详情"), DBGridEh1);
        pnlDetails->setFlat(true);
        pnlDetails->setStyleSheet(QStringLiteral("color: rgb(255,128,0); font-weight: bold; text-decoration: underline;"));
        pnlDetails->resize(100, 13);
        connect(pnlDetails, &QPushButton::clicked, this,
                [this] {
                    zkw::ui::guarded([this] {
                        // The abnormal rows of the current fund are opened before the form that
                        // lists them.
                        OpenJstzLostPeople(fund());
                        OpenForm(QStringLiteral("TFrm_JSTZ_LostPeople"), this);
                    });
                });
    }
    PlaceDetailsPanel();
    pnlDetails->show();
}

// While the list shows the fund's every normal row, the whole fund is the grid's own count and sums (whole
// fen, as the table's sum reads) with the abnormal rows: no second pass over the table.
JstzFigures TFrm_JSTZ::fundFigures(const JstzFigures& abnormal) const
{
    // With a filter in force the grid holds a part of the fund, and its sums would be too low. In
    // that case, or when one of the three sums is not available, the figures come from the table.
    if (JstzListIsWholeFund(fund())) {
        const auto sum = [this](const char* field) { return DBGridEh1->footerSum(DBGridEh1->columnOf(QLatin1String(field))); };
        const std::optional<qint64> monthPay = sum("month_pay"), gz = sum("gz"), jcjs = sum("jcjs");
        if (monthPay && gz && jcjs)
            return {abnormal.count + DM->aqJSTZ.recordCount(), abnormal.monthPay + *monthPay, abnormal.gz + *gz,
                    abnormal.jcjs + *jcjs};
    }
    return JstzFundFigures(fund());
}

// Puts the details button just past the fifth column, under the identity-number column, which has
// no footer text. With the widths set at the start that is 18 + 70 + 100 + 80 + 100 + 70 = 438.
// Column 0 is hidden and not counted; the top is 30 above the grid's lower edge and not less than
// 0.
void TFrm_JSTZ::PlaceDetailsPanel()
{
    if (!pnlDetails)
        return;
    int left = 18;
    for (int c = 1; c <= 5; ++c)
        left += DBGridEh1->columnWidth(c);
    pnlDetails->move(left, std::max(0, DBGridEh1->height() - 30));
}

// The button is not in a layout, so it has to be moved by hand. Resize events can arrive before it
// exists, which PlaceDetailsPanel allows for.
void TFrm_JSTZ::resizeEvent(QResizeEvent* event)
{
    zkw::ui::TForm::resizeEvent(event);
    PlaceDetailsPanel();
}

void TFrm_JSTZ::DoResertDialog()
{
    TfJSTZ_resert dialog(this);
    const int choice = dialog.ShowModal();
    // The codes come from the done() calls in TfJSTZ_resert: 1 rebuilds the staff, 2 clears the
    // salaries. Leaving by Exit gives 0, and nothing is changed.
    if (choice == 1) {
        DoResert();
        getStatisticalLine();
    } else if (choice == 2) {
        DoClear();
    }
}

// Rebuilds the staff list for the current fund. Pending edits and the ratio are saved first, so
// that the reset sees the latest salaries and LoadRatioCombo can find the ratio again.
void TFrm_JSTZ::DoResert()
{
    SaveAll();
    SaveRatioSetting(basic(), chosenRatio(ComboBox_BL).isEmpty() ? QStringLiteral("0") : chosenRatio(ComboBox_BL));
    DBGridEh1->beginUpdate();
    const bool ok = ResetJstzStaff();
    DBGridEh1->endUpdate();
    // Reopened after a failure as well, so the grid shows what the table now holds; the ratio
    // steps follow on success alone.
    OpenJstzFund(fund());
    if (!ok)
        return;
    LoadRatioCombo();
    ratioChangeHandling();
}

void TFrm_JSTZ::DoClear()
{
    if (AskOkCancel(QStringLiteral("工资清空后无法恢复，您确定需要清空所有员工的工资吗？")) != IDOK)
        return;
    SaveAll();
    QString error;
    // A failure is reported but does not end the method: the list, the ratio box and the
    // calculation are brought back in line with the stored data in either case. The box is read
    // again because clearing also concerns the chosen ratio.
    if (!ClearJstzSalaries(&error))
        ShowError(QStringLiteral("清空工资失败，数据未作修改：") + error);
    OpenJstzFund(fund());
    LoadRatioCombo();
    ratioChangeHandling();
}

// Checks in stages, each stopping at its first problem: pay month, ratio, recalculation and
// limits, supplementary staff without a basic account, then wrong rows. Only after these does the
// confirmation open. After a successful basic upload a unit with both funds may go straight on to
// the supplementary one, if that fund's last paid month is June of the adjustment year: for 2024,
// "202406".
void TFrm_JSTZ::CheckAndUpload()
{
    if (const QString problem = JstzPayMonthProblem(fund()); !problem.isEmpty()) {
        ShowInfo(problem);
        return;
    }
    if (chosenRatio(ComboBox_BL).isEmpty()) {
        ShowError(QStringLiteral("请选择缴存比例"));
        ComboBox_BL->setFocus();
        return;
    }
    {
        // The block ends the busy cursor before the later messages and the confirmation dialog.
        zkw::ui::BusyCursor busy;
        // A cell still being edited must be posted before the recalculation, or the old salary
        // would be checked and uploaded.
        SaveAll();
        if (!PLCL())
            return;
        DBGridEh1->update();
        if (!CheckSuppDepositLimits(basic()))
            return;
    }
    if (!basic() && SuppWithoutBasic()) {
        ShowError(QStringLiteral("贵单位有职工基本公积金不在本单位或状态非正常，请先操作该职工补充账户的转移或停缴后再做基数调整。"));
        return;
    }
    // Stays set after a failed check, so the wrong rows remain red while the user corrects them; a
    // row loses the colour once JstzRowIsWrong accepts it.
    JstzMarkErrors = true;
    DBGridEh1->update();
    if (JstzErrorCount > 0) {
        ShowError(QStringLiteral("共有") + QString::number(JstzErrorCount) + QStringLiteral("个错误!请立即更正后再进行校验"));
        return;
    }
    {
        TfUploadQry qry(this);
        qry.setWindowTitle(windowTitle());
        qry.Memo1->setPlainText(kOpeningMemo);
        // The dialog knows nothing about funds; it calls back into this form, which outlives it
        // because ShowModal returns before either goes out of scope.
        qry.upload = [this] { upLoadData(); };
        qry.ShowModal();
    }
    // The supplementary fund's June is the fund year's, as the basic fund's check asks.
    if (basic() && JSTZ.JBSucceed && SysInfo.isAll &&
        DM->Conn.scalar(QStringLiteral("select count(*) from tb07_unit where zhlx = '20' and last_pay_month = ?"),
                        {SysInfo.strAppYear + QStringLiteral("06")})
                .toInt() > 0 &&
        AskYesNo(QStringLiteral("贵单位已完成住房公积金基数调整，请尽快办理补充住房公积金基数调整，以免因职工住房公积金和补充住房"
                                "公积金基数不一致导致业务操作出错。是否马上操作补充住房公积金基数调整？")) == IDYES) {
        // The same window carries on with the other fund. isJBJSTZ keeps its opening value, so
        // code that runs later must ask basic() and not that flag.
        SetAccountType(ZhlxCode(QStringLiteral("1")));
        getStatisticalLine();
    }
}

// Gathers what the upload needs from the form at the moment of confirmation. CheckAndUpload has
// already refused an unchosen ratio, so the text is a real choice and not the prompt.
void TFrm_JSTZ::upLoadData()
{
    JstzUploadInput in;
    in.basic = basic();
    in.ratioText = ComboBox_BL->currentText().trimmed();
    in.fineTune = JSTZ.WTFlag == QLatin1String("0");
    JstzUpLoadData(in);
}

void TFrm_JSTZ::BulkEdit()
{
    JstzBulkEdit = true;
    // The destructor runs on each return below, so the bulk flag is cleared and the footer
    // refreshed whether the edit was made, refused or cancelled. The refresh is guarded because an
    // exception leaving a destructor would end the program.
    struct Done {
        TFrm_JSTZ* f;
        ~Done()
        {
            JstzBulkEdit = false;
            zkw::ui::guarded([this] { f->getStatisticalLine(); });
        }
    } done{this};
    // Posts the open row first, so that the bulk change does not meet a half-finished edit.
    SaveAll();
    if (DM->aqJSTZ.selectedBookmarks().isEmpty() || DM->aqJSTZ.isEmpty()) {
        ShowError(QStringLiteral("请选择要批量修改的人员信息！"));
        return;
    }
    // The basic fund may be edited before a ratio is chosen; for the supplementary fund a BL of 0
    // means that none has been picked.
    if (!basic() && JSTZ.BL == 0) {
        ShowError(QStringLiteral("请选择缴存比例"));
        return;
    }
    TfGZXG dialog(this);
    dialog.ShowModal();
    const qint64 minimum = StrToInt64(YJCECal.sMinSalary());
    if (BatchSalaryDone && BatchSalaryValue < double(minimum))
        ShowInfo(QStringLiteral("工资不得小于") + YJCECal.sMinSalary() + QStringLiteral("元，若职工实际收入确实低于下限，请至柜面办理。"));
    // The flag decides and not the dialog's return code: TfGZXG clears it when built and when
    // shown, and sets it after a valid entry.
    if (!BatchSalaryDone)
        return;
    QString error;
    DBGridEh1->beginUpdate();
    const bool ok = BulkSetSalary(BatchSalaryValue, &error);
    DBGridEh1->endUpdate();
    if (!ok)
        ShowError(QStringLiteral("批量修改失败，数据未作修改：") + error);
}

// Downloads last year's social-insurance salaries, imports them and recalculates the list. It
// returns without a message of its own when CheckJY refuses.
void TFrm_JSTZ::ImportSheBao()
{
    if (!CheckJY())
        return;
    try {
        // The name is appended without a separator, so AppPath has to end in one.
        const QString file = SysInfo.AppPath + QStringLiteral("download/751");
        // The result is returned through these globals. Clearing them first means that with no
        // download hook installed isSuccess stays 0 and the failure is reported, not an earlier
        // success.
        FtpParams.isSuccess = 0;
        FtpParams.ErrorMsg.clear();
        if (ConnectionHooks().ftpDownloadFile)
            ConnectionHooks().ftpDownloadFile(QStringLiteral("/DownloadServlet"),
                                              QStringLiteral("?opcode=751&date=") + SysInfo.strAppLastYear, file);
        if (FtpParams.isSuccess != 1) {
            ShowInfo(QStringLiteral("获取社保工资失败") + FtpParams.ErrorMsg.trimmed());
            return;
        }
        // The downloader may have stored the file elsewhere; the requested path serves when it
        // names none.
        const QString local = FtpParams.LocalFile.isEmpty() ? file : FtpParams.LocalFile;
        if (!ImportSocialSalaries(local)) {
            ShowError(QStringLiteral("获取社保工资异常!"));
            return;
        }
        // The imported salaries must be copied before PLCL, which calculates from them.
        CopyBasicSalaries();
        PLCL();
    } catch (const std::exception&) {
        ShowError(QStringLiteral("获取社保工资异常!"));
    }
}

// Turns on fine-tuning for the supplementary fund. If salaries are still missing, the user is told
// and the whole form closes, since they cannot be typed in this fund.
void TFrm_JSTZ::FineTune()
{
    if (const QString message = UnenteredSalariesMessage(); !message.isEmpty()) {
        ShowInfo(message);
        reject();
        return;
    }
    lblBL->setText(QStringLiteral("微调单位缴存比例为5%，请批量修改微调比例:"));
    // Kept in JSTZ so that later column rebuilds, the row check and the ratio handling stay in
    // fine-tuning mode. Column 10 is left visible below for the same reason.
    JSTZ.isWT_Grade = true;
    DBGridEh1->setColumns(jstzColumns(false, true));
    DBGridEh1->setColumnVisible(0, false);
    DBGridEh1->setColumnVisible(9, false);
    // The new columns may have other widths, which would leave the details button in the wrong
    // place.
    PlaceDetailsPanel();
    // SetAccountType switched the import off for this fund; fine-tuning opens it again.
    btnImport->setEnabled(true);
}

// The root or an empty id shows the whole fund; another department shows its own staff together
// with those of the departments below it.
void TFrm_JSTZ::TreeChanged(const QString& id)
{
    SaveAll();
    if (id.isEmpty() || id == QLatin1String("000")) {
        OpenJstzFund(fund());
        return;
    }
    const QStringList ids = QStringList{id} + TreeView1->descendants(id);
    // The order must follow the placeholders: the fund comes first, for JstzFundSql, then the
    // departments. "01" with children "0101" and "0102" gives three placeholders in the list and
    // four parameters in all.
    QVariantList params{fund()};
    for (const QString& d : ids)
        params << d;
    OpenJstzFilter(JstzFundSql() + QStringLiteral(" and empid in (select empid from DeptEmp where deptid in (") +
                       InPlaceholders(int(ids.size())) + QStringLiteral("))"),
                   params, QStringLiteral(" order by hj_state"));
}

// One button with two states: it opens the search, and on the next press goes back to the whole
// fund. searchOn_ and the caption have to change together.
void TFrm_JSTZ::SearchToggle()
{
    SaveAll();
    if (!searchOn_) {
        // Cleared beforehand, so that text found afterwards can only come from this search and not
        // from an earlier one.
        SysInfo.SortSql.clear();
        SysInfo.SortParams.clear();
        OpenForm(QStringLiteral("TfCXYG"), this);
        if (!SysInfo.SortSql.isEmpty()) {
            // The search becomes the base of the list, so a later click on a column heading sorts
            // the found rows and not the whole fund.
            JstzBaseSql = SysInfo.SortSql;
            JstzBaseParams = SysInfo.SortParams;
        }
        searchOn_ = true;
        btnFind->setText(QStringLiteral("全部"));
    } else {
        OpenJstzFilter(JstzFundSql(), {fund()}, QStringLiteral(" order by state"));
        searchOn_ = false;
        btnFind->setText(QStringLiteral("人员查找"));
    }
    if (!basic())
        btnPLXG->setEnabled(false);
}

// The code decides which list of ratios is offered: level 2 is tried first, then level 3. An empty
// entry counts as cancelling, and a code that fits neither leaves the box unchanged.
void TFrm_JSTZ::LowerRatio()
{
    QString code;
    InputTextDialog(QStringLiteral("基本公积金降低缴存比例"), QStringLiteral("请输入解锁密码："), QString(), code);
    if (code.isEmpty())
        return;
    if (CheckRatioUnlockCode(SysInfo.Account, code, 2))
        FillRatioCombo(QStringLiteral("2"), ComboBox_BL);
    else if (CheckRatioUnlockCode(SysInfo.Account, code, 3))
        FillRatioCombo(QStringLiteral("3"), ComboBox_BL);
    else {
        ShowError(QStringLiteral("基本比例微调解锁密码不符"));
        return;
    }
    // Refilling the box from code does not fire activated, so the new selection is applied here.
    ratioChangeHandling();
}

void TFrm_JSTZ::PrintForms()
{
    if (chosenRatio(ComboBox_BL).isEmpty()) {
        ShowError(QStringLiteral("请选择缴存比例"));
        return;
    }
    TfJSTZ_print print(this);
    print.ShowModal();
}

void TFrm_JSTZ::ResultQuery() { ShowInfo(JstzResultText()); }

void TFrm_JSTZ::UnitInfo() { OpenForm(QStringLiteral("TfJSTZ_dwxx"), this); }

// The one way out for the Exit button and for FineTune. The flag makes the saving and clearing
// happen once even if reject is called again; the base call stands outside it, so the dialog
// closes each time.
void TFrm_JSTZ::reject()
{
    if (!closed_) {
        closed_ = true;
        // Saving comes before JSTZ is emptied, because basic() needs the fund to store the ratio
        // under the right setting. It is guarded so that a failed save is kept apart from the
        // clean-up that follows.
        zkw::ui::guarded([this] {
            SaveAll();
            SaveRatioSetting(basic(), chosenRatio(ComboBox_BL).isEmpty() ? QStringLiteral("0") : chosenRatio(ComboBox_BL));
        });
        JSTZ = {};
        JstzMarkErrors = false;
        JstzStatisticalLineHook() = nullptr;
        delete pnlDetails;
        pnlDetails = nullptr;
    }
    zkw::ui::TForm::reject();
}

// ---- the reset dialog ----

TfJSTZ_resert::TfJSTZ_resert(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("fJSTZ_resert"));
    setWindowTitle(QStringLiteral("重置"));
    auto* hint = MakeLabel(QStringLiteral("Label1"),
                           QStringLiteral("更新人员：按当前汇缴人员重新生成基数调整名单，已输入的工资保留。\n"
                                          "清空数据：清空所有员工已输入的工资及选择的缴存比例。"),
                           this);
    hint->setWordWrap(true);
    btnUpdate = button("btnUpdate", "更新人员", this);
    btnClear = button("btnClear", "清空数据", this);
    btnExit = button("btnExit", "退出", this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addLayout(MakeButtonRow({btnUpdate, btnClear, btnExit}));
    // The dialog changes nothing itself; the codes 1 and 2 are read by DoResertDialog and have to
    // match it.
    connect(btnUpdate, &QPushButton::clicked, this, [this] { done(1); });
    connect(btnClear, &QPushButton::clicked, this, [this] { done(2); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// ---- the upload confirmation ----

TfUploadQry::TfUploadQry(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("fUploadQry"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    btnSave = button("btnSave", "确认上传", this);
    btnReturn = button("btnReturn", "返回", this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo1, 1);
    layout->addLayout(MakeButtonRow({btnSave, btnReturn}));
    resize(520, 260);
    on(btnSave, &QPushButton::clicked, this, &TfUploadQry::btnSaveClick);
    connect(btnReturn, &QPushButton::clicked, this, &QDialog::reject);
}

// Lets the uploading code write its progress or result into the dialog. With show false the text
// changes but the visibility stays as it is.
void TfUploadQry::setMemoLines(const QStringList& lines, bool show)
{
    Memo1->setPlainText(lines.join(u'\n'));
    if (show)
        Memo1->setVisible(true);
}

// Marks the upload as done. accepted_ matters more than the button's state: it blocks a second
// upload in btnSaveClick and keeps the button disabled after the lock there is released.
void TfUploadQry::disableSave()
{
    accepted_ = true;
    btnSave->setEnabled(false);
}

// JstzClock() gives a callable and the second pair of brackets asks it for the time, so the clock
// can be replaced.
QString TfUploadQry::predictResultTime(bool isWT) const { return PredictJstzResultTime(isWT, JstzClock()()); }

void TfUploadQry::btnSaveClick()
{
    // Without a callback, as when the form comes from its factory, the button does nothing.
    if (accepted_ || !upload)
        return;
    {
        ButtonsLocked locked({btnSave});
        // While the callback runs, the uploading code reaches this dialog through the global
        // fUploadQry. The former pointer is put back by a destructor, so it is restored even if
        // the upload throws and no pointer to a closed dialog remains.
        TUploadQryWindow* previous = fUploadQry;
        fUploadQry = this;
        struct Restore {
            TUploadQryWindow* p;
            ~Restore() { fUploadQry = p; }
        } restore{previous};
        upload();
    }
    // The lock has ended with the block above and may have enabled the button again, so an
    // accepted upload disables it once more.
    if (accepted_)
        btnSave->setEnabled(false);
}

// ---- the choice ----

TfXZJSTZ::TfXZJSTZ(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("fXZJSTZ"));
    setWindowTitle(QStringLiteral("年度基数调整"));
    rbJB = new QRadioButton(QStringLiteral("基本公积金"), this);
    rbJB->setObjectName(QStringLiteral("rbJB"));
    rbBC = new QRadioButton(QStringLiteral("补充公积金"), this);
    rbBC->setObjectName(QStringLiteral("rbBC"));
    rbJB->setChecked(true);
    // A unit without the supplementary fund can choose the basic one only.
    rbBC->setEnabled(SysInfo.isAll);
    btnMain = button("btnMain", "基本公积金基数调整", this);
    btnResult = button("btnResult", "调整结果查询", this);
    btnExit = button("btnExit", "退出", this);
    auto* note1 = MakeLabel(QStringLiteral("lblNote1"),
                            QStringLiteral("（1）必须先进行基本公积金基数调整，同时补充公积金基数应当与基本公积金基数保持一致，"
                                           "不需要另行输入。"),
                            this);
    auto* note2 = MakeLabel(QStringLiteral("lblNote2"),
                            QStringLiteral("（2）请在基本公积金基数调整界面“工资”列输入职工上年度月平均工资。"), this);
    note1->setWordWrap(true);
    note2->setWordWrap(true);
    auto* radios = new QHBoxLayout;
    radios->addWidget(rbJB);
    radios->addWidget(rbBC);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(radios);
    layout->addWidget(btnMain);
    layout->addWidget(note1);
    layout->addWidget(note2);
    layout->addLayout(MakeButtonRow({btnResult, btnExit}));
    resize(460, 240);
    // One connection is enough: the two radio buttons exclude each other, so choosing either of
    // them toggles rbJB.
    connect(rbJB, &QRadioButton::toggled, this, [this] { ChangeButton(); });
    on(btnMain, &QPushButton::clicked, this, &TfXZJSTZ::btnMainClick);
    on(btnResult, &QPushButton::clicked, this, &TfXZJSTZ::btnResultClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TfXZJSTZ::ChangeButton()
{
    btnMain->setText(rbJB->isChecked() ? QStringLiteral("基本公积金基数调整") : QStringLiteral("补充公积金基数调整"));
}

void TfXZJSTZ::btnMainClick()
{
    // The order matters: FormShow reads isJBJSTZ to pick the fund and fills the form, and
    // ShowModal then shows it. The form lives on the stack and is gone when this returns.
    TFrm_JSTZ form(this);
    form.isJBJSTZ = rbJB->isChecked();
    form.FormShow();
    form.ShowModal();
}

void TfXZJSTZ::btnResultClick() { ShowInfo(JstzResultText()); }

// ---- the unit information ----

TfJSTZ_dwxx::TfJSTZ_dwxx(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("fJSTZ_dwxx"));
    setWindowTitle(QStringLiteral("单位账户信息"));
    // A maxLength of 0 keeps Qt's own limit. Nine fields are for reading; the five contact fields
    // made last can be edited and have limits.
    auto edit = [this](const char* name, int maxLength, bool readOnly) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        if (maxLength > 0)
            e->setMaxLength(maxLength);
        e->setReadOnly(readOnly);
        return e;
    };
    edUnitCode = edit("edUnitCode", 0, true);
    edUnitName = edit("edUnitName", 0, true);
    edAtr1 = edit("edAtr1", 0, true);
    edAtr2 = edit("edAtr2", 0, true);
    edAtr3 = edit("edAtr3", 0, true);
    edAtr4 = edit("edAtr4", 0, true);
    edRespon = edit("edRespon", 0, true);
    edBranch = edit("edBranch", 0, true);
    edOrg = edit("edOrg", 0, true);
    edAddress = edit("edAddress", 60, false);
    edTele = edit("edTele", 15, false);
    edPost = edit("edPost", 6, false);
    edConnector = edit("edConnector", 8, false);
    edMobile = edit("edMobile", 11, false);
    btnSave = button("btnSave", "修改信息", this);
    btnExit = button("btnExit", "退出", this);
    auto* grid = new QGridLayout;
    const std::pair<const char*, QLineEdit*> fields[] = {
        {"单位账号", edUnitCode}, {"单位名称", edUnitName}, {"法人资格", edAtr1},     {"经济类型", edAtr2},
        {"隶属关系", edAtr3},     {"单位性质", edAtr4},     {"主管局", edRespon},     {"缴存网点", edBranch},
        {"组织机构代码", edOrg},  {"联系地址", edAddress},  {"联系电话", edTele},     {"邮政编码", edPost},
        {"联系人", edConnector},  {"联系人手机", edMobile},
    };
    // Two fields to a row: edTele has index 10 and goes to row 5, column 0. Each label takes its
    // field's object name with "Label" added.
    int i = 0;
    for (const auto& [caption, field] : fields) {
        AddGridField(grid, i / 2, i % 2, MakeLabel(field->objectName() + QStringLiteral("Label"), QString::fromUtf8(caption), this),
                     field);
        ++i;
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(MakeButtonRow({btnSave, btnExit}));
    resize(640, 320);
    on(btnSave, &QPushButton::clicked, this, &TfJSTZ_dwxx::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TfJSTZ_dwxx::EmptyData()
{
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->clear();
}

// Fills the nine read-only fields from the local unit record, turning codes into their texts. The
// fields are emptied first, so a missing record leaves them blank and not stale; the contact
// fields are filled by FormShow.
void TfJSTZ_dwxx::GetData(bool)
{
    EmptyData();
    zkw::db::Query q(&DM->Conn);
    if (q.open(QStringLiteral("select unit_code, unit_name, unit_atr_code1, unit_atr_code2, unit_atr_code3, unit_atr_code4, "
                              "respon_code, branch_code, org_code from tb06_unit_basic limit 1")) == 0)
        return;
    auto v = [&](int c) { return q.value(0, c).toString().trimmed(); };
    edUnitCode->setText(v(0));
    edUnitName->setText(v(1));
    edAtr1->setText(TextOfCode(CodeList001, v(2)));
    edAtr2->setText(TextOfCode(CodeList002, v(3)));
    edAtr3->setText(TextOfCode(CodeList003, v(4)));
    edAtr4->setText(TextOfCode(CodeList004, v(5)));
    edRespon->setText(TextOfCode(CodeList208, v(6)));
    edBranch->setText(TextOfCode(CodeList209, v(7)));
    edOrg->setText(v(8));
}

// Loads the dialog before it is shown; false means that the download failed and the user has been
// told. The contact fields are read after the download and stay blank while EX_info has no row.
bool TfJSTZ_dwxx::FormShow()
{
    UnitInfo.baijia = QStringLiteral("1");
    GetData(true);
    if (!DownLoad_UnitInfo()) {
        ShowError(QStringLiteral("下载单位账户信息失败，请稍后再试！"));
        return false;
    }
    if (DM->Conn.scalar(QStringLiteral("select count(*) from EX_info")).toInt() > 0) {
        zkw::db::Query q(&DM->Conn);
        if (q.open(QStringLiteral("select Address, Telephone, post_code, Connector from tb06_unit_basic limit 1")) > 0) {
            edAddress->setText(q.value(0, 0).toString());
            edTele->setText(q.value(0, 1).toString());
            edPost->setText(q.value(0, 2).toString());
            edConnector->setText(q.value(0, 3).toString());
        }
        edMobile->setText(DM->Conn.scalar(QStringLiteral("select mobile from EX_info limit 1")).toString());
    }
    return true;
}

namespace {

// Needs at least eight characters made of digits, '-' and '*': "021-1234" passes, while seven
// digits alone fail. The position and number of the signs do not matter.
bool validTelephone(const QString& t)
{
    if (t.size() <= 7)
        return false;
    for (const QChar c : t)
        if (!c.isDigit() && c != u'-' && c != u'*')
            return false;
    return true;
}

bool hasDigit(const QString& t)
{
    for (const QChar c : t)
        if (c.isDigit())
            return true;
    return false;
}

} // namespace

// Checks the fields, sends the change to the server and, when that succeeds, records it locally.
// Nothing is stored here if a check, CheckJY or the server refuses.
void TfJSTZ_dwxx::btnSaveClick()
{
    const QString address = edAddress->text().trimmed(), post = edPost->text().trimmed(), tele = edTele->text().trimmed(),
                  contact = edConnector->text().trimmed(), mobile = edMobile->text().trimmed();
    bool postOk = false;
    post.toLongLong(&postOk);
    // The conditions are all worked out while the table is built; the loop then reports the first
    // that failed, so the order of the entries is the order in which the user meets the messages.
    const struct {
        bool ok;
        const char* message;
    } checks[] = {
        {address.size() > 3, "联系地址信息不符合规范，请及时通过修改信息更正！"},
        {post.size() == 6 && postOk && IsIntegerText(post), "邮政编码信息不符合规范，请及时通过修改信息更正！"},
        {validTelephone(tele), "联系电话信息不符合规范，请及时通过修改信息更正！"},
        {contact.size() > 1 && !hasDigit(contact), "联系人信息不符合规范，请及时通过修改信息更正！"},
        {IsMobileNo(mobile), "联系人手机信息不符合规范，请及时通过修改信息更正！"},
    };
    for (const auto& c : checks)
        if (!c.ok) {
            ShowInfo(QString::fromUtf8(c.message));
            return;
        }
    // The texts are joined so that one call covers the five fields and brings up one message at
    // most.
    if (!CheckIllegalChars(edAddress->text() + edTele->text() + edPost->text() + edConnector->text() + edMobile->text()))
        return;
    ::UnitInfo.address = edAddress->text();
    ::UnitInfo.teleNo = edTele->text();
    ::UnitInfo.zipCode = edPost->text();
    ::UnitInfo.connector = edConnector->text();
    ::UnitInfo.mobile = edMobile->text();
    ::UnitInfo.manager = QStringLiteral("uweb用不能为空");
    if (!CheckJY())
        return;
    FtpParams.ErrorMsg.clear();
    // The server comes first: if it refuses, its message is shown and EX_info keeps the former
    // data.
    if (!WebUpdateUnitInfo()) {
        ShowError(FtpParams.ErrorMsg);
        return;
    }
    {
        // The old row is deleted and a new one inserted in one transaction together with the
        // setting, so a failure between the steps does not leave EX_info empty. Columns other than
        // manager and mobile are reset to empty text.
        zkw::db::Transaction t(DM->Conn);
        DM->Conn.exec(QStringLiteral("delete from EX_info"));
        DM->Conn.exec(QStringLiteral("insert into EX_info (manager, mobile, payday, isThisMonth, cznum, zhnum, zhnynum, xcznum, "
                                     "xcznynum, pqnum, pqnynum, gonghui) values (?, ?, '', '', '', '', '', '', '', '', '', '')"),
                      {::UnitInfo.manager, ::UnitInfo.mobile});
        SaveSysParam(QStringLiteral("Updata_EX_info"), QStringLiteral("修改基数调整单位信息"), SysInfo.strAppYear);
        t.commit();
    }
    ShowInfo(QStringLiteral("提交成功：请重新下载单位数据后，核对修改后的单位信息。"));
    accept();
}

// ---- the bulk salary dialog ----

TfGZXG::TfGZXG(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("fGZXG"));
    setWindowTitle(QStringLiteral("工资批量修改"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(9);
    // The pattern keeps out letters and signs but lets several points through, such as "1.2.3";
    // btnSaveClick catches those when the conversion fails.
    Edit1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), Edit1));
    btnSave = button("btnSave", "保存", this);
    btnExit = button("btnExit", "退出", this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeLabel(QStringLiteral("Label1"), QStringLiteral("工资："), this));
    layout->addWidget(Edit1);
    layout->addLayout(MakeButtonRow({btnSave, btnExit}));
    // Cleared in the constructor, when shown and on Exit, so that BulkEdit cannot take an earlier
    // entry for a new one.
    BatchSalaryDone = false;
    on(btnSave, &QPushButton::clicked, this, &TfGZXG::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, [this] {
        BatchSalaryDone = false;
        reject();
    });
}

void TfGZXG::shown()
{
    BatchSalaryDone = false;
    Edit1->setFocus();
}

// Accepts a number other than zero and passes it on through the two globals. The lower limit is
// not tested here; BulkEdit compares the value with it after the dialog closes.
void TfGZXG::btnSaveClick()
{
    const QString text = Edit1->text().trimmed();
    if (text.isEmpty()) {
        ShowError(QStringLiteral("请输入数值！"));
        return;
    }
    bool ok = false;
    const double value = text.toDouble(&ok);
    // Zero has a message of its own, and "0.00" gets it too because the converted value is
    // compared. Text that does not convert also yields 0, hence the test of ok.
    if (text == QLatin1String("0") || (ok && value == 0)) {
        ShowError(QStringLiteral("数值不能为0！"));
        return;
    }
    if (!ok) {
        ShowError(QStringLiteral("请输入数值！"));
        return;
    }
    BatchSalaryValue = value;
    BatchSalaryDone = true;
    accept();
}

// ---- the print dialog ----

TfJSTZ_print::TfJSTZ_print(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("fJSTZ_print"));
    setWindowTitle(QStringLiteral("表单打印"));
    btnTable = button("btnTable", "打印基数调整表", this);
    auto* hint = MakeLabel(QStringLiteral("lblTable"), QStringLiteral("（自行保存）"), this);
    btnList = button("btnList", "打印清册", this);
    btnHJSFB = button("btnHJSFB", "打印汇缴书附表", this);
    btnCXJJ = button("btnCXJJ", "诚信缴交企业申报表", this);
    btnExit = button("btnExit", "退出", this);
    for (QPushButton* b : {btnList, btnHJSFB, btnCXJJ})
        b->hide();
    auto* row = new QHBoxLayout;
    row->addWidget(btnTable);
    row->addWidget(hint);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(btnList);
    layout->addWidget(btnHJSFB);
    layout->addWidget(btnCXJJ);
    layout->addLayout(MakeButtonRow({btnExit}));
    on(btnTable, &QPushButton::clicked, this, &TfJSTZ_print::btnTableClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // Never shown; the paper documents of the adjusted fund.
    const auto ofFund = [](void (*print)()) {
        return [print] {
            zkw::ui::guarded([print] {
                // The fund is looked up at the click, not when the dialog is built, and must be
                // set before print() runs.
                RptInfo.IsJBZkw = JSTZ.strZHLX == QLatin1String("10");
                print();
            });
        };
    };
    connect(btnList, &QPushButton::clicked, this, ofFund(PrintBaseAdjustmentList));
    connect(btnHJSFB, &QPushButton::clicked, this, ofFund(PrintRemittanceSlipSchedule));
    connect(btnCXJJ, &QPushButton::clicked, this, [] { zkw::ui::guarded(PrintCreditDepositDeclaration); });
}

// Creates the table's file for the current fund, then copies it to a place the user picks. An
// empty name or a cancelled file dialog ends it without a message from here.
void TfJSTZ_print::btnTableClick()
{
    const bool isBasic = JSTZ.strZHLX == QLatin1String("10");
    const QString file = Print_JSTZTable(JstzTraceNo(isBasic), JSTZ.strZHLX);
    if (file.isEmpty())
        return;
    zkw::ui::FileDialogRequest request;
    request.kind = zkw::ui::FileDialogKind::Save;
    request.caption = QStringLiteral("保存");
    request.filter = QStringLiteral("*.pdf");
    const QStringList chosen = zkw::ui::interaction().fileDialog(request);
    if (chosen.isEmpty())
        return;
    // QFile::copy does not overwrite, so a file already at the chosen place has to be removed
    // first.
    QFile::remove(chosen.first());
    if (!QFile::copy(file, chosen.first()))
        ShowError(QStringLiteral("保存文件失败：") + chosen.first());
}

// ---- registrations ----

namespace {

void seedJstzUnit()
{
    // formshots: the template database of the staff forms' fixture holds no work list; a small one.
    if (!DM)
        return;
}

} // namespace

// The factory builds the bare form and does not call FormShow, so neither a fund is selected nor
// the grid bound to the query at this point.
ZKW_REGISTER_FORM(TFrm_JSTZ, 400, []() -> std::unique_ptr<QWidget> {
    seedJstzUnit();
    auto f = std::make_unique<TFrm_JSTZ>();
    return f;
});
// The title and text normally come from CheckAndUpload, so they are set here. No upload callback
// is given, and the confirm button therefore has no effect.
ZKW_REGISTER_FORM(TfUploadQry, 401, []() -> std::unique_ptr<QWidget> {
    auto f = std::make_unique<TfUploadQry>();
    f->setWindowTitle(QStringLiteral("基本公积金基数调整"));
    f->Memo1->setPlainText(kOpeningMemo);
    return f;
});
ZKW_REGISTER_FORM(TfXZJSTZ, 402, []() -> std::unique_ptr<QWidget> { return std::make_unique<TfXZJSTZ>(); });
ZKW_REGISTER_FORM(TfJSTZ_dwxx, 403, []() -> std::unique_ptr<QWidget> { return std::make_unique<TfJSTZ_dwxx>(); });
ZKW_REGISTER_FORM(TfGZXG, 404, []() -> std::unique_ptr<QWidget> { return std::make_unique<TfGZXG>(); });
ZKW_REGISTER_FORM(TfJSTZ_resert, 406, []() -> std::unique_ptr<QWidget> { return std::make_unique<TfJSTZ_resert>(); });
ZKW_REGISTER_FORM(TfJSTZ_print, 405, []() -> std::unique_ptr<QWidget> { return std::make_unique<TfJSTZ_print>(); });
