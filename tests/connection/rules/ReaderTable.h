#pragma once

// Tables of replies for one reply reader: what each reply leaves in the records, the result, and the
// message with its icon. Transport failures come as the transports report them.

#include "Catalogue.h"
#include "Records.h"
#include "ReplyFixtures.h"
#include "ScriptedUi.h"

#include <QList>
#include <QString>

#include <functional>

namespace zkwtest::readers {

inline const QString kBusy = QStringLiteral("系统繁忙，请稍后再试，请避开业务高峰期操作。");
inline const QString kTimeout = QStringLiteral("网络连接超时，业务可能已经办理，请稍后查询结果，请勿重复提交。");

using zkwtest::answer;
using zkwtest::failure;

inline const TransportReply kTimedOut = failure(zkw::net::NetError::Timeout);
inline const TransportReply kRefused = failure(zkw::net::NetError::Connect);
inline const TransportReply kBadCertificate = failure(zkw::net::NetError::Tls);

struct Row {
    const char* label;
    TransportReply reply;
    bool result;
    QString records;      // the snapshot after the reader
    QString message = {}; // empty: none shown
    zkw::ui::MsgIcon icon = zkw::ui::MsgIcon::Error;
};

struct Table {
    OperationReader read;
    Transport via;
    std::function<void()> prefill; // what the records held before
    std::function<QString()> snapshot;
};

inline void check(const Table& t, const QList<Row>& rows)
{
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        ResetGlobalRecords();
        t.prefill();
        zkwtest::ScriptedUi ui;
        if (!row.message.isEmpty())
            ui.expectMessage(row.message, zkw::ui::IDOK, row.icon);
        EXPECT_EQ(t.read(row.reply, t.via), row.result);
        EXPECT_EQ(t.snapshot(), row.records);
    }
}

inline QString flag(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

} // namespace zkwtest::readers
