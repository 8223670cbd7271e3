/*
 * Shows a modal window with the text and sample picture for one import format. ShowFormatHelp puts
 * the kind and picture name into the global openinfo, builds the form and calls FormShow, which
 * reads openinfo, loads the picture and sizes the window to it. ShowModal runs only when FormShow
 * returned true.
 */
#include "TfJSTZ_hlp.h"

#include "BusinessRecords.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "FormatHelp.h"
#include "Messages.h"
#include "Records.h"

#include <QFileInfo>
#include <QPixmap>
#include <QScrollArea>

namespace {
constexpr int kMargin = 16;
constexpr int kMaxPictureView = 460;
} // namespace

TfJSTZ_hlp::TfJSTZ_hlp(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("fJSTZ_hlp"));
    setWindowTitle(QStringLiteral("文件导入格式说明"));
    Label1 = MakeLabel(QStringLiteral("Label1"), {}, this);
    // Plain text keeps Qt from guessing at rich text, so angle brackets in the instructions appear
    // as written.
    Label1->setTextFormat(Qt::PlainText);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    Image1 = new QLabel;
    Image1->setObjectName(QStringLiteral("Image1"));
    ScrollBox1->setWidget(Image1);
    BitBtn1 = MakeButton(QStringLiteral("BitBtn1"), QStringLiteral("确定"), this);
    BitBtn1->setDefault(true);
    BitBtn1->resize(BitBtn1->sizeHint().expandedTo(QSize(88, 28)));
    on(BitBtn1, &QPushButton::clicked, this, &TfJSTZ_hlp::BitBtn1Click);
}

bool TfJSTZ_hlp::FormShow()
{
    // An unknown kind is no failure: the label and picture stay empty and the window still opens.
    const TFormatHelp help = FormatHelpOf(openinfo.Pic_Kind, openinfo.Pic_Name);
    QPixmap picture;
    if (help.known) {
        const QString file = SysInfo.AppPath + help.picture;
        // A picture that cannot be read is as good as missing.
        if (!QFileInfo(file).isFile() || !picture.load(file)) {
            ShowError(QStringLiteral("该格式说明图片已经不存在!"));
            return false;
        }
        Label1->setText(help.lines.join(u'\n'));
    }
    Image1->setPixmap(picture);
    // The scroll area does not resize its widget by default, so the label must take the full
    // picture size for the scroll bars to cover it.
    Image1->resize(picture.size());

    const int pictureWidth = picture.width();
    // Positions are computed by hand because the form has no layout. A picture 600 wide and 800
    // high gives a window 680 wide and a box 640 wide and 460 high that scrolls; one 300 high gets
    // a box of 304.
    const int width = pictureWidth + 80;
    Label1->adjustSize();
    Label1->move(kMargin, kMargin);
    const int boxTop = Label1->y() + (help.known ? Label1->height() + 8 : 0);
    const int boxHeight = qMin(picture.height() + 4, kMaxPictureView);
    ScrollBox1->setGeometry(Label1->x(), boxTop, pictureWidth + 40, boxHeight);
    const int buttonTop = ScrollBox1->geometry().bottom() + 12;
    BitBtn1->move(qRound((width - BitBtn1->width()) / 2.0), buttonTop);
    resize(width, buttonTop + BitBtn1->height() + kMargin);
    setWindowTitle(FormatHelpCaption(openinfo.Pic_Kind));
    return true;
}

void TfJSTZ_hlp::BitBtn1Click() { accept(); }

void ShowFormatHelp(QWidget* owner, const QString& picKind)
{
    openinfo.Pic_Kind = picKind;
    openinfo.Pic_Name = FormatHelpPicture(picKind);
    TfJSTZ_hlp form(owner);
    if (form.FormShow())
        form.ShowModal();
}

// formshots: the batch account opening's help with the picture the build draws.
ZKW_REGISTER_FORM(TfJSTZ_hlp, 320, []() -> std::unique_ptr<QWidget> {
    openinfo.Pic_Kind = QStringLiteral("批量账户设立");
    openinfo.Pic_Name = QStringLiteral("image/plkh.png");
    auto f = std::make_unique<TfJSTZ_hlp>();
    f->FormShow();
    return f;
});
