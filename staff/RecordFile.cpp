/*
 * Builds the upload files for changes to accounts and readies the shared settings for sending
 * them. Each builder turns a list of persons into a TRecordFile: a header and records whose fields
 * have fixed positions. RecordFileBytes joins these into lines and encodes them, WriteUploadBytes
 * puts the bytes on disk, and PrepareRecordUpload goes through that chain before it fills
 * FtpParams and SysInfo.Op; it does not start the transfer itself. The writing functions return an
 * empty string for success and a message otherwise.
 */
#include "RecordFile.h"

#include "AccountData.h"
#include "Amounts.h"
#include "BusinessRecords.h"
#include "Records.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringEncoder>

namespace {

// Ends every field, the last one included: the fields 1 and A become 1<>A<> before the line break.
const QString kSeparator = QStringLiteral("<>");

QString countText(qsizetype n) { return QString::number(n); }

const QString kBasicZhlx = QStringLiteral("10");

// A file of the unit's own accounts; its header's count follows once the records are in.
TRecordFile unitFile(const QString& kind, bool basic)
{
    TRecordFile f;
    f.kind = kind;
    f.basic = basic;
    f.header = {basic ? SysInfo.Account : SuppAccountOf(SysInfo.Account),
                basic ? QStringLiteral("1") : QStringLiteral("2")};
    return f;
}

// Call it once, after the last record is in: it fixes the present number of records as the
// header's third field.
void addCount(TRecordFile& f) { f.header.append(countText(f.records.size())); }

// The record of a stop: the account, the monthly deposit, the state asked for and the term.
QStringList stopRecord(qsizetype n, const QString& account, const QString& deposit, const QString& state,
                       const QString& term)
{
    // Positions left unset stay empty but are still written with their separator, so the later
    // fields keep their places. Indexes count from 0.
    QStringList fields(25);
    fields[0] = countText(n);
    fields[1] = QStringLiteral("1");
    fields[3] = account;
    fields[9] = deposit;
    fields[23] = state;
    fields[24] = term;
    return fields;
}

// The record of a move between units (transfer in or out, sealing into the centre's account).
QStringList moveRecord(qsizetype n, const QString& account, const QString& code, const QString& id,
                       const QString& name, const QString& deposit)
{
    return {countText(n), account, code, id, name, deposit, QStringLiteral("01A")};
}

// The persons of one account type, numbered 1..n in the file.
template <typename Person, typename Record>
TRecordFile unitFileOf(const QString& kind, bool basic, const QList<Person>& list, QString Person::*zhlx,
                       Record record)
{
    // Comparing the test for type 10 with `basic` sends every other type, an empty one too, to the
    // supplementary file. The number comes from the records kept so far, so skipped persons leave
    // no gap.
    TRecordFile f = unitFile(kind, basic);
    for (const Person& p : list)
        if ((p.*zhlx == kBasicZhlx) == basic)
            f.records.append(record(f.records.size() + 1, p));
    addCount(f);
    return f;
}

// Whole yuan of half an amount, a half rounded away from zero.
QString halfYuanText(qint64 fen)
{
    // Rounds the absolute value, because integer division cuts towards zero. For 12300 fen, (12300
    // + 100) / 200 = 62, from 61.50 yuan; -12300 gives -62, where adding 100 to the negative
    // amount would give -61.
    const qint64 a = fen < 0 ? -fen : fen;
    const qint64 yuan = (a + 100) / 200;
    return QString::number(fen < 0 ? -yuan : yuan);
}

} // namespace

QString RecordFilePath(const TRecordFile& file, const QDate& day)
{
    // AppPath is joined as it stands, so it must end with a slash. A second file of the same kind,
    // account type and unit on one day gets the same path and replaces the first.
    return SysInfo.AppPath + QStringLiteral("upload/") + file.kind + (file.basic ? QStringLiteral("_jb_") : QStringLiteral("_bc_")) +
           SysInfo.Account + u'_' + day.toString(QStringLiteral("yyyyMMdd"));
}

std::optional<QByteArray> RecordFileBytes(const TRecordFile& file, QString* error)
{
    QString text;
    auto addLine = [&](const QStringList& fields, int line) {
        for (const QString& f : fields) {
            // A separator or line break inside a field would shift everything after it, so the
            // whole file is refused and the text is not altered.
            if (f.contains(kSeparator) || f.contains(u'\r') || f.contains(u'\n')) {
                if (error)
                    *error = QStringLiteral("第%1行的内容“%2”含有“<>”或换行符，不能写入上传文件！").arg(line).arg(f);
                return false;
            }
            text += f + kSeparator;
        }
        text += QStringLiteral("\r\n");
        return true;
    };
    int line = 0;
    if (!file.header.isEmpty() && !addLine(file.header, ++line))
        return std::nullopt;
    for (const QStringList& r : file.records)
        if (!addLine(r, ++line))
            return std::nullopt;
    return EncodeUploadText(text, error);
}

QString WriteRecordFile(const TRecordFile& file, const QString& path)
{
    QString error;
    const std::optional<QByteArray> bytes = RecordFileBytes(file, &error);
    if (!bytes)
        return error;
    return WriteUploadBytes(*bytes, path);
}

QString WriteUploadBytes(const QByteArray& bytes, const QString& path)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QStringLiteral("无法建立文件夹：") + QFileInfo(path).absolutePath();
    // QSaveFile replaces the target only in commit(), so a failed write leaves an earlier file as
    // it was.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
        const QString reason = out.errorString();
        out.cancelWriting();
        return reason;
    }
    return out.commit() ? QString() : out.errorString();
}

std::optional<QByteArray> EncodeUploadText(const QString& text, QString* error)
{
    QStringEncoder encoder("GB18030");
    QByteArray bytes = encoder.encode(text);
    // Has to be asked after encoding: encode() returns bytes even when a character could not be
    // converted.
    if (encoder.hasError()) {
        if (error)
            *error = QStringLiteral("上传文件含有无法保存的字符！");
        return std::nullopt;
    }
    return bytes;
}

QString PrepareRecordUpload(const TRecordFile& file, const QString& op)
{
    const QString path = RecordFilePath(file, QDate::currentDate());
    // The file comes first: if it cannot be written, the shared settings below keep their former
    // values.
    if (const QString error = WriteRecordFile(file, path); !error.isEmpty())
        return error;
    SysInfo.Op = op;
    FtpParams.operid.clear();
    FtpParams.RemoteFile.clear();
    FtpParams.ErrorMsg.clear();
    FtpParams.ErrorMsgRecordInfo.clear();
    FtpParams.istocompress = true;
    FtpParams.isUP = true;
    FtpParams.isSuccess = 0;
    FtpParams.LocalFile = path;
    FtpParams.accountType = file.basic ? QStringLiteral("1") : QStringLiteral("2");
    FtpParams.Num = int(file.records.size());
    // These kinds need the count a second time, as text, in a structure of their own; the other
    // kinds have it only in FtpParams.Num.
    if (file.kind == QLatin1String("FC"))
        FC_ZL.Num = countText(file.records.size());
    else if (file.kind == QLatin1String("ZC") || file.kind == QLatin1String("ZR"))
        ZY.Num = countText(file.records.size());
    return {};
}

TRecordFile TransferInFile(const QList<TZHY>& list)
{
    TRecordFile f;
    f.kind = QStringLiteral("ZR");
    // The first person's type decides for the entire list and nobody is filtered out, so the list
    // must hold a single type. An empty list leaves the type empty.
    const QString zhlx = list.isEmpty() ? QString() : list.first().ZHLX;
    f.basic = zhlx == ZhlxCode(QStringLiteral("0"));
    // The header names a sealing account and not the unit's own. Since every person is kept, the
    // count can be written at once without addCount.
    f.header = {QString::fromUtf16(f.basic ? kSealingAccount : kSealingAccountSupp), ZhlxNo(zhlx), countText(list.size())};
    for (qsizetype i = 0; i < list.size(); ++i) {
        const TZHY& p = list[i];
        f.records.append(
            moveRecord(i + 1, p.Account, QStringLiteral("01"), p.CardId, p.Name, QStringLiteral("0")));
    }
    return f;
}

TRecordFile UnsealingFile(bool basic, const QList<TUnsealRecord>& rows)
{
    TRecordFile f = unitFile(QStringLiteral("QF"), basic);
    // No row is filtered by type: `basic` shapes only the file name and header, so the caller must
    // pass rows of one type.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const TUnsealRecord& r = rows[i];
        const QString half = halfYuanText(r.depositFen);
        const QString salary = FenShortText(r.salaryFen);
        QStringList fields(24);
        fields[0] = countText(i + 1);
        fields[1] = QStringLiteral("2");
        fields[3] = r.account;
        fields[5] = fields[6] = r.ratio;
        fields[9] = FenShortText(r.depositFen);
        fields[10] = QStringLiteral("01A");
        fields[11] = r.id;
        // Both fields get the same rounded half: a deposit of 123 yuan puts 62 in each, while
        // field 9 keeps the full amount.
        fields[14] = fields[15] = half;
        fields[16] = fields[17] = salary;
        fields[23] = QStringLiteral("01");
        f.records.append(fields);
    }
    addCount(f);
    return f;
}

TRecordFile PendingCloseStopFile(bool basic, const QList<TDXHTJ>& list)
{
    // Differs from the transfer stop in its state code and in its term, which is fixed at -1 here.
    return unitFileOf(QStringLiteral("XH"), basic, list, &TDXHTJ::sZHLX, [](qsizetype n, const TDXHTJ& p) {
        return stopRecord(n, p.sAcct, p.sYJCE, QStringLiteral("9907"), QStringLiteral("-1"));
    });
}

TRecordFile PendingTransferStopFile(bool basic, const QList<TDZCTJ>& list, const QString& term)
{
    // The lambda may hold `term` by reference because unitFileOf has finished calling it before it
    // returns.
    return unitFileOf(QStringLiteral("DZCTJ"), basic, list, &TDZCTJ::ZHLX,
                      [&term](qsizetype n, const TDZCTJ& p) {
                          return stopRecord(n, p.Account, p.monthPay, QStringLiteral("9906"), term);
                      });
}

TRecordFile TransferOutFile(bool basic, const QList<TZHY>& list)
{
    // Unlike the transfer in, each record carries the person's monthly deposit, and persons of the
    // other account type are left out.
    return unitFileOf(QStringLiteral("ZC"), basic, list, &TZHY::ZHLX, [](qsizetype n, const TZHY& p) {
        return moveRecord(n, p.Account, QStringLiteral("01"), p.CardId, p.Name, p.monthPay);
    });
}

TRecordFile SealingFile(bool basic, const QList<TFC_One>& list)
{
    TRecordFile f = unitFile(QStringLiteral("FC"), basic);
    for (qsizetype i = 0; i < list.size(); ++i) {
        const TFC_One& p = list[i];
        // Each person's own reason fills the code field, where the transfers put a fixed 01.
        if ((p.sZHLX == kBasicZhlx) == basic)
            f.records.append(moveRecord(i + 1, p.sAcct, p.sReason, p.sIDNo, p.sName, p.sYJCE));
    }
    addCount(f);
    return f;
}
