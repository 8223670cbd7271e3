#pragma once

#include "JsonReplies.h"
#include "Records.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <functional>

class QLabel;
class RestoreChannel;
class QTextBrowser;
class QTimer;
class QWidget;
namespace zkw::widgets {
class NavigationBar;
}

class TfMain;

// The steps of the sign-in sequence that other parts of the system provide. Until one is installed,
// sign-in does not succeed and the program ends, as when the user leaves sign-in.
struct TMainSteps {
    std::function<bool(TfMain&)> signIn;           // modal sign-in; true = OK
    std::function<void(TfMain&)> autoDownload;     // unit then staff download
    std::function<QWidget*(TfMain&, QWidget*)> createHomeFrame;
    std::function<void(TfMain&)> afterSignInPrompts; // unit-information and 15-digit-ID prompts
    std::function<void(TfMain&, const QString&)> navigateNotice;
};
TMainSteps& MainSteps();

// A part of the main window that the sign-in window does not need: `make` builds it on first use, or when
// the window is first shown, so that the start to the sign-in window does not pay for it. Reads as the
// plain pointer it stands for.
template <typename T> class MadeOnUse {
public:
    explicit MadeOnUse(std::function<void()> make) : make_(std::move(make)) {}
    MadeOnUse(const MadeOnUse&) = delete;
    MadeOnUse& operator=(const MadeOnUse&) = delete;
    MadeOnUse& operator=(T* made)
    {
        p_ = made;
        return *this;
    }
    T* get() const
    {
        make_();
        return p_;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    operator T*() const { return get(); }

private:
    std::function<void()> make_;
    T* p_ = nullptr;
};

class TfMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfMain(QWidget* parent = nullptr);
    ~TfMain() override;

    void ShowDesktop(TSystemMode mode);
    void AccountSet();
    void Refresh_FrmMainBody1();
    void AutoDownload();
    void ChangeOpExecute();
    void SysExitExecute();
    void RestoreRequest();
    // Starts the one-shot sign-in timer (the end of creation).
    void startSignIn();

    // The network test and the guard of every online business (rules in NetworkTest.h).
    bool WLCSExecute();
    bool GetInfoWLCS(TInfo_WLCS& info);
    bool CheckInfoWLCS(const TInfo_WLCS& info);
    void SetSystemByWLCS(const TInfo_WLCS& info);
    bool SetZLRights(const QString& rights);
    bool CheckJY();
    void WarnNoZLRight();
    void TBMYExecute();
    // What sign-in fetches after the network test (rules in SignIn.h).
    bool UpdateDictionary();
    bool getJstzNoticeInfo();
    bool getJcjsInfo();
    void getADVTInfo();

    // The menu (MainMenu.h builds it). Header changes: one open header at a time; "单位业务" opens only
    // after the network-test guard.
    void mxOutlookBarPro1HeadersChange(const QString& header, bool open);
    void mxOutlookBarPro1Headers3Change(const QString& header, bool open);
    // Runs the menu handler of that name as its button would; false when there is none.
    bool runMenuHandler(const QString& handler);
    // "单位基本信息修改" (also run by the unit-information prompt after sign-in).
    void mxOutlookBarPro1Headers4Buttons0Click();
    // The annual base adjustment's entry sequence and its entry checks.
    void OpenJSTZ();
    bool TableToTemp();
    // Frees the data-report frame, if one is shown.
    void freeDataReport();

    QWidget* Pnl_Top;
    QWidget* Pnl_Body; // the menu column and the right body
    QLabel* Image3;
    QLabel* ImageHeadTitle;
    QWidget* Pnl_Left_Menu;
    // The menu column's bar, notice page and actions are made together (makeMenuColumn).
    MadeOnUse<zkw::widgets::NavigationBar> mxOutlookBarPro1{[this] { makeMenuColumn(); }};
    MadeOnUse<QTextBrowser> WebBrowser1{[this] { makeMenuColumn(); }};
    QWidget* Pnl_Right_Body;
    QWidget* Pnl_BusinessTime;
    QWidget* Pnl_desktop;
    QLabel* Image1;
    QLabel* Image4;
    QLabel* GIFLoading;
    QLabel* GIFAdvertising;
    QLabel* GIFAdvertising2;
    QList<QLabel*> StatusPanels;
    QTimer* Timer1;
    MadeOnUse<QObject> ActionList1{[this] { makeMenuColumn(); }}; // the menu's actions (QAction children named as the actions)
    QWidget* fFrmMainBody1 = nullptr;
    QPointer<QWidget> fFrmShuJuBaoBiao;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The clickable pictures of the window.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void Timer1Timer();
    void FormResize();
    bool FormCloseQuery();
    void loadPicture(QLabel* label, const QString& file, bool animate = false);
    // The window's pictures and animations, decoded when it is first shown (after sign-in).
    void loadPictures();
    bool picturesLoaded_ = false;
    // The navigation bar with its menu, the notice page under it and the menu's actions.
    void makeMenuColumn();
    bool menuColumnMade_ = false;
    void listenForRestore();

    QLabel* hoursLeft1_;
    QLabel* hoursLeft2_;
    QLabel* divider_;
    QLabel* hoursRight1_;
    QLabel* hoursRight2_;
    RestoreChannel* restoreServer_ = nullptr;
    bool closing_ = false;
};

extern TfMain* fMain;
