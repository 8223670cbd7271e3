/*
 * Shows a web page chosen by iType, in a text browser inside the form or in the desktop's browser.
 * The caller sets iType and calls initInfo(), which looks up the address, fetches the HTML and
 * hands it to ShowPage(). ShowPage() resolves relative links against url, so url must be set
 * before it runs.
 */
#include "TfAdvertising.h"

#include "FormRegistry.h"
#include "Interaction.h"
#include "MenuRules.h"
#include "Messages.h"
#include "SignIn.h"
#include "SignInSteps.h"
#include "WebPages.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTextDocument>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

TfAdvertising::TfAdvertising(QWidget* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("fAdvertising"));
    wb1 = new QTextBrowser(this);
    wb1->setObjectName(QStringLiteral("wb1"));
    wb1->setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(wb1);
    resize(700, 400);
}

bool TfAdvertising::initInfo()
{
    const TAdvertisingPage page = AdvertisingPage(iType);
    url = page.url;
    // A type without an address ends here with no message.
    if (url.isEmpty())
        return false;
    // The page has been handed over at this point; false only means that there is no form to show.
    if (!page.inForm) {
        OpenCentreLink(url);
        return false;
    }
    const QString html = NoticePageHtml(url);
    if (html.isEmpty()) {
        ShowError(page.caption + QStringLiteral("页面打开失败，请检查网络后重试。"));
        return false;
    }
    setWindowTitle(page.caption);
    resize(page.size);
    // Needs the final size, so it follows resize(). On a 1920 by 1040 area at the origin, a 700 by
    // 400 form moves to (959 - 349, 519 - 199) = (610, 320).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    ShowPage(html);
    return true;
}

void TfAdvertising::ShowPage(const QString& html)
{
    ShowNoticePage(wb1, html, QUrl(url));
    wb1->document()->setDocumentMargin(16);
}

// formshots: the service agreement as the centre's page gives it.
ZKW_REGISTER_FORM(TfAdvertising, 152, []() -> std::unique_ptr<QWidget> {
    // Fills the fields and the page directly instead of through initInfo(), so the sample fetches
    // nothing.
    auto f = std::make_unique<TfAdvertising>();
    f->iType = 3;
    f->setWindowTitle(QStringLiteral("单位网上综合业务服务协议"));
    f->resize(850, 690);
    f->url = QStringLiteral("https://zl.qolmgjj.example.cn/qolm_px/static/xieyi2018/xieyi.html");
    f->ShowPage(QStringLiteral(
        "<html><body style=\"font-size:14px\"><h2 align=\"center\">单位网上综合业务服务协议</h2>"
        "<p>甲方：住房公积金管理中心　　乙方：缴存单位</p>"
        "<p><b>第一条</b>　乙方通过网上业务系统办理住房公积金单位业务，应使用甲方认可的数字证书，"
        "并妥善保管证书及其口令。凡使用乙方数字证书办理的业务，均视为乙方真实意思表示。</p>"
        "<p><b>第二条</b>　乙方应保证提交的缴存、变更等信息真实、准确、完整，因信息错误造成的后果由乙方承担。</p>"
        "<p><b>第三条</b>　甲方按照业务规则及时处理乙方提交的业务，并提供业务查询及咨询服务。</p>"
        "<p><b>第四条</b>　本协议自乙方首次通过网上业务系统办理业务之日起生效。</p>"
        "<p>详情请访问 <a href=\"https://www.qolmgjj.example.cn\">中心网站</a> 或拨打 12329。</p>"
        "</body></html>"));
    return f;
});
