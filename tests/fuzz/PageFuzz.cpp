// A reply of any bytes (its content type on the first line): decoded and its body text taken, never a
// crash, with bounded memory whatever the nesting.

#include "FuzzSupport.h"
#include "HtmlText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = zkwfuzz::bytes(data, size);
    const qsizetype line = input.indexOf('\n');
    const QByteArray contentType = line < 0 ? QByteArray() : input.left(line);
    const QString page = zkw::net::decodeReplyBody(input.mid(line + 1), contentType);
    (void)zkw::net::htmlBodyText(page, zkw::net::BodyRule::Written);
    (void)zkw::net::htmlBodyText(page, zkw::net::BodyRule::AsBrowser);
    return 0;
}
