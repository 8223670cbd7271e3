/*
 * Asks how an import should treat rows already in the list, and carries out the answer. The dialog
 * only records the choice in FResult; ShowImportNotice reads it after the modal run and then
 * clears the list, continues or aborts the caller by exception.
 */
#include "TfPLDR_notice.h"

#include "FormParts.h"
#include "FormRegistry.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TfPLDR_notice::TfPLDR_notice(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("fPLDR_notice"));
    setWindowTitle(QStringLiteral("导入提示"));
    Label1 = MakeLabel(QStringLiteral("Label1"), QStringLiteral("列表中已经存在数据，是否需要清空后再导入?"), this);
    Button1 = MakeButton(QStringLiteral("Button1"), QStringLiteral("清空后导入"), this);
    Button2 = MakeButton(QStringLiteral("Button2"), QStringLiteral("直接导入"), this);
    Button3 = MakeButton(QStringLiteral("Button3"), QStringLiteral("返回查看"), this);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {Button1, Button2, Button3})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 14);
    layout->addWidget(MakeInformationIcon(this), 0, Qt::AlignHCenter);
    layout->addWidget(Label1, 0, Qt::AlignHCenter);
    layout->addSpacing(16);
    layout->addLayout(buttons);

    // All three buttons close the dialog with accept(), so the dialog's own return code cannot
    // tell them apart and FResult is the only answer.
    const auto choose = [this](QPushButton* button, int result) {
        connect(button, &QPushButton::clicked, this, [this, result] {
            FResult = result;
            accept();
        });
    };
    choose(Button1, 1);
    choose(Button2, 0);
    choose(Button3, -1);
}

void ShowImportNotice(const std::function<void()>& clearList)
{
    int result = 0;
    {
        TfPLDR_notice notice;
        notice.ShowModal();
        result = notice.FResult;
    }
    // Callers must let this exception pass through their own cleanup, since it is what stops the
    // import.
    if (result == -1)
        throw zkw::ui::SilentAbort();
    // An empty clearList is allowed; choosing to clear then just goes on.
    if (result == 1 && clearList)
        clearList();
}

ZKW_REGISTER_FORM(TfPLDR_notice, 145, []() -> std::unique_ptr<QWidget> { return std::make_unique<TfPLDR_notice>(); });
