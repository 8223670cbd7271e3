// Every reply reader of the catalogue on both transports, the result box's reading and the per-person failure
// text of a refused upload, over any reply text.

#include "Amounts.h"
#include "Catalogue.h"
#include "FileUpload.h"
#include "OnlineFuzzSupport.h"
#include "Records.h"
#include "ZLResultText.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    installSilentInteraction();
    ConnectionHooks().importDepositBranches = [](const QString& json) { return json.size() % 2 == 0; };
    ConnectionHooks().importClearingBanks = ConnectionHooks().importDepositBranches;
    ConnectionHooks().openDateOf = [](const QString& zhlx) { return zhlx + QStringLiteral("0101"); };
    ConnectionHooks().clearingBankName = [](const QString& code) { return code; };
    TransportReply reply;
    reply.outcome = SendOutcome::Answered;
    reply.text = inputText(data, size);
    for (const auto family : {UnitAccountOperations(), DebitAndDictionaryOperations(), StaffOperations(), PaymentOperations()}) {
        for (const TOperation& op : family) {
            for (const Transport via : {Transport::Signed, Transport::Browser}) {
                ResetGlobalRecords();
                op.reader(reply, via);
            }
        }
    }
    // The readers of the operations after a file upload.
    for (const TOperation& op : AfterUploadOperations()) {
        for (const Transport via : {Transport::Signed, Transport::Browser}) {
            ResetGlobalRecords();
            op.reader(reply, via);
        }
    }
    // The result box's reading of a refused submission's answer.
    ZLResultText(QStringLiteral("0"), reply.text, QStringLiteral("封存"));
    // A person's failure text is one of the fixed texts or taken from the answer (never longer than it), for
    // an account the answer names or not.
    ResetGlobalRecords();
    FtpParams.ErrorMsgRecordInfo = reply.text;
    for (const QString& account : {QString(), reply.text.right(12)}) {
        QString text;
        InTransitText(reply.text, account, text);
        if (!text.isEmpty() && text != QStringLiteral("单位有汇缴在途") && text != QStringLiteral("单位有补缴在途") &&
            text.size() > reply.text.size())
            abort();
    }
    return 0;
}
