/*
 * Turns the unit's stored changes, payments and transfers of one fund into three text files.
 * LoadBatchExportStart first fixes the start date and the month, which every file of the run then
 * shares. For each kind ExportBatchFiles lets BuildBatchFile select the rows and form the records,
 * BatchFileBytes check and encode them, and a QSaveFile write them. A file that is refused or
 * cannot be written does not stop the next one, but it suppresses the closing message.
 */
#include "BatchExport.h"

#include "Amounts.h"
#include "CodeLists.h"
#include "DataModule.h"
#include "DateRules.h"
#include "IdCard.h"
#include "Messages.h"
#include "Records.h"
#include "SqlHelpers.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringEncoder>

using namespace Qt::StringLiterals;

namespace {

// Every value other than "10" is handled as the supplementary fund.
bool basicFund(const QString& zhlx) { return zhlx == u"10"; }

QString unitCore(const QString& zhlx)
{
    return basicFund(zhlx) ? SysInfo.Account.left(9) : SuppAccountOf(SysInfo.Account).mid(3, 9);
}

// Nine characters identify the person: "123456789012" gives "123456789" for the basic fund and
// "456789012" for the supplementary one.
QString personCore(const QString& zhlx, const QString& account)
{
    return basicFund(zhlx) ? account.left(9) : account.mid(3, 9);
}

// Whether a row's business is the one list 205 names `text`; a business the list lacks matches no row.
bool isBusiness(const QString& ywlx, const QString& text)
{
    const QString code = CodeOfText(CodeList205, text);
    return !code.isEmpty() && ywlx == code;
}

QString text(const zkw::db::Query& q, int row, const char* field)
{
    return q.value(row, QLatin1String(field)).toString().trimmed();
}

// The d records' reason code: the previous one of the file when the reason is not listed.
QString reasonCode(const QString& reason, QString& previous)
{
    bool ok = false;
    const int r = reason.toInt(&ok);
    const char* code = nullptr;
    if (ok) {
        if (r == 1)
            code = "81";
        else if (r >= 2 && r <= 4)
            code = "82";
        else if (r == 5)
            code = "83";
        else if (r == 6)
            code = "84";
        else if (r == 7)
            code = "85";
    }
    // Successive reasons 3, 9 and 6 give 82, 82 and 84. Until the first listed reason comes, the
    // code is empty.
    if (code)
        previous = QString::fromLatin1(code);
    return previous;
}

// Fields 3-23 of a BG record: layout O (opening), U (unsealing) or X (the others).
QStringList layout(char kind, const QString& zhlx, const zkw::db::Query& q, int row)
{
    // Field n sits at index n - 3, so the 21 places run from field 3 to field 23. Fields not set
    // below stay empty but keep their place, which holds the later ones in position.
    QStringList f(21);
    const auto set = [&f](int field, const QString& value) { f[field - 3] = value; };
    const QString account = text(q, row, "pri_account");
    const bool basic = basicFund(zhlx);
    // An opening has no field 4: the supplementary fund gives the first nine characters of the
    // account in field 3, and the basic fund gives no account at all. The other layouts name the
    // person in field 4.
    if (kind == 'O' && !basic)
        set(3, account.left(9));
    if (kind != 'O')
        set(4, personCore(zhlx, account));
    set(5, text(q, row, "name"));
    if (kind != 'X') {
        set(6, text(q, row, "Proportion"));
        set(7, text(q, row, "Proportion"));
    }
    set(10, text(q, row, "yjce"));
    // The identity and salary fields belong to openings and unsealings of the basic fund. The
    // result of IdBirthDateSex is split after eight characters, between fields 13 and 14.
    if (kind != 'X' && basic) {
        const QString id = text(q, row, "id_card_num");
        const QString birthSex = IdBirthDateSex(id);
        set(11, u"A"_s);
        set(12, id);
        set(13, birthSex.left(8));
        set(14, birthSex.mid(8));
        set(17, text(q, row, "Salary"));
        set(18, text(q, row, "Salary"));
    }
    return f;
}

QList<QStringList> bgRecords(const QString& zhlx, const zkw::db::Query& q)
{
    QList<QStringList> records;
    // Lives across the whole loop, because a row with an unlisted reason takes the code of an
    // earlier row. The order of the query therefore affects the output.
    QString previousReason;
    for (int r = 0; r < q.recordCount(); ++r) {
        const QString ywlx = text(q, r, "ywlx"), zy = text(q, r, "zy");
        QStringList rec{QString::number(r + 1)};
        // The row number is field 1 and the kind field 2, so the 21 fields of the layout follow as
        // 3 to 23 and the tail starts at field 24.
        const auto add = [&](const QString& kind, char shape, const QStringList& tail) {
            rec << kind << layout(shape, zhlx, q, r) << tail;
        };
        // The first matching branch decides the kind and the tail. Sealing in the basic fund takes
        // its reason and deadline from the row, while the supplementary fund has the fixed pair 85
        // and -1.
        if (ywlx == u"1")
            add(u"1"_s, 'O', {u"00"_s});
        else if (isBusiness(ywlx, kChangeUnsealingText))
            add(u"3"_s, 'U', {u"03"_s});
        else if (isBusiness(ywlx, kChangeTransferOutText) && zy == u"1")
            add(u"7"_s, 'X', {u"30"_s, text(q, r, "TJDeadline")});
        else if (isBusiness(ywlx, kChangeClosingText))
            add(u"8"_s, 'X', {u"30"_s, u"-1"_s});
        else if (isBusiness(ywlx, kChangeSealingText) && zy != u"34")
            add(u"d"_s, 'X',
                basicFund(zhlx) ? QStringList{reasonCode(text(q, r, "DXHTJReason"), previousReason), text(q, r, "TJDeadline")}
                                : QStringList{u"85"_s, u"-1"_s});
        records << rec;
    }
    return records;
}

} // namespace

BatchExportStart LoadBatchExportStart()
{
    BatchExportStart s;
    s.fromDate = BasicLastPayDate();
    zkw::db::Query q(&DM->Conn);
    q.open(u"select last_pay_month from tb07_unit where zhlx = '10'"_s);
    // A unit that has never paid has no month to prepare: nothing to export either.
    static const QRegularExpression month(u"^[0-9]{4}(0[1-9]|1[0-2])$"_s);
    const QString last = q.recordCount() == 1 ? text(q, 0, "last_pay_month") : QString();
    // The pattern also checks the month's digits: "202413" or an empty text fails, and then
    // payMonth stays empty and canExport false.
    if (month.match(last).hasMatch()) {
        s.canExport = true;
        s.payMonth = YmAddMonths(last, 1);
    }
    return s;
}

BatchFile BuildBatchFile(BatchKind kind, const QString& zhlx, const BatchExportStart& start, const QDate& today)
{
    const char* prefix = kind == BatchKind::Changes ? "BG" : kind == BatchKind::Payments ? "BJ" : "ZY";
    BatchFile file;
    const QString core = unitCore(zhlx);
    // With the core "123456789" and the month "202503" the changes file is named BG678903.TXT.
    file.name = QLatin1String(prefix) + core.mid(5, 4) + start.payMonth.mid(4, 2) + u".TXT"_s;
    // Both ends of the range are included. The values are bound by position, so their order must
    // follow the question marks in each query below.
    zkw::db::Params params{start.fromDate, today.toString(u"yyyyMMdd"_s), zhlx};
    zkw::db::Query q(&DM->Conn);
    QList<QStringList> records;
    if (kind == BatchKind::Changes) {
        q.open(u"select * from RPT_BG where workdate between ? and ? and zhlx = ? and flag = '1' "
               u"and ifnull(isZL, '') in ('0', '') and ifnull(ywlx, '') <> '2' "
               u"and not (ifnull(ywlx, '') = '5' and ifnull(zy, '') <> '1') "
               u"and not (ifnull(ywlx, '') = '6' and ifnull(zy, '') = '34') order by workdate"_s,
               params);
        records = bgRecords(zhlx, q);
    } else if (kind == BatchKind::Payments) {
        q.open(u"select pri_account, bjhe from RPT_BJ where workdate between ? and ? and zhlx = ? order by workdate"_s,
               params);
        for (int r = 0; r < q.recordCount(); ++r) {
            const QString stored = q.value(r, u"pri_account"_s).toString();
            // Twelve characters are cut to the nine of the person; an account of another length is
            // passed on as stored, with its blanks.
            const QString account = stored.trimmed().size() == 12 ? personCore(zhlx, stored.trimmed()) : stored;
            records << QStringList{QString::number(r + 1), account, text(q, r, "bjhe")};
        }
    } else {
        // The code is the fourth bound value. When the list has no such code the query is not
        // opened, and the loop below relies on it counting no rows.
        const QString out = CodeOfText(CodeList205, kChangeTransferOutText);
        params.positional.append(out);
        if (!out.isEmpty())
            q.open(u"select pri_account from RPT_BG where workdate between ? and ? and zhlx = ? and ywlx = ? "
                   u"and ifnull(zy, '') <> '0' and ifnull(isZL, '') in ('0', '')"_s,
                   params);
        for (int r = 0; r < q.recordCount(); ++r)
            records << QStringList{QString::number(r + 1), personCore(zhlx, text(q, r, "pri_account")), u"41"_s};
    }
    // No header is written for an empty selection; ExportBatchFiles recognises the case by the
    // empty lines.
    if (records.isEmpty())
        return file;
    // The header needs the final number of records, so it is built after them: three basic-fund
    // records give the core, 1 and 3.
    file.lines << QStringList{core, basicFund(zhlx) ? u"1"_s : u"2"_s, QString::number(records.size())};
    file.lines << records;
    return file;
}

QByteArray BatchFileBytes(const BatchFile& file, QString* refusal)
{
    QString content;
    for (int i = 0; i < file.lines.size(); ++i) {
        for (const QString& field : file.lines[i]) {
            if (field.contains(u'|') || field.contains(u'\r') || field.contains(u'\n')) {
                // Names the person by index 4, the name in a full change record, or by index 1,
                // the account, in the short payment and transfer records.
                if (refusal)
                    *refusal = file.name + u"第"_s + QString::number(i) + u"条记录（"_s +
                               file.lines[i].value(file.lines[i].size() > 4 ? 4 : 1) +
                               u"）含有“|”或换行符，不能导出！"_s;
                return {};
            }
            // The last field gets its separator too, and an empty field leaves two in a row: "1",
            // "" and "x" become 1||x|.
            content += field + u'|';
        }
        content += u"\r\n"_s;
    }
    QStringEncoder encoder("GB18030");
    return encoder.encode(content);
}

void ExportBatchFiles(const QString& zhlx, const QString& folder, const BatchExportStart& start, const QDate& today)
{
    const bool basic = basicFund(zhlx);
    const struct {
        BatchKind kind;
        const char* empty;
    } files[] = {{BatchKind::Changes, "变更没有数据！"}, {BatchKind::Payments, "补缴没有数据！"}, {BatchKind::Transfers, "转移没有数据！"}};
    bool failed = false;
    for (const auto& f : files) {
        const BatchFile file = BuildBatchFile(f.kind, zhlx, start, today);
        if (file.lines.isEmpty()) {
            ShowInfo((basic ? u"基本"_s : u"补充"_s) + QString::fromUtf8(f.empty));
            continue;
        }
        QString refusal;
        const QByteArray bytes = BatchFileBytes(file, &refusal);
        // The refusal text, not the empty bytes, is what marks a refused file.
        if (!refusal.isEmpty()) {
            ShowError(refusal);
            failed = true;
            continue;
        }
        // Written whole and renamed: an old file of the name stays until the new one is complete.
        QSaveFile out(QDir(folder).filePath(file.name));
        // The tests run from left to right, so commit, which puts the new file in place, is
        // reached after a complete write and not otherwise.
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
            // The error text is read before cancelWriting, while it still describes the failed
            // step.
            ShowError(file.name + u"写入失败："_s + out.errorString());
            out.cancelWriting();
            failed = true;
        }
    }
    // A file without rows is no failure, so this message also appears when all three had nothing
    // to export.
    if (!failed)
        ShowInfo(u"导出完成！"_s);
}
