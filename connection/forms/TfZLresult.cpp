/*
 * Shows the outcome of a submission in a box of fixed size, either with up to four text lines or
 * as a compact box with one. The constructor places the widgets for the full layout; FormShow then
 * reads the shared result records, fills the labels and moves the lower parts to fit. The choice
 * of the receipt button travels back through ZLRetReceipt, which FormShow sets to "0" and
 * btnReceiptClick to "1". TfZLGL::FormActivate reads that value later.
 */
#include "TfZLresult.h"

#include "DirectConnectLog.h"
#include "FormRegistry.h"
#include "Records.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace {

// The full layout of a failure; a compact box moves its one text line up 58 pixels and the buttons 88.
constexpr int kWidth = 460;
constexpr int kTextLeft = 84;
// 460 - 84 - 20 = 356 pixels, which leaves a right margin of 20.
constexpr int kTextWidth = kWidth - kTextLeft - 20;
constexpr int kMessageTop = 76;
constexpr int kButtonTop = 152;
constexpr int kTextShift = 58;
// In the compact box the message moves to 76 - 58 = 18, the place of the title, and ends at 62;
// the buttons move to 152 - 88 = 64, just below it.
constexpr int kButtonShift = 88;

// The geometry is fixed and no layout manages it, so a text that wraps beyond the given height is
// cut off.
QLabel* textLabel(QWidget* parent, const char* name, int top, int height)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    l->setGeometry(kTextLeft, top, kTextWidth, height);
    return l;
}

} // namespace

TfZLresult::TfZLresult(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("fZLresult"));
    setWindowTitle(QStringLiteral("提交结果"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(20, 18, 48, 48);
    Image1->setAlignment(Qt::AlignCenter);
    lblTitle = textLabel(this, "lblTitle", 18, 26);
    QFont bold = lblTitle->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() + 1);
    lblTitle->setFont(bold);
    lblOperid = textLabel(this, "lblOperid", 46, 26);
    lblMsg = textLabel(this, "lblMsg", kMessageTop, 44);
    // Starts where the message ends, at 120, and ends at 146, six pixels above the buttons.
    lblDetail = textLabel(this, "lblDetail", kMessageTop + 44, 26);
    btnReceipt = new QPushButton(QStringLiteral("回执单"), this);
    btnReceipt->setObjectName(QStringLiteral("btnReceipt"));
    btnExit = new QPushButton(QStringLiteral("退出"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    // Gives x = 244, so the button ends at 340 and leaves 8 pixels before the exit button at 348.
    btnReceipt->setGeometry(kWidth - 2 * 96 - 24, kButtonTop, 96, 30);
    btnExit->setGeometry(kWidth - 96 - 16, kButtonTop, 96, 30);
    on(btnReceipt, &QPushButton::clicked, this, &TfZLresult::btnReceiptClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(kWidth, kButtonTop + 44);
}

void TfZLresult::shown() { FormShow(); }

void TfZLresult::FormShow()
{
    // Reset on every showing, so that leaving by the exit button does not pass on a request from
    // an earlier box.
    ZLRetReceipt = QStringLiteral("0");
    const TZLResultText t = ZLResultText(ZLRetFlag, FtpParams.ErrorMsg, DBFormInfo.FormCaption);
    const QPixmap icon(SysInfo.AppPath + (t.success ? QStringLiteral("image/ok.png") : QStringLiteral("image/err.png")));
    // Scaling a null pixmap makes Qt print a warning, so an image that could not be loaded is
    // passed on as it is and the place stays blank.
    Image1->setPixmap(icon.isNull() ? icon : icon.scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    int buttonTop = kButtonTop;
    if (t.compact) {
        lblMsg->setText(t.heading);
        // The heading takes the place of the message here, and the label of the title is hidden
        // below.
        lblMsg->move(kTextLeft, kMessageTop - kTextShift);
        buttonTop -= kButtonShift;
    } else {
        lblTitle->setText(t.heading);
        lblOperid->setText(t.traceLine);
        lblMsg->setText(t.message);
        lblDetail->setText(t.detail);
        // Puts the label back in case the same box was compact at its last showing.
        lblMsg->move(kTextLeft, kMessageTop);
    }
    // A compact box hides these three whatever text they still hold; a full one hides those
    // without text. lblMsg is used in both layouts and stays visible.
    for (QLabel* l : {lblTitle, lblOperid, lblDetail})
        l->setVisible(!t.compact && !l->text().isEmpty());
    btnReceipt->move(btnReceipt->x(), buttonTop);
    btnExit->move(btnExit->x(), buttonTop);
    // The height follows the buttons: 152 + 44 = 196 for the full box, 64 + 44 = 108 for the
    // compact one.
    setFixedSize(kWidth, buttonTop + 44);
}

void TfZLresult::btnReceiptClick()
{
    // Set before accept(), so the value is in place when the dialog ends.
    ZLRetReceipt = QStringLiteral("1");
    accept();
}

// formshots: a failure whose answer has five pieces; the success and the compact failure as views.
ZKW_REGISTER_FORM(TfZLresult, 200, []() -> std::unique_ptr<QWidget> {
    // The records are filled before the box is shown, because FormShow reads them at that moment.
    ZLRetFlag = QStringLiteral("0");
    DBFormInfo.FormCaption = QStringLiteral("封存");
    FtpParams.ErrorMsg = QStringLiteral("1; 2026031500012; 职工张晓燕账户状态不正常，不能封存; A0T; "
                                        "ERR:1001： 账户已冻结，请先办理解冻");
    return std::make_unique<TfZLresult>();
});
ZKW_REGISTER_FORM_VIEW(TfZLresult_Success, 200, []() -> std::unique_ptr<QWidget> {
    ZLRetFlag = QStringLiteral("1");
    return std::make_unique<TfZLresult>();
});
ZKW_REGISTER_FORM_VIEW(TfZLresult_Compact, 200, []() -> std::unique_ptr<QWidget> {
    ZLRetFlag = QStringLiteral("0");
    // Two pieces instead of five, which leaves a single line to show.
    FtpParams.ErrorMsg = QStringLiteral("1; 网络连接失败");
    return std::make_unique<TfZLresult>();
});
