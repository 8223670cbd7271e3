// The social-insurance salary file on any bytes: every non-blank line read as an account of at most 12
// characters, or the file refused naming a line; never a crash.

#include "FuzzSupport.h"
#include "SocialSalaryLines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QString error;
    const auto lines = ReadSocialSalaryLines(zkwfuzz::bytes(data, size), &error);
    if (!lines) {
        zkwfuzz::check(error.startsWith(QStringLiteral("第")));
        return 0;
    }
    for (const SocialSalaryLine& l : *lines)
        zkwfuzz::check(l.account.size() <= 12);
    return 0;
}
