/*
 * Shows a summary per department for today's date and prints monthly lists of remittances,
 * supplementary payments or withdrawals. FormShow() loads the summary into rows_, which feeds both
 * the grid and the export. The three print buttons go through printStats(), which has the figures
 * for the chosen month and account type worked out, copies them into two report data sources and
 * starts the matching report. The month and account type affect only these prints, not the grid or
 * the export.
 */
#include "TfBMTJ.h"

#include "BusinessRecords.h"
#include "Clock.h"
#include "DataModule.h"
#include "DataSource.h"
#include "DeptStatsPrints.h"
#include "Edits.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "Interaction.h"
#include "Report.h"
#include "ReportFormsFixture.h"
#include "RptPub.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using zkw::report::RowsDataSource;

namespace {

// A source of the report over the rows of one statement.
void fillSource(RowsDataSource& source, const QString& sql)
{
    zkw::db::Query q(&DM->Conn);
    q.open(sql);
    for (int r = 0; r < q.recordCount(); ++r) {
        QVariantMap row;
        // The source's field list decides what is copied, so the statement has to select a column
        // for each of those names.
        for (const QString& f : source.fieldNames())
            row.insert(f, q.value(r, f));
        source.append(row);
    }
}

} // namespace

TfBMTJ::TfBMTJ(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(u"fBMTJ"_s);
    setWindowTitle(u"部门统计"_s);
    StringGrid1 = new QTableWidget(this);
    StringGrid1->setObjectName(u"StringGrid1"_s);
    StringGrid1->setColumnCount(5);
    StringGrid1->horizontalHeader()->hide();
    // Both headers are hidden because the titles are ordinary cells in row 0. The narrow column 0
    // is a blank margin, with the contents starting in column 1.
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setColumnWidth(0, 12);
    StringGrid1->setColumnWidth(1, 90);
    StringGrid1->setColumnWidth(2, 200);
    StringGrid1->setColumnWidth(3, 130);
    StringGrid1->setColumnWidth(4, 130);

    auto* group = new QGroupBox(u"部门月度统计："_s, this);
    group->setObjectName(u"GroupBox1"_s);
    DateTimePicker1 = new zkw::widgets::MonthEdit(group);
    DateTimePicker1->setObjectName(u"DateTimePicker1"_s);
    DateTimePicker1->setDisplayFormat(u"yyyy-MM"_s);
    auto* types = new QGroupBox(u"账户类型："_s, group);
    types->setObjectName(u"RadioGroup1"_s);
    RadioButton1 = new QRadioButton(u"基本"_s, types);
    RadioButton1->setObjectName(u"RadioButton1"_s);
    RadioButton2 = new QRadioButton(u"补充"_s, types);
    RadioButton2->setObjectName(u"RadioButton2"_s);
    RadioButton1->setChecked(true);
    auto* typeRow = new QHBoxLayout(types);
    typeRow->addWidget(RadioButton1);
    typeRow->addWidget(RadioButton2);
    btnHJ = MakeButton(u"btnHJ"_s, u"汇缴明细"_s, group);
    btnBJ = MakeButton(u"btnBJ"_s, u"补缴明细"_s, group);
    btnZQ = MakeButton(u"btnZQ"_s, u"支取明细"_s, group);
    auto* groupRow = new QHBoxLayout(group);
    groupRow->addWidget(MakeLabel(u"Label1"_s, u"选择月份："_s, group));
    groupRow->addWidget(DateTimePicker1);
    groupRow->addWidget(types);
    for (QPushButton* b : {btnHJ, btnBJ, btnZQ}) {
        // Push buttons in a dialog are auto-default unless told otherwise, so pressing Enter, for
        // instance in the month field, could start a print.
        b->setAutoDefault(false);
        groupRow->addWidget(b);
    }

    BitBtn1 = MakeButton(u"BitBtn1"_s, u"导出"_s, this);
    BitBtn2 = MakeButton(u"BitBtn2"_s, u"退出"_s, this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {BitBtn1, BitBtn2}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(StringGrid1, 1);
    layout->addWidget(group);
    layout->addLayout(buttons);
    resize(640, 480);

    connect(btnHJ, &QPushButton::clicked, this, [this] { zkw::ui::guarded([this] { printStats(DeptStatKind::Remittance); }); });
    connect(btnBJ, &QPushButton::clicked, this, [this] { zkw::ui::guarded([this] { printStats(DeptStatKind::Supplementary); }); });
    connect(btnZQ, &QPushButton::clicked, this, [this] { zkw::ui::guarded([this] { printStats(DeptStatKind::Withdrawal); }); });
    on(BitBtn1, &QPushButton::clicked, this, &TfBMTJ::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TfBMTJ::FormShow()
{
    zkw::ui::BusyScope busy;
    DateTimePicker1->setDate(Today());
    // The rows are kept for BitBtn1Click(), so the export holds the figures loaded at this
    // showing, whatever month is picked later.
    rows_ = DeptSummary(Today());
    StringGrid1->clearContents();
    // One row more than there are departments, for the titles: department r stands in grid row r +
    // 1, so three departments fill rows 1 to 3.
    StringGrid1->setRowCount(int(rows_.size()) + 1);
    const auto put = [this](int row, int col, const QString& text) {
        auto* item = new QTableWidgetItem(text);
        // The two amount columns are right-aligned, and their titles with them.
        if (col >= 3)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The table takes ownership of the item, so it must not be deleted here.
        StringGrid1->setItem(row, col, item);
    };
    const QStringList titles = DeptSummaryTitles();
    for (int c = 0; c < titles.size(); ++c)
        put(0, c + 1, titles[c]);
    for (int r = 0; r < rows_.size(); ++r) {
        put(r + 1, 1, rows_[r].deptid);
        put(r + 1, 2, rows_[r].deptname);
        put(r + 1, 3, rows_[r].remittance);
        put(r + 1, 4, rows_[r].supplementary);
    }
}

// The order matters: the month and account type go into RptInfo, the statistics are filled, the
// sources are loaded and registered, and only then is the report printed.
void TfBMTJ::printStats(DeptStatKind kind)
{
    zkw::ui::BusyScope busy;
    const bool basic = RadioButton1->isChecked();
    // The month is passed as six digits, 202403 for March 2024, and the day of the picked date
    // plays no part.
    RptInfo.Date = DateTimePicker1->date().toString(u"yyyyMM"_s);
    RptInfo.IsJBZkw = basic;
    // On false nothing has been registered with the report yet, so there is nothing to undo. The
    // account type is "10" for 基本 and "20" for 补充.
    if (!FillDeptMonthStats(kind, RptInfo.Date, basic ? u"10"_s : u"20"_s))
        return;
    RowsDataSource mast(u"RMDBDataSet_mast"_s, {u"deptid"_s, u"deptname"_s, u"masterid"_s});
    RowsDataSource hj(u"RMDBDataSet_HJ"_s, {u"zhlx"_s, u"empid"_s, u"deptid"_s, u"pri_account"_s, u"name"_s,
                                            u"id_card_num"_s, u"OperDate"_s, u"MonSum"_s});
    // This takes in every department, including those with no figures for the month.
    fillSource(mast, u"select deptid, deptname, masterid from department order by rowid"_s);
    fillSource(hj, u"select zhlx, empid, deptid, pri_account, name, id_card_num, OperDate, MonSum from DepMonTJ "
                   u"order by rowid"_s);
    RMReport1().addDataSource(&mast);
    RMReport1().addDataSource(&hj);
    // The report holds pointers to two local objects, so they must be removed before they go out
    // of scope. As this object is declared after them it is destroyed first, and it also does its
    // work if printing throws.
    struct Remove {
        RowsDataSource *a, *b;
        ~Remove()
        {
            RMReport1().removeDataSource(a);
            RMReport1().removeDataSource(b);
        }
    } remove{&mast, &hj};
    // The kind picks only the report here; the data has already been selected by the same kind in
    // FillDeptMonthStats().
    switch (kind) {
    case DeptStatKind::Remittance:
        PrintDeptMonthlyRemittanceStats();
        break;
    case DeptStatKind::Supplementary:
        PrintDeptMonthlySupplementaryStats();
        break;
    case DeptStatKind::Withdrawal:
        PrintDeptMonthlyWithdrawalStats();
        break;
    }
}

void TfBMTJ::BitBtn1Click() { ExportDeptSummary(rows_); }

ZKW_REGISTER_FORM(TfBMTJ, 744, []() -> std::unique_ptr<QWidget> {
    ReportFormsFixture();
    return std::make_unique<TfBMTJ>();
});
