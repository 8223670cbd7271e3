/*
 * Shows how current the downloaded data is and whether the card may work in direct mode. The
 * constructor places the widgets by coordinates and ends with FormCreate, which fills the labels
 * from the global SysInfo, chooses the panel by the rights flags and clears isConn. ShowZLState
 * then positions the buttons and sizes the window. 直联模式 switches the mode and accepts; 退出 clears
 * isConn and rejects.
 */
#include "TfShuJuXiaZai.h"

#include "FormParts.h"
#include "FormRegistry.h"
#include "Interaction.h"
#include "NetworkTest.h"
#include "Records.h"

#include <QFrame>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 560;
constexpr int kFrameTop = 180;

// Expects eight digits: 20240315 becomes 2024年03月15日. Missing digits leave gaps rather than fail,
// so an empty string gives just 年月日, and callers have to deal with empty dates themselves.
QString dateText(const QString& ymd)
{
    return ymd.mid(0, 4) + QStringLiteral("年") + ymd.mid(4, 2) + QStringLiteral("月") + ymd.mid(6, 2) +
           QStringLiteral("日");
}

QFrame* panelFrame(const QString& name, int height, QWidget* parent)
{
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::Box);
    // The name in the selector limits the border to this frame. QLabel derives from QFrame, so a
    // plain QFrame rule would also draw a box around the labels inside.
    f->setStyleSheet(QStringLiteral("QFrame#%1 { border: 1px solid #9cb6d3; border-radius: 6px; background: #f3f8fd; }").arg(name));
    // Both panels get the same place, since ShowZLState shows one at a time.
    f->setGeometry(20, kFrameTop, kWidth - 40, height);
    return f;
}

} // namespace

TfShuJuXiaZai::TfShuJuXiaZai(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("fShuJuXiaZai"));
    setWindowTitle(QStringLiteral("数据下载情况查询"));
    // There is no layout on the form itself, so a placed label has to be sized to its text by
    // hand.
    const auto at = [](QWidget* w, int x, int y) {
        w->move(x, y);
        w->adjustSize();
        return w;
    };
    Label0 = MakeLabel(QStringLiteral("Label0"), QStringLiteral("上次联机获得的信息更新时间为："), this);
    at(Label0, 20, 14);
    Image1 = MakeLabel(QStringLiteral("Image1"), QString(), this);
    Image2 = MakeLabel(QStringLiteral("Image2"), QString(), this);
    Image1->setGeometry(24, 46, 48, 48);
    Image2->setGeometry(24, 112, 48, 48);
    Label5 = MakeLabel(QStringLiteral("Label5"), QString(), this);
    Label6 = MakeLabel(QStringLiteral("Label6"), QString(), this);
    Label7 = MakeLabel(QStringLiteral("Label7"), QString(), this);
    Label8 = MakeLabel(QStringLiteral("Label8"), QString(), this);
    QLabel* const times[] = {Label5, Label6, Label7, Label8};
    for (int i = 0; i < 4; ++i) {
        // Two groups of two lines: i = 0 to 3 gives y = 46, 72, 112 and 138. The groups start
        // level with the images at 46 and 112.
        const int y = 46 + (i / 2) * 66 + (i % 2) * 26;
        at(MakeLabel(QStringLiteral("Heading%1").arg(i), i % 2 ? QStringLiteral("账户明细") : QStringLiteral("账户信息"), this), 88, y);
        // The texts are set later, in FormCreate, so these labels get a fixed width of 370 instead
        // of one fitted to their still empty text.
        times[i]->setGeometry(170, y, kWidth - 190, 20);
    }

    Shape5 = panelFrame(QStringLiteral("Shape5"), 48, this);
    auto* granted = new QVBoxLayout(Shape5);
    granted->addWidget(MakeLabel(QStringLiteral("Label9"), QStringLiteral("您已经开通了直联权限!"), Shape5), 0, Qt::AlignCenter);
    Shape6 = panelFrame(QStringLiteral("Shape6"), 76, this);
    auto* denied = new QVBoxLayout(Shape6);
    denied->addWidget(MakeLabel(QStringLiteral("Label12"), QStringLiteral("该卡无直联权限，您无法进行直联业务操作，"), Shape6));
    auto* apply = new QHBoxLayout;
    apply->setSpacing(0);
    apply->addWidget(MakeLabel(QStringLiteral("Label13"), QStringLiteral("如需申请开通直联功能，请点击："), Shape6));
    Label14 = MakeLinkLabel(QStringLiteral("Label14"), QStringLiteral("网上业务申请"), Shape6);
    apply->addWidget(Label14);
    apply->addStretch();
    denied->addLayout(apply);

    OKbtn = MakeButton(QStringLiteral("OKbtn"), QStringLiteral("直联模式"), this);
    BitBtn1 = MakeButton(QStringLiteral("BitBtn1"), QStringLiteral("退出"), this);
    OKbtn->resize(110, 30);
    BitBtn1->resize(110, 30);

    on(OKbtn, &QPushButton::clicked, this, &TfShuJuXiaZai::OKbtnClick);
    on(BitBtn1, &QPushButton::clicked, this, &TfShuJuXiaZai::BitBtn1Click);
    connect(Label14, &QLabel::linkActivated, this, [this] { zkw::ui::guarded([this] { Label14Click(); }); });
    FormCreate();
}

QString TfShuJuXiaZai::TimeText(const QString& time, const QString& workDate, const QString& notYet)
{
    if (time.isEmpty())
        return notYet;
    // Comparing as text orders dates correctly because they are written year, month, day with
    // fixed width. Work date 20240315 against time 20240306 gives a positive result, so the date
    // is marked as expired; equal dates give the plain date.
    const int order = QString::compare(workDate, time);
    if (order > 0)
        return dateText(time) + QStringLiteral(" （已过期）");
    return order == 0 ? dateText(time) : QString();
}

void TfShuJuXiaZai::FormCreate()
{
    const TSysInfo& s = SysInfo;
    LoadAppPicture(Image1, QStringLiteral("image/ico_company.png"));
    LoadAppPicture(Image2, QStringLiteral("image/ico_employee.png"));
    for (QLabel* image : {Image1, Image2})
        image->setScaledContents(true);
    // Appends to the label's own text, so FormCreate may run only once per form; a second run
    // would add the date again.
    Label0->setText(Label0->text() + dateText(s.DataTime));
    Label0->adjustSize();
    // A blank work date hides the whole line, including the bare 年月日 that dateText has just
    // produced for it.
    Label0->setVisible(!s.DataTime.trimmed().isEmpty());
    Label5->setText(TimeText(s.DWXXTime, s.DataTime, QStringLiteral("单位账户信息还未下载！")));
    Label6->setText(TimeText(s.DWMXTime, s.DataTime, QStringLiteral("单位账户明细信息还未下载！")));
    Label7->setText(TimeText(s.ZGXXTime, s.DataTime, QStringLiteral("职工账户信息还未下载！")));
    Label8->setText(TimeText(s.ZGMXTime, s.DataTime, QStringLiteral("职工账户明细信息还未下载！")));
    // Sealing is not looked at here.
    const bool rights = s.isKHZL && s.isZRZL && s.isZCZL && s.isDZCTJZL && s.isDXHTJZL && s.isQFZL;
    // All six rights are needed; a single missing one shows the panel with the application link
    // and leaves 直联模式 disabled.
    ShowZLState(rights ? 0 : 1);
    SysInfo.isConn = false;
}

void TfShuJuXiaZai::ShowZLState(int panel)
{
    Shape5->hide();
    Shape6->hide();
    OKbtn->setEnabled(false);
    QFrame* shown = panel == 0 ? Shape5 : Shape6;
    shown->show();
    OKbtn->setEnabled(panel == 0);
    // QRect::bottom is one less than top plus height, hence the + 1. The 48 high panel ends at 180
    // + 48 = 228, which puts the buttons at 238; the 76 high one puts them at 266.
    const int top = shown->geometry().bottom() + 1 + 10;
    OKbtn->move(kWidth / 2 - OKbtn->width() - 10, top);
    BitBtn1->move(kWidth / 2 + 10, top);
    // Follows the button position: with buttons 30 high the window is 278 high with rights and 306
    // without.
    setFixedSize(kWidth, top + OKbtn->height() + 10);
}

void TfShuJuXiaZai::OKbtnClick()
{
    // The switch comes before accept, so it is done by the time the caller carries on after the
    // dialog.
    SwitchToDirectMode();
    accept();
}

void TfShuJuXiaZai::BitBtn1Click()
{
    SysInfo.isConn = false;
    reject();
}

void TfShuJuXiaZai::Label14Click() { zkw::ui::interaction().openUrl(QUrl(UnitKeyPageUrl())); }

namespace {

// formshots fixture: a work date, three download times (one old, one current, one missing) and the rights.
std::unique_ptr<QWidget> statusForm(bool rights)
{
    // Set before the form is made, because its constructor reads SysInfo. The values are global
    // and stay set afterwards; ZGMXTime is not touched, as it stands for the missing download.
    SysInfo.DataTime = QStringLiteral("20240315");
    SysInfo.DWXXTime = QStringLiteral("20240306");
    SysInfo.DWMXTime = QStringLiteral("20240315");
    SysInfo.ZGXXTime = QStringLiteral("20240315");
    for (bool* flag : {&SysInfo.isKHZL, &SysInfo.isZRZL, &SysInfo.isZCZL, &SysInfo.isDZCTJZL, &SysInfo.isDXHTJZL,
                       &SysInfo.isQFZL})
        *flag = rights;
    return std::make_unique<TfShuJuXiaZai>();
}

} // namespace

ZKW_REGISTER_FORM(TfShuJuXiaZai, 150, [] { return statusForm(false); });
ZKW_REGISTER_FORM_VIEW(TfShuJuXiaZai_Granted, 151, [] { return statusForm(true); });
