// A report template of any bytes: the template or a reason with its line, never a crash.

#include "FuzzSupport.h"
#include "ReportTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QString error;
    const auto t = zkw::report::ReportTemplate::parse(zkwfuzz::bytes(data, size), &error);
    zkwfuzz::check(t.has_value() != !error.isEmpty());
    if (t) {
        (void)t->objectNames();
        (void)t->variableNames();
        (void)t->fieldNames();
    }
    return 0;
}
