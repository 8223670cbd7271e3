#pragma once

// The post of an upload file to the business host's upload servlet: the file's bytes as they are stored,
// under a multipart content type, on a client of its own with the signed transport's TLS settings and
// headers, without the login block.

#include "TransportReply.h"

#include <QString>

// "XXXXXXXX_CCM_boundary": eight upper-case hexadecimal digits of a random number below 2^31 - 1.
QString UploadBoundary();

// Posts the file to url; the reply decoded as UTF-8. A file that cannot be read sends nothing
// (TransportError with NetError::File and the reason in detail).
TransportReply PostUploadFile(const QString& url, const QString& fileName);
