/*
 * Runs the transfer-in code without a network by swapping the callbacks behind
 * TransferInCentreHooks() for lambdas that record their input. The check answers with
 * confirmAnswer; the upload reads the file the program has just written and puts reply into
 * FtpParams, from where the program takes the outcome. Tests set those two fields first, run the
 * code, then compare the recorded lists and the database rows. The lists grow through a whole
 * test, so a later check sees the earlier calls too.
 */
#pragma once

// The transfer-in tests' unit: the opening unit with the code lists of the transfer, and a stand-in for the
// centre's check, the upload with its "转移" and the result box.

#include "OpeningFixture.h"
#include "RecordFile.h"
#include "TransferIn.h"

#include "CodeLists.h"
#include "DirectConnectLog.h"

#include <QFile>
#include <QStringEncoder>

namespace zkwtest {


inline const char* const kConfirm = "直联业务，提交正式受理，您是否确认提交？";

// Test texts are UTF-8 literals, but the ZR file is GB18030, so expected contents are converted
// before the bytes are compared.
inline QByteArray gb(const char* text) { return QStringEncoder("GB18030").encode(QString::fromUtf8(text)); }

// What the stand-in centre does with one upload.
struct UploadReply {
    int isSuccess = 1;
    QString operid;          // empty: the upload failed before the centre answered (operid untouched)
    QString recordInfo;
};

class TransferInFixture : public OpeningFixture {
protected:
    void SetUp() override
    {
        OpeningFixture::SetUp();
        SysInfo.Account = QStringLiteral("887460931205");
        LoadCodeListsFrom(dm->aqTemp);
        // Saved before the assignment below; afterwards the program's own callbacks could no
        // longer be read back.
        program_ = TransferInCentreHooks();
        TransferInCentreHooks() = {[this] {
                                       confirms << ZRCK.Name + u'|' + ZRCK.id_card_num + u'|' + ZRCK.zjlx + u'|' + ZRCK.ZHLX +
                                                       u'|' + ZRCK.pri_account;
                                       return confirmAnswer;
                                   },
                                   [this] { upload(); },
                                   [this](const QString& flag, const QString& ywlx) { results << flag + u'/' + ywlx; }};
    }
    void TearDown() override
    {
        // The lambdas capture this, so they must be gone before the fixture is destroyed; a later
        // test would otherwise call into a dead object.
        TransferInCentreHooks() = program_;
        OpeningFixture::TearDown();
    }

    void upload()
    {
        // Reads the file at the moment of the upload, which proves that it is complete on disk by
        // then.
        QFile f(FtpParams.LocalFile);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        sent << f.readAll();
        // Logged before the reply is stored, so the last field is the trace number the upload
        // started with. A line ending in a blank means that it was empty.
        uploads << SysInfo.Op + u' ' + FtpParams.accountType + u' ' + QString::number(FtpParams.Num) + u' ' + ZY.iAccount +
                       u' ' + ZY.CAccount + u' ' + ZY.Num + u' ' + QString::number(ZY.zhytype) + u' ' + FtpParams.operid;
        FtpParams.isSuccess = reply.isSuccess;
        if (!reply.operid.isEmpty())
            FtpParams.operid = reply.operid;
        FtpParams.ErrorMsgRecordInfo = reply.recordInfo;
    }

    // Lists four tables in a fixed sequence: ZY, BG, ZL and the audit log, by rowid within each.
    // An empty list thus proves that no trace of a transfer stayed. ifnull guards the columns that
    // may be null, because in SQLite a null operand makes the whole concatenation null.
    QStringList transferRows()
    {
        QStringList out;
        out << rows("select 'ZY ' || operid || ' ' || workdate || ' ' || zhlx || ' ' || pri_account || ' ' || zylx || ' ' || "
                    "out_unit_code || ' ' || out_unit_name from RPT_ZY order by rowid");
        out << rows("select 'BG ' || operid || ' ' || workdate || ' ' || zhlx || ' ' || pri_account || ' ' || name || ' ' || "
                    "id_card_num || ' ' || ywlx || ' [' || zy || '] ' || flag || ' ' || isZL from RPT_BG order by rowid");
        out << rows("select 'ZL ' || ifnull(operid, '') || ' ' || zhlx || ' ' || ywlx || ' ' || pri_account || ' ' || name || "
                    "' ' || id_card_num || ' ' || workdate || ' [' || out_unit_code || out_unit_name || '] ' || result || "
                    "' ' || ifnull(remark, '') from ZLOperSerial order by rowid");
        out << rows("select 'log ' || opertype || ' ' || opermemo from OperSerial order by rowid");
        return out;
    }

    // Sets no card type; the files built from such entries carry 01A.
    static TZHY entry(const char* name, const char* id, const char* account, const char* zhlx)
    {
        TZHY e;
        e.Name = QString::fromUtf8(name);
        e.CardId = QString::fromLatin1(id);
        e.Account = QString::fromLatin1(account);
        e.ZHLX = QString::fromLatin1(zhlx);
        return e;
    }

    TransferInCentre program_;
    bool confirmAnswer = true;
    UploadReply reply{1, QStringLiteral("T20240615001"), {}};
    QStringList confirms, uploads, results;
    QList<QByteArray> sent;
};

} // namespace zkwtest
