/*
 * Turns replies into text in two independent steps: decodeReplyBody() chooses the charset, and
 * htmlBodyText() extracts the text under a page's body element. A scan of the tags comes first, so
 * that the parser and the recursive walks over its tree run only on a page that passes the limits.
 * The body is then searched depth first, and its text nodes are joined in document order.
 */
#include "HtmlText.h"

#include <QStringDecoder>
#include <QStringList>

#include <gumbo.h>

namespace zkw::net {

namespace {

bool isTagChar(QChar c) { return c.isLetterOrNumber() || c == u'-' || c == u':' || c == u'_'; }

// Elements that never hold others, and those a sibling of their kind closes: neither makes the page deeper.
bool addsNoDepth(const QString& tag)
{
    static const QStringList kinds = {
        // void elements
        "area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "param", "source", "track",
        "wbr", "keygen",
        // closed by their next sibling
        "p", "li", "dt", "dd", "tr", "td", "th", "option", "optgroup", "rb", "rt", "rp", "rtc", "tbody", "thead",
        "tfoot", "colgroup"};
    return kinds.contains(tag);
}

// Whether the page is small enough and its elements nested no deeper than the limit, judged from its tags
// alone (comments, declarations and the text of script, style, textarea and title do not count).
bool parsable(const QString& html)
{
    if (html.size() > kMaxPageChars)
        return false;
    // For <div><p>a<br><b> the count ends at 2: div and b add one each, p and br add nothing.
    int depth = 0;
    const qsizetype n = html.size();
    for (qsizetype i = html.indexOf(u'<'); i >= 0 && i < n; i = html.indexOf(u'<', i + 1)) {
        if (QStringView(html).mid(i, 4) == u"<!--") {
            const qsizetype end = html.indexOf(QStringLiteral("-->"), i + 4);
            if (end < 0)
                break;
            i = end;
            continue;
        }
        const bool closing = i + 1 < n && html.at(i + 1) == u'/';
        qsizetype at = i + (closing ? 2 : 1);
        const qsizetype nameStart = at;
        while (at < n && isTagChar(html.at(at)))
            ++at;
        // A '<' with no letter after it, as in "a < 3", is plain text; the search goes on behind
        // it.
        if (at == nameStart || !html.at(nameStart).isLetter())
            continue;
        const QString tag = html.mid(nameStart, at - nameStart).toLower();
        const qsizetype end = html.indexOf(u'>', at);
        if (end < 0)
            break;
        i = end;
        if (closing) {
            if (!addsNoDepth(tag))
                depth = std::max(0, depth - 1);
            continue;
        }
        if (tag == u"script" || tag == u"style" || tag == u"textarea" || tag == u"title") {
            const qsizetype close = html.indexOf(QStringLiteral("</") + tag, end, Qt::CaseInsensitive);
            if (close < 0)
                break;
            // The next search starts behind this '<', so the end tag is passed over too and the
            // pair leaves the depth unchanged.
            i = close;
            continue;
        }
        // The 512th open level still passes and the 513th is refused.
        if (html.at(end - 1) != u'/' && !addsNoDepth(tag) && ++depth > kMaxPageDepth)
            return false;
    }
    return true;
}

// Returns the first body element met, depth first. The type is tested before the children are read
// because the node's data is a union.
const GumboNode* findBody(const GumboNode* node)
{
    if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_DOCUMENT)
        return nullptr;
    if (node->type == GUMBO_NODE_ELEMENT && node->v.element.tag == GUMBO_TAG_BODY)
        return node;
    const GumboVector& children =
        node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
        if (const GumboNode* body = findBody(static_cast<const GumboNode*>(children.data[i])))
            return body;
    }
    return nullptr;
}

// Nothing is put between elements, so <li>1</li><li>2</li> gives "12". Comments add nothing.
void appendText(const GumboNode* node, QByteArray& out)
{
    switch (node->type) {
    case GUMBO_NODE_TEXT:
    case GUMBO_NODE_WHITESPACE:
    case GUMBO_NODE_CDATA:
        out.append(node->v.text.text);
        break;
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE:
        for (unsigned i = 0; i < node->v.element.children.length; ++i)
            appendText(static_cast<const GumboNode*>(node->v.element.children.data[i]), out);
        break;
    default:
        break;
    }
}

} // namespace

std::optional<QString> htmlBodyText(const QString& html, BodyRule rule)
{
    if (!parsable(html))
        return std::nullopt;
    // Has to outlive the parser's output, whose nodes keep pointers into these bytes.
    const QByteArray utf8 = html.toUtf8();
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, utf8.constData(), size_t(utf8.size()));
    const GumboNode* body = findBody(output->document);
    std::optional<QString> text;
    // The parser adds a body where the page wrote none and flags it as implied; Written rejects
    // that one. A body without text gives an empty string, not nullopt.
    if (body && (rule == BodyRule::AsBrowser || !(body->parse_flags & GUMBO_INSERTION_IMPLIED))) {
        QByteArray out;
        appendText(body, out);
        text = QString::fromUtf8(out);
    }
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    return text;
}

QString decodeReplyBody(const QByteArray& body, const QByteArray& contentType)
{
    // Lower-casing keeps the length, so the position also fits the original bytes. From text/html;
    // charset="GBK"; x=1 the name comes out as GBK; a charset the decoder does not know falls
    // through to UTF-8.
    const qsizetype at = contentType.toLower().indexOf("charset=");
    if (at >= 0) {
        QByteArray name = contentType.mid(at + 8).trimmed();
        name = name.left(name.indexOf(';') < 0 ? name.size() : name.indexOf(';')).replace('"', "");
        QStringDecoder decoder(name.constData());
        if (decoder.isValid())
            return decoder.decode(body);
    }
    return QString::fromUtf8(body);
}

} // namespace zkw::net
