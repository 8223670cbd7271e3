/*
 * Searches the operation log by date range and type and shows the result in a sortable, exportable
 * grid over DM->aqRZ. FormShow resets the filters and opens the query empty, and BitBtn1Click runs
 * the real search; each keeps its SQL in currentSql_. Sorting starts from that text, so it has to
 * stay in step with the statement last run on the query.
 */
#include "TfLogQuery.h"

#include "CodeLists.h"
#include "Clock.h"
#include "DataGrid.h"
#include "DataModule.h"
#include "Edits.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "LogQuery.h"
#include "PostingQueries.h"
#include "ReportFormsFixture.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace zkw::widgets;

TfLogQuery::TfLogQuery(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(u"fLogQuery"_s);
    setWindowTitle(u"日志查询"_s);
    GroupBox1 = new QGroupBox(u"查询条件："_s, this);
    GroupBox1->setObjectName(u"GroupBox1"_s);
    DateTimePicker1 = new DateEdit(GroupBox1);
    DateTimePicker1->setObjectName(u"DateTimePicker1"_s);
    DateTimePicker2 = new DateEdit(GroupBox1);
    DateTimePicker2->setObjectName(u"DateTimePicker2"_s);
    ComboBox1 = new QComboBox(GroupBox1);
    ComboBox1->setObjectName(u"ComboBox1"_s);
    ComboBox1->setMinimumWidth(180);
    BitBtn1 = MakeButton(u"BitBtn1"_s, u"查询"_s, GroupBox1);
    BitBtn3 = MakeButton(u"BitBtn3"_s, u"导出"_s, GroupBox1);
    BitBtn2 = MakeButton(u"BitBtn2"_s, u"退出"_s, GroupBox1);
    auto* row = new QHBoxLayout(GroupBox1);
    row->addWidget(MakeLabel(u"Label1"_s, u"开始日期："_s, GroupBox1));
    row->addWidget(DateTimePicker1);
    row->addWidget(MakeLabel(u"Label2"_s, u"结束日期："_s, GroupBox1));
    row->addWidget(DateTimePicker2);
    row->addWidget(MakeLabel(u"Label3"_s, u"操作类型："_s, GroupBox1));
    row->addWidget(ComboBox1);
    row->addStretch();
    for (QPushButton* b : {BitBtn1, BitBtn3, BitBtn2}) {
        b->setAutoDefault(false);
        row->addWidget(b);
    }

    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setObjectName(u"DBGridEh1"_s);
    DBGridEh1->setColumns({
        {.field = "operid", .title = "操作流水号", .width = 160, .footer = {FooterKind::Text, u"总记录数："_s}},
        {.field = "operdate", .title = "操作时间", .width = 140, .footer = {FooterKind::Count, {}}},
        {.field = "opertype_cn", .title = "操作类型", .width = 160},
        {.field = "opermemo", .title = "备注", .width = 260},
    });
    DBGridEh1->setFooterColor(QColor(Qt::yellow));
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setSortable(true);
    // In this mode a title click is answered through sortMarksChanged, connected below, and the
    // reordering goes through the query's SQL in SortByMarkedColumns.
    DBGridEh1->setSortMode(DataGrid::SortMode::ByQuery);
    if (DM)
        DBGridEh1->setQuery(&DM->aqRZ);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addWidget(DBGridEh1, 1);
    resize(860, 480);

    on(BitBtn1, &QPushButton::clicked, this, &TfLogQuery::BitBtn1Click);
    on(BitBtn3, &QPushButton::clicked, this, &TfLogQuery::BitBtn3Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    on(DBGridEh1, &DataGrid::sortMarksChanged, this, &TfLogQuery::DBGridEh1SortMarkingChanged);
}

void TfLogQuery::FormShow()
{
    // Cleared first because this runs through shown(), and a second pass would otherwise list
    // every type twice.
    ComboBox1->clear();
    // The blank entry at index 0 stands for no type filter; BitBtn1Click relies on that position.
    ComboBox1->addItem(u" "_s);
    // Entries without a code are left out, so any index above 0 gives a code to filter by.
    for (const QString& item : CodeList104)
        if (!CodeOf(item).isEmpty())
            ComboBox1->addItem(item);
    ComboBox1->setCurrentIndex(0);
    DateTimePicker1->setDate(Today());
    DateTimePicker2->setDate(Today());
    // Keeping this SQL gives a title click something to sort even before the first search.
    currentSql_ = OpenEmptyLog(DM->aqRZ);
}

void TfLogQuery::BitBtn1Click()
{
    // Index 0, the blank entry, and -1, no selection, both give an empty code; any other entry has
    // its code taken from its text.
    const QString code = ComboBox1->currentIndex() > 0 ? CodeOf(ComboBox1->currentText()) : QString();
    const LogQueryRun run = RunLogQuery(DM->aqRZ, DateTimePicker1->date(), DateTimePicker2->date(), code);
    // A search that did not run leaves the former SQL in place, so later sorting still uses the
    // last statement that ran.
    if (run.ran)
        currentSql_ = run.sql;
}

void TfLogQuery::BitBtn3Click()
{
    ExportQueryGrid(*DBGridEh1, DM->aqRZ.recordCount(), u"没有记录,不能导出！"_s);
}

void TfLogQuery::DBGridEh1SortMarkingChanged()
{
    // The marks can change while the query is closed or before any SQL is stored; there is nothing
    // to reorder then.
    if (DM->aqRZ.active() && !currentSql_.isEmpty())
        SortByMarkedColumns(*DBGridEh1, DM->aqRZ, currentSql_);
}

ZKW_REGISTER_FORM(TfLogQuery, 700, []() -> std::unique_ptr<QWidget> {
    ReportFormsFixture();
    return std::make_unique<TfLogQuery>();
});
