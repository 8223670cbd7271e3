/*
 * Shows a notice that can be confirmed only after a countdown has run out and the check box is
 * ticked. showEvent starts the countdown, and lastSecondCounterTimer counts it down and finally
 * clears leftSecondLabel. That empty label is the sign, shared with CheckBox1Click, that the
 * waiting time is over. The outcome is left in closePopScreenFlag.
 */
#include "TpopScreenForm.h"

#include "FormParts.h"
#include "FormRegistry.h"
#include "Messages.h"
#include "Notices.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The lines are broken by hand and joined with newlines. The label does not wrap, so the longest
// line sets the width of the form.
const QStringList kNoticeLines = {
    QStringLiteral("    公积金证书将于2024年10月起全面纳入市“法人信钥卡”体系，原单位身份"),
    QStringLiteral("认证卡自2024年10月1日起停止使用。单位可使用添加了单位公积金账号并开通"),
    QStringLiteral("了公积金应用的法人信钥卡（可在协卡助手中办理）或更换为公积金专用证书后"),
    QStringLiteral("登录公积金网上业务系统，也可使用电子营业执照扫码登录网页版系统，详情可"),
    QStringLiteral("致电12329咨询。"),
};

QString secondsLeft(int n) { return QStringLiteral("剩余%1秒").arg(n); }

} // namespace

TpopScreenForm::TpopScreenForm(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("popScreenForm"));
    setWindowTitle(QStringLiteral("提示"));
    Memo1 = MakeLabel(QStringLiteral("Memo1"), kNoticeLines.join(u'\n'), this);
    QFont big = Memo1->font();
    big.setPointSizeF(big.pointSizeF() * 1.15);
    Memo1->setFont(big);
    leftSecondLabel = MakeLabel(QStringLiteral("leftSecondLabel"), QString(), this);
    leftSecondLabel->setStyleSheet(QStringLiteral("color: #c00000"));
    CheckBox1 = new QCheckBox(QStringLiteral("我已阅读并完全理解"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    Button1 = MakeButton(QStringLiteral("Button1"), QStringLiteral("    确认"), this);
    Button2 = MakeButton(QStringLiteral("Button2"), QStringLiteral("取消"), this);
    Button1->setEnabled(false);
    lastSecondCounter = new QTimer(this);
    lastSecondCounter->setObjectName(QStringLiteral("lastSecondCounter"));
    lastSecondCounter->setInterval(1000);

    auto* row = new QHBoxLayout;
    row->addWidget(CheckBox1);
    row->addStretch();
    row->addWidget(leftSecondLabel);
    row->addSpacing(12);
    row->addWidget(Button1);
    row->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 14);
    layout->addWidget(Memo1);
    layout->addSpacing(16);
    layout->addLayout(row);

    on(lastSecondCounter, &QTimer::timeout, this, &TpopScreenForm::lastSecondCounterTimer);
    // clicked is emitted for the user's clicks but not for setChecked, so code that ticks the box
    // must call CheckBox1Click itself to update the button.
    on(CheckBox1, &QCheckBox::clicked, this, &TpopScreenForm::CheckBox1Click);
    on(Button1, &QPushButton::clicked, this, &TpopScreenForm::Button1Click);
    on(Button2, &QPushButton::clicked, this, &TpopScreenForm::Button2Click);
}

void TpopScreenForm::showEvent(QShowEvent* event)
{
    zkw::ui::TForm::showEvent(event);
    // Each showing starts again from ten with a full first second, even if the timer was still
    // running from an earlier one.
    lastSecondCounter->stop();
    counter_ = 10;
    leftSecondLabel->setText(secondsLeft(counter_));
    closePopScreenFlag = false;
    lastSecondCounter->start();
}

void TpopScreenForm::lastSecondCounterTimer()
{
    // Ten ticks take the label from 10 to 0, and the eleventh clears it and stops the timer. The
    // button can therefore be enabled about eleven seconds after the form opens.
    if (counter_ > 0) {
        leftSecondLabel->setText(secondsLeft(--counter_));
        return;
    }
    leftSecondLabel->clear();
    lastSecondCounter->stop();
    // The box may have been ticked during the countdown, when CheckBox1Click had to leave the
    // button disabled, so its state is applied now.
    Button1->setEnabled(CheckBox1->isChecked());
}

void TpopScreenForm::CheckBox1Click()
{
    // An empty label means the countdown has ended. Any other text put into leftSecondLabel would
    // keep the button disabled.
    Button1->setEnabled(CheckBox1->isChecked() && leftSecondLabel->text().isEmpty());
}

void TpopScreenForm::Button1Click()
{
    if (!CheckBox1->isChecked()) {
        ShowError(QStringLiteral("请先阅读并理解！"));
        return;
    }
    // The flag is set and the notice recorded as confirmed before accept closes the dialog, so
    // both are done when the caller goes on.
    closePopScreenFlag = true;
    ConfirmOldCardNotice();
    accept();
}

void TpopScreenForm::Button2Click()
{
    closePopScreenFlag = false;
    reject();
}

// formshots: the notice as it opens, the countdown running.
ZKW_REGISTER_FORM(TpopScreenForm, 144, []() -> std::unique_ptr<QWidget> { return std::make_unique<TpopScreenForm>(); });
