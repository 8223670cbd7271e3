#pragma once

// The text content of a page's body element, parsed with an HTML5 parser.

#include <QString>

#include <optional>

namespace zkw::net {

enum class BodyRule {
    Written,   // only a body element written in the page counts
    AsBrowser, // as a browser shows it: a page of plain text has an implied body holding that text
};

// Nothing when the page has no body element under the rule.
std::optional<QString> htmlBodyText(const QString& html, BodyRule rule);

} // namespace zkw::net
