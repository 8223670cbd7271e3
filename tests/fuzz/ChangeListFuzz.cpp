// The centre's change list of a month over any bytes: read or refused with a reason naming its line.

#include "ChangeListFile.h"
#include "FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QString reason;
    const auto list = ParseChangeListBytes(zkwfuzz::bytes(data, size), reason);
    if (!list) {
        if (reason.isEmpty())
            std::abort();
        return 0;
    }
    if (!list->summary.isEmpty() && list->summary.size() != 8)
        std::abort();
    for (const auto* records : {&list->basic, &list->supplementary})
        for (const ChangeListRecord& r : *records)
            if (r.account.isEmpty() || r.code.isEmpty() || r.line < 1)
                std::abort();
    return 0;
}
