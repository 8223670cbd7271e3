#pragma once

// The batch transfer-in tests' unit: the transfer-in stand-in centre answering "转入验证1" per ID number and
// each upload from a queue, and workbooks in the import layout.

#include "BatchTransferIn.h"
#include "ImportSheets.h"
#include "TransferInFixture.h"
#include "Workbook.h"

#include <QMap>
#include <deque>

namespace zkwtest {

// What the stand-in centre answers to the check of one person.
struct CheckReply {
    bool ok = true;
    QString name; // the name the centre holds, or its refusal
};

class BatchTransferInFixture : public TransferInFixture {
protected:
    void SetUp() override
    {
        TransferInFixture::SetUp();
        SysInfo.isConn = SysInfo.isZRZL = SysInfo.isPLZL = true;
        DBFormInfo = {};
        DBFormInfo.FormCaption = QStringLiteral("批量转入");
        DBFormInfo.isZL = true;
        TransferInCentreHooks().confirm = [this] {
            confirms << ZRCK.Name + u'|' + ZRCK.id_card_num + u'|' + ZRCK.zjlx + u'|' + ZRCK.ZHLX + u'|' + ZRCK.pri_account;
            const CheckReply r = centre.value(ZRCK.id_card_num, CheckReply{true, ZRCK.Name});
            ZRCK.Return_name = r.name;
            return r.ok;
        };
        TransferInCentreHooks().upload = [this] {
            if (!replies.empty()) {
                reply = replies.front();
                replies.pop_front();
            }
            upload();
        };
    }

    // A workbook of the header row and the given rows, as text cells (an empty text leaves the cell empty).
    QString book(const QList<QStringList>& data)
    {
        return WriteSheet(SheetOf({"姓名", "证件号码", "账户类型", "公积金账号", "填表日期", "证件类型"}, data),
                          dir.file(QStringLiteral("list.xls")));
    }

    QMap<QString, CheckReply> centre; // by ID number; a person not named is confirmed under the typed name
    std::deque<UploadReply> replies;
};

// A list row as the list holds it: number, name, ID, type, account, date, ID type, message.
inline QStringList listRow(const char* no, const char* name, const QString& id, const char* type, const char* account,
                           const char* cardType = "身份证", const char* message = "")
{
    return {no, QString::fromUtf8(name), id, QString::fromUtf8(type), account, "20240615", QString::fromUtf8(cardType),
            QString::fromUtf8(message)};
}

} // namespace zkwtest
