/*
 * Takes supplementary payments, either for one person picked from a staff list or for a batch read
 * into a grid. In the single form the search fills the shared query DM->aqZGZH, a click on a row
 * copies name and account into the entry box, and btnDoClick submits them with period and monthly
 * amount. The batch form receives a snapshot of the listed staff to match its import against,
 * keeps the rows in its grid and submits them together. Both read the account type from
 * ZLHBJInfo.sZHLX, which must be set before they open, and both show TfZLHBJMsg once a submission
 * succeeds.
 */
#include "TfZLBJBL.h"

#include "BusinessRecords.h"
#include "CodeLists.h"
#include "DataGrid.h"
#include "DataModule.h"
#include "Edits.h"
#include "EnterChain.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "Messages.h"
#include "PayFormshotData.h"
#include "Records.h"
#include "StaffSearchFields.h"
#include "SupplementaryEntry.h"
#include "TfJSTZ_hlp.h"
#include "TfZLHBJMsg.h"
#include "WidgetHelpers.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace zkw::widgets;
using namespace Qt::StringLiterals;

namespace {

// The code lists are turned into display texts at the time of the call, so a list that is loaded
// or changed later does not reach a grid already set up with these columns.
QList<ColumnDef> staffColumns()
{
    const auto codes = [](const QStringList& list) { return CodeTexts(list); };
    const auto sum = FooterCell{FooterKind::Sum, {}};
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    return {
        {.field = "zhlx", .title = "帐户类型", .width = 90, .display = CellDisplay::Codes, .codes = codes(AcctTypeList),
         .footer = {FooterKind::Text, "总记录数:"}},
        {.field = "pri_account", .title = "个人账号", .width = 100, .footer = {FooterKind::Count, {}}},
        {.field = "deptid", .title = "所属部门", .width = 90, .display = CellDisplay::Codes, .codes = codes(DeptList)},
        {.field = "empid", .title = "工号", .width = 70},
        {.field = "name", .title = "姓名", .width = 70},
        {.field = "alias", .title = "修正名", .width = 70},
        {.field = "id_card_num", .title = "身份证号", .width = 150},
        {.field = "hj_state", .title = "账户状态", .width = 90, .display = CellDisplay::Codes, .codes = codes(CodeList201)},
        {.field = "salary", .title = "工资", .width = 80, .alignment = right, .display = CellDisplay::Money},
        {.field = "month_pay", .title = "月缴存额", .width = 80, .alignment = right, .display = CellDisplay::Money,
         .footer = sum},
        {.field = "birth_month_cn", .title = "出生年月", .width = 70},
        {.field = "sex", .title = "性别", .width = 40, .display = CellDisplay::Codes,
         .codes = {{u"0"_s, u"女"_s}, {u"1"_s, u"男"_s}}},
        {.field = "surplus_def", .title = "历年余额", .width = 90, .alignment = right, .display = CellDisplay::Money,
         .footer = sum},
        {.field = "surplus_liv", .title = "当年余额", .width = 90, .alignment = right, .display = CellDisplay::Money,
         .footer = sum},
        {.field = "ljje", .title = "累计余额", .width = 90, .alignment = right, .display = CellDisplay::Money, .footer = sum},
        {.field = "last_pay_month_cn", .title = "最后缴存年月", .width = 90},
        {.field = "total_late_pay", .title = "累计补缴", .width = 90, .alignment = right, .display = CellDisplay::Money,
         .footer = sum},
        {.field = "total_draw", .title = "累计支取", .width = 90, .alignment = right, .display = CellDisplay::Money,
         .footer = sum},
        {.field = "open_date_cn", .title = "开户日期", .width = 90},
        {.field = "permanent_residence", .title = "永久居留权", .width = 90, .display = CellDisplay::Codes,
         .codes = codes(CodeList212)},
    };
}

// The condition that is true for every row lets callers append their own parts as " and ..."
// without caring which comes first.
const QString kStaffSql = u"select * from v_zhxx_new where 1 = 1"_s;

} // namespace

// Builds the widgets and binds the grid to the query but loads no staff; that waits for FormShow,
// when the account type of the request is read.
TfZLBJBL::TfZLBJBL(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(u"TfZLBJBL"_s);
    setWindowTitle(u"直联补缴"_s);

    auto* panel = new QGroupBox(u"查询条件："_s, this);
    Edit1 = MakeEdit("Edit1", 12, panel);
    Edit2 = MakeEdit("Edit2", 20, panel);
    Edit3 = MakeEdit("Edit3", 18, panel);
    Edit4 = MakeEdit("Edit4", 20, panel);
    ComboBox2 = new QComboBox(panel);
    cbHjState = new QComboBox(panel);
    NameWidgets({{ComboBox2, "ComboBox2"}, {cbHjState, "cbHjState"}});
    auto* fields = new QGridLayout;
    AddGridFields(fields, panel, {{0, 0, "Label1", "职工账号[%]", Edit1}, {0, 1, "Label2", "姓 名[%]", Edit2},
                                  {0, 2, "Label3", "身份证号", Edit3},   {1, 0, "Label4", "部    门", ComboBox2},
                                  {1, 1, "Label5", "工 号[%]", Edit4},   {1, 2, "Label6", "当年缴存状况", cbHjState}});
    BitBtn1 = MakeButton(u"BitBtn1"_s, u"查询"_s, panel);
    BitBtn2 = MakeButton(u"BitBtn2"_s, u"退出"_s, panel);
    BitBtn3 = MakeButton(u"BitBtn3"_s, u"批量补缴"_s, panel);
    auto* panelLayout = new QHBoxLayout(panel);
    panelLayout->addLayout(fields, 1);
    auto* panelButtons = new QVBoxLayout;
    for (QPushButton* b : {BitBtn1, BitBtn3, BitBtn2})
        panelButtons->addWidget(b);
    panelLayout->addLayout(panelButtons);

    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setObjectName(u"DBGridEh1"_s);
    DBGridEh1->setColumns(staffColumns());
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Covers the columns from account type to corrected name, so the person stays identifiable
    // while the amounts are scrolled.
    DBGridEh1->setFrozenColumns(6);

    auto* note = MakeLabel(u"Label7"_s,
                           u"请单位正确填写职工补缴月份和月补缴金额。月补缴金额不要超过当年度月缴存额的上下限。 历年（补充）住房公积金缴存"
                           u"基数、比例、上下限一览表详见"_s,
                           this);
    note->setWordWrap(true);
    note->setStyleSheet(u"color: red"_s);
    lblLink = MakeLinkLabel(u"lblLink"_s, u"历年上下限查询"_s, this);
    auto* noteRow = new QHBoxLayout;
    noteRow->addWidget(note, 1);
    noteRow->addWidget(lblLink);

    auto* box = new QGroupBox(u"补缴信息"_s, this);
    box->setObjectName(u"GroupBox1"_s);
    dtpFrom = new MonthEdit(box);
    dtpTo = new MonthEdit(box);
    dtpFrom->setObjectName(u"dtpFrom"_s);
    dtpTo->setObjectName(u"dtpTo"_s);
    for (MonthEdit* m : {dtpFrom, dtpTo})
        m->setDisplayFormat(u"yyyy-MM"_s);
    edMonthly = new CurrencyEdit(box);
    edMonthly->setObjectName(u"edMonthly"_s);
    edMonthly->setMaximum(9999900);
    SetDigitsOnly(edMonthly);
    edName = MakeEdit("edName", 20, box);
    edAccount = MakeEdit("edAccount", 12, box);
    // Name and account cannot be typed; GridClick fills them from one record, which keeps the two
    // consistent.
    edName->setEnabled(false);
    edAccount->setEnabled(false);
    edSubtotal = new CurrencyEdit(box);
    edSubtotal->setObjectName(u"edSubtotal"_s);
    edSubtotal->setReadOnly(true);
    btnDo = MakeButton(u"btnDo"_s, u"办理"_s, box);
    auto* boxFields = new QGridLayout(box);
    AddGridFields(boxFields, box, {{0, 0, "Label8", "起始时间", dtpFrom}, {0, 1, "Label9", "结束时间", dtpTo},
                                   {0, 2, "Label10", "月补缴金额", edMonthly}, {1, 0, "Label11", "姓名", edName},
                                   {1, 1, "Label12", "个人账号", edAccount}, {1, 2, "Label13", "补缴金额小计", edSubtotal}});
    boxFields->addWidget(btnDo, 0, 6, 2, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addWidget(DBGridEh1, 1);
    layout->addLayout(noteRow);
    layout->addWidget(box);
    resize(1000, 640);

    FillHjStates(cbHjState);

    on(BitBtn1, &QPushButton::clicked, this, &TfZLBJBL::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    on(BitBtn3, &QPushButton::clicked, this, &TfZLBJBL::BitBtn3Click);
    on(btnDo, &QPushButton::clicked, this, &TfZLBJBL::btnDoClick);
    connect(lblLink, &QLabel::linkActivated, this, [] { zkw::ui::guarded(OpenYearlyLimitsPage); });
    connect(DBGridEh1->view(), &QAbstractItemView::clicked, this, [this] { zkw::ui::guarded([this] { GridClick(); }); });
    // Both month fields and the amount feed the subtotal, so a change to one of them recalculates
    // it at once.
    for (MonthEdit* m : {dtpFrom, dtpTo})
        on(m, &QDateEdit::dateChanged, this, &TfZLBJBL::RecalcSubtotal);
    on(edMonthly, &QLineEdit::textChanged, this, &TfZLBJBL::RecalcSubtotal);
    for (QWidget* w : std::initializer_list<QWidget*>{Edit1, Edit2, Edit3, Edit4, dtpFrom, dtpTo, edMonthly})
        w->installEventFilter(this);
    if (DM)
        DBGridEh1->setQuery(&DM->aqZGZH);
}

// The query belongs to DM and outlives this form, so the grid lets go of it first and the query is
// closed afterwards. In the reverse order the grid would still be attached while its rows
// disappear.
TfZLBJBL::~TfZLBJBL()
{
    DBGridEh1->setQuery(nullptr);
    if (DM)
        DM->aqZGZH.close();
}

// There are two separate chains. The search fields form a ring, with Edit4 leading back to Edit1,
// while the entry fields run from dtpFrom over dtpTo and edMonthly and end on btnDo.
bool TfZLBJBL::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in a field moves on and never presses "办理" or "查询".
    if (EnterMovesOn(this, watched, event,
                     {{u"Edit1"_s, u"Edit2"_s}, {u"Edit2"_s, u"Edit3"_s}, {u"Edit3"_s, u"Edit4"_s}, {u"Edit4"_s, u"Edit1"_s},
                      {u"dtpFrom"_s, u"dtpTo"_s}, {u"dtpTo"_s, u"edMonthly"_s}, {u"edMonthly"_s, u"btnDo"_s}}))
        return true;
    return zkw::ui::TForm::eventFilter(watched, event);
}

// Needs a live DM, as the query is opened without a test. depts_ is kept because GetData needs it
// along with the filter to build the department condition.
void TfZLBJBL::FormShow()
{
    ResetPeriod();
    depts_ = FillDepartments(ComboBox2);
    cbHjState->setCurrentIndex(0);
    zkw::db::Params params;
    // The account type is bound as a parameter to the "?" in the text below, not pasted into the
    // SQL.
    params.positional.append(ZLHBJInfo.sZHLX);
    DM->aqZGZH.open(kStaffSql + u" and zhlx = ? order by pri_account"_s, params);
    // Sent last, so that a listener finds the query open and the fields reset; the sample view
    // below relies on this to pick a row.
    emit formShown();
}

// Puts both ends of the period on the same start month, so a fresh entry covers a single month.
void TfZLBJBL::ResetPeriod()
{
    const QString start = SupplementaryStartMonth(ZLHBJInfo.sZHLX);
    dtpFrom->setMonth(start);
    dtpTo->setMonth(start);
    edMonthly->clear();
    // The change signals stay silent when a field already held the new value, so the subtotal is
    // refreshed here in any case.
    RecalcSubtotal();
}

// Replaces the listed staff with the matches of the search fields and returns their number. The
// null entries stand for search fields this form does not have.
int TfZLBJBL::GetData()
{
    const UnsealFilter f = StaffSearchFields{nullptr, Edit1, Edit2, Edit3, Edit4, nullptr, cbHjState, ComboBox2}.filter();
    zkw::db::Params params;
    // The conditions and their parameters are produced in the same call, so params is complete
    // only after this line and has to go into open together with this text.
    const QString sql = kStaffSql + StaffFilterConditions(f, depts_, params) + u" order by pri_account"_s;
    DM->aqZGZH.open(sql, params);
    return DM->aqZGZH.recordCount();
}

void TfZLBJBL::BitBtn1Click()
{
    if (GetData() == 0)
        ShowInfo(u"没有查询到符合条件的记录"_s);
}

// Copies the current record into the entry box. Without an open query or a current record it
// returns early and leaves the earlier entry untouched.
void TfZLBJBL::GridClick()
{
    const zkw::db::Query& q = DM->aqZGZH;
    if (!q.active() || q.isEmpty() || q.recNo() < 1)
        return;
    // Period and amount typed for the previous person are dropped, so they cannot be submitted for
    // the new one by accident.
    ResetPeriod();
    // recNo counts from 1 while value counts rows from 0: record 3 is read from row 2. This is why
    // a recNo below 1 is turned away above.
    edName->setText(q.value(q.recNo() - 1, u"name"_s).toString().trimmed());
    edAccount->setText(q.value(q.recNo() - 1, u"pri_account"_s).toString().trimmed());
}

void TfZLBJBL::RecalcSubtotal()
{
    edSubtotal->setValue(BjblSubtotal(edMonthly->value(), dtpFrom->month(), dtpTo->month()));
}

// Submits the person, both months and the monthly amount; the subtotal is for display and is not
// passed on. If the submission is refused, no confirmation opens and the entry stays for
// correction.
void TfZLBJBL::btnDoClick()
{
    RecalcSubtotal();
    if (!SubmitSingleBJ({edName->text(), edAccount->text(), dtpFrom->month(), dtpTo->month(), edMonthly->value()}))
        return;
    TfZLHBJMsg confirm(this);
    RunChild(confirm);
}

// Builds the test that tells the batch import whether an account and name belong to the listed
// staff. The returned function holds its own copy of the set, so later searches do not affect it.
// With no open query the set is empty and every lookup fails.
PlbjStaffLookup TfZLBJBL::listedStaff() const
{
    QSet<QString> listed;
    const zkw::db::Query& q = DM->aqZGZH;
    if (q.active())
        for (int r = 0; r < q.recordCount(); ++r)
            listed.insert(q.value(r, u"pri_account"_s).toString().trimmed() + u'\x1f' +
                          q.value(r, u"name"_s).toString().trimmed());
    return [listed](const QString& account, const QString& name) { return listed.contains(account + u'\x1f' + name); };
}

// The lookup covers only the rows listed now, so a narrowed search also narrows whom the batch can
// match.
void TfZLBJBL::BitBtn3Click()
{
    TfZLPLBJ batch(listedStaff(), this);
    RunChild(batch);
    DBGridEh1->view()->clearSelection();
}

// The title is fixed here from the account type, so ZLHBJInfo must be filled before construction.
// Any type other than "20" is titled as basic.
TfZLPLBJ::TfZLPLBJ(PlbjStaffLookup staff, QWidget* owner) : zkw::ui::TForm(owner), staff_(std::move(staff))
{
    setObjectName(u"TfZLPLBJ"_s);
    setWindowTitle((ZLHBJInfo.sZHLX == u"20"_s ? u"补充公积金"_s : u"基本公积金"_s) + u"批量补缴"_s);
    StringGrid1 = new QTableWidget(this);
    StringGrid1->setObjectName(u"StringGrid1"_s);
    StringGrid1->setColumnCount(kPlColumns);
    StringGrid1->setHorizontalHeaderLabels(PlbjHeaders());
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->verticalHeader()->setVisible(false);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(u"ProgressBar1"_s);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setValue(0);
    BitBtn1 = MakeButton(u"BitBtn1"_s, u"批量导入"_s, this);
    BitBtn2 = MakeButton(u"BitBtn2"_s, u"格式说明"_s, this);
    BitBtn3 = MakeButton(u"BitBtn3"_s, u"办理"_s, this);
    BitBtn4 = MakeButton(u"BitBtn4"_s, u"退出"_s, this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ProgressBar1, 1);
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(StringGrid1, 1);
    layout->addLayout(buttons);
    resize(820, 560);
    // Called through a lambda because BitBtn1Click takes a file name, which a click cannot supply.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { zkw::ui::guarded([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this,
            [this] { zkw::ui::guarded([this] { ShowFormatHelp(this, u"批量直联补缴"_s); }); });
    on(BitBtn3, &QPushButton::clicked, this, &TfZLPLBJ::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
    ResetGrid();
}

// Shows 20 blank rows as a placeholder. gridRows_ is 0 meanwhile, so rows() returns nothing
// although the table has rows.
void TfZLPLBJ::ResetGrid()
{
    StringGrid1->clearContents();
    StringGrid1->setRowCount(20);
    gridRows_ = 0;
    paintTotals();
    StringGrid1->resizeColumnsToContents();
}

// Marks the last row yellow, except for column 0, and resets the background of the rows above. It
// goes by the row count, so it must run after the rows are in place.
void TfZLPLBJ::paintTotals()
{
    const int last = StringGrid1->rowCount() - 1;
    for (int r = 0; r <= last; ++r)
        for (int c = 1; c < kPlColumns; ++c) {
            QTableWidgetItem* item = StringGrid1->item(r, c);
            // A cell without an item cannot carry a background, so blank cells get an empty item,
            // which the table then owns.
            if (!item) {
                item = new QTableWidgetItem;
                StringGrid1->setItem(r, c, item);
            }
            item->setBackground(r == last ? QBrush(Qt::yellow) : QBrush());
        }
}

// Replaces the whole grid content; an empty list brings back the placeholder. The last row given
// is the one coloured as totals.
void TfZLPLBJ::setRows(const PlbjRows& rows)
{
    if (rows.isEmpty()) {
        ResetGrid();
        return;
    }
    StringGrid1->clearContents();
    StringGrid1->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < kPlColumns; ++c)
            StringGrid1->setItem(r, c, new QTableWidgetItem(rows[r].value(c)));
    // Set together with the row count, because rows() trusts this number and not the table.
    gridRows_ = int(rows.size());
    paintTotals();
    StringGrid1->resizeColumnsToContents();
}

// Reads the grid back as text, up to gridRows_ only. A totals row passed to setRows is returned as
// well, so whoever takes the result has to expect it at the end.
PlbjRows TfZLPLBJ::rows() const
{
    PlbjRows out;
    for (int r = 0; r < gridRows_; ++r) {
        // Created at full width with empty strings, so a cell without an item still keeps its
        // place and later columns do not shift.
        QStringList row(kPlColumns);
        for (int c = 0; c < kPlColumns; ++c)
            if (const QTableWidgetItem* item = StringGrid1->item(r, c))
                row[c] = item->text();
        out.append(row);
    }
    return out;
}

// The rows already shown are handed to the import, and whatever the list holds afterwards goes
// back into the grid. The bar returns to 0 so that the next import starts fresh.
void TfZLPLBJ::BitBtn1Click(const QString& file)
{
    PlbjRows grid = rows();
    ImportZLPLBJ(ZLHBJInfo.sZHLX, staff_, grid, file, ProgressTo(ProgressBar1));
    setRows(grid);
    ProgressBar1->setValue(0);
}

void TfZLPLBJ::BitBtn3Click()
{
    // A refused batch keeps its rows in the grid and opens no confirmation.
    if (!SubmitZLPLBJ(rows()))
        return;
    TfZLHBJMsg confirm(this);
    RunChild(confirm);
}

namespace {

void supplementaryRequest()
{
    // Resets the whole request first, so nothing from an earlier form remains in the fields not
    // set here.
    ZLHBJInfo = {};
    ZLHBJInfo.sYWLX = u"补缴"_s;
    ZLHBJInfo.sZHLX = u"10"_s;
    ZLHBJInfo.iBJReason = 1;
}

} // namespace

// formshots: the staff of the sample unit with one person picked, and a batch of two read in.
ZKW_REGISTER_FORM(TfZLBJBL, 525, []() -> std::unique_ptr<QWidget> {
    // Comes first, because the statements below write the sample rows through DM->Conn.
    QObject* data = MakePayFormshotData();
    supplementaryRequest();
    DM->Conn.execScript(
        "insert into tb01_private_basic (pri_account, id_card_num, name, salary, sex) values "
        "('604172955205', '110105198805123016', '张晓明', 6500, '1'), ('604172956205', '110108199208174521', '李红', 5200, '0');"
        "insert into tb02_private (zhlx, pri_account, pri_account1, name, hj_state, month_pay, last_pay_month) values "
        "('10', '604172955205', '604172955205', '张晓明', '010', 1560, '202404'),"
        "('10', '604172956205', '604172956205', '李红', '010', 1248, '202404');");
    auto w = std::make_unique<TfZLBJBL>();
    // Ties the sample data to the form, so it lives exactly as long as the form that shows it.
    data->setParent(w.get());
    TfZLBJBL* f = w.get();
    QObject::connect(f, &TfZLBJBL::formShown, f, [f] {
        QTableView* view = f->DBGridEh1->view();
        // Row 0 is the lower account number, as the list is sorted by pri_account. Selecting by
        // code does not emit clicked, hence the direct call to GridClick; the period and amount
        // follow it because GridClick resets them.
        view->setCurrentIndex(view->model()->index(0, 4));
        f->GridClick();
        f->dtpFrom->setMonth(u"202402"_s);
        f->dtpTo->setMonth(u"202404"_s);
        f->edMonthly->setValue(60000);
    });
    return w;
});
ZKW_REGISTER_FORM(TfZLPLBJ, 525, []() -> std::unique_ptr<QWidget> {
    supplementaryRequest();
    auto w = std::make_unique<TfZLPLBJ>();
    // The figures agree with each other: 600 a month for 202401 to 202403 is 1800, 500 for the
    // single month 202402 is 500, and the totals row shows 2 persons and 2300.
    w->setRows({{QString(), u"基本"_s, u"604172955205"_s, u"张晓明"_s, u"202401"_s, u"202403"_s, u"600"_s, u"1800"_s},
                {QString(), u"基本"_s, u"604172956205"_s, u"李红"_s, u"202402"_s, u"202402"_s, u"500"_s, u"500"_s},
                {QString(), u"总数："_s, u"2"_s, QString(), QString(), QString(), u"总缴存额： "_s, u"2300"_s}});
    return w;
});
