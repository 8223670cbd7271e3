#pragma once

// The catalogue of the centre's text operations: per name the servlet path, the key list, the few
// differences of the browser transport and the one reply reader both transports share. A business fills
// the request record, names the operation in SysInfo.Op and runs it; the answer is left in the records.

#include "TransportReply.h"

#include <QString>

#include <functional>
#include <span>

class TfWeb2;

enum class Transport { Signed, Browser };

// The field separator of the replies the browser splits at "; " (";" on the signed transport).
QString SeparatorOf(Transport via);

// Reads one reply into the operation's records and shows its messages; true = the centre accepted (as
// each operation defines it). A reply that was never sent (card cancelled or failed) never reaches it.
using OperationReader = bool (*)(const TransportReply& reply, Transport via);

enum OperationFlag : unsigned {
    BrowserPost = 1,    // the browser posts the key list as the body, to the path without "?"
    BrowserNoQuery = 2, // the browser sends no key list, to the path without "?"
};

struct TOperation {
    const char16_t* name;
    const char16_t* path;          // as the signed transport posts to it, "?" and fixed keys included
    QString (*keys)();             // the key list as sent, values escaped or encoded; nullptr = none
    OperationReader reader;        // named after the browser transport's handler
    unsigned flags = 0;
    QString (*pathOf)() = nullptr; // the path, when the request record chooses it
    // Sends the request itself instead of the key list (the payment orders: a signed business string on a
    // connection of its own).
    TransportReply (*sender)(const TOperation& op, Transport via) = nullptr;
};

// The operations of one family (Parts of the catalogue), in the catalogue's order.
std::span<const TOperation> UnitAccountOperations();
std::span<const TOperation> DebitAndDictionaryOperations();
std::span<const TOperation> StaffOperations();
std::span<const TOperation> PaymentOperations();

const TOperation* FindOperation(const QString& name);

// "1" selects the signed transport; any other value the browser transport.
bool UsesSignedTransport();
// The signed transport of the run (fWeb2); an error when the main window has not created it.
TfWeb2& SignedTransport();

// Runs SysInfo.Op on the transport the settings choose. A name outside the catalogue sends nothing and
// gives false.
bool RunCurrentOperation();

// Values in a key list: "raw" ones as they stand with only what a form decoder would change escaped,
// "encoded" ones (free texts that may hold Chinese) as UTF-8 percent escapes.
class TKeyList {
public:
    // `key` as the catalogue writes it, separator and "=" included ("&code=").
    TKeyList& raw(const QString& key, const QString& value);
    TKeyList& enc(const QString& key, const QString& value);
    TKeyList& fixed(const QString& text);
    // "&code=" + SysInfo.Account (or "code=" first in the list).
    TKeyList& code(const QString& key = QStringLiteral("&code="));
    operator QString() const { return text_; }
    // Account type "10" / "20" as the key "type" carries it ("1" / "2"; empty for any other).
    static QString accountType(const QString& zhlx);

private:
    QString text_;
};

// The key list of the operations that send the unit alone: "code=" + SysInfo.Account.
QString UnitCodeKeys();

// What other parts of the system lend the connection's rules: installed by the program, recorded by tests.
struct TConnectionHooks {
    // ImportDepositBranches / ImportClearingBanks: replace a dictionary from the centre's JSON list; each
    // shows its own message on failure.
    std::function<bool(const QString& json)> importDepositBranches;
    std::function<bool(const QString& json)> importClearingBanks;
    // TfWeb2.ftpDownloadFile(servlet, parameters, local file): a download with its progress form; the
    // outcome in FtpParams.
    std::function<void(const QString& servlet, const QString& params, const QString& localFile)> ftpDownloadFile;
    // The payment readers' local lookups: OpenDateOf(account type), and the bank name of a clearing code
    // in Dic_QingSuan (empty when there is none).
    std::function<QString(const QString& zhlx)> openDateOf;
    std::function<QString(const QString& qsAccount)> clearingBankName;
};
TConnectionHooks& ConnectionHooks();
