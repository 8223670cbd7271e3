/*
 * Builds the full-screen sign-in form in code and drives it from reading the card to the end of
 * sign-in. When the form is shown, readStep asks readCard for the card's data, fills the labels
 * and enables the confirm button. That button hands the unit name and the dialogs made by
 * childForms to RunSignIn; success closes the form with accept, while failure shows the error line
 * and reads the card again. The ending_ flag, set through the update dialog, turns that retry into
 * reject.
 */
#include "TfLoginFirst.h"

#include "FormParts.h"
#include "HeaderStrip.h"
#include "FormRegistry.h"
#include "Interaction.h"
#include "Records.h"
#include "ServerIni.h"
#include "TfMsgNoKey.h"
#include "TfUpdate.h"
#include "TpopScreenForm.h"
#include "WebUtils.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QScreen>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Pnl_Login and its background Image2 both take this size, and FormResize places the panel by the
// size of Image2, so the two must stay equal.
constexpr int kPanelWidth = 389;
constexpr int kPanelHeight = 372;

// One framed row of the panel: an icon and the value.
QLabel* framedRow(QWidget* panel, QVBoxLayout* rows, QStyle::StandardPixmap icon, const QString& name)
{
    auto* frame = new QFrame(panel);
    frame->setObjectName(name + QStringLiteral("Frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFixedHeight(40);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(10, 0, 10, 0);
    auto* picture = new QLabel(frame);
    // The style's small picture as it is: the icon would decode every size it has to give one.
    picture->setPixmap(QApplication::style()->standardPixmap(icon));
    picture->setFixedSize(20, 20);
    picture->setAlignment(Qt::AlignCenter);
    auto* value = MakeLabel(name, QString(), frame);
    row->addWidget(picture);
    row->addSpacing(6);
    row->addWidget(value, 1);
    rows->addWidget(frame);
    return value;
}

} // namespace

TfLoginFirst::TfLoginFirst(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("fLoginFirst"));
    setWindowTitle(QStringLiteral("  登录"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const THeaderStrip header = MakeHeaderStrip(this);
    Pnl_Top = header.Pnl_Top;
    Image3 = header.Image3;
    ImageHeadTitle = header.ImageHeadTitle;
    layout->addWidget(Pnl_Top);
    Image1 = MakeLabel(QStringLiteral("Image1"), QString(), this);
    Image1->setScaledContents(true);
    Image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    Image1->setStyleSheet(
        QStringLiteral("QLabel#Image1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                       "stop:0 #2d6fb0, stop:1 #a9c8e8); }"));
    layout->addWidget(Image1, 1);
    Image4 = MakeLabel(QStringLiteral("Image4"), QString(), Image1);

    Pnl_Login = new QWidget(this);
    Pnl_Login->setObjectName(QStringLiteral("Pnl_Login"));
    Pnl_Login->setFixedSize(kPanelWidth, kPanelHeight);
    // Made before the rows, so that as the earliest sibling it lies beneath them; it is in no
    // layout and needs its geometry set by hand.
    Image2 = MakeLabel(QStringLiteral("Image2"), QString(), Pnl_Login);
    Image2->setGeometry(0, 0, kPanelWidth, kPanelHeight);
    Image2->setStyleSheet(QStringLiteral("QLabel#Image2 { background: #ffffff; border: 1px solid #b7c9dd; "
                                         "border-radius: 6px; }"));
    auto* rows = new QVBoxLayout(Pnl_Login);
    rows->setContentsMargins(32, 36, 32, 20);
    rows->setSpacing(12);
    lb_unit_name = framedRow(Pnl_Login, rows, QStyle::SP_DirHomeIcon, QStringLiteral("lb_unit_name"));
    lb_unit_code =
        framedRow(Pnl_Login, rows, QStyle::SP_FileDialogDetailedView, QStringLiteral("lb_unit_code"));
    lb_card_id = framedRow(Pnl_Login, rows, QStyle::SP_DriveHDIcon, QStringLiteral("lb_card_id"));
    lb_errormsg = MakeLabel(QStringLiteral("lb_errormsg"), QString(), Pnl_Login);
    lb_errormsg->setWordWrap(true);
    lb_errormsg->setMinimumHeight(40);
    lb_errormsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lb_errormsg->setStyleSheet(QStringLiteral("color: #c62828;"));
    rows->addWidget(lb_errormsg);
    BtnOK1 = MakeButton(QStringLiteral("BtnOK1"), QStringLiteral("    确定"), Pnl_Login);
    BtnCancel1 = MakeButton(QStringLiteral("BtnCancel1"), QStringLiteral("    退出"), Pnl_Login);
    // Holds the focus once the card is read, so that Enter reaches the default button "确定".
    BitBtn1 = MakeButton(QStringLiteral("BitBtn1"), QString(), Pnl_Login);
    BitBtn1->setMinimumWidth(0);
    BitBtn1->setFixedSize(1, 1);
    BitBtn1->setFlat(true);
    // A button with autoDefault becomes the default one while it has the focus; switched off here,
    // so Enter still goes to BtnOK1.
    BitBtn1->setAutoDefault(false);
    BtnOK1->setDefault(true);
    BtnOK1->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BtnOK1, 1);
    buttons->addSpacing(16);
    buttons->addWidget(BtnCancel1, 1);
    rows->addLayout(buttons);
    CheckBox1 = new QCheckBox(QStringLiteral("如电脑中没有IE浏览器时，建议勾选"), Pnl_Login);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->hide();
    rows->addWidget(CheckBox1);
    Label3 = MakeLinkLabel(QStringLiteral("Label3"), QStringLiteral("协卡助手下载"), Pnl_Login);
    rows->addWidget(Label3, 0, Qt::AlignRight);
    rows->addStretch();
    setTabOrder(BitBtn1, BtnOK1);
    setTabOrder(BtnOK1, BtnCancel1);
    setTabOrder(BtnCancel1, CheckBox1);

    on(BtnOK1, &QPushButton::clicked, this, &TfLoginFirst::btnOKClick);
    on(BtnCancel1, &QPushButton::clicked, this, &TfLoginFirst::BtnCancel2Click);
    // Uses clicked, which setChecked does not emit, so the value readStep puts into the box is not
    // written back through SaveWllj.
    on(CheckBox1, &QCheckBox::clicked, this, &TfLoginFirst::CheckBox1Click);
    connect(Label3, &QLabel::linkActivated, this, [this] { zkw::ui::guarded([this] { Label3Click(); }); });

    // The form fills the screen.
    if (const QScreen* screen = QApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    FormCreate();
}

const QStringList& TfLoginFirst::Pictures()
{
    // FormCreate picks these by position: 0 is the head picture, 1 its title, 2 the main text, so
    // a change of order must be made there too.
    static const QStringList pictures{QStringLiteral("image/head.png"), QStringLiteral("image/head_title.png"),
                                      QStringLiteral("image/main_text.png")};
    return pictures;
}

void TfLoginFirst::FormCreate()
{
    setWindowTitle(QStringLiteral("版本号：") + SysInfo.Ver);
    LoadAppPicture(Image3, Pictures()[0]);
    LoadAppPicture(ImageHeadTitle, Pictures()[1]);
    // Image4 is in no layout, so it has to take the size of its picture itself before FormResize
    // can place it.
    if (LoadAppPicture(Image4, Pictures()[2]))
        Image4->adjustSize();
}

void TfLoginFirst::resizeEvent(QResizeEvent* event)
{
    zkw::ui::TForm::resizeEvent(event);
    FormResize();
}

void TfLoginFirst::FormResize()
{
    // Image1 has its size only once the layout has run.
    layout()->activate();
    // Image4 is a child of Image1, so its position needs no offset: a fifth of the spare width and
    // half of the spare height. With Image1 1360 wide and a picture 360 wide, x is 1000 / 5 = 200.
    Image4->move(qRound((Image1->width() - Image4->width()) / 5.0),
                 qRound((Image1->height() - Image4->height()) / 2.0));
    // The panel is a child of the form, hence the added Image1->y(). At a form width of 1360 it
    // stands at 1360 - 389 - 150 = 821, which leaves 150 pixels to its right.
    Pnl_Login->move(width() - Image2->width() - 150,
                    qRound((Image1->height() - Image2->height()) / 2.0) + Image1->y());
    Pnl_Login->raise();
}

void TfLoginFirst::readStep()
{
    lb_card_id->setText(QStringLiteral("正在读取卡信息..."));
    // Switched off before each read, so that a retry cannot confirm with the data of the previous
    // card.
    BtnOK1->setEnabled(false);
    // readCard runs within this call and holds up the event loop, so the text has to be painted at
    // once to be seen during the read.
    lb_card_id->repaint();
    const TSignInCard card = readCard();
    if (!card.databaseOpen)
        return;
    lb_unit_name->setText(card.unitName);
    lb_unit_code->setText(card.unitCode);
    lb_card_id->setText(card.cardId);
    Pnl_Login->repaint();
    BtnOK1->setEnabled(true);
    BitBtn1->setFocus();
    CheckBox1->setVisible(card.allowChoose);
    if (card.allowChoose)
        CheckBox1->setChecked(card.signedTransport);
}

TSignInForms TfLoginFirst::childForms()
{
    TSignInForms forms;
    forms.showMsgNoKey = [this] {
        TfMsgNoKey tip(this);
        tip.ShowModal();
    };
    forms.doUpdateVersion = [this] {
        TfUpdate update(this);
        // Copied before the member is replaced: the wrapper calls this copy, and calling
        // update.endApplication from within would call itself without end. Setting ending_ first
        // lets btnOKClick see that the program is closing once RunSignIn returns.
        const auto end = update.endApplication;
        update.endApplication = [this, end] {
            ending_ = true;
            end();
        };
        return update.DoUpdateVersion();
    };
    forms.showOldCardNotice = [this] {
        TpopScreenForm notice(parentWidget());
        notice.ShowModal();
        return notice.closePopScreenFlag;
    };
    return forms;
}

void TfLoginFirst::btnOKClick()
{
    QString errorLine;
    if (RunSignIn(childForms(), lb_unit_name->text(), errorLine)) {
        accept();
        return;
    }
    if (!errorLine.isEmpty())
        lb_errormsg->setText(errorLine);
    // Checked before the retry, as another card read makes no sense once the update dialog is
    // ending the program.
    if (ending_) {
        reject();
        return;
    }
    // The card may have been changed, or the database replaced, before the next try.
    readStep();
}

void TfLoginFirst::CheckBox1Click()
{
    SaveWllj(CheckBox1->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void TfLoginFirst::BtnCancel2Click()
{
    reject();
}

void TfLoginFirst::Label3Click()
{
    OpenLink(QUrl(WebSitePage(QStringLiteral("/html/dwhyn/bbgxjazsy/xtxz/78193.html"))));
}

// formshots: the form after reading the demo unit's card, a card that may choose its transport.
ZKW_REGISTER_FORM(TfLoginFirst, 120, []() -> std::unique_ptr<QWidget> {
    SysInfo.Ver = QStringLiteral("1.0.0.0001");
    // The version has to be set before this, since the constructor shows it in the title.
    auto f = std::make_unique<TfLoginFirst>();
    // Replaces the default reader before the form is shown, because shown() starts readStep.
    f->readCard = [] {
        TSignInCard card;
        card.databaseOpen = true;
        card.unitName = QStringLiteral("明湖示例有限公司");
        card.unitCode = QStringLiteral("887460931205");
        card.cardId = QStringLiteral("ENT887460931205");
        card.allowChoose = true;
        card.signedTransport = true;
        return card;
    };
    f->resize(1360, 800); // a workstation's screen, as the main window's picture has it
    return f;
});
