#pragma once

// The centre's text reply as the operation readers see it: the trimmed text, its fields, and whether the
// transport delivered an answer at all.

#include "TransportReply.h"

#include <QString>
#include <QStringList>

// What the centre answers when it is overloaded, and what the readers show or keep for it.
extern const QString kBusyText;
// What the readers show for a reply they cannot read, in the centre's two wordings.
extern const QString kNetworkFailed;
extern const QString kNetworkFailedMark;

class TTextReply {
public:
    // Fields split at `separator` (";" by default; a few browser readers split at "; ").
    explicit TTextReply(const TransportReply& reply, const QString& separator = QStringLiteral(";"));

    bool answered() const { return reply_.answered(); }
    // The reply as received (the browser's body text is trimmed already).
    const QString& raw() const { return reply_.text; }
    // Trimmed; empty when there was no answer.
    const QString& text() const { return text_; }
    bool busy() const { return answered() && text_ == QLatin1String("busy"); }
    // Field n, trimmed; empty beyond the last field and when there was no answer, so that a transport
    // error never reads as "0" or "1".
    QString field(int n) const { return fields_.value(n); }
    int fieldCount() const { return int(fields_.size()); }
    // Everything after the first separator, trimmed: a payload that may hold the separator itself.
    QString rest() const;
    // The message for an unusable reply: the time-out text after a time-out, else the reader's own.
    QString failText(const QString& readerText) const { return TransportErrorText(reply_, readerText); }

private:
    TransportReply reply_;
    QString separator_;
    QString text_;
    QStringList fields_;
};

// How a reader treats "busy": its message shown, or the text kept in FtpParams.ErrorMsg for a caller
// that shows or logs it.
enum class BusyRule { Show, Keep };
// True when the reply was "busy" (and has been dealt with by the rule).
bool HandleBusy(const TTextReply& reply, BusyRule rule);

// The answer of a business with three outcomes: accepted, refused with the centre's reason, or no usable
// reply (false: the caller logs nothing).
struct TOutcome {
    bool* bSucceed = nullptr;
    QString* retMsg = nullptr;
    int reasonField = 2;          // where the refusal's reason stands
    bool reasonOnAccept = false;  // the same field also kept on acceptance
    QString* operid = nullptr;    // the trace number, when the business has one
    int operidField = 1;
    bool operidOnRefusal = false;
    bool refusalResult = true;    // what a refusal returns
    BusyRule busy = BusyRule::Show;
    QString failure;              // shown for any other reply
};
bool ReadOutcome(const TTextReply& reply, const TOutcome& outcome);
