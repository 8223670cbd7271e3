#pragma once

// The text content of a page's body element, parsed with an HTML5 parser, and the text of a reply body.

#include <QByteArray>
#include <QString>

#include <optional>

namespace zkw::net {

enum class BodyRule {
    Written,   // only a body element written in the page counts
    AsBrowser, // as a browser shows it: a page of plain text has an implied body holding that text
};

// Nothing when the page has no body element under the rule. A page larger than kMaxPageChars or with
// elements nested deeper than kMaxPageDepth is not parsed (the parser's memory grows faster than the
// nesting): it counts as a reply that is not a page.
std::optional<QString> htmlBodyText(const QString& html, BodyRule rule);
constexpr qsizetype kMaxPageChars = 16 * 1024 * 1024;
constexpr int kMaxPageDepth = 512;

// A reply body as text: in the charset its content type names, else UTF-8.
QString decodeReplyBody(const QByteArray& body, const QByteArray& contentType);

} // namespace zkw::net
