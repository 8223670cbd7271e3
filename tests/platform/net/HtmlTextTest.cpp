#include "HtmlText.h"

#include <gtest/gtest.h>

using zkw::net::BodyRule;
using zkw::net::htmlBodyText;

TEST(HtmlText, BodyTextUnderBothRules)
{
    struct Case {
        const char* name;
        QString html;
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
