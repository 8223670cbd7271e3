#pragma once

#include "Records.h"

#include <QList>
#include <QMainWindow>
#include <QString>

#include <functional>

class QLabel;
class QLocalServer;
class QTextBrowser;
class QTimer;
class QToolBox;
class QWidget;

struct TJSTZNoticeInfo {
    QString componentName;
    QString formName;
    QString msg;
    QString status;
};
struct TADVTInfo {
    QString msg;
    QString img;
    QString Url;
};
extern QList<TJSTZNoticeInfo> JSTZNoticeList;
extern QList<TADVTInfo> ADVTInfoList;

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

    QWidget* Pnl_Top;
    QLabel* Image3;
    QLabel* ImageHeadTitle;
    QWidget* Pnl_Left_Menu;
    QToolBox* mxOutlookBarPro1;
    QTextBrowser* WebBrowser1;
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
    QWidget* fFrmMainBody1 = nullptr;
    QWidget* fFrmShuJuBaoBiao = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate();
    void Timer1Timer();
    void FormResize();
    bool FormCloseQuery();
    void loadPicture(QLabel* label, const QString& file, bool animate = false);
    void listenForRestore();

    QLabel* hoursLeft1_;
    QLabel* hoursLeft2_;
    QLabel* divider_;
    QLabel* hoursRight1_;
    QLabel* hoursRight2_;
    QLocalServer* restoreServer_ = nullptr;
    bool closing_ = false;
};

extern TfMain* fMain;
