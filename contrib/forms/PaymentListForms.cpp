/*
 * Lets a user browse, filter, sort and export housing fund payment records, query a payment's
 * result, and get its voucher. PaymentListForm builds five kinds of list from one PaymentList
 * value, leaving widgets a list lacks null. The queries live in the shared DM. Showing a form
 * binds its query to the grid and opens the SQL kept in baseSql_; the 查询 button replaces that SQL
 * and a header click sorts from it. Query events then set the buttons for the current row.
 * PaymentDetailForm works the same way for the rows of one supplementary payment, whose key the
 * opener sets before showing it.
 */
#include "PaymentListForms.h"

#include "BusinessRecords.h"
#include "CodeLists.h"
#include "DataGrid.h"
#include "DataModule.h"
#include "DirectConnectLog.h"
#include "DirectConnectPrints.h"
#include "Edits.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "Messages.h"
#include "PayFormshotData.h"
#include "OnlineOperations.h"
#include "Records.h"
#include "TextUtils.h"
#include "WidgetHelpers.h"

#include <QScopeGuard>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace zkw::widgets;

namespace {

const QString kAll = QStringLiteral("全部");
const QString kPayNote = QStringLiteral("为避免重复扣款，请向缴费银行确认是否已发生扣款。请在资金业务提交成功三十分钟后进行业务结果查询。");

// The column order matters outside this function: the constructor colours 支付结果 by its index, and
// the freeze box pins the first five columns. With the centre's voucher column those five are
// operid, voucher_num, workdate_cn, result_cn and zfflag_cn; in the local remittance list they are
// operid, workdate_cn, result_cn, zfflag_cn and zhlx_cn. A column inserted near the front shifts
// both.
QList<ColumnDef> columnsOf(PaymentList list)
{
    const bool centre = IsCentreList(list);
    const bool bj = IsSupplementaryList(list);
    QList<ColumnDef> c;
    // The || binds before the ?:, so only the local remittance list gets the shorter title 流水号.
    c << ColumnDef{.field = "operid", .title = centre || bj ? "业务流水号" : "流水号", .width = 140,
                   .footer = {FooterKind::Text, "记录数："}};
    if (centre)
        c << ColumnDef{.field = "voucher_num", .title = "业务凭证号", .width = 140};
    // The two titles differ in their first character, 账 and 帐, so a text search for one misses the
    // other.
    const QString type = centre ? QStringLiteral("账户类型") : QStringLiteral("帐户类型");
    c << ColumnDef{.field = "workdate_cn", .title = "操作日期", .width = 84, .footer = {FooterKind::Count, {}}}
      << ColumnDef{.field = "result_cn", .title = "操作结果", .width = 100}
      << ColumnDef{.field = "zfflag_cn", .title = "支付结果", .width = 70}
      << ColumnDef{.field = "zhlx_cn", .title = type, .width = 84};
    const auto money = Qt::AlignRight | Qt::AlignVCenter;
    if (bj)
        c << ColumnDef{.field = "bjje", .title = "补缴金额", .width = 90, .alignment = money}
          << ColumnDef{.field = "bjrs", .title = "补缴人数", .width = 64, .alignment = money};
    else
        c << ColumnDef{.field = "hjyf", .title = "汇缴月份", .width = 64}
          << ColumnDef{.field = "hjje", .title = "汇缴金额", .width = 90, .alignment = money}
          << ColumnDef{.field = "hjrs", .title = "汇缴人数", .width = 64, .alignment = money};
    // The local supplementary list has one reason per payment, which btnDetailClick copies into
    // the detail window. The centre's reason is a column of the detail rows instead.
    if (list == PaymentList::LocalSupplementary)
        c << ColumnDef{.field = "bjyy_cn", .title = "补缴原因", .width = 84};
    if (centre)
        c << ColumnDef{.field = "source_type_cn", .title = "办理途径", .width = 70};
    c << ColumnDef{.field = "remark", .title = "备注", .width = 220};
    return c;
}

QString captionOf(PaymentList list)
{
    switch (list) {
    case PaymentList::Remittance:
        return QStringLiteral("汇缴查询");
    case PaymentList::Supplementary:
        return QStringLiteral("补缴查询");
    case PaymentList::Deferred:
        return QStringLiteral("缓缴企业汇缴补缴查询");
    case PaymentList::LocalRemittance:
        return QStringLiteral("直联汇缴管理");
    case PaymentList::LocalSupplementary:
        return QStringLiteral("直联补缴管理");
    }
    // Reached only by a value outside the five cases. Since the switch has no default, a compiler
    // with -Wswitch reports an enumerator that was added without a caption.
    return {};
}

QLabel* redNote(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: red"));
    return l;
}

// Starts disabled to match chkTime, which starts unchecked; the toggled handler in the
// PaymentListForm constructor switches both dates together.
QDateEdit* dateEdit(QWidget* parent, const char* name)
{
    auto* d = new QDateEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    d->setEnabled(false);
    return d;
}

} // namespace

// Optional widgets are created only for the lists that use them and otherwise keep the nullptr
// from the header. Every later use of edtOperid, edtVoucher, chkFreeze, btnUpdate, btnResult,
// btnDetail or btnReprint must therefore test the pointer or run only for a list that has the
// widget.
PaymentListForm::PaymentListForm(PaymentList list, QWidget* owner) : TForm(owner), list_(list)
{
    setWindowTitle(captionOf(list));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    const bool centre = IsCentreList(list);
    const bool bj = IsSupplementaryList(list);

    auto* filters = new QGroupBox(QStringLiteral("查询条件"), this);
    cbZHLX = new CodeCombo(filters);
    cbResult = new QComboBox(filters);
    cbResult->addItems({kAll, QStringLiteral("成功"), QStringLiteral("失败")});
    chkTime = new QCheckBox(QStringLiteral("启用时间查询"), filters);
    dtpBegin = dateEdit(filters, "dtpBegin");
    dtpEnd = dateEdit(filters, "dtpEnd");
    NameWidgets({{cbZHLX, "cbZHLX"}, {cbResult, "cbResult"}, {chkTime, "chkTime"}});
    auto* grid = new QGridLayout(filters);
    grid->addWidget(new QLabel(QStringLiteral("账户类型"), filters), 0, 0);
    grid->addWidget(cbZHLX, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("操作结果"), filters), 0, 2);
    grid->addWidget(cbResult, 0, 3);
    // Row of the time filter. It stays 1 for the remittance lists; the supplementary lists put
    // their number filters in row 1 and move the time filter to row 2.
    int row = 1;
    if (bj) {
        edtOperid = new QLineEdit(filters);
        edtOperid->setObjectName(QStringLiteral("edtOperid"));
        edtOperid->setMaxLength(16);
        grid->addWidget(new QLabel(QStringLiteral("业务流水号[%]"), filters), row, 0);
        grid->addWidget(edtOperid, row, 1);
        if (centre) {
            edtVoucher = new QLineEdit(filters);
            edtVoucher->setObjectName(QStringLiteral("edtVoucher"));
            edtVoucher->setMaxLength(16);
            grid->addWidget(new QLabel(QStringLiteral("业务凭证号[%]"), filters), row, 2);
            grid->addWidget(edtVoucher, row, 3);
        }
        ++row;
    }
    grid->addWidget(chkTime, row, 0);
    auto* times = new QHBoxLayout;
    times->addWidget(new QLabel(QStringLiteral("开始时间"), filters));
    times->addWidget(dtpBegin);
    times->addWidget(new QLabel(QStringLiteral("结束时间"), filters));
    times->addWidget(dtpEnd);
    times->addStretch();
    grid->addLayout(times, row, 1, 1, 3);
    // The two supplementary lists have no freeze box, so FormActivate leaves their frozen columns
    // alone.
    if (list != PaymentList::Supplementary && list != PaymentList::LocalSupplementary) {
        chkFreeze = new QCheckBox(QStringLiteral("冻结列"), filters);
        chkFreeze->setObjectName(QStringLiteral("chkFreeze"));
        chkFreeze->setChecked(true);
        grid->addWidget(chkFreeze, row, 4);
    }

    btnQuery = MakeButton(QStringLiteral("btnQuery"), QStringLiteral("查询"), this);
    btnExport = MakeButton(QStringLiteral("btnExport"), QStringLiteral("导出"), this);
    btnExit = MakeButton(QStringLiteral("btnExit"), QStringLiteral("退出"), this);
    // The order of this list is the order on screen, so 退出 is appended last, after the optional
    // buttons.
    QList<QPushButton*> buttons{btnQuery, btnExport};
    if (centre) {
        btnUpdate = MakeButton(QStringLiteral("btnUpdate"), QStringLiteral("更新"), this);
        buttons << btnUpdate;
    }
    if (list != PaymentList::LocalRemittance) {
        btnResult = MakeButton(QStringLiteral("btnResult"), QStringLiteral("业务结果查询"), this);
        buttons << btnResult;
    }
    btnVoucher = MakeButton(QStringLiteral("btnVoucher"), QStringLiteral("业务凭证"), this);
    buttons << btnVoucher;
    if (bj) {
        btnDetail = MakeButton(QStringLiteral("btnDetail"), QStringLiteral("查看明细"), this);
        buttons << btnDetail;
    }
    if (list == PaymentList::LocalRemittance) {
        btnReprint = MakeButton(QStringLiteral("btnReprint"), QStringLiteral("补打业务凭证"), this);
        buttons << btnReprint;
    }
    buttons << btnExit;
    auto* buttonRow = new QHBoxLayout;
    for (QPushButton* b : buttons)
        buttonRow->addWidget(b);
    buttonRow->addStretch();

    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridEh1->setSortable(true);
    // A header click does not reorder rows in the grid itself; it raises sortMarksChanged, and the
    // handler connected below sorts through the query.
    DBGridEh1->setSortMode(DataGrid::SortMode::ByQuery);
    DBGridEh1->setColumns(columnsOf(list));
    // Index of zfflag_cn in columnsOf: operid, voucher_num, workdate_cn and result_cn come before
    // it in the centre's lists, giving 4, and without voucher_num it is 3.
    const int zfColumn = centre ? 4 : 3;
    // The cell holds the translated text, not the code, so it is compared with the texts that
    // CodeList211 gives for codes 2 (green) and 3 (red). Other codes and other columns keep the
    // default colours. zfColumn is captured by value because the callback outlives this
    // constructor.
    DBGridEh1->setCellColors([this, zfColumn](int r, int column) {
        CellColors colors;
        if (column != zfColumn)
            return colors;
        const QString text = DBGridEh1->cellText(r, column);
        if (text == TextOfCode(CodeList211, QStringLiteral("2")))
            colors.text = QColor(66, 170, 90);
        else if (text == TextOfCode(CodeList211, QStringLiteral("3")))
            colors.text = Qt::red;
        return colors;
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filters);
    layout->addLayout(buttonRow);
    layout->addWidget(redNote(kPayNote, this));
    if (centre) {
        lblTime = new QLabel(this);
        lblTime->setObjectName(QStringLiteral("lblTime"));
        layout->addWidget(lblTime);
        if (list != PaymentList::Deferred) {
            layout->addWidget(redNote(QStringLiteral("本系统提供近两年的业务查询及凭证下载。如有需要，请及时保存。"), this));
            layout->addWidget(redNote(QStringLiteral("如果业务结果查询为失败，单位可在本系统中重新发起缴存，切勿通过网银等直接向公积金中心汇款。"), this));
        }
    }
    layout->addWidget(DBGridEh1, 1);
    resize(1100, 620);

    on(btnQuery, &QPushButton::clicked, this, &PaymentListForm::btnQueryClick);
    on(btnExport, &QPushButton::clicked, this, &PaymentListForm::btnExportClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    if (btnUpdate)
        on(btnUpdate, &QPushButton::clicked, this, &PaymentListForm::btnUpdateClick);
    if (btnResult)
        on(btnResult, &QPushButton::clicked, this, &PaymentListForm::btnResultClick);
    on(btnVoucher, &QPushButton::clicked, this, &PaymentListForm::btnVoucherClick);
    if (btnDetail)
        on(btnDetail, &QPushButton::clicked, this, &PaymentListForm::btnDetailClick);
    if (btnReprint)
        on(btnReprint, &QPushButton::clicked, this, &PaymentListForm::btnReprintClick);
    connect(chkTime, &QCheckBox::toggled, this, [this](bool on) {
        dtpBegin->setEnabled(on);
        dtpEnd->setEnabled(on);
    });
    if (chkFreeze)
        connect(chkFreeze, &QCheckBox::toggled, this, [this](bool on) { DBGridEh1->setFrozenColumns(on ? 5 : 0); });
    // baseSql_ holds the statement without its order clause, so the marked columns can supply
    // their own order while the last filter stays in force.
    connect(DBGridEh1, &GridBase::sortMarksChanged, this,
            [this] { zkw::ui::guarded([this] { SortByMarkedColumns(*DBGridEh1, query(), baseSql_); }); });
    // This comes last because Enable_Btn, and any query event after registration, touches the
    // buttons created above. Without DM there is no query to listen to.
    if (DM) {
        query().addListener(this);
        Enable_Btn();
    }
}

// The query belongs to DM and outlives the form, so the grid lets go of it first. The listener is
// removed before the close, so that closing sends no event to a form being destroyed.
PaymentListForm::~PaymentListForm()
{
    DBGridEh1->setQuery(nullptr);
    if (DM) {
        query().removeListener(this);
        query().close();
    }
}

// Dereferences DM, which is why the constructor, the destructor and shown() test DM before they
// reach it.
zkw::db::Query& PaymentListForm::query() const { return *DM->query(ListInfo(list_).queryName); }

// Reads a field of the query's current row as text. A closed or empty query gives an empty string,
// so the comparisons with zfflag codes in the callers simply fail and the row's actions stay off.
QString PaymentListForm::current(const char* field) const
{
    zkw::db::Query& q = query();
    return q.active() && !q.isEmpty() ? q.fieldByName(QString::fromLatin1(field)).asString() : QString();
}

// The exit button arrives here through QDialog::reject. The form still listens at this point, so a
// Closed event makes Enable_Btn run; current() then returns empty strings and the row buttons go
// off. The destructor closes the query again, so close() has to accept a query that is already
// closed.
void PaymentListForm::done(int result)
{
    query().close();
    TForm::done(result);
}

// Runs when the form is shown and again after each child window closes. It refills the account
// types, sets both dates to today and opens the list without filters, so a filter applied earlier
// has to be applied again with 查询.
void PaymentListForm::FormActivate()
{
    // The refresh an activation starts opens windows of its own: a second activation waits for none.
    if (activating_)
        return;
    activating_ = true;
    // Clears the flag on every way out, including an exception from the refresh or the query; a
    // flag left set would turn all later activations into no-ops.
    const auto reset = qScopeGuard([this] { activating_ = false; });
    zkw::ui::BusyCursor busy;
    DBGridEh1->setQuery(&query());
    FillCodeCombo(cbZHLX, CodeList103, CodeCombo::Leading::All);
    dtpBegin->setDate(QDate::currentDate());
    dtpEnd->setDate(QDate::currentDate());
    if (IsCentreList(list_)) {
        QString time;
        lblTime->setText(UpdateTimeText(list_, &time));
        // When no update time comes back, the centre's list is refreshed at once without waiting
        // for 更新. The label is read again only if that refresh succeeds. This happens before the
        // query opens, so the grid shows the refreshed rows.
        if (time.isEmpty() && RefreshPaymentList(list_))
            lblTime->setText(UpdateTimeText(list_));
    }
    baseSql_ = PaymentListBaseSql(list_);
    // The order is appended here and not stored in baseSql_, because SortByMarkedColumns works
    // from the unordered statement.
    query().open(baseSql_ + kByNewest);
    if (chkFreeze)
        DBGridEh1->setFrozenColumns(chkFreeze->isChecked() ? 5 : 0);
    Enable_Btn();
}

// Builds a new baseSql_ from the filter widgets, so later header clicks and reopen() sort the
// filtered rows. PaymentListSql fills params along with the text, and the two must be passed to
// open() together.
void PaymentListForm::btnQueryClick()
{
    // The account type goes in as a code but the result as its displayed text, 全部, 成功 or 失败.
    // Rewording an item in the constructor therefore changes the value PaymentListSql receives.
    PaymentFilter f{cbZHLX->code(), cbResult->currentText()};
    if (edtOperid)
        f.operid = edtOperid->text();
    if (edtVoucher)
        f.voucherNum = edtVoucher->text();
    // Both dates are copied even when the time filter is off; useDates tells the SQL builder
    // whether they count.
    f.useDates = chkTime->isChecked();
    f.from = dtpBegin->date();
    f.to = dtpEnd->date();
    zkw::db::Params params;
    baseSql_ = PaymentListSql(list_, f, params);
    const int rows = query().open(baseSql_ + kByNewest, params);
    Enable_Btn();
    if (rows == 0)
        ShowInfo(QStringLiteral("没有查询到符合条件的记录"));
}

// A refresh that reports failure leaves the label and the rows as they were. After a successful
// one the list is queried through btnQueryClick, so the filters on screen are kept, unlike in
// FormActivate.
void PaymentListForm::btnUpdateClick()
{
    if (!RefreshPaymentList(list_))
        return;
    lblTime->setText(UpdateTimeText(list_));
    btnQueryClick();
}

// Takes the same path as a header click, with the statement from the last activation or filter, so
// the user's filter and sort marks survive an update of the rows.
void PaymentListForm::reopen()
{
    SortByMarkedColumns(*DBGridEh1, query(), baseSql_);
    Enable_Btn();
}

// Only a row with zfflag 1 can be asked about, the same rule Enable_Btn applies to the button. The
// list is reloaded for any outcome except NotAsked, since an answer may have changed the row.
void PaymentListForm::btnResultClick()
{
    if (current("zfflag") != QStringLiteral("1"))
        return;
    const auto outcome = QueryPaymentResult(list_, current("operid"), current("zhlx"));
    if (outcome != ResultOutcome::NotAsked)
        reopen();
}

// Needs a row with zfflag 2. The local remittance list fills the voucher from the query's current
// row and then prints it, so the fill must come first; the other lists hand the row's number and
// account type to SavePaymentVoucher.
void PaymentListForm::btnVoucherClick()
{
    if (current("zfflag") != QStringLiteral("2"))
        return;
    if (list_ == PaymentList::LocalRemittance) {
        FillRemittanceVoucher(query());
        PrintPaymentVoucher();
        return;
    }
    SavePaymentVoucher(list_, current("operid"), current("zhlx"));
}

// Does not depend on the selected row: FetchVoucherByTrace obtains the voucher, and printing
// follows only if it returns true.
void PaymentListForm::btnReprintClick()
{
    if (FetchVoucherByTrace())
        PrintPaymentVoucher();
}

// The record count is read only from an open query; a closed one is passed on as 0 rows.
void PaymentListForm::btnExportClick() { ExportZLLog(*DBGridEh1, query().active() ? query().recordCount() : 0); }

// Opens the rows of the selected payment in the matching detail window. All values are set before
// RunChild, because showing the window runs its FormActivate, which builds the SQL from
// voucher_num for the centre and operid for the local list. The unique_ptr deletes the window when
// this method ends, although the form is also its Qt owner.
void PaymentListForm::btnDetailClick()
{
    if (current("operid").isEmpty())
        return;
    std::unique_ptr<PaymentDetailForm> detail;
    if (IsCentreList(list_))
        detail = std::make_unique<TfZLBJGLMX_BG>(this);
    else
        detail = std::make_unique<TfZLBJGLMX>(this);
    detail->operid = current("operid");
    if (IsCentreList(list_))
        detail->voucher_num = current("voucher_num");
    detail->edtTime->setText(current("workdate_cn"));
    detail->edtResult->setText(current("result_cn"));
    detail->edtZhlx->setText(current("zhlx_cn"));
    // The centre's list has no bjyy_cn column, so its detail window leaves 补缴原因 blank and shows
    // the reason in each row instead.
    if (!IsCentreList(list_))
        detail->edtBjyy->setText(current("bjyy_cn"));
    RunChild(*detail);
}

// Rereads the list after a child window, which also drops an applied filter; see FormActivate.
void PaymentListForm::childClosed(zkw::ui::TForm&, int) { FormActivate(); }

// Sets the buttons from the current row: zfflag 1 allows the result query, 2 allows the voucher,
// and any row with an operid allows the details. With no row all of them are disabled. The click
// handlers repeat these tests, so a change to a rule belongs in both places.
void PaymentListForm::Enable_Btn()
{
    const QString zfflag = current("zfflag");
    if (btnResult)
        btnResult->setEnabled(zfflag == QStringLiteral("1"));
    btnVoucher->setEnabled(zfflag == QStringLiteral("2"));
    if (btnDetail)
        btnDetail->setEnabled(!current("operid").isEmpty());
}

// Moving to another row, opening and closing can each change what current() returns, so those
// events refresh the buttons; other events are ignored.
void PaymentListForm::queryEvent(zkw::db::Query&, zkw::db::QueryEvent event, int)
{
    using zkw::db::QueryEvent;
    if (event == QueryEvent::CurrentChanged || event == QueryEvent::Opened || event == QueryEvent::Closed)
        Enable_Btn();
}

// This subclass and the four after it add no behaviour. Each fixes the PaymentList value that
// selects the widgets, columns and query, and sets its class name as the object name.
TfZLHJGL_BG::TfZLHJGL_BG(QWidget* owner) : PaymentListForm(PaymentList::Remittance, owner)
{
    setObjectName(QStringLiteral("TfZLHJGL_BG"));
}
TfZLBJGL_BG::TfZLBJGL_BG(QWidget* owner) : PaymentListForm(PaymentList::Supplementary, owner)
{
    setObjectName(QStringLiteral("TfZLBJGL_BG"));
}
TfZLHJGL_BG_YQ::TfZLHJGL_BG_YQ(QWidget* owner) : PaymentListForm(PaymentList::Deferred, owner)
{
    setObjectName(QStringLiteral("TfZLHJGL_BG_YQ"));
}
TfZLHJGL::TfZLHJGL(QWidget* owner) : PaymentListForm(PaymentList::LocalRemittance, owner)
{
    setObjectName(QStringLiteral("TfZLHJGL"));
}
TfZLBJGL::TfZLBJGL(QWidget* owner) : PaymentListForm(PaymentList::LocalSupplementary, owner)
{
    setObjectName(QStringLiteral("TfZLBJGL"));
}

namespace {

// The first three columns are the ones the freeze box pins: operid, voucher_num and name for the
// centre, or operid, name and pri_account for the local rows.
QList<ColumnDef> detailColumns(bool centre)
{
    const auto money = Qt::AlignRight | Qt::AlignVCenter;
    QList<ColumnDef> c;
    c << ColumnDef{.field = "operid", .title = "业务流水号", .width = 140, .footer = {FooterKind::Text, "记录数："}};
    if (centre)
        c << ColumnDef{.field = "voucher_num", .title = "业务凭证号", .width = 140};
    c << ColumnDef{.field = "name", .title = "姓名", .width = 72, .footer = {FooterKind::Count, {}}}
      << ColumnDef{.field = "pri_account", .title = "公积金帐号", .width = 110};
    if (centre)
        c << ColumnDef{.field = "bjyy_cn", .title = "补缴原因", .width = 84};
    // Each row carries up to two periods side by side. The suffix goes into both field and title,
    // so the first pass makes datefrom1 to bjhj1 and the second datefrom2 to bjhj2.
    for (const char* n : {"1", "2"}) {
        const QString i = QString::fromLatin1(n);
        c << ColumnDef{.field = "datefrom" + i, .title = "起始年月" + i, .width = 70}
          << ColumnDef{.field = "dateto" + i, .title = "截至年月" + i, .width = 70}
          << ColumnDef{.field = "jcbl" + i, .title = "缴存比例" + i, .width = 70, .alignment = money}
          << ColumnDef{.field = "ybje" + i, .title = "月补缴额" + i, .width = 80, .alignment = money}
          << ColumnDef{.field = "bjhj" + i, .title = "补缴金额小计" + i, .width = 96, .alignment = money};
    }
    c << ColumnDef{.field = "bjhe", .title = "补缴金额合计", .width = 96, .alignment = money}
      << ColumnDef{.field = "remark", .title = "备注", .width = 200};
    return c;
}

// A read-only box for a value of the payment itself; btnDetailClick fills it, and it takes no part
// in the search.
QLineEdit* shownField(const char* name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    return e;
}

} // namespace

// Unlike the list, this form does not listen to its query, because none of its buttons depend on
// the current row.
PaymentDetailForm::PaymentDetailForm(bool centre, QWidget* owner) : TForm(owner), centre_(centre)
{
    setWindowTitle(QStringLiteral("直联补缴管理"));
    auto* filters = new QGroupBox(QStringLiteral("查询条件"), this);
    edtAccount = new QLineEdit(filters);
    edtName = new QLineEdit(filters);
    NameWidgets({{edtAccount, "edtAccount"}, {edtName, "edtName"}});
    edtZhlx = shownField("edtZhlx", filters);
    edtBjyy = shownField("edtBjyy", filters);
    edtTime = shownField("edtTime", filters);
    edtResult = shownField("edtResult", filters);
    chkFreeze = new QCheckBox(QStringLiteral("冻结列"), filters);
    chkFreeze->setObjectName(QStringLiteral("chkFreeze"));
    chkFreeze->setChecked(true);
    AddGridFields(new QGridLayout(filters), filters,
                  {{0, 0, "Label1", "职工帐号[%]", edtAccount}, {0, 1, "Label2", "姓  名[%]", edtName},
                   {1, 0, "Label3", "账户类型", edtZhlx}, {1, 1, "Label4", "补缴原因", edtBjyy},
                   {2, 0, "Label5", "操作时间", edtTime}, {2, 1, "Label6", "操作结果", edtResult},
                   {3, 0, "Label7", "", chkFreeze}});
    btnQuery = MakeButton(QStringLiteral("btnQuery"), QStringLiteral("查询"), this);
    btnExport = MakeButton(QStringLiteral("btnExport"), QStringLiteral("导出"), this);
    btnExit = MakeButton(QStringLiteral("btnExit"), QStringLiteral("退出"), this);
    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setSortable(true);
    DBGridEh1->setSortMode(DataGrid::SortMode::ByQuery);
    DBGridEh1->setColumns(detailColumns(centre));
    // The prefix matches ybje1 and ybje2, at indexes 8 and 13 of the centre's columns. They are
    // hidden and not removed, so the other columns keep their indexes.
    if (centre) // the monthly amounts are not shown in the centre's copy
        for (int i = 0; i < DBGridEh1->columns().size(); ++i)
            if (DBGridEh1->columns()[i].field.startsWith(QStringLiteral("ybje")))
                DBGridEh1->setColumnVisible(i, false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filters);
    layout->addLayout(MakeButtonRow({btnQuery, btnExport, btnExit}));
    layout->addWidget(DBGridEh1, 1);
    resize(1100, 560);
    on(btnQuery, &QPushButton::clicked, this, &PaymentDetailForm::btnQueryClick);
    connect(btnExport, &QPushButton::clicked, this,
            [this] { zkw::ui::guarded([this] { ExportZLLog(*DBGridEh1, query().active() ? query().recordCount() : 0); }); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(chkFreeze, &QCheckBox::toggled, this, [this](bool on) { DBGridEh1->setFrozenColumns(on ? 3 : 0); });
    connect(DBGridEh1, &GridBase::sortMarksChanged, this,
            [this] { zkw::ui::guarded([this] { SortByMarkedColumns(*DBGridEh1, query(), baseSql_); }); });
}

// Releases the grid before closing the query, which belongs to DM. This also covers a form
// destroyed without passing through done().
PaymentDetailForm::~PaymentDetailForm()
{
    DBGridEh1->setQuery(nullptr);
    if (DM)
        query().close();
}

zkw::db::Query& PaymentDetailForm::query() const
{
    return centre_ ? DM->aqZLBJ_Detail_BG : DM->aqZLBJ_Detail;
}

void PaymentDetailForm::done(int result)
{
    query().close();
    TForm::done(result);
}

// The opener must already have set voucher_num (centre) or operid (local), since that key limits
// the rows to one payment. The two empty arguments are the employee account and name filters, so
// the first view shows the whole payment.
void PaymentDetailForm::FormActivate()
{
    DBGridEh1->setQuery(&query());
    zkw::db::Params params;
    baseSql_ = PaymentDetailSql(centre_, centre_ ? voucher_num : operid, {}, {}, params);
    query().open(baseSql_ + (centre_ ? QStringLiteral(" order by d.voucher_num") : QStringLiteral(" order by d.operid")),
                 params);
    DBGridEh1->setFrozenColumns(chkFreeze->isChecked() ? 3 : 0);
}

// Keeps the payment's key and adds the account and name typed by the user, so a search never
// leaves the payment being shown.
void PaymentDetailForm::btnQueryClick()
{
    zkw::db::Params params;
    baseSql_ = PaymentDetailSql(centre_, centre_ ? voucher_num : operid, edtAccount->text(), edtName->text(), params);
    const int rows = query().open(
        baseSql_ + (centre_ ? QStringLiteral(" order by d.voucher_num") : QStringLiteral(" order by d.operid")), params);
    if (rows == 0)
        ShowInfo(QStringLiteral("没有查询到符合条件的记录"));
}

TfZLBJGLMX_BG::TfZLBJGLMX_BG(QWidget* owner) : PaymentDetailForm(true, owner)
{
    setObjectName(QStringLiteral("TfZLBJGLMX_BG"));
}
TfZLBJGLMX::TfZLBJGLMX(QWidget* owner) : PaymentDetailForm(false, owner)
{
    setObjectName(QStringLiteral("TfZLBJGLMX"));
}

namespace {

// Builds a form over fixture records. The fixture is made before the form because the form's
// constructor already looks at DM. It then becomes a child of the form, and Qt deletes children
// after the form's own destructor body has run, so the data is still there while that destructor
// closes its query. Form must be constructible without arguments.
template <typename Form>
std::unique_ptr<QWidget> listShot()
{
    QObject* data = MakePayFormshotData();
    auto w = std::make_unique<Form>();
    data->setParent(w.get());
    return w;
}

} // namespace

// formshots: each list over a few records of the fixture (paid green, failed red, one to be queried).
ZKW_REGISTER_FORM(TfZLHJGL_BG, 530, listShot<TfZLHJGL_BG>);
ZKW_REGISTER_FORM(TfZLBJGL_BG, 531, listShot<TfZLBJGL_BG>);
ZKW_REGISTER_FORM(TfZLHJGL_BG_YQ, 532, listShot<TfZLHJGL_BG_YQ>);
ZKW_REGISTER_FORM(TfZLHJGL, 533, listShot<TfZLHJGL>);
ZKW_REGISTER_FORM(TfZLBJGL, 534, listShot<TfZLBJGL>);
ZKW_REGISTER_FORM(TfZLBJGLMX_BG, 535, listShot<TfZLBJGLMX_BG>);
ZKW_REGISTER_FORM(TfZLBJGLMX, 536, listShot<TfZLBJGLMX>);
