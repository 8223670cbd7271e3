/*
 * Parses a certificate with OpenSSL and reads single fields from it on request. The accessors
 * don't test x509_, so they need an object made by fromDer or fromBase64. Copies share one X509,
 * which is freed with the last of them.
 */
#include "Certificate.h"

#include <openssl/asn1.h>
#include <openssl/objects.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace zkw::card {

namespace {

QString asn1Utf8(const ASN1_STRING* s)
{
    if (!s)
        return {};
    unsigned char* out = nullptr;
    const int n = ASN1_STRING_to_UTF8(&out, s);
    // OpenSSL has no character set for some types, octet strings among them; their bytes are then
    // read as Latin-1, one character per byte.
    if (n < 0)
        return QString::fromLatin1(reinterpret_cast<const char*>(ASN1_STRING_get0_data(s)), ASN1_STRING_length(s));
    QString text = QString::fromUtf8(reinterpret_cast<const char*>(out), n);
    OPENSSL_free(out);
    return text;
}

QString subjectEntry(X509* x, int nid)
{
    X509_NAME* name = X509_get_subject_name(x);
    const int i = X509_NAME_get_index_by_NID(name, nid, -1);
    if (i < 0)
        return {};
    return asn1Utf8(X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, i)));
}

} // namespace

std::optional<Certificate> Certificate::fromDer(const QByteArray& der)
{
    const auto* p = reinterpret_cast<const unsigned char*>(der.constData());
    X509* x = d2i_X509(nullptr, &p, der.size());
    if (!x)
        return std::nullopt;
    Certificate c;
    c.der_ = der;
    c.x509_.reset(x, X509_free);
    return c;
}

std::optional<Certificate> Certificate::fromBase64(const QByteArray& base64)
{
    // Without the abort option Qt would skip invalid characters and decode the rest; trimming
    // first lets a trailing line break pass.
    auto decoded = QByteArray::fromBase64Encoding(base64.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return fromDer(*decoded);
}

QString Certificate::subjectOU() const { return subjectEntry(x509_.get(), NID_organizationalUnitName); }
QString Certificate::subjectO() const { return subjectEntry(x509_.get(), NID_organizationName); }

QDate Certificate::notAfterDate() const
{
    struct tm t = {};
    if (ASN1_TIME_to_tm(X509_get0_notAfter(x509_.get()), &t) != 1)
        return {};
    // tm_year counts from 1900 and tm_mon from 0: 130, 0 and 31 give 2030-01-31, which
    // notAfterText turns into "20300131". An unreadable time gives a null date and so an empty
    // text.
    return QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
}

QString Certificate::notAfterText() const { return notAfterDate().toString(QStringLiteral("yyyyMMdd")); }

std::optional<QString> Certificate::extension(const char* oid) const
{
    // The 1 accepts dotted numbers only, not OpenSSL's names for objects.
    ASN1_OBJECT* obj = OBJ_txt2obj(oid, 1);
    if (!obj)
        return std::nullopt;
    const int i = X509_get_ext_by_OBJ(x509_.get(), obj, -1);
    ASN1_OBJECT_free(obj);
    if (i < 0)
        return std::nullopt;
    const ASN1_OCTET_STRING* value = X509_EXTENSION_get_data(X509_get_ext(x509_.get(), i));
    const unsigned char* p = ASN1_STRING_get0_data(value);
    // The extension's octet string normally wraps a second DER value, whose tag tells the string
    // type. When the content doesn't parse, its bytes are returned as text.
    ASN1_TYPE* type = d2i_ASN1_TYPE(nullptr, &p, ASN1_STRING_length(value));
    if (!type)
        return asn1Utf8(value);
    QString text;
    switch (type->type) {
    case V_ASN1_UTF8STRING:
    case V_ASN1_PRINTABLESTRING:
    case V_ASN1_IA5STRING:
    case V_ASN1_BMPSTRING:
    case V_ASN1_T61STRING:
    case V_ASN1_VISIBLESTRING:
    case V_ASN1_OCTET_STRING:
        text = asn1Utf8(type->value.asn1_string);
        break;
    default:
        // For a type outside the list the text covers the whole encoded value, tag and length
        // included.
        text = asn1Utf8(value);
    }
    ASN1_TYPE_free(type);
    return text;
}

} // namespace zkw::card
