/*
 * Takes a month typed as text and prints that month's loan-repayment labels. The handler has the
 * text checked first, then asks whether the month has data, and prints only if both steps pass;
 * otherwise the user gets a message and the dialog stays open.
 */
#include "TfDraw.h"

#include "FormParts.h"
#include "FormRegistry.h"
#include "LedgerPrints.h"
#include "LogQuery.h"
#include "Messages.h"
#include "ReportFormsFixture.h"

#include <QGridLayout>
#include <QLineEdit>

using namespace Qt::StringLiterals;

TfDraw::TfDraw(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(u"fDraw"_s);
    setWindowTitle(u"冲还贷标签打印"_s);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(u"Edit1"_s);
    Edit1->setMaxLength(6);
    BitBtn1 = MakeButton(u"BitBtn1"_s, u"打印预览"_s, this);
    BitBtn2 = MakeButton(u"BitBtn2"_s, u"关闭"_s, this);
    auto* grid = new QGridLayout(this);
    grid->addWidget(MakeLabel(u"Label1"_s, u"打印年月："_s, this), 0, 0);
    grid->addWidget(Edit1, 0, 1, 1, 2);
    grid->addLayout(MakeButtonRow({BitBtn1, BitBtn2}), 1, 0, 1, 3);
    resize(300, 120);
    on(BitBtn1, &QPushButton::clicked, this, &TfDraw::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TfDraw::BitBtn1Click()
{
    // CheckDrawMonth returns the message to show, so an empty string means the month is accepted.
    // A refusal returns the focus to the edit, and no data is looked up.
    const QString refused = CheckDrawMonth(Edit1->text());
    if (!refused.isEmpty()) {
        ShowInfo(refused);
        Edit1->setFocus();
        return;
    }
    if (HasLoanRepaymentMonth(Edit1->text()))
        PrintLoanRepaymentLabels(Edit1->text());
    else
        ShowInfo(u"没有该月份的数据，请先下载"_s);
}

ZKW_REGISTER_FORM(TfDraw, 701, []() -> std::unique_ptr<QWidget> {
    ReportFormsFixture();
    return std::make_unique<TfDraw>();
});
