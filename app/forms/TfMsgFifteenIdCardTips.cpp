/*
 * Extends the link message form with a button that saves the list of staff to an Excel file. The
 * base constructor has already built the labels, the link and the button row, so this one renames
 * the form and adds to that row. A click leads through the save dialog and an overwrite question
 * to SaveFifteenIdList.
 */
#include "TfMsgFifteenIdCardTips.h"

#include "FormParts.h"
#include "FormRegistry.h"
#include "Interaction.h"
#include "Messages.h"
#include "Notices.h"

#include <QFileInfo>
#include <QHBoxLayout>

TfMsgFifteenIdCardTips::TfMsgFifteenIdCardTips(QWidget* owner) : TfMsgUrl(owner)
{
    setObjectName(QStringLiteral("fMsgFifteenIdCardTips"));
    setWindowTitle(QStringLiteral("提示"));
    Button2 = MakeButton(QStringLiteral("Button2"), QStringLiteral("下载职工信息"), this);
    // In the row from TfMsgUrl, index 0 is the stretch and index 1 the 确定 button, so inserting at
    // 1 puts this button just left of 确定.
    buttons_->insertWidget(1, Button2);
    on(Button2, &QPushButton::clicked, this, &TfMsgFifteenIdCardTips::Button2Click);
}

void TfMsgFifteenIdCardTips::Button2Click()
{
    zkw::ui::FileDialogRequest request;
    request.kind = zkw::ui::FileDialogKind::Save;
    request.fileName = QStringLiteral("职工信息表.xlsx");
    request.filter = QStringLiteral("Excel (*.xlsx)");
    request.confirmOverwrite = false; // asked below, in the system's words
    const QStringList chosen = zkw::ui::interaction().fileDialog(request);
    if (chosen.isEmpty())
        return;
    // The question is asked only when the file exists; any answer but OK ends here, before
    // anything is written.
    if (QFileInfo::exists(chosen.first()) && AskOkCancel(QStringLiteral("是否覆盖该文件？")) != IDOK)
        return;
    SaveFifteenIdList(chosen.first());
}

// formshots: the tip after sign-in with the centre's text.
ZKW_REGISTER_FORM(TfMsgFifteenIdCardTips, 141, []() -> std::unique_ptr<QWidget> {
    auto f = std::make_unique<TfMsgFifteenIdCardTips>();
    f->SetMessage(QStringLiteral("雇主缴存助手终端 （直联1.0版）"),
                  QStringLiteral("        贵单位有3名职工的证件号码仍为15位，请尽快办理个人信息修改。"),
                  QStringLiteral("个人住房公积金账户信息修改业务指南"),
                  QStringLiteral("https://www.qolmgjj.example.cn/html/newxxgk/ywzn/jc/zhsl/209024.html"));
    return f;
});
