/*
 * Shows the rows that failed the check and lets the user export them before they are lost. The
 * constructor keeps its own copy of the rows, which feeds both the grid and the export. A
 * successful export sets exported_, and done() consults that flag through FormCloseQuery before it
 * lets the dialog close.
 */
#include "TfPLZR_CK.h"

#include "BatchList.h"
#include "BatchTransferIn.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "Messages.h"

#include <QVBoxLayout>

TfPLZR_CK::TfPLZR_CK(const QList<QStringList>& failures, QWidget* owner) : zkw::ui::TForm(owner), failures_(failures)
{
    setObjectName(QStringLiteral("fPLZR_CK"));
    setWindowTitle(QStringLiteral("批量转入校验未通过数据列表"));
    StringGrid1 = new BatchList(TransferInFailureHeaders(), this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setNumberColumn(-1); // column 0 keeps the row's number in the batch list
    StringGrid1->setRows(failures_);
    Label1 = MakeLabel(QStringLiteral("Label1"),
                       QStringLiteral("上方列表中为校验未通过的转入人员信息，您可以点击“导出”按钮进行保存。\r\n\r\n"
                                      "退回操作界面后，您仍可以点击“提交”按钮直接上传已校验通过的转入人员信息。"),
                       this);
    Label1->setWordWrap(true);
    Label1->setStyleSheet(QStringLiteral("color: red"));
    Button1 = MakeButton(QStringLiteral("Button1"), QStringLiteral("导出"), this);
    Button2 = MakeButton(QStringLiteral("Button2"), QStringLiteral("关闭"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(StringGrid1, 1);
    layout->addWidget(Label1);
    layout->addLayout(MakeButtonRow({Button1, Button2}));
    resize(860, 420);
    on(Button1, &QPushButton::clicked, this, &TfPLZR_CK::Button1Click);
    on(Button2, &QPushButton::clicked, this, &TfPLZR_CK::Button2Click);
}

void TfPLZR_CK::Button1Click()
{
    // A failed or cancelled export that returns false leaves exported_ unset, so closing still
    // asks.
    if (ExportTransferInFailures(failures_))
        exported_ = true;
}

void TfPLZR_CK::Button2Click() { reject(); }

bool TfPLZR_CK::FormCloseQuery()
{
    // After an export the question is skipped, since the left side already decides the result.
    return exported_ || AskYesNo(QStringLiteral("退出后错误名单将丢失，确定不导出直接退出本界面吗？")) == IDYES;
}

// Every way of closing (the button, Esc, the window's close box) passes here.
void TfPLZR_CK::done(int result)
{
    // Starts as false, so the dialog closes only if FormCloseQuery ran to its end and agreed; an
    // exception in it leaves the dialog open.
    bool allow = false;
    zkw::ui::guarded([&] { allow = FormCloseQuery(); });
    if (!allow)
        return;
    // Cleared for the next showing of the same object, which then asks again.
    exported_ = false;
    zkw::ui::TForm::done(result);
}

ZKW_REGISTER_FORM(TfPLZR_CK, 312, []() -> std::unique_ptr<QWidget> {
    return std::make_unique<TfPLZR_CK>(QList<QStringList>{
        {"2", "基本公积金", "604172955205", "王小明", "110105198805123016", "身份证", "输入姓名不匹配，检测到的姓名为：王晓明"},
        {"5", "补充公积金", "209604172956", "李红", "110108199208174521", "身份证", "该职工账户不在集中封存专户"}});
});
