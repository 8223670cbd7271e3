/*
 * Lets the user search for accounts, collect some in a list and submit that list for unsealing.
 * The upper grid shows DM->aqZGZH, which GetData opens from the search fields. Rows reach the
 * lower StringGrid1 singly through the TfModifyYJCE dialog or in bulk by import. StringGrid1 holds
 * the list itself: import, salary fetch and submission work on a copy of its rows and then write
 * the result back. The query belongs to the shared data module, not to the form, so the destructor
 * detaches the grid and closes it.
 */
#include "TfPLQF.h"

#include "BatchList.h"
#include "BatchUnsealing.h"
#include "BusinessRecords.h"
#include "CodeLists.h"
#include "DataGrid.h"
#include "DataModule.h"
#include "DeptTree.h"
#include "FormOpening.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "Messages.h"
#include "OpeningForms.h"
#include "Records.h"
#include "StaffSearchFields.h"
#include "TfJSTZ_hlp.h"
#include "WidgetHelpers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableView>
#include <QVBoxLayout>

using namespace zkw::widgets;

namespace {

QList<ColumnDef> candidateColumns()
{
    // Code texts are looked up when the columns are built, so the code and department lists must
    // be loaded before the form is constructed.
    const auto codes = [](const QStringList& list) { return CodeTexts(list); };
    // Shared by the money columns that show a total. Salary has no footer, so it is not summed.
    const auto sum = FooterCell{FooterKind::Sum, {}};
    return {
        {.field = "zhlx", .title = "账户类型", .width = 100, .display = CellDisplay::Codes, .codes = codes(CodeList103),
         .footer = {FooterKind::Text, "总记录数:"}},
        {.field = "pri_account", .title = "个人账号", .width = 100, .footer = {FooterKind::Count, {}}},
        {.field = "deptid", .title = "所属部门", .width = 90, .display = CellDisplay::Codes, .codes = codes(DeptList)},
        {.field = "empid", .title = "工号", .width = 70},
        {.field = "name", .title = "姓名", .width = 70},
        {.field = "alias", .title = "修正名", .width = 70},
        {.field = "id_card_num", .title = "证件号码", .width = 150},
        {.field = "hj_state", .title = "账户状态", .width = 90, .display = CellDisplay::Codes, .codes = codes(CodeList201)},
        {.field = "salary", .title = "工资", .width = 80, .alignment = Qt::AlignRight | Qt::AlignVCenter, .display = CellDisplay::Money},
        {.field = "month_pay", .title = "月缴存额", .width = 80, .alignment = Qt::AlignRight | Qt::AlignVCenter,
         .display = CellDisplay::Money, .footer = sum},
        {.field = "surplus_def", .title = "历年余额", .width = 90, .alignment = Qt::AlignRight | Qt::AlignVCenter,
         .display = CellDisplay::Money, .footer = sum},
        {.field = "surplus_liv", .title = "当年余额", .width = 90, .alignment = Qt::AlignRight | Qt::AlignVCenter,
         .display = CellDisplay::Money, .footer = sum},
        {.field = "birth_month_cn", .title = "出生年月", .width = 70},
        {.field = "sex", .title = "性别", .width = 40, .display = CellDisplay::Codes,
         .codes = {{QStringLiteral("0"), QStringLiteral("女")}, {QStringLiteral("1"), QStringLiteral("男")}}},
        {.field = "ljje", .title = "累计余额", .width = 90, .alignment = Qt::AlignRight | Qt::AlignVCenter,
         .display = CellDisplay::Money, .footer = sum},
        {.field = "last_pay_month_cn", .title = "最后缴存年月", .width = 90},
        {.field = "total_late_pay", .title = "累计补缴", .width = 90, .alignment = Qt::AlignRight | Qt::AlignVCenter,
         .display = CellDisplay::Money, .footer = sum},
        {.field = "total_draw", .title = "累计支取", .width = 90, .alignment = Qt::AlignRight | Qt::AlignVCenter,
         .display = CellDisplay::Money, .footer = sum},
        {.field = "open_date_cn", .title = "账户设立日期", .width = 90},
    };
}

} // namespace

TfPLQF::TfPLQF(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("fPLQF"));
    // The caption is read once, here, so the caller must set DBFormInfo.FormCaption before
    // constructing the form.
    setWindowTitle(DBFormInfo.FormCaption + QStringLiteral("（直联业务）"));

    auto* panel = new QGroupBox(QStringLiteral("查询条件"), this);
    ComboBox1 = new QComboBox(panel);
    cbHjState = new QComboBox(panel);
    ComboBox2 = new QComboBox(panel);
    NameWidgets({{ComboBox1, "ComboBox1"}, {cbHjState, "cbHjState"}, {ComboBox2, "ComboBox2"}});
    Edit1 = MakeEdit("Edit1", 12, panel);
    SetDigitsOnly(Edit1);
    Edit2 = MakeEdit("Edit2", 20, panel);
    Edit3 = MakeEdit("Edit3", 18, panel);
    Edit4 = MakeEdit("Edit4", 20, panel);
    edAlias = MakeEdit("edAlias", 20, panel);
    auto* fields = new QGridLayout;
    AddGridFields(fields, panel, {{0, 0, "Label2", "账户类型", ComboBox1},    {0, 1, "Label3", "职工账号[%]", Edit1},
                                  {0, 2, "Label4", "姓 名[%]", Edit2},        {0, 3, "Label5", "证件号码", Edit3},
                                  {1, 0, "Label6", "工 号[%]", Edit4},        {1, 1, "Label7", "修正名[%]", edAlias},
                                  {1, 2, "Label8", "当年缴存状况", cbHjState}, {1, 3, "Label9", "部    门", ComboBox2}});
    Label1 = MakeLabel(QStringLiteral("Label1"),
                       QStringLiteral("启封后职工账户状态将为正常，单位需为职工正常缴存，如暂不需要为职工缴存，请勿操作启封。"), panel);
    Label1->setStyleSheet(QStringLiteral("color: red"));

    // Creates each button, stores it through the pointer to its member, and connects its handler.
    // The list parameter is auto because Button is declared further down; its type is needed only
    // when the lambda is called. Buttons appear in the row in list order.
    const auto buttons = [this](QWidget* parent, QHBoxLayout* row, auto list) {
        for (const auto& b : list) {
            *b.b = MakeButton(QString::fromLatin1(b.name), QString::fromUtf8(b.text), parent);
            row->addWidget(*b.b);
            on(*b.b, &QPushButton::clicked, this, b.handler);
        }
    };
    struct Button {
        QPushButton** b;
        const char* name;
        const char* text;
        void (TfPLQF::*handler)();
    };
    auto* panelButtons = new QHBoxLayout;
    panelButtons->addWidget(Label1, 1);
    buttons(panel, panelButtons,
            std::initializer_list<Button>{{&BitBtn1, "BitBtn1", "导入", &TfPLQF::BitBtn1Click},
                                          {&BitBtn3, "BitBtn3", "格式说明", &TfPLQF::BitBtn3Click},
                                          {&BitBtn8, "BitBtn8", "导出列表", &TfPLQF::BitBtn8Click},
                                          {&BitBtn4, "BitBtn4", "查询", &TfPLQF::BitBtn4Click}});
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->addLayout(fields);
    panelLayout->addLayout(panelButtons);

    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setColumns(candidateColumns());
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setSortable(true);
    // Sorting is done by the database: a changed sort mark reaches the handler connected below,
    // which sorts through the query instead of rearranging rows in the grid.
    DBGridEh1->setSortMode(DataGrid::SortMode::ByQuery);
    DBGridEh1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Pins the first six columns, from account type to corrected name. Inserting or moving a
    // column among them changes what stays visible while scrolling sideways.
    DBGridEh1->setFrozenColumns(6);

    StringGrid1 = new BatchList(UnsealListHeaders(), this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->view()->horizontalHeader()->setMinimumHeight(40);
    StringGrid1->view()->setSelectionMode(QAbstractItemView::ContiguousSelection);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setValue(0);
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(ProgressBar1, 1);
    buttons(this, listButtons,
            std::initializer_list<Button>{{&BitBtn6, "BitBtn6", "存入列表", &TfPLQF::BitBtn6Click},
                                          {&btnSave, "btnSave", "提交", &TfPLQF::btnSaveClick},
                                          {&BitBtn7, "BitBtn7", "获取工资", &TfPLQF::BitBtn7Click},
                                          {&btnOut, "btnOut", "导出", &TfPLQF::btnOutClick},
                                          {&btnEmpty, "btnEmpty", "清空", &TfPLQF::btnEmptyClick},
                                          {&BitBtn5, "BitBtn5", "删除", &TfPLQF::BitBtn5Click},
                                          {&BitBtn2, "BitBtn2", "退出", &TfPLQF::BitBtn2Click}});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addWidget(DBGridEh1, 3);
    layout->addWidget(StringGrid1, 2);
    layout->addLayout(listButtons);
    resize(1000, 680);

    // The search lists and depts_ must be ready before GetData runs at the end of the constructor,
    // since it builds its filter from them.
    FillAccountTypes(ComboBox1);
    FillHjStates(cbHjState);
    GetList();
    connect(DBGridEh1, &DataGrid::sortMarksChanged, this, [this] {
        zkw::ui::guarded([this] {
            // Sort marks can change before a first search has run; without an open query and its
            // base text there is nothing to sort.
            if (DM && DM->aqZGZH.active() && !baseSql_.isEmpty())
                SortByMarkedColumns(*DBGridEh1, DM->aqZGZH, baseSql_);
        });
    });
    // Without a data module the form still opens, with an empty grid. With one, the first search
    // runs at once using the initial filter.
    if (DM) {
        DBGridEh1->setQuery(&DM->aqZGZH);
        GetData();
    }
}

TfPLQF::~TfPLQF()
{
    // The grid is a child widget and is destroyed only after this body, in the base class, so it
    // must let go of the query before the query is closed.
    DBGridEh1->setQuery(nullptr);
    if (DM)
        DM->aqZGZH.close();
}

// The returned departments belong to the entries just put in ComboBox2. GetData passes them on
// with the filter, so the two must be refreshed together.
void TfPLQF::GetList() { depts_ = FillDepartments(ComboBox2); }

int TfPLQF::GetData()
{
    // The widgets are matched by position. Swapping two of the line edits still compiles but
    // searches the wrong column.
    const UnsealFilter filter = StaffSearchFields{ComboBox1, Edit1, Edit2, Edit3, Edit4, edAlias, cbHjState, ComboBox2}.filter();
    zkw::db::Params params;
    baseSql_ = UnsealCandidatesSql(filter, depts_, params);
    // baseSql_ is kept without an ORDER BY so that the sort handler can apply a different one
    // later. The current marks are added here, so a new search keeps the order the user had
    // chosen.
    DM->aqZGZH.open(baseSql_ + OrderByOfMarks(DBGridEh1->columns(), DBGridEh1->sortMarks()), params);
    return DM->aqZGZH.recordCount();
}

void TfPLQF::BitBtn4Click()
{
    // The message belongs to a search the user asked for; the constructor also calls GetData but
    // ignores an empty result.
    if (GetData() == 0)
        ShowInfo(QStringLiteral("没有查询到符合条件的记录"));
}

void TfPLQF::BitBtn6Click()
{
    std::optional<UnsealCandidate> current;
    const zkw::db::Query& q = DM->aqZGZH;
    // recNo() counts from 1 and CandidateAt from 0, so record 1 is read at index 0. With no open
    // query, no rows or no current record, the candidate stays empty.
    if (q.active() && !q.isEmpty() && q.recNo() > 0)
        current = CandidateAt(q, q.recNo() - 1);
    // The rows already listed are passed along with the candidate. After this check current is
    // dereferenced without another test, so PrepareUnsealCandidate must return false for an empty
    // one.
    if (!PrepareUnsealCandidate(current, StringGrid1->rows()))
        return;
    OpenForm(QStringLiteral("TfModifyYJCE"), this);
    // The dialog hands its result back through the global QF_INFO. A row is added only if it set
    // isPLSubmit; the account type comes from the candidate, not from the dialog.
    if (QF_INFO.isPLSubmit)
        StringGrid1->appendRow(UnsealRowOfDialog(current->zhlx));
}

void TfPLQF::BitBtn5Click() { StringGrid1->removeSelectedRows(); }

void TfPLQF::EmptyData()
{
    // Only the search fields are reset. The grid keeps its last result until the next search.
    for (QComboBox* c : {ComboBox1, cbHjState, ComboBox2})
        c->setCurrentIndex(0);
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, edAlias})
        e->clear();
}

void TfPLQF::EmptyList()
{
    EmptyData();
    StringGrid1->clearList();
}

void TfPLQF::btnEmptyClick()
{
    // The search fields are cleared before the question, so Cancel keeps the list but not the
    // filter.
    EmptyData();
    if (AskOkCancel(QStringLiteral("清空列表中的所有记录吗？")) == IDOK)
        StringGrid1->clearList();
}

void TfPLQF::BitBtn3Click() { ShowFormatHelp(this, QStringLiteral("批量启封")); }

void TfPLQF::BitBtn1Click()
{
    // The import works on a copy and may add rows before it stops, so the copy is compared with
    // the list instead of relying on a success flag. An unchanged list is not reloaded.
    UnsealRows rows = StringGrid1->rows();
    ImportUnsealList(DM->aqZGZH, rows, {}, ProgressTo(ProgressBar1));
    if (rows != StringGrid1->rows()) // rows added before a refusal stay
        StringGrid1->setRows(rows);
    StringGrid1->fitColumns();
    // Empties the bar again after either outcome, ready for the next run.
    ProgressBar1->setValue(0);
}

void TfPLQF::BitBtn7Click()
{
    UnsealRows rows = StringGrid1->rows();
    FetchUnsealSalaries(rows);
    StringGrid1->setRows(rows);
}

void TfPLQF::btnOutClick() { ExportUnsealList(StringGrid1->rows()); }

void TfPLQF::BitBtn8Click() { ExportUnsealCandidates(DM->aqZGZH); }

void TfPLQF::btnSaveClick()
{
    UnsealRows rows = StringGrid1->rows();
    const RecordSendResult sent = SubmitBatchUnsealing(rows);
    // If nothing was accepted, the list stays exactly as it was and can be corrected or sent
    // again.
    if (!sent.anyAccepted())
        return;
    ProgressBar1->setValue(0);
    // Accepted rows are matched by the account column and removed, leaving the rest for another
    // attempt: with five rows and three accepted, two remain.
    DropAcceptedRows(rows, kUnAccount, sent.accepted);
    if (rows.isEmpty())
        EmptyList();
    else
        StringGrid1->setRows(rows);
}

void TfPLQF::BitBtn2Click() { reject(); }

// formshots: a unit with sealed staff, two of them in the list.
ZKW_REGISTER_FORM(TfPLQF, 316, []() -> std::unique_ptr<QWidget> {
    OpeningFormshotUnit();
    // The sample staff are inserted only while no account has state 9906, so building the form
    // again on the same database does not insert them twice.
    if (DM->Conn.scalar(QStringLiteral("select count(*) from tb02_private where hj_state = '9906'")).toInt() == 0) {
        DM->Conn.execScript(QStringLiteral(
            "insert into department (masterid, deptid, deptname, dmemo) values ('000', '01', '财务部', ''),"
            " ('000', '02', '市场部', '');"
            "insert into tb01_private_basic (pri_account, id_card_num, name, salary, sex, birth_month) values"
            " ('100000001205', '110101198001010011', '张伟', 5200, '1', '198001'),"
            " ('100000002205', '110101198202020022', '王芳', 6100.5, '0', '198202'),"
            " ('100000003205', '110101198503030033', '李娜', 4800, '0', '198503'),"
            " ('100000004205', '110101199004040044', '赵敏', 7300, '0', '199004');"
            "insert into tb02_private (zhlx, pri_account, pri_account1, name, hj_state, month_pay, surplus_def, "
            " surplus_liv, last_pay_month, total_late_pay, total_draw, open_date) values"
            " ('10', '100000001205', '100000001205', '张伟', '9906', 1248, 35210.4, 2496, '202312', 0, 0, '20150301'),"
            " ('10', '100000002205', '100000002205', '王芳', '9907', 1464, 18420, 0, '202306', 1464, 5000, '20170901'),"
            " ('20', '209100000002', '100000002205', '王芳', '9906', 610, 3050, 0, '202306', 0, 0, '20190101'),"
            " ('10', '100000003205', '100000003205', '李娜', '990d', 1152, 9800.75, 1152, '202402', 0, 0, '20200615'),"
            " ('10', '100000004205', '100000004205', '赵敏', '9908', 1752, 60112, 0, '202211', 0, 12000, '20120210');"
            "insert into employee (empid, pri_account, alias) values ('A001', '100000001205', ''),"
            " ('A002', '100000002205', '王小芳'), ('A003', '100000003205', '');"
            "insert into deptemp (deptid, empid, orderid) values ('01', 'A001', 1), ('02', 'A002', 2), ('02', 'A003', 3);"));
        // Has to come before the form is built, because the grid columns and the department list
        // take their entries during construction.
        LoadCodeListsFrom(DM->aqTemp);
    }
    SysInfo.CompanyName = QStringLiteral("示例科技有限公司");
    DBFormInfo.FormCaption = QStringLiteral("批量启封");
    auto w = std::make_unique<TfPLQF>();
    // Cells are given in the order of the list's columns. The second row leaves the salary and the
    // deposit empty, so the picture also shows an incomplete entry.
    w->StringGrid1->setRows({{QString(), QStringLiteral("基本公积金"), QStringLiteral("100000001205"), QStringLiteral("张伟"),
                              QStringLiteral("110101198001010011"), QStringLiteral("5200"), QStringLiteral("12"),
                              QStringLiteral("1248"), QStringLiteral("20240615")},
                             {QString(), QStringLiteral("补充公积金"), QStringLiteral("209100000002"), QStringLiteral("王芳"),
                              QStringLiteral("110101198202020022"), QString(), QStringLiteral("5"), QString(),
                              QStringLiteral("20240615")}});
    return w;
});
