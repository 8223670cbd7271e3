/*
 * Shows a fixed-size window with the program's version and the centre's contacts. The constructor
 * does nearly all the work: it reads the contacts once, builds the labels, lays them out in a
 * two-column grid and centres the window. The mail address is kept in email_, which lbEmailClick
 * uses when the link is activated.
 */
#include "TfrmAbout.h"

#include "FormParts.h"
#include "FormRegistry.h"
#include "Interaction.h"
#include "MachineUtils.h"
#include "WebPages.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

TfrmAbout::TfrmAbout(QWidget* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("关于"));
    const TAboutContacts contacts = AboutContacts();

    Image1 = MakeLabel(QStringLiteral("Image1"), QString(), this);
    // The picture is stretched to the label's 475 by 96, the full width of the window, whatever
    // its own size.
    Image1->setScaledContents(true);
    Image1->setFixedSize(475, 96);
    LoadAppPicture(Image1, QStringLiteral("image/about.png"));
    lbVersion = MakeLabel(QStringLiteral("lbVersion"), AboutVersionText(GetFileVersionText()), this);
    lbWebSite = MakeLabel(QStringLiteral("lbWebSite"), contacts.webSiteName, this);
    lbDeveloper = MakeLabel(QStringLiteral("lbDeveloper"), contacts.developer, this);
    email_ = contacts.email;
    lbEmail = MakeLinkLabel(QStringLiteral("lbEmail"), email_, this);
    // Without an address the label is emptied, so no link without a target is left to click.
    if (email_.isEmpty())
        lbEmail->clear();
    btnOK = MakeButton(QStringLiteral("btnOK"), QStringLiteral("确定(&O)"), this);
    btnOK->setDefault(true);

    auto* rows = new QGridLayout;
    rows->setContentsMargins(40, 12, 40, 0);
    rows->setHorizontalSpacing(8);
    rows->setVerticalSpacing(7);
    // One entry per grid row, in display order. The two telephone labels are created inside the
    // table because nothing else refers to them; the form owns them as their parent.
    const struct {
        const char16_t* caption;
        QWidget* value;
    } lines[] = {{u"Version", lbVersion},
                 {u"软件权属：", lbWebSite},
                 {u"开发单位：", lbDeveloper},
                 {u"电子邮箱：", lbEmail},
                 {u"业务咨询电话：", MakeLabel(QStringLiteral("lbBusinessTel"), QStringLiteral("12329"), this)},
                 {u"技术支持电话：", MakeLabel(QStringLiteral("lbSupportTel"), QStringLiteral("12329"), this)}};
    int row = 0;
    for (const auto& l : lines) {
        rows->addWidget(new QLabel(QString::fromUtf16(l.caption), this), row, 0, Qt::AlignRight);
        // row is advanced here, after the caption has been placed, so caption and value share a
        // row.
        rows->addWidget(l.value, row++, 1);
    }
    rows->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 16, 12);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Image1);
    layout->addLayout(rows);
    layout->addStretch();
    layout->addLayout(buttons);
    setFixedSize(475, 280);
    // The size must be fixed before this, as rect() is half of the sum. On a free area of 1920 by
    // 1080 at the origin the centre is (959, 539), the form's own is (237, 139), and the window
    // goes to (722, 400). Without a screen it is not moved.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // The link text that the signal carries is dropped; the handler builds the address from
    // email_. guarded wraps the call because this connection is made directly with connect.
    connect(lbEmail, &QLabel::linkActivated, this, [this] { zkw::ui::guarded([this] { lbEmailClick(); }); });
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmAbout::lbEmailClick()
{
    if (!email_.isEmpty())
        zkw::ui::interaction().openUrl(QUrl(QStringLiteral("mailto:") + email_));
}

ZKW_REGISTER_FORM(TfrmAbout, 153, []() -> std::unique_ptr<QWidget> { return std::make_unique<TfrmAbout>(); });
