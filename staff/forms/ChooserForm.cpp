/*
 * Builds the common window of the choosers and wires its three buttons. The two choice buttons end
 * in pure virtual handlers, so a derived form decides what opens, while the exit button rejects
 * the dialog here. The label starts out saying that batch business is open, and a derived form
 * calls showBatchPermission to correct it.
 */
#include "ChooserForm.h"

#include "FormParts.h"
#include "Records.h"

#include <QGridLayout>
#include <QVBoxLayout>

TChooserForm::TChooserForm(QWidget* owner, const char* objectName, const QString& caption, const char* labelName,
                           const QString& business)
    : zkw::ui::TForm(owner), business_(business)
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(caption);
    batchLabel_ = MakeLabel(QString::fromLatin1(labelName), QStringLiteral("直联批量") + business + QStringLiteral("业务已开通"), this);
    btn1 = MakeButton(QStringLiteral("btn1"), QStringLiteral("单个") + business + QStringLiteral("业务"), this);
    btn3 = MakeButton(QStringLiteral("btn3"), QStringLiteral("批量") + business + QStringLiteral("业务"), this);
    btnExit = MakeButton(QStringLiteral("btnExit"), QStringLiteral("退出"), this);
    for (QPushButton* b : {btn1, btn3})
        b->setMinimumSize(180, 48);
    auto* choices = new QGridLayout;
    choices->addWidget(btn1, 0, 0, Qt::AlignHCenter);
    choices->addWidget(btn3, 0, 1, Qt::AlignHCenter);
    choices->addWidget(batchLabel_, 1, 1, Qt::AlignHCenter);
    choices->setHorizontalSpacing(30);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(30, 30, 30, 16);
    layout->addLayout(choices);
    layout->addSpacing(20);
    layout->addWidget(btnExit, 0, Qt::AlignRight);
    on(btn1, &QPushButton::clicked, this, &TChooserForm::btn1Click);
    on(btn3, &QPushButton::clicked, this, &TChooserForm::btn3Click);
    on(btnExit, &QPushButton::clicked, this, &TChooserForm::btnExitClick);
}

// Works in one direction only: with permission it returns and leaves the constructor's text and
// button as they are, and it never switches a disabled button back on. Without permission and with
// singleDirect false, the label changes but the batch button stays usable.
void TChooserForm::showBatchPermission(bool singleDirect)
{
    if (SysInfo.isPLZL)
        return;
    batchLabel_->setText(QStringLiteral("直联批量") + business_ + QStringLiteral("业务未开通"));
    if (singleDirect)
        btn3->setEnabled(false);
}

void TChooserForm::btnExitClick() { reject(); }
