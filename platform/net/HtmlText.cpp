#include "HtmlText.h"

#include <gumbo.h>

namespace zkw::net {

namespace {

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
    const QByteArray utf8 = html.toUtf8();
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, utf8.constData(), size_t(utf8.size()));
    const GumboNode* body = findBody(output->document);
    std::optional<QString> text;
    if (body && (rule == BodyRule::AsBrowser || !(body->parse_flags & GUMBO_INSERTION_IMPLIED))) {
        QByteArray out;
        appendText(body, out);
        text = QString::fromUtf8(out);
    }
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    return text;
}

} // namespace zkw::net
