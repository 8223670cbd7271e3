/*
 * Lists a unit's postings in a read-only grid over the shared query DM->aqDWMX. The constructor
 * binds the grid to the query; FormActivate, run through shown(), fills the combos and columns and
 * opens the query without filter codes. The query button opens it again with the chosen codes, and
 * the export takes its record count from the same query.
 */
#include "TfJYMX.h"

#include "CodeLists.h"
#include "DataGrid.h"
#include "DataModule.h"
#include "Edits.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "Interaction.h"
#include "WidgetHelpers.h"
#include "PostingQueries.h"
#include "ReportFormsFixture.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace zkw::widgets;

TfJYMX::TfJYMX(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(u"fJYMX"_s);
    setWindowTitle(u"单位账户明细信息"_s);
    cbZhlx = new CodeCombo(this);
    cbZhlx->setObjectName(u"cbZhlx"_s);
    cbYwlx = new CodeCombo(this);
    cbYwlx->setObjectName(u"cbYwlx"_s);
    cbYwlx->setMinimumWidth(160);
    BitBtn4 = MakeButton(u"BitBtn4"_s, u"查询"_s, this);
    BitBtn3 = MakeButton(u"BitBtn3"_s, u"导出"_s, this);
    BitBtn2 = MakeButton(u"BitBtn2"_s, u"退出"_s, this);
    auto* row = new QHBoxLayout;
    row->addWidget(MakeLabel(u"Label1"_s, u"账户类型"_s, this));
    row->addWidget(cbZhlx);
    row->addWidget(MakeLabel(u"Label2"_s, u"业务类型"_s, this));
    row->addWidget(cbYwlx);
    row->addStretch();
    for (QPushButton* b : {BitBtn4, BitBtn3, BitBtn2}) {
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setObjectName(u"DBGridEh1"_s);
    DBGridEh1->setFooterColor(QColor(Qt::yellow));
    DBGridEh1->setReadOnly(true);
    // Without DM the form can still be built, with its grid unbound. DM has to exist by the time
    // the form is shown, because FormActivate and the button handlers dereference it.
    if (DM)
        DBGridEh1->setQuery(&DM->aqDWMX);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(DBGridEh1, 1);
    resize(820, 460);
    on(BitBtn4, &QPushButton::clicked, this, &TfJYMX::BitBtn4Click);
    on(BitBtn3, &QPushButton::clicked, this, &TfJYMX::BitBtn3Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TfJYMX::FormActivate()
{
    zkw::ui::BusyScope busy;
    // The same code lists supply the combos and the grid's display texts, so a filter and the rows
    // it finds use the same names.
    FillCodeCombo(cbZhlx, CodeList103, CodeCombo::Leading::All);
    FillCodeCombo(cbYwlx, CodeList202, CodeCombo::Leading::All, true);
    DBGridEh1->setColumns({
        {.field = "zhlx", .title = "账号类型", .width = 80, .display = CellDisplay::Codes, .codes = CodeTexts(CodeList103),
         .footer = {FooterKind::Text, u"总记录数:"_s}},
        {.field = "unit_code", .title = "单位账户", .width = 110, .footer = {FooterKind::Count, {}}},
        {.field = "pay_date_cn", .title = "发生日期", .width = 90},
        {.field = "pay_amount", .title = "金额", .width = 100, .alignment = Qt::AlignRight | Qt::AlignVCenter,
         .display = CellDisplay::Money, .footer = {FooterKind::Sum, {}}},
        {.field = "ywlx", .title = "业务类型", .width = 120, .display = CellDisplay::Codes, .codes = CodeTexts(CodeList202)},
        {.field = "abstract", .title = "摘要", .width = 200},
    });
    // The widths fit the contents whether the rows came or not.
    struct Fit {
        // The destructor does the fitting, so it also happens when OpenUnitPostings throws. It
        // runs before busy is destroyed, which keeps the fitting inside the busy scope.
        DataGrid* grid;
        ~Fit() { grid->fitColumns(); }
    } fit{DBGridEh1};
    OpenUnitPostings(DM->aqDWMX);
}

void TfJYMX::BitBtn4Click()
{
    OpenUnitPostings(DM->aqDWMX, cbZhlx->code(), cbYwlx->code());
}

void TfJYMX::BitBtn3Click()
{
    ExportQueryGrid(*DBGridEh1, DM->aqDWMX.recordCount(), u"没有记录，不能导出！"_s);
}

// The fixture runs first because the constructor tests DM once and binds the grid only then.
ZKW_REGISTER_FORM(TfJYMX, 705, []() -> std::unique_ptr<QWidget> {
    ReportFormsFixture();
    return std::make_unique<TfJYMX>();
});
