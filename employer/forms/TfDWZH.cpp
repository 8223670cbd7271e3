/*
 * Shows a unit's figures on three read-only tabs: basic data, the basic fund account and the
 * supplementary one. The tables below give each row its field name and caption, and the
 * constructor turns them into line edits kept in row order. On showing, the form empties itself
 * and then loads the figures, writing them into those lists by position. Tables, lists and the
 * arrays of values must therefore keep the same order and length.
 */
#include "TfDWZH.h"

#include "EmployerFormsFixture.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "UnitAccountView.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Twelve rows, matched by index with the basic array in GetData. A row added or moved here needs
// the same change there, or values appear under the wrong caption.
const char* const kBasicRows[][2] = {
    {"unit_code", "单位住房公积金账号"}, {"unit_name", "单位名称"},       {"Address", "联系地址"},
    {"Telephone", "联系电话"},           {"post_code", "邮政编码"},       {"Connector", "联系人"},
    {"unit_atr_code1", "法人资格"},      {"unit_atr_code2", "经济类型"},  {"unit_atr_code3", "隶属关系"},
    {"unit_atr_code4", "单位性质"},      {"branch_code", "缴存网点"},     {"org_code", "统一社会信用代码（组织机构代码）"},
};

// Used for both fund pages and matched by index with the texts array in showFund.
const char* const kFundRows[][2] = {
    {"unit_code", "单位住房公积金账号"},  {"state", "单位当前状态"},       {"total_worker_num", "单位总人数"},
    {"pay_worker_num", "实际缴交人数"},   {"last_pay_month", "末次缴交月"}, {"premon_pay_amount", "末次缴交金额"},
    {"premon_pay_num", "末次缴交人数"},   {"open_date", "账户设立日期"},    {"close_date", "销户日期"},
    {"start_payment_date", "首次汇缴年月"}, {"jcbl", "单位缴存比例"},       {"person_payment_ratio", "个人缴存比例"},
};

// Read-only rows of label and value on a page; the values' names are the prefix and the field.
QList<QLineEdit*> addRows(QWidget* page, QGridLayout* grid, const QString& prefix, const char* const (*rows)[2], int count)
{
    QList<QLineEdit*> values;
    for (int i = 0; i < count; ++i) {
        auto* value = new QLineEdit(page);
        // The prefix keeps names apart where pages share a field: unit_code becomes
        // edtDW_unit_code, edtJB_unit_code and edtBC_unit_code.
        value->setObjectName(prefix + QString::fromLatin1(rows[i][0]));
        value->setReadOnly(true);
        AddGridField(grid, i, 0, MakeLabel(u"lbl"_s + value->objectName(), QString::fromUtf8(rows[i][1]) + u'：', page),
                     value);
        values << value;
    }
    grid->setColumnMinimumWidth(1, 300);
    // The stretch skips one row so that a page can add another below the table: twelve rows fill 0
    // to 11, row 12 stays free, and row 13 takes the spare height.
    grid->setRowStretch(count + 1, 1);
    return values;
}

} // namespace

TfDWZH::TfDWZH(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(u"fDWZH"_s);
    setWindowTitle(u"单位账户信息"_s);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    auto* basic = new QWidget(PageControl1);
    basic->setObjectName(u"TabSheet1"_s);
    auto* basicGrid = new QGridLayout(basic);
    basicValues = addRows(basic, basicGrid, u"edtDW_"_s, kBasicRows, int(std::size(kBasicRows)));
    PageControl1->addTab(basic, u"单位基本信息"_s);
    // The order of these calls sets the tab order. The supplementary page gets index 2, which the
    // second registration at the end relies on.
    fundPage = makeFundPage(u"edtJB_"_s, u"住房公积金账户信息"_s);
    suppPage = makeFundPage(u"edtBC_"_s, u"补充住房公积金账户信息"_s);
    btnExit = MakeButton(u"btnExit"_s, u"退出"_s, this);
    btnExit->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(MakeButtonRow({btnExit}));
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

TfDWZH::FundPage TfDWZH::makeFundPage(const QString& prefix, const QString& caption)
{
    FundPage p;
    p.page = new QWidget(PageControl1);
    p.page->setObjectName(prefix + u"Sheet"_s);
    auto* grid = new QGridLayout(p.page);
    const int rows = int(std::size(kFundRows));
    p.values = addRows(p.page, grid, prefix, kFundRows, rows);
    p.adjust = new QLineEdit(p.page);
    p.adjust->setObjectName(prefix + u"wt_flag"_s);
    p.adjust->setReadOnly(true);
    p.adjustLabel = MakeLabel(u"lbl"_s + p.adjust->objectName(), u"是否微调："_s, p.page);
    AddGridField(grid, rows, 0, p.adjustLabel, p.adjust);
    // Goes in last, at index 12, so the indexes of the table rows stay as they are.
    p.values << p.adjust;
    PageControl1->addTab(p.page, caption);
    return p;
}

// Has to run before GetData: showFund leaves the page of an absent account untouched, so old
// figures would otherwise stay on it.
void TfDWZH::EmptyData()
{
    // The search goes down through the tabs, so the line edits of all three pages are cleared.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->clear();
    for (FundPage* p : {&fundPage, &suppPage}) {
        p->adjustLabel->hide();
        p->adjust->hide();
    }
}

void TfDWZH::showFund(FundPage& page, const UnitFundFigures& f)
{
    // The page stays as EmptyData left it, blank and without the adjustment row.
    if (!f.present)
        return;
    const QString texts[] = {f.account,      f.state,     f.totalWorkers, f.payWorkers, f.lastPayMonth,
                             f.lastPayAmount, f.lastPayWorkers, f.openDate, f.closeDate, f.firstPayMonth,
                             f.unitRatio,    f.personRatio};
    // Covers indexes 0 to 11; the adjustment field at index 12 is set separately below, as its row
    // can be hidden.
    for (int i = 0; i < int(std::size(texts)); ++i)
        page.values[i]->setText(texts[i]);
    page.adjustLabel->setVisible(f.adjustShown);
    page.adjust->setVisible(f.adjustShown);
    page.adjust->setText(f.adjust);
}

void TfDWZH::GetData()
{
    const UnitAccountFigures v = LoadUnitAccountFigures();
    const UnitBasicFigures& b = v.basic;
    const QString basic[] = {b.account,  b.name,        b.address,      b.telephone,   b.postCode,      b.connector,
                             b.legalStatus, b.economicType, b.affiliation, b.unitNature, b.depositBranch, b.orgCode};
    for (int i = 0; i < int(std::size(basic)); ++i)
        basicValues[i]->setText(basic[i]);
    showFund(fundPage, v.fund);
    showFund(suppPage, v.supplementary);
}

ZKW_REGISTER_FORM(TfDWZH, 614, []() -> std::unique_ptr<QWidget> {
    EmployerFormsFixture();
    return std::make_unique<TfDWZH>(); // filled when shown
});
// Opens the same form on its third tab; the index counts from 0.
ZKW_REGISTER_FORM_VIEW(TfDWZH_supplementary, 615, []() -> std::unique_ptr<QWidget> {
    EmployerFormsFixture();
    auto f = std::make_unique<TfDWZH>();
    f->PageControl1->setCurrentIndex(2);
    return f;
});
