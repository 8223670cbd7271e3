/*
 * Provides the query windows for staff accounts and their postings, and the dialog that chooses
 * which columns they show. TStaffQueryForm builds the common filters, grid and buttons around a
 * query owned by DM. Each derived window adds its own filters, wires the query button, and in
 * FormShow fills the lists, sets the columns, opens the query and applies the column mask, in that
 * order. A search combines staffFilter() with the window's own fields and the department links in
 * depts_. TfOption saves the column flags, which applyMask then puts on the grid.
 */
#include "StaffQueryForms.h"

#include "Clock.h"
#include "CodeLists.h"
#include "DataGrid.h"
#include "DataModule.h"
#include "Edits.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "GridHelpers.h"
#include "Interaction.h"
#include "PostingQueries.h"
#include "Records.h"
#include "ReportFormsFixture.h"
#include "WidgetHelpers.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace zkw::widgets;

namespace {

QLineEdit* lineEdit(const QString& name, int maxLength, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    // A length of 0 means no limit of our own; the field then keeps Qt's default.
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

QComboBox* comboBox(const QString& name, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setMinimumWidth(140);
    return c;
}

// The mask loops run over this many column indexes. The names from ColumnOptionNames must
// therefore stand in the same order as the columns given to setColumns, or an option would hide
// the wrong column.
int columnCountOf(OptionGrid grid) { return int(ColumnOptionNames(grid).size()); }

ColumnDef money(const char* field, const char* title, bool sum)
{
    // With sum false the footer cell stays empty, as for the salary column, where no total is
    // shown. Titles are decoded as UTF-8 because they are Chinese, while field names are plain
    // Latin text.
    return {.field = QString::fromLatin1(field), .title = QString::fromUtf8(title), .width = 90,
            .alignment = Qt::AlignRight | Qt::AlignVCenter, .display = CellDisplay::Money,
            .footer = sum ? FooterCell{FooterKind::Sum, {}} : FooterCell{}};
}

} // namespace

TStaffQueryForm::TStaffQueryForm(QWidget* owner, OptionGrid grid, zkw::db::Query* query)
    : zkw::ui::TForm(owner), grid_(grid), query_(query)
{
    edAccount = lineEdit(u"edAccount"_s, 0, this);
    edName = lineEdit(u"edName"_s, 0, this);
    cbZhlx = new CodeCombo(this);
    cbZhlx->setObjectName(u"cbZhlx"_s);
    cbZhlx->setMinimumWidth(140);
    edId = lineEdit(u"edId"_s, 18, this);
    edEmpid = lineEdit(u"edEmpid"_s, 20, this);
    edAlias = lineEdit(u"edAlias"_s, 0, this);
    cbDept = comboBox(u"cbDept"_s, this);
    cbDept->setMinimumWidth(180);
    btnQuery = MakeButton(u"btnQuery"_s, u"查询"_s, this);
    BitBtn3 = MakeButton(u"BitBtn3"_s, u"导出"_s, this);
    btnOption = MakeButton(u"btnOption"_s, u"选项"_s, this);
    BitBtn2 = MakeButton(u"BitBtn2"_s, u"退出"_s, this);
    cbDJ = new QCheckBox(u"显示全部列"_s, this);
    cbDJ->setObjectName(u"cbDJ"_s);

    filters_ = new QGridLayout;
    const struct {
        const char* label;
        QWidget* field;
    } fields[] = {{"职工账号[%]", edAccount}, {"姓  名[%]", edName}, {"账户类型", cbZhlx}, {"证件号码", edId},
                  {"工  号[%]", edEmpid},   {"修正名[%]", edAlias}, {"部    门", cbDept}};
    int i = 0;
    for (const auto& f : fields) {
        // Four pairs of label and field fit in a row, each taking two grid columns. For i = 5 that
        // is row 1, with the label in column 2 and the field in column 3. The seven fields leave
        // columns 6 and 7 of row 1 free, where the derived windows put their own combo box; an
        // eighth common field would collide with it.
        filters_->addWidget(MakeLabel(f.field->objectName() + u"Label"_s, QString::fromUtf8(f.label), this), i / 4, (i % 4) * 2);
        filters_->addWidget(f.field, i / 4, (i % 4) * 2 + 1);
        ++i;
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cbDJ);
    buttons->addStretch();
    for (QPushButton* b : {btnQuery, BitBtn3, btnOption, BitBtn2}) {
        // In a QDialog, Enter in a line edit presses an auto-default button. Turning this off
        // keeps Enter in a filter from starting one of these actions.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }

    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setObjectName(u"DBGridEh1"_s);
    DBGridEh1->setFooterColor(QColor(Qt::yellow));
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setSortable(true);
    // The derived constructors pass a null query when there is no DM, so the grid may be left
    // without one.
    if (query_)
        DBGridEh1->setQuery(query_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters_);
    layout->addLayout(buttons);
    layout->addWidget(DBGridEh1, 1);
    resize(1000, 560);

    // btnQuery is not connected here: each derived window connects it to its own search, which
    // knows the extra filters.
    on(BitBtn3, &QPushButton::clicked, this, &TStaffQueryForm::BitBtn3Click);
    on(btnOption, &QPushButton::clicked, this, &TStaffQueryForm::optionClick);
    on(cbDJ, &QCheckBox::clicked, this, &TStaffQueryForm::cbDJClick);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TStaffQueryForm::fillFilters()
{
    FillCodeCombo(cbZhlx, CodeList103, CodeCombo::Leading::All);
    const QList<QueryDept> depts = ReadQueryDepartments();
    // The links and the combo items come from the same reading of the departments, so a department
    // chosen in the box is also known to depts_ when the query is built.
    depts_ = LinksOf(depts);
    cbDept->clear();
    cbDept->addItems(QueryDeptItems(depts, SysInfo.CompanyName));
}

UnsealFilter TStaffQueryForm::staffFilter() const
{
    UnsealFilter f;
    f.zhlx = cbZhlx->code();
    f.account = edAccount->text();
    f.name = edName->text();
    f.idNumber = edId->text();
    f.empid = edEmpid->text();
    f.alias = edAlias->text();
    // The combo holds plain texts, so the department code is taken out of the chosen item by
    // CodeOf. Fields that only a derived window offers, such as hjState, keep their defaults here.
    f.deptid = CodeOf(cbDept->currentText());
    return f;
}

void TStaffQueryForm::applyMask()
{
    // The columns must already be set when this runs. The loop below looks as if it changed
    // nothing, since it sets each column to the visibility it already has, but it is needed to
    // tell the grid what was done to its view.
    ApplyColumnMask(DBGridEh1->view(), ColumnMaskKey(grid_));
    // Through the grid, so that its footer follows the columns.
    for (int c = 0; c < columnCountOf(grid_); ++c)
        DBGridEh1->setColumnVisible(c, DBGridEh1->isColumnVisible(c));
}

void TStaffQueryForm::cbDJClick()
{
    // The tick is a passing override and nothing is stored: clearing it brings the saved mask
    // back.
    if (!cbDJ->isChecked()) {
        applyMask();
        return;
    }
    for (int c = 0; c < columnCountOf(grid_); ++c)
        DBGridEh1->setColumnVisible(c, true);
}

void TStaffQueryForm::optionClick()
{
    // The result of the dialog is not looked at, because applyMask reads the saved flags. After a
    // cancelled dialog those are still the old ones, so the earlier choice is simply applied
    // again.
    TfOption options(grid_, this);
    zkw::ui::interaction().runModal(&options);
    applyMask();
}

void TStaffQueryForm::BitBtn3Click()
{
    // A missing or closed query counts as 0 records, so recordCount is not asked of a query that
    // is not open.
    ExportQueryGrid(*DBGridEh1, query_ && query_->active() ? query_->recordCount() : 0, u"没有记录，不能导出!"_s);
}

void TStaffQueryForm::closeEvent(QCloseEvent* event)
{
    // The grid lets go of the query before it is closed. The query belongs to DM and is only
    // closed here, not deleted.
    DBGridEh1->setQuery(nullptr);
    if (query_)
        query_->close();
    zkw::ui::TForm::closeEvent(event);
}

// DM is tested because its address is needed while the base class is being built; without a data
// module the base gets a null query.
TfZGXX::TfZGXX(QWidget* owner) : TStaffQueryForm(owner, OptionGrid::Accounts, DM ? &DM->aqZGZH : nullptr)
{
    setObjectName(u"fZGXX"_s);
    setWindowTitle(u"职工账户信息"_s);
    cbState = comboBox(u"cbState"_s, this);
    filters_->addWidget(MakeLabel(u"cbStateLabel"_s, u"当年缴存状况 "_s, this), 1, 6);
    filters_->addWidget(cbState, 1, 7);
    on(btnQuery, &QPushButton::clicked, this, &TfZGXX::BitBtn1Click);
    on(DBGridEh1, &DataGrid::columnMoved, this, &TfZGXX::DBGridEh1ColumnMoved);
}

void TfZGXX::FormShow()
{
    zkw::ui::BusyScope busy;
    fillFilters();
    cbState->clear();
    cbState->addItem(u"(全部)"_s);
    // Entries without a code are left out. Index 0 is the entry for all states, so any index above
    // 0 leads to an item whose code BitBtn1Click can use.
    for (const QString& item : CodeList201)
        if (!CodeOf(item).isEmpty())
            cbState->addItem(item);
    // The columns come first because the saved layout and the mask below both work on them. In the
    // footer the first column holds the caption for the record count, which stands under the
    // account number.
    DBGridEh1->setColumns({
        {.field = "zhlx", .title = "账户类型", .width = 70, .display = CellDisplay::Codes, .codes = CodeTexts(AcctTypeList),
         .footer = {FooterKind::Text, u"总记录数:"_s}},
        {.field = "pri_account", .title = "个人账户", .width = 110, .footer = {FooterKind::Count, {}}},
        {.field = "deptid", .title = "所属部门", .width = 120, .display = CellDisplay::Codes, .codes = CodeTexts(DeptList, true)},
        {.field = "empid", .title = "工号", .width = 70},
        {.field = "name", .title = "姓名", .width = 70},
        {.field = "alias", .title = "修正名", .width = 70},
        {.field = "id_card_num", .title = "证件号码", .width = 150},
        {.field = "hj_state", .title = "账户状态", .width = 80, .display = CellDisplay::Codes, .codes = CodeTexts(CodeList201)},
        money("salary", "工资", false),
        money("month_pay", "月缴存额", true),
        {.field = "birth_month_cn", .title = "出生年月", .width = 70},
        {.field = "sex", .title = "性别", .width = 40, .display = CellDisplay::Codes, .codes = {{u"0"_s, u"女"_s}, {u"1"_s, u"男"_s}}},
        money("surplus_def", "历年余额", true),
        money("surplus_liv", "当年余额", true),
        money("ljje", "累计余额", true),
        {.field = "last_pay_month_cn", .title = "最后缴存年月", .width = 90},
        money("total_late_pay", "累计补缴", true),
        money("total_draw", "累计支取", true),
        {.field = "open_date_cn", .title = "账户设立日期", .width = 90},
        {.field = "permanent_residence", .title = "户籍", .width = 80, .display = CellDisplay::Codes,
         .codes = CodeTexts(CodeList212)},
    });
    OpenStaffAccounts(DM->aqZGZH);
    {
        // Restoring moves columns; that is no move of the user's to save.
        const QSignalBlocker block(DBGridEh1);
        RestoreGridLayout(*DBGridEh1, u"ZGXX1"_s);
    }
    // Comes last, once the columns exist and their saved order is restored, so that the saved
    // choice of columns decides what is visible.
    applyMask();
}

void TfZGXX::BitBtn1Click()
{
    UnsealFilter f = staffFilter();
    // Index 0 means all states, so hjState then keeps its default and the state is not asked for.
    if (cbState->currentIndex() > 0)
        f.hjState = CodeOf(cbState->currentText());
    QueryStaffAccounts(DM->aqZGZH, f, depts_);
}

// The key must be the same as the one FormShow restores from, or a moved column would be back in
// its old place at the next showing.
void TfZGXX::DBGridEh1ColumnMoved() { SaveGridLayout(*DBGridEh1, u"ZGXX1"_s); }

TfZGZKW::TfZGZKW(QWidget* owner) : TStaffQueryForm(owner, OptionGrid::Postings, DM ? &DM->aqZGMX : nullptr)
{
    setObjectName(u"fZGZKW"_s);
    setWindowTitle(u"职工账户明细信息"_s);
    cbSummary = comboBox(u"cbSummary"_s, this);
    filters_->addWidget(MakeLabel(u"cbSummaryLabel"_s, u"业务类型"_s, this), 1, 6);
    filters_->addWidget(cbSummary, 1, 7);
    // Adds one optional date filter: the label in column col, and the edit with its tick box
    // together in the next one. The edit's object name is derived from the box's, so cbCtimeFrom
    // goes with cbCtimeFromEdit. The four calls below use columns 0, 2, 4 and 6 of row 2.
    const auto pick = [this](const QString& name, const QString& label, QWidget* edit, int row, int col) {
        auto* box = new QCheckBox(u"选择"_s, this);
        box->setObjectName(name);
        edit->setObjectName(name + u"Edit"_s);
        filters_->addWidget(MakeLabel(name + u"Label"_s, label, this), row, col);
        auto* cell = new QHBoxLayout;
        cell->addWidget(edit, 1);
        cell->addWidget(box);
        filters_->addLayout(cell, row, col + 1);
        return box;
    };
    dtCtimeFrom = new DateEdit(this);
    dtCtimeTo = new DateEdit(this);
    dtMonthFrom = new MonthEdit(this);
    dtMonthTo = new MonthEdit(this);
    cbCtimeFrom = pick(u"cbCtimeFrom"_s, u"发生起始日期"_s, dtCtimeFrom, 2, 0);
    cbCtimeTo = pick(u"cbCtimeTo"_s, u"发生结束日期"_s, dtCtimeTo, 2, 2);
    cbMonthFrom = pick(u"cbMonthFrom"_s, u"业务起始日期"_s, dtMonthFrom, 2, 4);
    cbMonthTo = pick(u"cbMonthTo"_s, u"业务结束日期"_s, dtMonthTo, 2, 6);
    // Sorting goes through the query: a changed mark leads to DBGridEh1SortMarkingChanged, which
    // uses the SQL kept in currentSql_.
    DBGridEh1->setSortMode(DataGrid::SortMode::ByQuery);
    on(btnQuery, &QPushButton::clicked, this, &TfZGZKW::btnQueryClick);
    on(DBGridEh1, &DataGrid::sortMarksChanged, this, &TfZGZKW::DBGridEh1SortMarkingChanged);
}

void TfZGZKW::FormShow()
{
    zkw::ui::BusyScope busy;
    fillFilters();
    cbSummary->clear();
    cbSummary->addItem(u"全部"_s);
    for (const QString& item : CodeList202)
        if (!CodeOf(item).isEmpty())
            cbSummary->addItem(item);
    // The dates start at today, but this narrows nothing yet: btnQueryClick reads a date only when
    // its box is ticked.
    const QDate today = Today();
    for (QDateEdit* e : std::initializer_list<QDateEdit*>{dtCtimeFrom, dtCtimeTo, dtMonthFrom, dtMonthTo})
        e->setDate(today);
    DBGridEh1->setColumns({
        {.field = "zhlx_cn", .title = "账户类型", .width = 70, .footer = {FooterKind::Text, u"总记录数:"_s}},
        {.field = "pri_account", .title = "个人账号", .width = 110, .footer = {FooterKind::Count, {}}},
        {.field = "deptname", .title = "所属部门", .width = 100},
        {.field = "empid", .title = "工号", .width = 70},
        {.field = "name", .title = "姓名", .width = 70},
        {.field = "alias", .title = "修正名", .width = 70},
        {.field = "id_card_num", .title = "证件号码", .width = 150},
        {.field = "sex_cn", .title = "性别", .width = 40},
        {.field = "birth_month_cn", .title = "出生年月", .width = 70},
        {.field = "ctime_cn", .title = "发生日期", .width = 90},
        {.field = "pay_month_cn", .title = "业务日期", .width = 70},
        {.field = "summary_cn", .title = "业务种类", .width = 90},
        money("surplus_liv_hp", "业务金额", true),
    });
    // The returned SQL is kept because a later sort starts from it; btnQueryClick replaces it with
    // each search.
    currentSql_ = OpenStaffPostings(DM->aqZGMX);
    applyMask();
}

void TfZGZKW::btnQueryClick()
{
    PostingFilter f;
    f.staff = staffFilter();
    if (cbSummary->currentIndex() > 0)
        f.summary = CodeOf(cbSummary->currentText());
    // Each bound works by itself, so a range may be open at either end. The occurrence dates are
    // passed as text without separators: 5 March 2024 becomes 20240305. The business dates below
    // are taken as months.
    if (cbCtimeFrom->isChecked())
        f.ctimeFrom = dtCtimeFrom->date().toString(u"yyyyMMdd"_s);
    if (cbCtimeTo->isChecked())
        f.ctimeTo = dtCtimeTo->date().toString(u"yyyyMMdd"_s);
    if (cbMonthFrom->isChecked())
        f.payMonthFrom = dtMonthFrom->month();
    if (cbMonthTo->isChecked())
        f.payMonthTo = dtMonthTo->month();
    // Keeping the new SQL makes a sort after the search stay within the rows found, instead of
    // going back to the full list.
    currentSql_ = QueryStaffPostings(DM->aqZGMX, f, depts_);
}

void TfZGZKW::DBGridEh1SortMarkingChanged()
{
    // Marks can change while the query is closed or before FormShow has stored its SQL; there is
    // nothing to sort in either case.
    if (DM->aqZGMX.active() && !currentSql_.isEmpty())
        SortByMarkedColumns(*DBGridEh1, DM->aqZGMX, currentSql_);
}

TfOption::TfOption(OptionGrid grid, QWidget* owner) : zkw::ui::TForm(owner), grid_(grid)
{
    setObjectName(u"fOption"_s);
    setWindowTitle(ColumnOptionsCaption(grid));
    auto* list = new QGridLayout;
    const QStringList names = ColumnOptionNames(grid);
    for (int i = 0; i < names.size(); ++i) {
        // The boxes stand in CheckListBox1 in the order of the names. FormShow and BitBtn1Click
        // match boxes and flags by this position alone.
        auto* box = new QCheckBox(names[i], this);
        box->setObjectName(u"CheckListBox1_%1"_s.arg(i));
        CheckListBox1 << box;
        // Three columns, filled top to bottom.
        const int rows = int((names.size() + 2) / 3);
        // The number of rows is rounded up so that three columns are enough. With 20 names it is
        // 22 / 3 = 7: box 7 opens the second column at row 0, and box 19 stands in the third at
        // row 5.
        list->addWidget(box, i % rows, i / rows);
    }
    BitBtn1 = MakeButton(u"BitBtn1"_s, u"确定"_s, this);
    BitBtn3 = MakeButton(u"BitBtn3"_s, u"全选"_s, this);
    BitBtn4 = MakeButton(u"BitBtn4"_s, u"全部取消"_s, this);
    BitBtn2 = MakeButton(u"BitBtn2"_s, u"退出"_s, this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {BitBtn1, BitBtn3, BitBtn4, BitBtn2}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(list);
    layout->addLayout(buttons);
    on(BitBtn1, &QPushButton::clicked, this, &TfOption::BitBtn1Click);
    connect(BitBtn3, &QPushButton::clicked, this, [this] { tickAll(true); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { tickAll(false); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TfOption::FormShow()
{
    const QList<bool> flags = CurrentColumnFlags(grid_);
    // QList::value gives false for an index past the end, so a flag list shorter than the names
    // leaves the remaining boxes unticked.
    for (int i = 0; i < CheckListBox1.size(); ++i)
        CheckListBox1[i]->setChecked(flags.value(i));
}

void TfOption::tickAll(bool ticked)
{
    // Changes only the boxes; nothing is stored until the OK button saves them.
    for (QCheckBox* box : CheckListBox1)
        box->setChecked(ticked);
}

void TfOption::BitBtn1Click()
{
    QList<bool> ticked;
    for (QCheckBox* box : CheckListBox1)
        ticked << box->isChecked();
    // The dialog closes as accepted only when saving succeeds. Otherwise it stays open with the
    // ticks as they are, so the user can change them.
    if (SaveColumnOptions(grid_, ticked))
        accept();
}

// The fixture must run before the constructor, which takes the address of its query from DM;
// otherwise the window would be built without one.
ZKW_REGISTER_FORM(TfZGXX, 740, []() -> std::unique_ptr<QWidget> {
    ReportFormsFixture();
    return std::make_unique<TfZGXX>();
});
ZKW_REGISTER_FORM(TfZGZKW, 741, []() -> std::unique_ptr<QWidget> {
    ReportFormsFixture();
    return std::make_unique<TfZGZKW>();
});
// TfOption cannot be built without knowing whose columns it offers, so the factory settles on
// those of the accounts window.
ZKW_REGISTER_FORM(TfOption, 742, []() -> std::unique_ptr<QWidget> {
    ReportFormsFixture();
    return std::make_unique<TfOption>(OptionGrid::Accounts);
});
