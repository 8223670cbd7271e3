// The certificate fields sign-in reads from a card, on any bytes as the card would hand them (DER, or its
// Base64 line by a first byte 'B'): nothing or a certificate whose fields read without a crash.

#include "Certificate.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = zkwfuzz::bytes(data, size);
    const std::optional<zkw::card::Certificate> cert = input.startsWith('B')
                                                          ? zkw::card::Certificate::fromBase64(input.mid(1))
                                                          : zkw::card::Certificate::fromDer(input);
    if (!cert)
        return 0;
    (void)cert->subjectOU();
    (void)cert->subjectO();
    (void)cert->notAfterText();
    for (const char* oid : {zkw::card::kOidFundAccount, zkw::card::kOidEntityId, zkw::card::kOidOrgCode})
        (void)cert->extension(oid);
    zkwfuzz::check(zkw::card::Certificate::fromBase64(cert->base64Line()).has_value());
    return 0;
}
