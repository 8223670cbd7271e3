#pragma once

// The direct-connect staff businesses end to end: the opening unit against the stand-in centre over TLS
// with a SoftHSM card, the windows of the connection installed, the result box and the log rows. Every
// case runs on both transports (the parameter is the transport switch): the same key lists go out, signed
// in the body or in the browser's address, and the centre separates the after-upload fields by "; " for
// the browser.

#include "ConnectionWindows.h"
#include "DirectConnectLog.h"
#include "FileUpload.h"
#include "OpeningFixture.h"
#include "OperationsFixture.h"
#include "TfZLresult.h"

#include <QPushButton>

#include <optional>
#include <string>
#include <vector>

namespace zkwtest {

class DirectConnectEndToEnd : public OperationsTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        OperationsTest::SetUp();
        SeedOpeningUnit(dm->Conn);
        WebConnInfo.sConnType = QString::fromLatin1(GetParam());
        SysInfo.isConn = true;
        SysInfo.WatchCardId = kCardId;
        InstallConnectionWindows();
        // The upload runs without its progress window: its failures then show as messages.
        UploadWindowHook() = nullptr;
    }
    void TearDown() override
    {
        DirectConnectWindows() = {};
        JCJSRows.clear();
        OperationsTest::TearDown();
    }

    bool browser() const { return QByteArray(GetParam()) != "1"; }
    // The key list of request i: signed in the body on the signed transport, unsigned in the address of a
    // GET to the data host on the browser transport.
    QByteArray keys(int i)
    {
        if (!browser())
            return signedKeys(i);
        const auto log = centre->requests();
        if (i >= log.size())
            return "(no request)";
        EXPECT_EQ(log[i].host, zkw::fake::Host::Data);
        EXPECT_EQ(log[i].method, QStringLiteral("GET"));
        EXPECT_FALSE(log[i].login.present);
        EXPECT_TRUE(log[i].body.isEmpty());
        return log[i].query;
    }
    // The upload itself goes to the business host whatever the switch: request i, checked as such.
    zkw::fake::RecordedRequest upload(int i)
    {
        const auto log = centre->requests();
        if (i >= log.size()) {
            ADD_FAILURE() << "no request " << i;
            return {};
        }
        EXPECT_EQ(log[i].host, zkw::fake::Host::Business);
        EXPECT_EQ(log[i].method, QStringLiteral("POST"));
        return log[i];
    }
    // An after-upload answer as the centre words it on this transport.
    QByteArray answer(const char* fields) const
    {
        QByteArray text(fields);
        return browser() ? text.replace(";", "; ") : text;
    }
    QStringList paths()
    {
        QStringList out;
        for (const auto& r : centre->requests())
            out << r.path;
        return out;
    }
    QStringList zlRows()
    {
        return column(dm->Conn, "select ifnull(operid, '') || ' ' || result || ' ' || ifnull(remark, '') from ZLOperSerial "
                                "order by rowid");
    }
    // The result box of business `ywlx`, looked at and closed.
    static std::function<int(QDialog*)> resultBox(const QString& flag, const QString& ywlx)
    {
        return [flag, ywlx](QDialog* d) {
            auto* box = qobject_cast<TfZLresult*>(d);
            EXPECT_NE(box, nullptr);
            EXPECT_EQ(ZLRetFlag, flag);
            EXPECT_EQ(ZLRetYwlx, ywlx);
            if (box)
                box->btnExit->click();
            return 0;
        };
    }
    static QString servlet(const char* name) { return root(QStringLiteral("/") + QLatin1String(name)); }
    // A silent centre counts as stalled at once, so a time-out case ends quickly.
    void stallAtOnce()
    {
        options.lowSpeedLimitBytes = 1 << 20;
        web = std::make_unique<TfWeb2>(options);
        fWeb2 = web.get();
        TfWeb::client().setOptions(options);
    }
};

inline const QString kBusyText = QStringLiteral("系统繁忙，请稍后再试，请避开业务高峰期操作。");
inline const QString kTimeoutText = QStringLiteral("网络连接超时，业务可能已经办理，请稍后查询结果，请勿重复提交。");

// One way an upload and the operation after it can fail.
struct UploadFailure {
    const char* label;
    zkw::fake::CannedReply post;
    std::optional<zkw::fake::CannedReply> operation; // none: the post failed and the operation is never sent
    QString message;                                 // the message the user sees, empty for none
    QStringList rows;                                // ZLOperSerial afterwards
};

// The failures every upload business meets: the centre's refusal (its answer and rows), busy, a page instead
// of an answer (`withPage`), a time-out, and an upload the centre answered with an error. `rowsOtherwise`
// is what the log holds after the failures other than the refusal.
inline std::vector<UploadFailure> UploadFailures(const QByteArray& refusal, const QStringList& refusalRows,
                                                 const QStringList& rowsOtherwise = {}, bool withPage = true)
{
    using zkw::fake::CannedReply;
    CannedReply hang;
    hang.hang = true;
    std::vector<UploadFailure> cases = {
        {"refused", CannedReply("f.bz2"), CannedReply(refusal), QString(), refusalRows},
        {"busy", CannedReply("f.bz2"), CannedReply("busy"), kBusyText, rowsOtherwise},
    };
    if (withPage)
        cases.push_back({"page", CannedReply("f.bz2"), CannedReply("<html>oops</html>"), QString(), rowsOtherwise});
    cases.push_back({"time-out", CannedReply("f.bz2"), hang, kTimeoutText, rowsOtherwise});
    cases.push_back({"upload answered error", CannedReply("error\n"), std::nullopt, QStringLiteral("上传文件失败！"),
                     rowsOtherwise});
    return cases;
}

inline std::string TransportName(const ::testing::TestParamInfo<const char*>& info)
{
    return QByteArray(info.param) == "1" ? "Signed" : "Browser";
}

} // namespace zkwtest
