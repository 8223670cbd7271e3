/*
 * Finds staff in the local database and starts the business named in DBFormInfo.FormCaption for
 * them. Conditions become a query shown in the upper grid; some businesses act on its current
 * record, others on a list below, filled from the grid, from an entry form or by import.
 * PickerLayoutOf and PickerShowOf decide which of the two applies and how the form looks. The
 * shared query DM->aqZGZH carries the grid, the selection and the current person, so its position
 * and state matter throughout.
 */
#include "TfTJCX.h"

#include "BatchList.h"
#include "BusinessRecords.h"
#include "CodeLists.h"
#include "DataGrid.h"
#include "DataModule.h"
#include "DeptTree.h"
#include "FormOpening.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "GridExport.h"
#include "Amounts.h"
#include "OpeningForms.h"
#include "PickerImport.h"
#include "Messages.h"
#include "Records.h"
#include "RecordUpload.h"
#include "StaffSearchFields.h"
#include "TfJSTZ_hlp.h"
#include "TransferOut.h"
#include "WidgetHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableView>
#include <QVBoxLayout>

using namespace zkw::widgets;
using namespace picker;

namespace {

// Built anew whenever needed, because the code lists are turned into texts at the time of the call
// and the ID column's title depends on the business. The footer spans two columns: the first holds
// the label, the second the record count.
QList<ColumnDef> staffColumns(const QString& idTitle)
{
    const auto codes = [](const QStringList& list) { return CodeTexts(list); };
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    return {
        {.field = "zhlx", .title = "账户类型", .width = 90, .display = CellDisplay::Codes, .codes = codes(CodeList103),
         .footer = {FooterKind::Text, "总记录数："}},
        {.field = "pri_account", .title = "公积金账号", .width = 100, .footer = {FooterKind::Count, {}}},
        {.field = "deptid", .title = "所属部门", .width = 90, .display = CellDisplay::Codes, .codes = codes(DeptList)},
        {.field = "empid", .title = "工号", .width = 70},
        {.field = "name", .title = "姓名", .width = 70},
        {.field = "alias", .title = "修正名", .width = 70},
        {.field = "id_card_num", .title = idTitle, .width = 150},
        {.field = "hj_state", .title = "账户状态", .width = 90, .display = CellDisplay::Codes, .codes = codes(CodeList201)},
        {.field = "salary", .title = "工资", .width = 80, .alignment = right, .display = CellDisplay::Money},
        {.field = "month_pay", .title = "月缴存额", .width = 80, .alignment = right, .display = CellDisplay::Money,
         .footer = {FooterKind::Sum, {}}},
        {.field = "birth_month_cn", .title = "出生年月", .width = 70},
        {.field = "sex", .title = "性别", .width = 40, .display = CellDisplay::Codes,
         .codes = {{QStringLiteral("0"), QStringLiteral("女")}, {QStringLiteral("1"), QStringLiteral("男")}}},
    };
}

// Starts checked. The state is set before a handler is connected, so creating the box triggers
// nothing.
QCheckBox* makeCheck(const char* name, const char* text, QWidget* parent)
{
    auto* c = new QCheckBox(QString::fromUtf8(text), parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setChecked(true);
    return c;
}

// The format help's kind per business; none for the others.
QString helpKindOf(const QString& business)
{
    const struct {
        const QString& business;
        const char* kind;
    } kinds[] = {{kPendingTransfer, "批量待转出停缴"}, {kPendingClose, "批量待销户停缴"}, {kSupplementary, "补缴清册"},
                 {kSealing, "批量封存"},           {kTransferOut, "批量转出"}};
    for (const auto& k : kinds)
        if (business == k.business)
            return QString::fromUtf8(k.kind);
    return {};
}

void notOpenYet() { ShowInfo(QStringLiteral("该功能尚未开放。")); }

} // namespace

// Builds all widgets for all businesses and hides what the layout doesn't need; texts and state
// limits that depend on the business follow in FormShow. DBFormInfo must be filled before.
TfTJCX::TfTJCX(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("fTJCX"));
    setWindowTitle(QStringLiteral("脱机查询"));
    // Copied, so that a form opened from here may refill DBFormInfo without changing which
    // business this picker serves.
    business_ = DBFormInfo.FormCaption;
    multi_ = DBFormInfo.Multi;
    isZL_ = DBFormInfo.isZL;
    layout_ = PickerLayoutOf(business_, multi_, isZL_);
    // Before the columns are built, since the department column takes its texts from DeptList.
    if (DM)
        ReloadDeptList(DM->Conn);

    Panel1 = new QGroupBox(QStringLiteral("查询条件："), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Edit1 = MakeEdit("Edit1", 12, Panel1);
    Edit2 = MakeEdit("Edit2", 20, Panel1);
    Edit3 = MakeEdit("Edit3", 18, Panel1);
    Edit4 = MakeEdit("Edit4", 20, Panel1);
    edAlias = MakeEdit("edAlias", 20, Panel1);
    ComboBox1 = new QComboBox(Panel1);
    ComboBox2 = new QComboBox(Panel1);
    cbHjState = new QComboBox(Panel1);
    NameWidgets({{ComboBox1, "ComboBox1"}, {ComboBox2, "ComboBox2"}, {cbHjState, "cbHjState"}});
    Label5 = MakeLabel(QStringLiteral("Label5"), QStringLiteral("身份证号"), Panel1);
    auto* fields = new QGridLayout;
    AddGridFields(fields, Panel1, {{0, 0, "Label3", "公积金账号[%]", Edit1}, {0, 1, "Label4", "姓 名[%]", Edit2},
                                   {0, 3, "Label6", "账户类型", ComboBox1},   {1, 0, "Label7", "部    门", ComboBox2},
                                   {1, 1, "Label8", "工 号[%]", Edit4},       {1, 2, "Label9", "修正名[%]", edAlias},
                                   {1, 3, "Label10", "当年缴存状况", cbHjState}});
    // Added apart from the others because its label is a member: FormShow gives it another caption
    // for some businesses.
    AddGridField(fields, 0, 2, Label5, Edit3);

    // One table row per button: where to store the pointer, its object name, its caption and the
    // method it runs.
    struct Button {
        QPushButton** b;
        const char* name;
        const char* text;
        void (TfTJCX::*handler)();
    };
    // Creates the buttons in table order and writes each pointer into its member. It is used for
    // the panel and again for the row under the list.
    const auto buttons = [this](QWidget* parent, QHBoxLayout* row, std::initializer_list<Button> list) {
        for (const Button& b : list) {
            *b.b = MakeButton(QString::fromLatin1(b.name), QString::fromUtf8(b.text), parent);
            (*b.b)->setAutoDefault(false);
            row->addWidget(*b.b);
            on(*b.b, &QPushButton::clicked, this, b.handler);
        }
    };
    lblNotice = MakeLabel(QStringLiteral("lblNotice"),
                          QStringLiteral("启封后职工账户状态将为正常，单位需为职工正常缴存，如暂不需要为职工缴存，请勿操作启封。"), Panel1);
    lblNotice->setStyleSheet(QStringLiteral("color: red"));
    lblNotice->hide();
    cbDJ = makeCheck("cbDJ", "冻结列", Panel1);
    ckbMSelect = makeCheck("ckbMSelect", "多行选择", Panel1);
    on(cbDJ, &QCheckBox::clicked, this, &TfTJCX::cbDJClick);
    on(ckbMSelect, &QCheckBox::clicked, this, &TfTJCX::ckbMSelectClick);
    auto* panelButtons = new QHBoxLayout;
    panelButtons->addWidget(lblNotice, 1);
    panelButtons->addWidget(cbDJ);
    panelButtons->addWidget(ckbMSelect);
    buttons(Panel1, panelButtons,
            {{&btnImport, "import", "批量导入", &TfTJCX::importClick},
             {&btnShuoming, "shuoming", "格式说明", &TfTJCX::shuomingClick},
             {&BitBtn8, "BitBtn8", "全选", &TfTJCX::BitBtn8Click},
             {&BitBtn9, "BitBtn9", "取消选择", &TfTJCX::BitBtn9Click},
             {&BitBtn3, "BitBtn3", "导出", &TfTJCX::BitBtn3Click},
             {&BitBtn1, "BitBtn1", "查询", &TfTJCX::BitBtn1Click},
             {&BitBtn2, "BitBtn2", "处理", &TfTJCX::BitBtn2Click},
             {&btnExit, "btnExit", "退出", &TfTJCX::btnExitClick}});
    // The others have auto-default off, so Enter in a condition field runs the query.
    BitBtn1->setDefault(true);
    btnImport->hide();
    btnShuoming->hide();
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->addLayout(fields);
    panelLayout->addLayout(panelButtons);

    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setSortable(true);
    // A click on a header only changes the marks; the rows are reordered by a new query in the
    // sortMarksChanged handler below.
    DBGridEh1->setSortMode(DataGrid::SortMode::ByQuery);
    DBGridEh1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridEh1->setColumns(staffColumns(QStringLiteral("身份证号")));
    // Six columns, from the account type to the alias, stay in view while scrolling sideways. cbDJ
    // starts checked to match.
    DBGridEh1->setFrozenColumns(6);

    // Without a list layout there are no headers to ask for; a single blank one serves, as the
    // list is hidden then.
    StringGrid1 = new BatchList(layout_ == PickerLayout::None ? QStringList{QString()} : PickerListHeaders(layout_), this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    // Rows can only be picked as one connected block, which BitBtn6Click then removes.
    StringGrid1->view()->setSelectionMode(QAbstractItemView::ContiguousSelection);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setValue(0);
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(ProgressBar1, 1);
    // BitBtn5 runs the same handler as BitBtn2. Further down one of the two is hidden, so a single
    // process button remains.
    buttons(this, listButtons,
            {{&BitBtn4, "BitBtn4", "存入列表", &TfTJCX::BitBtn4Click},
             {&BitBtn5, "BitBtn5", "处理", &TfTJCX::BitBtn2Click},
             {&BitBtn6, "BitBtn6", "删除", &TfTJCX::BitBtn6Click},
             {&BitBtn7, "BitBtn7", "清空", &TfTJCX::BitBtn7Click}});
    // Goes through guarded by hand because the signal comes from the inner view and carries an
    // index that listClick doesn't take.
    connect(StringGrid1->view(), &QAbstractItemView::clicked, this, [this] { zkw::ui::guarded([this] { listClick(); }); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel1);
    layout->addWidget(DBGridEh1, 3);
    layout->addWidget(StringGrid1, 2);
    layout->addLayout(listButtons);
    if (layout_ == PickerLayout::None) {
        // The grid takes the list's place.
        StringGrid1->hide();
        for (QPushButton* b : {BitBtn4, BitBtn5, BitBtn6, BitBtn7})
            b->hide();
        ProgressBar1->hide();
    } else {
        BitBtn2->hide();
    }
    if (layout_ == PickerLayout::Sealing)
        StringGrid1->setColumnVisible(5, false); // the mobile number
    resize(1000, 680);

    connect(DBGridEh1, &DataGrid::sortMarksChanged, this, [this] {
        zkw::ui::guarded([this] {
            // Marks can change before anything has been opened; without a base statement there is
            // nothing to sort.
            if (DM && DM->aqZGZH.active() && !baseSql_.isEmpty())
                SortByMarkedColumns(*DBGridEh1, DM->aqZGZH, baseSql_);
        });
    });
}

// The query belongs to DM, not to the form, so the grid lets go of it before it is closed. fTJCX
// is cleared only if it still points here, as another picker may have taken its place.
TfTJCX::~TfTJCX()
{
    if (fTJCX == this)
        fTJCX = nullptr;
    DBGridEh1->setQuery(nullptr);
    if (DM)
        DM->aqZGZH.close();
}

// Clears the global pointer as soon as the dialog is closed, since the object may live on for a
// while after that.
void TfTJCX::done(int result)
{
    if (fTJCX == this)
        fTJCX = nullptr;
    zkw::ui::TForm::done(result);
}

// Fits the form to its business and loads the first rows. The order counts: departments and state
// limits must be in place before GetData, which uses both.
void TfTJCX::FormShow()
{
    fTJCX = this;
    // Hidden, so the selection mode follows multi_ and not the user.
    ckbMSelect->hide();
    FillAccountTypes(ComboBox1);
    GetList();
    if (multi_)
        DBGridEh1->setSelectionMode(QAbstractItemView::MultiSelection);

    // The one place where the business turns into captions, visible parts and permitted states;
    // the lines below only apply the answer.
    const PickerShow s = PickerShowOf(business_, multi_, isZL_, SysInfo.isPLZL);
    setWindowTitle(s.windowCaption);
    for (QPushButton* b : {BitBtn2, BitBtn5}) {
        b->setText(s.processCaption);
        if (s.wideProcess)
            b->setFixedWidth(100);
    }
    DBGridEh1->setKeepSelectionVisible(s.keepSelection);
    BitBtn8->setVisible(!s.selectAllHidden);
    BitBtn9->setVisible(!s.selectAllHidden);
    Label5->setText(s.idTitle);
    // The columns are replaced because the ID title may differ from the constructor's, and the
    // freeze is applied again from the checkbox.
    DBGridEh1->setColumns(staffColumns(s.idTitle));
    DBGridEh1->setFrozenColumns(cbDJ->isChecked() ? 6 : 0);
    // Kept in members so that each later search by the user stays within the same states.
    statesIn_ = s.statesIn;
    statesNotIn_ = s.statesNotIn;
    btnImport->setVisible(s.importButtons);
    btnShuoming->setVisible(s.importButtons);
    lblNotice->setVisible(s.redNotice);
    cbHjState->clear();
    cbHjState->addItems(s.stateItems);
    DBGridEh1->setHint(s.hint);
    if (DM) {
        DBGridEh1->setQuery(&DM->aqZGZH);
        // An empty filter: the first view ignores the condition fields and is limited by the
        // business's states alone.
        GetData({});
    }
}

// The returned list belongs to the entries just put into ComboBox2; openStaff passes it to
// PickerSql along with the filter.
void TfTJCX::GetList() { depts_ = FillDepartments(ComboBox2); }

UnsealFilter TfTJCX::typedFilter() const
{
    return StaffSearchFields{ComboBox1, Edit1, Edit2, Edit3, Edit4, edAlias, cbHjState, ComboBox2}.filter();
}

// The search with the business's own state limits. importClick bypasses it and calls openStaff
// with limits of its own.
int TfTJCX::GetData(const UnsealFilter& filter) { return openStaff(filter, statesIn_, statesNotIn_); }

// Opens the staff query and returns its number of records. PickerSql fills params together with
// the statement, so the two must be used as a pair.
int TfTJCX::openStaff(const UnsealFilter& filter, const QStringList& statesIn, const QStringList& statesNotIn)
{
    zkw::db::Params params;
    // Stored without an order clause, so a changed sort mark can put a different one behind it.
    baseSql_ = PickerSql(filter, depts_, statesIn, statesNotIn, params);
    // The marks already set are added here, which keeps the chosen order across a new search.
    DM->aqZGZH.open(baseSql_ + OrderByOfMarks(DBGridEh1->columns(), DBGridEh1->sortMarks()), params);
    return DM->aqZGZH.recordCount();
}

void TfTJCX::BitBtn1Click()
{
    // Only a search by the user reports an empty result; FormShow and doZC also reload but ignore
    // the count.
    if (GetData(typedFilter()) == 0)
        ShowInfo(QStringLiteral("没有查询到符合条件的记录"));
}

PickerRows TfTJCX::listRows() const { return StringGrid1->rows(); }

void TfTJCX::setListRows(const PickerRows& rows) { StringGrid1->setRows(rows); }

void TfTJCX::emptylist() { StringGrid1->clearList(); }

// The person at the query's current record, or nothing if the query is closed, empty or not on a
// record. Businesses for a single person use this and not the selection.
std::optional<PickerPerson> TfTJCX::currentPerson() const
{
    const zkw::db::Query& q = DM->aqZGZH;
    if (!q.active() || q.isEmpty() || q.recNo() < 1)
        return std::nullopt;
    // recNo counts from 1 and PickerPersonAt from 0: record 1 is row 0.
    return PickerPersonAt(q, q.recNo() - 1);
}

void TfTJCX::btnExitClick() { reject(); }

void TfTJCX::BitBtn3Click()
{
    if (!DM->aqZGZH.active() || DM->aqZGZH.isEmpty()) {
        ShowInfo(QStringLiteral("没有记录，不能导出!"));
        return;
    }
    // The grid itself is handed over, not the query.
    SaveGridAs(*DBGridEh1);
}

void TfTJCX::cbDJClick() { DBGridEh1->setFrozenColumns(cbDJ->isChecked() ? 6 : 0); }

void TfTJCX::ckbMSelectClick()
{
    if (ckbMSelect->isChecked()) {
        DBGridEh1->setSelectionMode(QAbstractItemView::MultiSelection);
    } else {
        DBGridEh1->setSelectionMode(QAbstractItemView::SingleSelection);
        // Rows marked in multiple mode would otherwise stay selected in the query after the switch
        // to single selection.
        DM->aqZGZH.clearSelection();
    }
}

void TfTJCX::BitBtn8Click()
{
    // The range is inclusive and starts at 0: with 3 records it is 0 to 2. Outside multiple mode
    // the button has no effect.
    if (multi_ && DM->aqZGZH.active())
        DM->aqZGZH.selectRows(0, DM->aqZGZH.recordCount() - 1);
}

void TfTJCX::BitBtn9Click()
{
    // Needs no check of multi_, since clearing is harmless to a single selection too.
    if (DM->aqZGZH.active())
        DM->aqZGZH.clearSelection();
}

void TfTJCX::BitBtn4Click()
{
    // The layout, not the business, decides how a person gets into the list: directly, through the
    // supplementary entry form, or through a hook for sealing.
    switch (layout_) {
    case PickerLayout::List:
        addListPeople();
        break;
    case PickerLayout::Supplementary:
        addSupplementary();
        break;
    case PickerLayout::Sealing:
        // The sealing entry is plugged in from elsewhere; as long as the hook is empty, the user
        // gets a notice.
        if (PickerHooks().sealingEntry)
            PickerHooks().sealingEntry();
        else
            notOpenYet();
        break;
    case PickerLayout::None:
        break;
    }
}

// Moves the selected persons into the list. The new rows are worked out on a copy and set in one
// go. Import uses this method too, after selecting its matches, so both ways obey the same rules.
void TfTJCX::addListPeople()
{
    zkw::db::Query& q = DM->aqZGZH;
    // Read before anything else touches the query, because the selection is cleared at the end of
    // the block.
    const QList<PickerPerson> chosen = SelectedPersons(q);
    if (chosen.isEmpty()) {
        ShowInfo(QStringLiteral("请选择记录！"));
        return;
    }
    QStringList leftOut;
    {
        DBGridEh1->beginUpdate();
        // Remembered and set back below, so the user keeps their place in the grid. A value of 0
        // or less means no current record, and nothing is restored.
        const int position = q.recNo();
        PickerRows rows = StringGrid1->rows();
        // The last argument switches on the retirement check, which applies to a pending-close
        // stop with isZL_ only. Those left out come back as the result.
        leftOut = AddToPickerList(chosen, rows, business_ == kPendingClose && isZL_);
        StringGrid1->setRows(rows);
        if (position > 0)
            q.setRecNo(position);
        DBGridEh1->endUpdate();
        q.clearSelection();
    }
    // Asked after endUpdate, so the grid is not held back while the question is open. The names
    // are joined with a comma and end with one: two entries A and B give "A,B,".
    if (!leftOut.isEmpty() && AskOkCancel(NotRetiredQuestion()) == IDOK)
        ExportNotRetired(leftOut.join(u',') + u',');
}

// Takes the current record through the entry form TfBJCS. FillBJOf prepares the shared data, the
// form edits it, and the row is built from it afterwards; if the form is not accepted, the list
// stays as it is.
void TfTJCX::addSupplementary()
{
    const std::optional<PickerPerson> p = currentPerson();
    if (!p) {
        ShowInfo(QStringLiteral("请选择记录！"));
        return;
    }
    FillBJOf(*p);
    if (OpenForm(QStringLiteral("TfBJCS"), this) == QDialog::Accepted)
        StringGrid1->appendRow(SupplementaryRowOfBJ(p->id));
}

// No question is asked here, unlike for emptying the whole list.
void TfTJCX::BitBtn6Click() { StringGrid1->removeSelectedRows(); }

// Enables the delete button only if the selection stays within the data rows. With 3 data rows,
// selecting rows 1 to 2 gives last = 2 and is allowed; a block that reaches row 3 disables the
// button.
void TfTJCX::listClick()
{
    const QModelIndexList rows = StringGrid1->view()->selectionModel()->selectedRows();
    int last = -1;
    for (const QModelIndex& i : rows)
        last = std::max(last, i.row());
    // A last of -1 means that nothing is selected, and the button stays enabled.
    BitBtn6->setEnabled(last < 0 || last < StringGrid1->dataRowCount());
}

void TfTJCX::BitBtn7Click()
{
    if (AskOkCancel(QStringLiteral("清空列表中的所有记录吗？")) == IDOK)
        emptylist();
}

// Both process buttons end here. CheckPickerProcess gets to know whether the grid and the list
// hold rows and can refuse; after that the business picks its method. A business without a branch
// does nothing.
void TfTJCX::BitBtn2Click()
{
    const bool gridHasRows = DM->aqZGZH.active() && !DM->aqZGZH.isEmpty();
    if (!CheckPickerProcess(business_, multi_, gridHasRows, !StringGrid1->isEmpty()))
        return;
    if (business_ == kUnseal)
        doQF();
    else if (business_ == kWithdraw)
        doTQ();
    else if (business_ == kTransferOut)
        doZC(false);
    else if (business_ == kPendingTransfer)
        doZC(true);
    else if (business_ == kSalaryStop)
        doTXTJ();
    else if (business_ == kSealing)
        doFC();
    else if (business_ == kPendingClose)
        doDXHTJ();
    else if (business_ == kSupplementary)
        doBJQC();
}

void TfTJCX::doQF()
{
    // PrepareUnsealing may refuse the person, in which case the form is not opened. It has to run
    // first, as the form is given no person here.
    if (const std::optional<PickerPerson> p = currentPerson(); p && PrepareUnsealing(*p))
        OpenForm(QStringLiteral("TfModifyYJCE"), this);
}

void TfTJCX::doTQ()
{
    if (const std::optional<PickerPerson> p = currentPerson()) {
        // Puts the person in place before the form opens; its result is not looked at, and the
        // grid is not reloaded.
        PrepareWithdrawal(*p);
        OpenForm(QStringLiteral("TfZQ"), this);
    }
}

// Hands the whole list to TfZC, as a transfer out or as a pending-transfer stop. The two share the
// form and differ in the name of the passed list and in the success flag. Afterwards the grid is
// reloaded and the accepted accounts leave the list.
void TfTJCX::doZC(bool pendingTransfer)
{
    const PickerRows rows = StringGrid1->rows();
    // Applies to a real transfer only; a refusal leaves ZY untouched.
    if (!pendingTransfer && !CheckDeferredTransfer(int(rows.size())))
        return;
    const QList<TZHY> list = TransferListOf(rows);
    // 2 stands for a transfer out, the same value by which the reprint dialog tells it from a
    // transfer in.
    ZY.zhytype = 2;
    ZY.isUpdate = false;
    // Only the form opened now may report a success that takes people off the list.
    (pendingTransfer ? ZY.DZCTJSucceed : ZY.ZCSucceed) = false;
    // Cleared together with the flag, or accounts accepted in an earlier run could remove persons
    // from the present list.
    TransferOutAccepted().clear();
    OpenForm(QStringLiteral("TfZC"), this,
             {{pendingTransfer ? QStringLiteral("t_DZCTJList") : QStringLiteral("t_ZCList"), QVariant::fromValue(list)}});
    // Reloaded whatever the outcome, with the conditions now in the fields.
    GetData(typedFilter());
    // Without a success the list keeps all its rows, ready for another try.
    if (pendingTransfer ? ZY.DZCTJSucceed : ZY.ZCSucceed)
        keepListRows(StringGrid1->rows(), TransferOutAccepted());
}

void TfTJCX::doTXTJ()
{
    if (const std::optional<PickerPerson> p = currentPerson()) {
        // As with the withdrawal, the preparation comes first and the form is opened without
        // arguments.
        PrepareSalaryStop(*p);
        OpenForm(QStringLiteral("TFrm_FCSQ"), this);
    }
}

// Two separate ways: with isZL_ the list goes to the sealing hook, otherwise through
// PrepareSealing to the form TFrm_FCRG.
void TfTJCX::doFC()
{
    if (isZL_) {
        PickerRows rows = StringGrid1->rows();
        if (!PickerHooks().sealingProcess) {
            notOpenYet();
            return;
        }
        // The hook works on a copy and may change it; only if it returns true does the changed
        // copy replace the list. No accepted accounts are named, so what the hook left in rows is
        // what counts.
        if (PickerHooks().sealingProcess(rows))
            keepListRows(rows, {});
        return;
    }
    if (!PrepareSealing(StringGrid1->rows()))
        return;
    OpenForm(QStringLiteral("TFrm_FCRG"), this);
    // Emptied however the form was left, unlike the hook's way above.
    emptylist();
}

void TfTJCX::doDXHTJ()
{
    PickerRows rows = StringGrid1->rows();
    // TfParams.cpp installs this hook; it asks for the date and reason and processes the rows.
    if (!PickerHooks().pendingCloseProcess) {
        notOpenYet();
        return;
    }
    if (PickerHooks().pendingCloseProcess(rows))
        keepListRows(rows, {});
}

// Shows the rows that remain after the accepted accounts, looked up in column kPkAccount, are
// taken out. The rows come by value, so callers keep theirs unchanged.
void TfTJCX::keepListRows(PickerRows rows, const QStringList& accepted)
{
    DropAcceptedRows(rows, kPkAccount, accepted);
    // With nothing left the list is reset through emptylist and not by setting zero rows.
    if (rows.isEmpty())
        emptylist();
    else
        StringGrid1->setRows(rows);
}

// The list is neither passed nor changed here, and the form's result is not used.
void TfTJCX::doBJQC() { OpenForm(QStringLiteral("TfBJQC"), this); }

// Fills the list from an import. ImportIntoPicker works on the local copy rows through a pointer,
// and the result goes into the grid at the end. The copy, the run and its callbacks live only as
// long as this call.
void TfTJCX::importClick()
{
    PickerRows rows = StringGrid1->rows();
    PickerImportRun run;
    run.kind = PickerImportKindOf(business_);
    run.business = business_;
    run.retirementRule = business_ == kPendingClose && isZL_;
    run.staff = &DM->aqZGZH;
    run.list = &rows;
    run.progress = ProgressTo(ProgressBar1);
    if (run.kind == PickerImportKind::List) {
        // The business's own states in place of the user's conditions.
        QStringList notIn{QStringLiteral("053"), QStringLiteral("9906")};
        // A pending-close stop leaves out 9907, with isZL_ also 053; other businesses leave out
        // 053 and 9906.
        if (business_ == kPendingClose)
            notIn = isZL_ ? QStringList{QStringLiteral("053"), QStringLiteral("9907")} : QStringList{QStringLiteral("9907")};
        // Reopens the staff query without conditions, so that persons hidden by the user's last
        // search can be matched too. notIn is captured by value.
        run.beforeRows = [this, notIn] { openStaff({}, {}, notIn); };
        run.putIn = [this, &rows](const QList<int>& matched) {
            // The list grid must be current first, because addListPeople starts from its rows and
            // not from the local copy.
            StringGrid1->setRows(rows);
            // The matches are marked one by one, since they need not be neighbours; addListPeople
            // then treats them like rows selected by hand.
            for (int r : matched)
                DM->aqZGZH.selectRows(r, r);
            addListPeople();
            // Read back, or setRows after the import would overwrite the list with the state
            // before addListPeople.
            rows = StringGrid1->rows();
        };
    }
    ImportIntoPicker(run);
    StringGrid1->setRows(rows);
    // Done after setRows; column 5 is narrowed to nothing for a transfer out.
    if (run.kind == PickerImportKind::TransferOut)
        StringGrid1->setColumnWidth(5, 0);
    // Leaves no marks from the import that the next "存入列表" would pick up.
    if (DM->aqZGZH.active())
        DM->aqZGZH.clearSelection();
    ProgressBar1->setValue(0);
}

void TfTJCX::shuomingClick()
{
    const QString kind = helpKindOf(business_);
    // Businesses without an entry in helpKindOf get an empty kind, and no help opens.
    if (!kind.isEmpty())
        ShowFormatHelp(this, kind);
}

namespace {

// formshots: the demo unit with normal staff, some of them already in the list.
std::unique_ptr<QWidget> pickerShot(const QString& business, bool multi, bool isZL, const PickerRows& rows)
{
    OpeningFormshotUnit();
    // The shots share one database, so the demo staff are inserted only if the first account isn't
    // there yet; a second insert would duplicate them.
    if (DM->Conn.scalar(QStringLiteral("select count(*) from tb02_private where pri_account = '100000001205'")).toInt() == 0) {
        DM->Conn.execScript(QStringLiteral(
            "insert into department (masterid, deptid, deptname, dmemo) values ('000', '01', '财务部', ''),"
            " ('000', '02', '市场部', '');"
            "insert into tb01_private_basic (pri_account, id_card_num, name, salary, sex, birth_month) values"
            " ('100000001205', '110101196401010011', '张伟', 5200, '1', '196401'),"
            " ('100000002205', '110101198202020022', '王芳', 6100.5, '0', '198202'),"
            " ('100000003205', '110101197003030042', '李娜', 4800, '0', '197003');"
            "insert into tb02_private (zhlx, pri_account, pri_account1, name, hj_state, month_pay, surplus_def, "
            " surplus_liv, last_pay_month, unit_code) values"
            " ('10', '100000001205', '100000001205', '张伟', '010', 1248, 35210.4, 2496, '202405', '887460931205'),"
            " ('10', '100000002205', '100000002205', '王芳', '010', 1464, 18420, 0, '202405', '887460931205'),"
            " ('20', '209100000002', '100000002205', '王芳', '010', 610, 3050, 0, '202404', '209887460931'),"
            " ('10', '100000003205', '100000003205', '李娜', '9906', 1152, 9800.75, 1152, '202402', '887460931205');"
            "insert into employee (empid, pri_account, alias) values ('A001', '100000001205', ''),"
            " ('A002', '100000002205', '王小芳');"
            "insert into deptemp (deptid, empid, orderid) values ('01', 'A001', 1), ('02', 'A002', 2);"));
        LoadCodeListsFrom(DM->aqTemp);
    }
    SysInfo.CompanyName = QStringLiteral("示例科技有限公司");
    SysInfo.Account = QStringLiteral("887460931205");
    // Reset and filled before the construction, because the constructor copies caption, multi and
    // isZL.
    DBFormInfo = {};
    DBFormInfo.FormCaption = business;
    DBFormInfo.Multi = multi;
    DBFormInfo.isZL = isZL;
    auto w = std::make_unique<TfTJCX>();
    // The rows may be set before the form is shown, as FormShow leaves the list alone.
    w->setListRows(rows);
    return w;
}

} // namespace

// The row repeats the first demo person, with the 1248 of month_pay as its last cell; the leading
// cell is left empty.
ZKW_REGISTER_FORM(TfTJCX, 420, [] {
    return pickerShot(kTransferOut, true, true,
                      {{QString(), kBasicName, QStringLiteral("887460931205"), QStringLiteral("100000001205"), QStringLiteral("张伟"),
                        QStringLiteral("110101196401010011"), QStringLiteral("1964-01"), QStringLiteral("男"), QStringLiteral("1248")}});
});
// The empty cell at index 5 falls into the column that the sealing layout hides.
ZKW_REGISTER_FORM_VIEW(TfTJCX_sealing, 421, [] {
    return pickerShot(kSealing, false, true,
                      {{QString(), QStringLiteral("基本"), QStringLiteral("100000002205"), QStringLiteral("王芳"),
                        QStringLiteral("110101198202020022"), QString(), QStringLiteral("终止劳动关系"), QStringLiteral("202405"),
                        QStringLiteral("202406"), QString(), QStringLiteral("2024-06-03"), QStringLiteral("1464"),
                        QStringLiteral("18420.00"), QStringLiteral("女")}});
});
// The figures fit together: 300 a month from 202301 to 202312 is 12 months, or 3600.
ZKW_REGISTER_FORM_VIEW(TfTJCX_supplementary, 422, [] {
    return pickerShot(kSupplementary, false, false,
                      {{QString(), QStringLiteral("基本"), QStringLiteral("100000001205"), QStringLiteral("张伟"),
                        QStringLiteral("110101196401010011"), QStringLiteral("(1)未及时缴存"), QStringLiteral("202301"),
                        QStringLiteral("202312"), QStringLiteral("12%"), QStringLiteral("300"), QStringLiteral("3600"), QString(),
                        QString(), QString(), QStringLiteral("0.00"), QStringLiteral("0.00"), QStringLiteral("3600")}});
});
// No list rows, since a withdrawal works on the current record of the grid.
ZKW_REGISTER_FORM_VIEW(TfTJCX_single, 423, [] { return pickerShot(kWithdraw, false, false, {}); });
