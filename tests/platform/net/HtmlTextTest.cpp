/*
 * Checks how reply bytes become text and how a page's body text is taken from it under two rules.
 * Tables pair pages with the wanted outcome, where an empty optional means "no page" and differs
 * from an empty string. Oversized and deeply nested input must be turned down without a large rise
 * in memory.
 */
#include "HtmlText.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using zkw::net::BodyRule;
using zkw::net::htmlBodyText;

TEST(HtmlText, BodyTextUnderBothRules)
{
    struct Case {
        const char* name;
        QString html;
        // Written gives nothing unless the page itself has a body tag, so the plain, JSON and
        // empty replies yield nullopt. AsBrowser takes them as a body, and the empty page then
        // gives a present but empty string.
        std::optional<QString> written;
        std::optional<QString> browser;
    };
    const Case cases[] = {
        {"body with markup", QStringLiteral("<html><head><title>t</title></head><body><p>0;</p><b>中文</b> x</body></html>"),
         QStringLiteral("0;中文 x"), QStringLiteral("0;中文 x")},
        {"plain text reply", QStringLiteral("0;887460931205;ok"), std::nullopt, QStringLiteral("0;887460931205;ok")},
        {"json text", QStringLiteral(R"([{"msg":"a","img":"b"}])"), std::nullopt, QStringLiteral(R"([{"msg":"a","img":"b"}])")},
        {"empty page", QString(), std::nullopt, QString()},
        {"entities and nesting", QStringLiteral("<body><div>a&amp;b<span>&lt;c&gt;</span></div></body>"),
         QStringLiteral("a&b<c>"), QStringLiteral("a&b<c>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(htmlBodyText(c.html, BodyRule::Written), c.written);
        EXPECT_EQ(htmlBodyText(c.html, BodyRule::AsBrowser), c.browser);
    }
}

// Deep nesting makes the parser's memory grow faster than the page: such a reply is no page at all.
TEST(HtmlText, DeepOrHugeRepliesAreNoPage)
{
    // `open` and `close` are repeated as whole strings, so a pair of tags counts twice: depth 250
    // of div and span makes 500 elements. `close` must list its tags in reverse order.
    auto nested = [](const QString& open, const QString& close, int depth) {
        return QStringLiteral("<body>") + open.repeated(depth) + QStringLiteral("t") + close.repeated(depth) +
               QStringLiteral("</body>");
    };
    const struct {
        const char* name;
        QString html;
        bool page;
    } cases[] = {
        {"100,000 nested elements", nested("<div>", "</div>", 100000), false},
        {"100,000 unclosed formatting elements", QStringLiteral("<b>").repeated(100000), false},
        {"500 nested elements", nested("<div><span>", "</span></div>", 250), true},
        {"siblings that close each other", QStringLiteral("<body><p>a") + QStringLiteral("<p>b<li>c<br>").repeated(5000), true},
        {"markup inside a script", QStringLiteral("<body>t<script>") + QStringLiteral("<div>").repeated(2000) +
                                       QStringLiteral("</script></body>"), true},
        {"larger than the cap", QString(zkw::net::kMaxPageChars + 1, u'x'), false},
    };
    // Reset after the pages are built, so that the peak reached while building them is not
    // counted. Where the reset fails, the memory limit below goes unchecked.
    const bool measured = zkwtest::resetPeakResident();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(htmlBodyText(c.html, BodyRule::AsBrowser).has_value(), c.page);
    }
    if (measured) {
        EXPECT_LT(zkwtest::peakResidentMb(), 300);
    }
    EXPECT_EQ(htmlBodyText(nested("<div><span>", "</span></div>", 250), BodyRule::Written), QStringLiteral("t"));
}

TEST(HtmlText, ReplyBodyInTheCharsetOfItsContentType)
{
    const QByteArray gbk("\xD6\xD0\xCE\xC4", 4); // 中文
    EXPECT_EQ(zkw::net::decodeReplyBody(gbk, "text/html; charset=GBK"), QStringLiteral("中文"));
    // A quoted charset followed by another parameter must still be read; in the next case an
    // unknown charset falls back to UTF-8.
    EXPECT_EQ(zkw::net::decodeReplyBody(QByteArray("中文"), "text/html; charset=\"utf-8\"; x=1"), QStringLiteral("中文"));
    EXPECT_EQ(zkw::net::decodeReplyBody(QByteArray("中文"), "text/html; charset=no-such-set"), QStringLiteral("中文"));
}
