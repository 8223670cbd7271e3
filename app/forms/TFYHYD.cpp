/*
 * Shows one picture as a frameless dialog with two marks over it. The labels have no click signal
 * of their own, so the form filters their events and sends each left-button release to the handler
 * for that label. Closing by any result passes through done(), which saves the guide's flag before
 * the dialog ends.
 */
#include "TFYHYD.h"

#include "FormParts.h"
#include "FormRegistry.h"
#include "Interaction.h"
#include "Messages.h"
#include "Notices.h"
#include "ServerIni.h"

#include <QEvent>
#include <QMouseEvent>
#include <QUrl>

TFYHYD::TFYHYD(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("FYHYD"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    Image1 = MakeLabel(QStringLiteral("Image1"), QString(), this);
    Image4 = MakeLabel(QStringLiteral("Image4"), QStringLiteral("客服"), this);
    Image5 = MakeLabel(QStringLiteral("Image5"), QStringLiteral("✕"), this);
    Image4->setStyleSheet(QStringLiteral("QLabel { background: #1f6fb2; color: white; padding: 4px 8px; border-radius: 4px; }"));
    Image5->setStyleSheet(QStringLiteral("QLabel { background: #555; color: white; padding: 2px 7px; border-radius: 11px; }"));
    for (QLabel* l : {Image1, Image4, Image5}) {
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
    }
    // The form takes the picture's size, so the label covering it shows the picture unscaled; if
    // loading fails, a fixed size stands in.
    if (LoadAppPicture(Image1, QStringLiteral("image/yhyd.png")))
        resize(Image1->pixmap().size());
    else
        resize(800, 500);
}

void TFYHYD::resizeEvent(QResizeEvent* event)
{
    zkw::ui::TForm::resizeEvent(event);
    Image1->setGeometry(rect());
    Image4->adjustSize();
    Image5->adjustSize();
    Image4->move(19, 21);
    // Placed after adjustSize(), because the width is part of the sum: a form 800 wide with a mark
    // 30 wide gives x = 800 - 19 - 30 = 751.
    Image5->move(width() - 19 - Image5->width(), 21);
    // The picture covers the whole form, so the marks must lie above it to be seen and to get
    // their clicks.
    Image4->raise();
    Image5->raise();
}

bool TFYHYD::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == Image1)
            zkw::ui::guarded([this] { Image1Click(); });
        else if (watched == Image4)
            zkw::ui::guarded([this] { Image4Click(); });
        else if (watched == Image5)
            reject();
        else
            return zkw::ui::TForm::eventFilter(watched, event);
        return true;
    }
    return zkw::ui::TForm::eventFilter(watched, event);
}

void TFYHYD::Image1Click() { zkw::ui::interaction().openUrl(QUrl(WebSitePage(QStringLiteral("/zl-czzy.html")))); }

void TFYHYD::Image4Click() { ShowInfo(QStringLiteral("客服咨询")); }

void TFYHYD::done(int result)
{
    // The close mark's reject() arrives here too, since QDialog ends through done().
    zkw::ui::guarded([] { SaveGuideClicked(); });
    zkw::ui::TForm::done(result);
}

// formshots: the guide page with its two marks.
ZKW_REGISTER_FORM(TFYHYD, 147, []() -> std::unique_ptr<QWidget> { return std::make_unique<TFYHYD>(); });
