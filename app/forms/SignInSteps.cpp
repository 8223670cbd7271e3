/*
 * Supplies the main window's sign-in step, the prompts after it and the notice page, all installed
 * as callbacks by InstallSignInSteps. The prompts rely on SysInfo as it stands after sign-in.
 * Notice pages are shown from HTML text, and their links leave through one click handler.
 */
#include "SignInSteps.h"

#include "DictionaryImports.h"
#include "FormBase.h"
#include "Interaction.h"
#include "NoticeForms.h"
#include "Records.h"
#include "ServerIni.h"
#include "SignIn.h"
#include "TfLoginFirst.h"
#include "TfMain.h"
#include "TunitInfoNeedChangeTipsForm.h"

#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

namespace {

// A page document that loads nothing it does not hold: no pictures, no style sheets, from anywhere.
class NoticeDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

const char* const kBaseProperty = "zkwNoticeBase";

void prepareBrowser(QTextBrowser* browser)
{
    // The browser is the document's parent and so owns it. The document's type also tells
    // ShowNoticePage that this browser is already prepared.
    browser->setDocument(new NoticeDocument(browser));
    browser->setOpenLinks(false);
    browser->setOpenExternalLinks(false);
    QObject::connect(browser, &QTextBrowser::anchorClicked, browser, [browser](const QUrl& link) {
        zkw::ui::guarded([&] {
            // The base is read at the click, so one connection serves each later page. Relative
            // links are resolved against it, and other schemes than http and https are ignored.
            const QUrl url = browser->property(kBaseProperty).toUrl().resolved(link);
            if (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"))
                zkw::ui::interaction().openUrl(url);
        });
    });
}

} // namespace

std::function<void(TfMain&)>& UnitBasicInfoChangeHandler()
{
    static std::function<void(TfMain&)> handler;
    return handler;
}

bool SignInStep(TfMain& main)
{
    TfLoginFirst form(&main);
    return form.ShowModal() == QDialog::Accepted;
}

void AfterSignInPrompts(TfMain& main)
{
    if (SysInfo.isNeedUpdateUnitInfo) {
        TunitInfoNeedChangeTipsForm tips(&main);
        tips.ShowModal();
        // Only the value 1 starts the update; an empty handler falls back to the menu's own
        // function.
        if (tips.doInfoUpdate == 1) {
            if (const auto& handler = UnitBasicInfoChangeHandler())
                handler(main);
            else
                main.mxOutlookBarPro1Headers4Buttons0Click();
        }
    }
    if (SysInfo.isNeedUpdateUnitFifteen && !SysInfo.fifthUnitInfo.isEmpty())
        ShowFifteenIdTips(SysInfo.AppName, QString(8, u' ') + SysInfo.fifthUnitInfo,
                          QStringLiteral("\n\r个人住房公积金账户信息修改业务指南"),
                          WebSitePage(QStringLiteral("/html/newxxgk/ywzn/jc/zhsl/209024.html")));
}

void ShowNoticePage(QTextBrowser* browser, const QString& html, const QUrl& base)
{
    // Preparing once keeps anchorClicked from being connected again with each page, which would
    // open a link several times.
    if (!dynamic_cast<NoticeDocument*>(browser->document()))
        prepareBrowser(browser);
    browser->setProperty(kBaseProperty, base);
    if (html.isEmpty())
        browser->clear();
    else
        browser->setHtml(html);
}

void InstallSignInSteps()
{
    InstallDictionaryImporters();
    MainSteps().signIn = SignInStep;
    MainSteps().afterSignInPrompts = AfterSignInPrompts;
    MainSteps().navigateNotice = [](TfMain& main, const QString& url) {
        ShowNoticePage(main.WebBrowser1, NoticePageHtml(url), QUrl(url));
    };
}
