#pragma once

// A stand-in centre for the unsealing upload while it lives: keeps each file, answers as told and records
// the result boxes; the program's hooks come back when it goes.

#include "Records.h"
#include "Unsealing.h"

#include <QFile>
#include <gtest/gtest.h>

namespace zkwtest {

class UnsealingStandIn {
public:
    UnsealingStandIn() : program_(UnsealingCentreHooks())
    {
        UnsealingCentreHooks() = {[this] {
                                      QFile f(FtpParams.LocalFile);
                                      EXPECT_TRUE(f.open(QIODevice::ReadOnly));
                                      sent << f.readAll();
                                      uploads << SysInfo.Op + u' ' + FtpParams.accountType + u' ' +
                                                     QString::number(FtpParams.Num);
                                      operIdsAtUpload << FtpParams.operid;
                                      const bool refused = FtpParams.accountType == refusedType;
                                      FtpParams.isSuccess = refused ? 0 : isSuccess;
                                      FtpParams.operid = traceNo;
                                      FtpParams.ErrorMsg = refused ? QStringLiteral("启封失败") : errorMsg;
                                      FtpParams.ErrorMsgRecordInfo = recordInfo;
                                  },
                                  [this](const QString& flag, const QString& ywlx) { boxes << flag + u'/' + ywlx; }};
    }
    ~UnsealingStandIn() { UnsealingCentreHooks() = program_; }
    UnsealingStandIn(const UnsealingStandIn&) = delete;
    UnsealingStandIn& operator=(const UnsealingStandIn&) = delete;

    int isSuccess = 1;
    QString traceNo = QStringLiteral("T20240615009");
    QString errorMsg, recordInfo;
    QString refusedType; // the account type ("1", "2") whose file the centre refuses whatever else is told
    QStringList uploads, operIdsAtUpload, boxes; // boxes: the result boxes, "flag/ywlx"
    QList<QByteArray> sent;

private:
    UnsealingCentre program_;
};

} // namespace zkwtest
