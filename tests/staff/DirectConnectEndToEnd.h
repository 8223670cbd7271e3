#pragma once

// The direct-connect staff businesses end to end: the opening unit against the stand-in centre over TLS
// with a SoftHSM card, the windows of the connection installed, the result box and the log rows.

#include "ConnectionWindows.h"
#include "DirectConnectLog.h"
#include "FileUpload.h"
#include "OpeningFixture.h"
#include "OperationsFixture.h"
#include "TfZLresult.h"

#include <QPushButton>

namespace zkwtest {

class DirectConnectEndToEnd : public OperationsTest {
protected:
    void SetUp() override
    {
        OperationsTest::SetUp();
        SeedOpeningUnit(dm->Conn);
        WebConnInfo.sConnType = QStringLiteral("1");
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
};

} // namespace zkwtest
