/*
 * Holds what the unit business forms share: running an online business from a form, combo boxes
 * with a prompt entry, a result dialog and a log list. The log list is driven by its
 * BusinessLogListSpec, which supplies the query, columns, log and audit form. Opening the log
 * gives back a text kept in sortBase_, and later sorting starts from it. The list closes the query
 * when the dialog ends.
 */
#include "UnitBusinessForms.h"

#include "CodeLists.h"
#include "Clock.h"
#include "FormParts.h"
#include "Messages.h"
#include "Records.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace zkw::widgets;

// Runs the business with the given buttons locked and returns its result. Only a failed check is
// dealt with here, by moving the focus; other outcomes are left to the caller.
BusinessRunResult RunBusinessIn(QWidget* form, const QList<QPushButton*>& locked, const OnlineBusiness& business)
{
    BusinessRunResult r;
    {
        // The inner block ends the lock's lifetime before the focus is moved.
        ButtonsLocked lock(locked);
        r = RunOnlineBusiness(business);
    }
    if (!r.check.ok)
        FocusNamed(form, r.check.field);
    return r;
}

// Gives the code of the chosen item, or an empty string when nothing valid is chosen. Index 0 is
// the prompt and -1 means the text matches no item, as can happen in an editable box, so only
// indexes from 1 up count.
QString ChosenCode(const QComboBox* box)
{
    const int i = box->findText(box->currentText(), Qt::MatchExactly);
    return i > 0 ? CodeOf(box->itemText(i)) : QString();
}

void FillPleaseChoose(QComboBox* box, const QStringList& items)
{
    box->clear();
    box->addItem(u"请选择"_s);
    // Items without a code are left out, since ChosenCode could not tell them from no choice:
    // three items of which one has no code give two entries after the prompt.
    for (const QString& item : items)
        if (!CodeOf(item).isEmpty())
            box->addItem(item);
    box->setCurrentIndex(0);
}

TBusinessResultForm::TBusinessResultForm(QWidget* owner, const AuditFormKind& audit, const QString& traceNo)
    : zkw::ui::TForm(owner), audit_(audit), traceNo_(traceNo)
{
    Image1 = new QLabel(this);
    Image1->setObjectName(u"Image1"_s);
    Image1->setAlignment(Qt::AlignTop);
    lblMsg = MakeLabel(u"lblMsg"_s, {}, this);
    lblMsg->setWordWrap(true);
    lblMsg->setMinimumWidth(320);
    lblMsg->setTextInteractionFlags(Qt::TextSelectableByMouse);
    btnReceipt = MakeButton(u"btnReceipt"_s, u"回执单"_s, this);
    btnExit = MakeButton(u"btnExit"_s, u"退出"_s, this);
    btnReceipt->setAutoDefault(false);
    btnExit->setAutoDefault(false);
    auto* top = new QHBoxLayout;
    top->addWidget(Image1);
    top->addSpacing(12);
    top->addWidget(lblMsg, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnReceipt);
    buttons->addSpacing(40);
    buttons->addWidget(btnExit);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->addLayout(top);
    layout->addSpacing(16);
    layout->addLayout(buttons);
    connect(btnReceipt, &QPushButton::clicked, this, [this] {
        zkw::ui::guarded([this] {
            // A stopped download keeps the dialog open, so the user can try again; otherwise
            // closeAfterDownload decides.
            if (btnReceiptClick() != AuditDownload::Stopped && closeAfterDownload)
                accept();
        });
    });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// Shows the receipt button only for an accepted business. The size is adjusted last, once the text
// and the button's visibility are settled.
void TBusinessResultForm::setOutcome(bool accepted, const QString& text)
{
    const auto icon = accepted ? QStyle::SP_MessageBoxInformation : QStyle::SP_MessageBoxCritical;
    Image1->setPixmap(QApplication::style()->standardIcon(icon).pixmap(32, 32));
    lblMsg->setText(text);
    btnReceipt->setVisible(accepted);
    adjustSize();
}

AuditDownload TBusinessResultForm::btnReceiptClick()
{
    return DownloadAuditForm(audit_, traceNo_);
}

// The spec is moved into spec_, so the body must read spec_; the parameter no longer holds its
// contents.
TBusinessLogList::TBusinessLogList(QWidget* owner, BusinessLogListSpec spec) : zkw::ui::TForm(owner), spec_(std::move(spec))
{
    setObjectName(spec_.objectName);
    setWindowTitle(spec_.caption);
    auto* layout = new QVBoxLayout(this);
    btnReceipt = MakeButton(u"btnReceipt"_s, u"回执单"_s, this);
    btnExit = MakeButton(u"btnExit"_s, u"退出"_s, this);
    // Stays disabled until a click or key in the grid makes EnableButton1 look at the current row.
    btnReceipt->setEnabled(false);
    if (spec_.filterPanel) {
        GroupBox1 = new QGroupBox(u"查询条件："_s, this);
        GroupBox1->setObjectName(u"GroupBox1"_s);
        cbbResult = new QComboBox(GroupBox1);
        cbbResult->setObjectName(u"cbbResult"_s);
        // The order is part of the filter: btnQueryClick passes the index on, 0 for all, 1 for
        // success and 2 for failure.
        cbbResult->addItems({u"全部"_s, u"办理成功"_s, u"办理失败"_s});
        chkTime = new QCheckBox(u"启用时间查询"_s, GroupBox1);
        chkTime->setObjectName(u"chkTime"_s);
        dtpStart = new QDateEdit(GroupBox1);
        dtpStart->setObjectName(u"dtpStart"_s);
        dtpEnd = new QDateEdit(GroupBox1);
        dtpEnd->setObjectName(u"dtpEnd"_s);
        for (QDateEdit* d : {dtpStart, dtpEnd}) {
            d->setCalendarPopup(true);
            d->setDisplayFormat(u"yyyy-MM-dd"_s);
            // Matches the unticked box; the toggled handler below switches both dates together.
            d->setEnabled(false);
        }
        btnQuery = MakeButton(u"btnQuery"_s, u"查询"_s, GroupBox1);
        auto* row = new QHBoxLayout(GroupBox1);
        row->addWidget(MakeLabel(u"lblResult"_s, u"操作结果"_s, GroupBox1));
        row->addWidget(cbbResult);
        row->addSpacing(12);
        row->addWidget(chkTime);
        row->addWidget(MakeLabel(u"lblStart"_s, u"开始时间"_s, GroupBox1));
        row->addWidget(dtpStart);
        row->addWidget(MakeLabel(u"lblEnd"_s, u"结束时间"_s, GroupBox1));
        row->addWidget(dtpEnd);
        row->addStretch();
        for (QPushButton* b : {btnQuery, btnReceipt, btnExit}) {
            b->setAutoDefault(false);
            row->addWidget(b);
        }
        layout->addWidget(GroupBox1);
        connect(chkTime, &QCheckBox::toggled, this, [this](bool on) {
            dtpStart->setEnabled(on);
            dtpEnd->setEnabled(on);
        });
        on(btnQuery, &QPushButton::clicked, this, &TBusinessLogList::btnQueryClick);
    }

    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setObjectName(u"DBGridEh1"_s);
    QList<ColumnDef> columns = spec_.columns;
    // Carries the raw result code for the cell colours. It is added last, so its index is size -
    // 1: with five columns in the spec it is column 5, and that one is hidden.
    columns.append({.field = u"retcode"_s, .title = u"retcode"_s});
    DBGridEh1->setColumns(columns);
    DBGridEh1->setColumnVisible(int(columns.size()) - 1, false);
    if (spec_.yellowFooter)
        DBGridEh1->setFooterColor(QColor(Qt::yellow));
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setSortable(spec_.sortByTraceNo);
    DBGridEh1->setSortMode(DataGrid::SortMode::ByQuery);
    DBGridEh1->setQuery(spec_.query);
    // Looked up once, after setColumns, and captured by value below; a later change of the columns
    // would leave these indexes stale.
    const int result = DBGridEh1->columnOf(u"retcode_cn"_s);
    const int code = DBGridEh1->columnOf(u"retcode"_s);
    DBGridEh1->setCellColors([this, result, code](int row, int column) {
        CellColors c;
        if (column != result)
            return c;
        // The colour depends on the hidden code of the same row, not on the text shown. "1" is
        // green, "0" is red, and other values, an empty one included, keep the default colour.
        const QString value = DBGridEh1->cellValue(row, code).toString();
        if (value == u"1"_s)
            c.text = QColor(66, 170, 90);
        else if (value == u"0"_s)
            c.text = QColor(Qt::red);
        return c;
    });
    layout->addWidget(DBGridEh1, 1);
    if (!spec_.filterPanel) {
        for (QPushButton* b : {btnReceipt, btnExit})
            b->setAutoDefault(false);
        layout->addLayout(MakeButtonRow({btnReceipt, btnExit}));
    }
    resize(860, 460);

    // Both are watched because key events go to the view, while mouse events go to its viewport.
    DBGridEh1->view()->installEventFilter(this);
    DBGridEh1->view()->viewport()->installEventFilter(this);
    on(btnReceipt, &QPushButton::clicked, this, &TBusinessLogList::btnReceiptClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGridEh1, &DataGrid::sortMarksChanged, this, [this] {
        zkw::ui::guarded([this] {
            // Only the trace number's title sorts.
            QList<SortMark> marks = DBGridEh1->sortMarks();
            // Marks on other columns are dropped and the rest handed back to the grid, and this
            // pass ends without sorting. With two marks, one of them on operid, before is 2 and
            // one mark is left, so the sizes differ.
            const int operid = DBGridEh1->columnOf(u"operid"_s);
            const qsizetype before = marks.size();
            marks.removeIf([operid](const SortMark& m) { return m.column != operid; });
            if (marks.size() != before) {
                DBGridEh1->setSortMarks(marks);
                return;
            }
            // Sorts from sortBase_, the text of the last opening, so a filter set by btnQueryClick
            // still applies.
            if (spec_.query->active())
                SortByMarkedColumns(*DBGridEh1, *spec_.query, sortBase_);
        });
    });
}

void TBusinessLogList::FormActivate()
{
    // The date fields exist only with the filter panel, so this pointer tells whether there is
    // one.
    if (dtpStart) {
        dtpStart->setDate(Today());
        dtpEnd->setDate(Today());
    }
    // Opens the log without a filter, even when the panel shows one.
    sortBase_ = OpenBusinessLog(*spec_.query, spec_.log);
}

void TBusinessLogList::btnQueryClick()
{
    LogFilter filter;
    filter.result = cbbResult->currentIndex();
    // Both dates are always passed along; this flag carries whether the user asked for a time
    // range.
    filter.byTime = chkTime->isChecked();
    filter.start = dtpStart->date();
    filter.end = dtpEnd->date();
    sortBase_ = OpenBusinessLog(*spec_.query, spec_.log, filter);
    if (spec_.query->isEmpty())
        ShowInfo(u"没有查询到符合条件的记录"_s);
}

void TBusinessLogList::btnReceiptClick()
{
    // Unlike the result dialog, the list ignores the outcome and stays open.
    DownloadAuditForm(*spec_.audit, *spec_.query);
}

void TBusinessLogList::EnableButton1()
{
    // The leading :: picks the free function; without it the name would find this method, which
    // takes no argument.
    btnReceipt->setEnabled(::EnableButton1(*spec_.query));
}

bool TBusinessLogList::eventFilter(QObject* watched, QEvent* event)
{
    // Waits for the release, as the press before it is what moves the current row.
    if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyRelease)
        zkw::ui::guarded([this] { EnableButton1(); });
    // The event is only observed, so the grid still gets its clicks and keys.
    return zkw::ui::TForm::eventFilter(watched, event);
}

// accept() and reject() both end up here, so the query is closed whichever way the dialog ends.
void TBusinessLogList::done(int result)
{
    spec_.query->close();
    zkw::ui::TForm::done(result);
}
