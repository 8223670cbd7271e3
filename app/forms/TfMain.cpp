/*
 * Runs the main window from its hidden creation through sign-in to the working desktop and the
 * close. The constructor builds the widgets, and startSignIn starts a one-shot timer whose handler
 * calls the sign-in step; on success the window is shown, ShowDesktop fills the status bar and the
 * home frame, and downloads, prompts and the notice follow. Steps that belong elsewhere are
 * reached through the table of MainSteps, and an empty entry is skipped or, for sign-in, counts as
 * failure. The menu column and the pictures wait until the window is shown or, for the menu, first
 * used. SysInfo and DM carry the data shared with the other forms.
 */
#include "TfMain.h"

#include "DataModule.h"
#include "DbConnection.h"
#include "FormBase.h"
#include "FormParts.h"
#include "HeaderStrip.h"
#include "FormRegistry.h"
#include "MainMenu.h"
#include "MenuRules.h"
#include "Messages.h"
#include "NetworkTest.h"
#include "NoticeForms.h"
#include "NavigationBar.h"
#include "RestoreChannel.h"
#include "SignIn.h"
#include "ServerIni.h"
#include "SqlHelpers.h"
#include "TfWeb.h"
#include "TfWeb2.h"
#include "UnifiedDownload.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QMovie>
#include <QStatusBar>
#include <QTextBrowser>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

TfMain* fMain = nullptr;

// The table is made on the first call, so other files can install their steps even from static
// initialisers that run before this file's own. All callers share the one table.
TMainSteps& MainSteps()
{
    static TMainSteps steps;
    return steps;
}

namespace {

const int kStatusWidths[] = {400, 200, 250, 250, 200};
// The restore message of another process: WM_USER + 4096.
const QByteArray kRestoreMessage = "5120";

QLabel* pictureLabel(const QString& name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    return l;
}

} // namespace

TfMain::TfMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("fMain"));
    fMain = this;

    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    const THeaderStrip header = MakeHeaderStrip(central);
    Pnl_Top = header.Pnl_Top;
    Image3 = header.Image3;
    ImageHeadTitle = header.ImageHeadTitle;
    outer->addWidget(Pnl_Top);

    Pnl_Body = new QWidget(central);
    Pnl_Body->setObjectName(QStringLiteral("Pnl_Body"));
    auto* body = new QHBoxLayout(Pnl_Body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    Pnl_Left_Menu = new QWidget(Pnl_Body);
    Pnl_Left_Menu->setObjectName(QStringLiteral("Pnl_Left_Menu"));
    Pnl_Left_Menu->setFixedWidth(200);
    auto* left = new QVBoxLayout(Pnl_Left_Menu);
    left->setContentsMargins(0, 0, 0, 0);
    body->addWidget(Pnl_Left_Menu);

    Pnl_Right_Body = new QWidget(Pnl_Body);
    Pnl_Right_Body->setObjectName(QStringLiteral("Pnl_Right_Body"));
    auto* right = new QVBoxLayout(Pnl_Right_Body);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    Pnl_BusinessTime = new QWidget(Pnl_Right_Body);
    Pnl_BusinessTime->setObjectName(QStringLiteral("Pnl_BusinessTime"));
    Pnl_BusinessTime->setFixedHeight(48);
    hoursLeft1_ = new QLabel(QStringLiteral("汇补缴、委托扣款相关业务办理时间"), Pnl_BusinessTime);
    hoursLeft2_ = new QLabel(QStringLiteral("工作日 9:00~16:00"), Pnl_BusinessTime);
    divider_ = new QLabel(QStringLiteral("|"), Pnl_BusinessTime);
    hoursRight1_ = new QLabel(QStringLiteral("除汇补缴、委托扣款以外的单位业务办理时间"), Pnl_BusinessTime);
    hoursRight2_ = new QLabel(QStringLiteral("全天24小时"), Pnl_BusinessTime);
    GIFAdvertising = pictureLabel(QStringLiteral("GIFAdvertising"), Pnl_BusinessTime);
    GIFAdvertising2 = pictureLabel(QStringLiteral("GIFAdvertising2"), Pnl_BusinessTime);
    right->addWidget(Pnl_BusinessTime);
    Pnl_desktop = new QWidget(Pnl_Right_Body);
    Pnl_desktop->setObjectName(QStringLiteral("Pnl_desktop"));
    auto* desk = new QVBoxLayout(Pnl_desktop);
    desk->setContentsMargins(0, 0, 0, 0);
    // The desktop picture is placed by FormResize, under the home frame of the layout.
    Image1 = pictureLabel(QStringLiteral("Image1"), Pnl_desktop);
    // Two names for one label: loadPictures fills it as Image1 and FormResize places it as Image4.
    Image4 = Image1;
    right->addWidget(Pnl_desktop, 1);
    body->addWidget(Pnl_Right_Body, 1);
    outer->addWidget(Pnl_Body, 1);
    setCentralWidget(central);

    GIFLoading = pictureLabel(QStringLiteral("GIFLoading"), central);
    GIFLoading->hide();

    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    for (int i = 0; i < 5; ++i) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFixedWidth(kStatusWidths[i]);
        bar->addWidget(panel);
        StatusPanels.append(panel);
    }
    setStatusBar(bar);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // One shot after 1 ms, so that sign-in starts from the running event loop; QApplication::exit,
    // which ends the program after a failed sign-in, has no effect before that loop runs.
    Timer1->setSingleShot(true);
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, [this] { zkw::ui::guarded([this] { Timer1Timer(); }); });

    FormCreate();
}

void TfMain::makeMenuColumn()
{
    if (menuColumnMade_)
        return;
    // Set before anything is made: each read of a MadeOnUse pointer, as when the menu is built
    // below, calls this method again. The nested call then returns at once instead of building a
    // second column. Assigning to those pointers does not call it.
    menuColumnMade_ = true;
    auto* actions = new QObject(this);
    actions->setObjectName(QStringLiteral("ActionList1"));
    ActionList1 = actions;
    auto* bar = new zkw::widgets::NavigationBar(Pnl_Left_Menu);
    bar->setObjectName(QStringLiteral("mxOutlookBarPro1"));
    mxOutlookBarPro1 = bar;
    auto* browser = new QTextBrowser(Pnl_Left_Menu);
    browser->setObjectName(QStringLiteral("WebBrowser1"));
    browser->setFrameShape(QFrame::NoFrame);
    browser->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    browser->setFixedHeight(160);
    WebBrowser1 = browser;
    auto* left = static_cast<QVBoxLayout*>(Pnl_Left_Menu->layout());
    left->addWidget(bar, 1);
    left->addWidget(browser);
    // Made while the window is being shown, they would stay hidden otherwise.
    bar->show();
    browser->show();
    BuildMainMenu(*this);
}

TfMain::~TfMain()
{
    // The hook captures this window, so it is cleared before anything it would use goes away.
    MainWindowRefreshHook() = nullptr;
    delete fWeb2;
    fWeb2 = nullptr;
    delete DM;
    if (fMain == this)
        fMain = nullptr;
}

void TfMain::FormCreate()
{
    PrintHostCookieHook() = [](const QString& host, const QString& name, const QString& value) {
        TfWeb::client().setCookie(host, name, value);
    };
    DM = new TDM;
    fWeb2 = new TfWeb2;
    MainWindowRefreshHook() = [this] {
        AccountSet();
        Refresh_FrmMainBody1();
    };
    JSTZNoticeList.clear();
    ADVTInfoList.clear();
    SetSystemShortDate();
    setWindowTitle(SysInfo.AppName);
    listenForRestore();
    InstallNoticeForms(this);
    for (QLabel* picture : {GIFAdvertising, GIFAdvertising2, GIFLoading}) {
        picture->installEventFilter(this);
        picture->setCursor(Qt::PointingHandCursor);
    }
}

// These members pass straight on to free functions of the same name. The leading :: is needed, as
// without it each would find itself first and call itself without end.
bool TfMain::WLCSExecute() { return ::WLCSExecute(); }
bool TfMain::GetInfoWLCS(TInfo_WLCS& info) { return ::GetInfoWLCS(info); }
bool TfMain::CheckInfoWLCS(const TInfo_WLCS& info) { return ::CheckInfoWLCS(info); }
void TfMain::SetSystemByWLCS(const TInfo_WLCS& info) { ::SetSystemByWLCS(info); }
bool TfMain::SetZLRights(const QString& rights) { return ::SetZLRights(rights); }
bool TfMain::CheckJY() { return ::CheckJY(); }
void TfMain::WarnNoZLRight() { ::WarnNoZLRight(); }
void TfMain::TBMYExecute() { ::TBMYExecute(); }
bool TfMain::UpdateDictionary() { return ::UpdateDictionary(); }
bool TfMain::getJstzNoticeInfo() { return ::getJstzNoticeInfo(); }
bool TfMain::getJcjsInfo() { return ::getJcjsInfo(); }
void TfMain::getADVTInfo() { ::getADVTInfo(); }

void TfMain::startSignIn() { Timer1->start(); }

bool TfMain::runMenuHandler(const QString& handler) { return RunMenuHandler(*this, handler); }

void TfMain::mxOutlookBarPro1Headers4Buttons0Click()
{
    runMenuHandler(QStringLiteral("mxOutlookBarPro1Headers4Buttons0Click"));
}

void TfMain::mxOutlookBarPro1HeadersChange(const QString& header, bool open)
{
    // Opening one header closes the others: with A open, opening B closes A and passes over B
    // itself. A call with open false skips this loop but still brings back the right body and
    // frees the report below.
    if (open)
        for (const QString& other : mxOutlookBarPro1->headerNames())
            if (other != header)
                mxOutlookBarPro1->setHeaderOpen(other, false);
    Pnl_Right_Body->show();
    freeDataReport();
}

void TfMain::mxOutlookBarPro1Headers3Change(const QString& header, bool open)
{
    if (open && CheckJY())
        mxOutlookBarPro1HeadersChange(header, open);
}

// fFrmShuJuBaoBiao is a QPointer and turns null when its widget is destroyed, so calling this
// again, or with no report shown, does nothing.
void TfMain::freeDataReport() { delete fFrmShuJuBaoBiao; }

bool TfMain::TableToTemp() { return ::TableToTemp(); }

// Runs the entry steps in order and stops at the first that fails. A unit step already done or a
// staff list already prepared is not repeated, so a second entry goes on from there.
void TfMain::OpenJSTZ()
{
    if (!TableToTemp())
        return;
    if (!JstzUnitStepDone()) {
        ClearJstzUnitInfo();
        if (OpenForm(QStringLiteral("TfJSTZ_dwxx"), this) != QDialog::Accepted)
            return;
    }
    if (!JstzStaffListReady() && !RunMenuHook(MenuHooks().iniJSTZList))
        return;
    if (HasJstzUnitInfo())
        OpenForm(QStringLiteral("TfXZJSTZ"), this);
}

bool TfMain::eventFilter(QObject* watched, QEvent* event)
{
    // The event type is tested first, because the cast to QMouseEvent holds for mouse events
    // alone. Other events take the normal path.
    if (event->type() != QEvent::MouseButtonRelease || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return QMainWindow::eventFilter(watched, event);
    zkw::ui::guarded([&] {
        if (watched == GIFAdvertising2)
            OpenCentreLink(WebSitePage(QStringLiteral("/static/unittraining/index2.html")));
        else
            OpenForm(QStringLiteral("TFYHYD"), this);
    });
    return true;
}

void TfMain::loadPictures()
{
    if (picturesLoaded_)
        return;
    // showEvent comes again when the window reappears, for example after being minimised; the flag
    // keeps the files from being loaded and a second set of movies from being started.
    picturesLoaded_ = true;
    loadPicture(Image1, QStringLiteral("image/desktop.png"));
    loadPicture(Image3, QStringLiteral("image/head.png"));
    loadPicture(ImageHeadTitle, QStringLiteral("image/head_title.png"));
    loadPicture(GIFAdvertising, QStringLiteral("image/advertising.gif"), true);
    loadPicture(GIFAdvertising2, QStringLiteral("image/czzd.gif"), true);
    loadPicture(GIFLoading, QStringLiteral("image/loading.gif"), true);
}

void TfMain::showEvent(QShowEvent* event)
{
    makeMenuColumn();
    loadPictures();
    QMainWindow::showEvent(event);
}

void TfMain::loadPicture(QLabel* label, const QString& file, bool animate)
{
    // Joined without a separator, so AppPath has to end with one. A missing file leaves the label
    // as it is.
    const QString path = SysInfo.AppPath + file;
    if (!QFileInfo::exists(path))
        return;
    if (animate) {
        auto* movie = new QMovie(path, QByteArray(), label);
        label->setMovie(movie);
        movie->start();
    } else {
        label->setPixmap(QPixmap(path));
    }
}

void TfMain::listenForRestore()
{
    const QString name = qApp->objectName().isEmpty() ? QStringLiteral("Zkw") : qApp->objectName();
    restoreServer_ = new RestoreChannel(name, [this](const QByteArray& message) {
        if (message == kRestoreMessage)
            RestoreRequest();
    }, this);
}

void TfMain::RestoreRequest()
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void TfMain::Timer1Timer()
{
    Timer1->stop();
    // An empty step counts as a failed sign-in; calling an empty std::function would throw.
    const bool ok = MainSteps().signIn ? MainSteps().signIn(*this) : false;
    if (!ok) {
        WipeKeyPin();
        QApplication::exit(0);
        return;
    }
    // Shown first: showEvent builds the menu column and loads the pictures, and ShowDesktop needs
    // the animation's size to centre it. The desktop is then in place before the downloads,
    // prompts and notice that follow.
    showMaximized();
    ShowDesktop(SysInfo.System_Mode);
    AutoDownload();
    if (MainSteps().afterSignInPrompts)
        MainSteps().afterSignInPrompts(*this);
    if (MainSteps().navigateNotice)
        MainSteps().navigateNotice(*this, SysInfo.Affiche);
}

void TfMain::ShowDesktop(TSystemMode mode)
{
    if (mode != TSystemMode::tpNORMAL)
        return; // the brief-report layout is never selected
    mxOutlookBarPro1->setHeaderVisible(QStringLiteral("mxHeader_NDCL"), false);
    const int bodyW = centralWidget()->width();
    const int bodyH = centralWidget()->height();
    const QSize anim = GIFLoading->sizeHint();
    // Centres the animation in the area right of the menu. With a body 1360 wide, a menu of 200
    // and an animation of 160, x is 1000 / 2 + 200 = 700.
    GIFLoading->move((bodyW - Pnl_Left_Menu->width() - anim.width()) / 2 + Pnl_Left_Menu->width(),
                     (bodyH - anim.height()) / 2);
    AccountSet();
    if (MainSteps().createHomeFrame) {
        // A change of operator comes through here again; without this the old frame would stay in
        // the layout beside the new one.
        delete fFrmMainBody1;
        fFrmMainBody1 = MainSteps().createHomeFrame(*this, Pnl_desktop);
        if (fFrmMainBody1)
            Pnl_desktop->layout()->addWidget(fFrmMainBody1);
        Refresh_FrmMainBody1();
    }
}

void TfMain::AccountSet()
{
    StatusPanels[0]->setText(QStringLiteral("单位名称：") + SysInfo.CompanyName);
    StatusPanels[1]->setText(QStringLiteral("单位账号：") + SysInfo.Account);
    StatusPanels[2]->setText(QStringLiteral("卡号：") + SysInfo.WatchCardId);
    StatusPanels[3]->setText(QStringLiteral("登录时间：") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
                             u' ' + QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
    if (!DM || !DM->Conn.isOpen())
        return;
    const QVariant last =
        DM->Conn.scalar(QStringLiteral("select last_pay_month from tb07_unit order by zhlx, rowid limit 1"));
    if (last.isValid())
        StatusPanels[4]->setText(QStringLiteral("末次汇缴月份：") + last.toString());
    const struct {
        const char* id;
        QString* target;
    } times[] = {{"9201TIME", &SysInfo.DWXXTime}, {"9202TIME", &SysInfo.DWMXTime}, {"9203TIME", &SysInfo.ZGXXTime},
                 {"9204TIME", &SysInfo.ZGMXTime}, {"DATATIME", &SysInfo.DataTime}};
    for (const auto& t : times) {
        // Tells a missing parameter from an empty one: a missing one leaves the old time, while an
        // empty or blank one clears it.
        bool found = false;
        const QString v = SysParamValue(QString::fromLatin1(t.id), &found);
        if (found)
            *t.target = v.trimmed();
    }
}

void TfMain::Refresh_FrmMainBody1()
{
    // Called by name because the frame is known here as a plain QWidget; its Refresh has to be a
    // slot or Q_INVOKABLE, or Qt finds nothing to call.
    if (fFrmMainBody1)
        QMetaObject::invokeMethod(fFrmMainBody1, "Refresh");
}

void TfMain::AutoDownload()
{
    if (MainSteps().autoDownload)
        MainSteps().autoDownload(*this);
}

void TfMain::ChangeOpExecute()
{
    if (AskOkCancel(QStringLiteral("确定更换操作员?")) == IDCANCEL)
        return;
    WipeKeyPin();
    // Runs the timer's handler directly, so a sign-in that fails or is left here ends the program
    // instead of going back to the former operator's session.
    Timer1Timer();
}

void TfMain::SysExitExecute() { close(); }

bool TfMain::FormCloseQuery()
{
    if (!isVisible())
        return true;
    if (AskOkCancel(QStringLiteral("确定要退出系统吗？")) != IDOK)
        return false;
    LogLogout();
    return true;
}

void TfMain::closeEvent(QCloseEvent* event)
{
    // Starts as false, so a question broken off by an exception does not close the window.
    // closing_ lets a second close event through without asking again.
    bool allow = false;
    zkw::ui::guarded([&] { allow = closing_ || FormCloseQuery(); });
    if (!allow) {
        event->ignore();
        return;
    }
    closing_ = true;
    WipeKeyPin();
    event->accept();
    QApplication::exit(0);
}

void TfMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // After the layouts have given the panels their new sizes.
    QTimer::singleShot(0, this, [this] { FormResize(); });
}

void TfMain::FormResize()
{
    Image4->adjustSize();
    // 20 pixels left of the middle, with a third of the spare height above. For a body of 1160 by
    // 700 and a picture of 800 by 400 this gives x = 360 / 2 - 20 = 160 and y = 300 / 3 = 100.
    const QPoint inBody(qRound((Pnl_Right_Body->width() - Image4->width()) / 2.0 - 20),
                        qRound((Pnl_Right_Body->height() - Image4->height()) / 3.0));
    // The picture's parent is Pnl_desktop, which lies under the 48 pixel strip, so y = 100 in the
    // right body becomes 52 there.
    Image4->move(Image4->parentWidget()->mapFrom(Pnl_Right_Body, inBody));
    const int w = Pnl_BusinessTime->width();
    GIFAdvertising->adjustSize();
    GIFAdvertising2->adjustSize();
    GIFAdvertising->move(w - GIFAdvertising->width() - 3, 0);
    GIFAdvertising2->move(GIFAdvertising->x() - GIFAdvertising2->width() - 3, 0);
    for (QLabel* l : {hoursLeft1_, hoursLeft2_, divider_, hoursRight1_, hoursRight2_})
        l->adjustSize();
    hoursLeft1_->move(10, 4);
    hoursLeft2_->move(10, 4 + hoursLeft1_->height() + 4);
    // Stands 20 pixels past the wider of the two left texts: with widths of 200 and 120, x is 10 +
    // 200 + 20 = 230, and the right texts start at 260. The labels must have their sizes before
    // this.
    divider_->move(10 + qMax(hoursLeft1_->width(), hoursLeft2_->width()) + 20, 12);
    hoursRight1_->move(divider_->x() + 30, 4);
    hoursRight2_->move(divider_->x() + 30, hoursLeft2_->y());
}

// formshots: the main window as it looks right after sign-in, without a database.
ZKW_REGISTER_FORM(TfMain, 0, []() -> std::unique_ptr<QWidget> {
    SysInfo.CompanyName = QStringLiteral("示例科技有限公司");
    SysInfo.Account = QStringLiteral("100200300205");
    SysInfo.WatchCardId = QStringLiteral("100200300205A01");
    auto w = std::make_unique<TfMain>();
    w->resize(1360, 800);
    w->ShowDesktop(TSystemMode::tpNORMAL);
    // Set after ShowDesktop, whose AccountSet leaves this panel alone when no database is open.
    w->StatusPanels[4]->setText(QStringLiteral("末次汇缴月份：202311"));
    return w;
});
