/*
 * Replaces local reference tables with data sent by the centre, each import inside one
 * transaction. The two dictionary imports describe their table in a Dictionary and share
 * importDictionary, which parses the JSON, refills the table and swaps the in-memory code lists
 * after the commit. The yearly statement is read from a file, cut into records and spread over two
 * tables. InstallDictionaryImporters must run before a dictionary refresh can reach the first two.
 */
#include "DictionaryImports.h"

#include "Catalogue.h"
#include "CodeLists.h"
#include "DataFiles.h"
#include "DataModule.h"
#include "Messages.h"
#include "SqlHelpers.h"
#include "WebUtils.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonValue>
#include <QStringDecoder>

#include <functional>
#include <stdexcept>

namespace {

// Pairs a table column with the JSON member that fills it; the two names may differ, as qs_account
// and qsAccount do.
struct DictionaryColumn {
    const char* column;
    const char* member;
};

// Describes one dictionary import. columns does not own its elements: their array lives as long as
// the object only while Dictionary is initialised directly as an aggregate, as the static
// instances below are. A constructor or a copy outliving its source would leave it dangling.
struct Dictionary {
    const char* table;
    std::initializer_list<DictionaryColumn> columns;
    const char* activeColumn; // a column set to "1" on every row, or nullptr
    const char* parseError;
    const char* updateError;
    // Builds the new lists from the table just filled; they replace the global ones after the commit.
    std::function<std::function<void()>(zkw::db::Query&)> lists;
};

// A member's text: strings as they are, numbers and booleans as written; anything else fails.
QString memberText(const QJsonObject& element, const char* member)
{
    // A missing member arrives as Undefined and an explicit null as Null; both end in the
    // exception, which makes the whole import fail.
    const QJsonValue v = element.value(QLatin1String(member));
    switch (v.type()) {
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Double:
    case QJsonValue::Bool:
        return v.toVariant().toString();
    default:
        throw std::runtime_error(std::string("member ") + member + " is missing or no text");
    }
}

// Checks the JSON before touching the table, then deletes and refills it in one transaction. An
// exception on the way shows updateError and leaves the code lists alone.
bool importDictionary(const QString& jsonText, const Dictionary& d)
{
    const auto object = ParseJsonObject(jsonText.trimmed());
    if (!object || !object->value(QLatin1String("list")).isArray()) {
        ShowError(QString::fromUtf8(d.parseError));
        return false;
    }
    const QJsonArray list = object->value(QLatin1String("list")).toArray();
    // Leaves before the delete, so an empty list from the centre does not empty the table.
    if (list.isEmpty())
        return false;

    QStringList columns;
    QStringList marks;
    // Names and marks grow in step. The active column gets the literal '1' instead of a question
    // mark, so the bound values match d.columns alone. The branches give "insert into Dic_JCWD
    // (GLB_CODE, GLB_NAME, BRANCH_CODE, BRANCH_NAME, STATUS) values (?, ?, ?, ?, '1')".
    for (const DictionaryColumn& c : d.columns) {
        columns << QString::fromLatin1(c.column);
        marks << QStringLiteral("?");
    }
    if (d.activeColumn) {
        columns << QString::fromLatin1(d.activeColumn);
        marks << QStringLiteral("'1'");
    }
    const QString insert = QStringLiteral("insert into %1 (%2) values (%3)")
                               .arg(QLatin1String(d.table), columns.join(QStringLiteral(", ")),
                                    marks.join(QStringLiteral(", ")));
    // Declared outside the try block because it is filled inside the transaction but called only
    // after it.
    std::function<void()> replaceLists;
    try {
        zkw::db::Transaction tx(DM->Conn);
        ExecSql(DM->aqTemp, QStringLiteral("delete from ") + QLatin1String(d.table));
        for (const QJsonValue& element : list) {
            // One bad element gives up the whole import; no rows are skipped.
            if (!element.isObject())
                throw std::runtime_error("list element is no object");
            QVariantList values;
            for (const DictionaryColumn& c : d.columns)
                values << memberText(element.toObject(), c.member);
            ExecSql(DM->aqTemp, insert, values);
        }
        // Reads the lists while the transaction is open, so they contain the new rows, and a
        // failure to load them also prevents the commit.
        replaceLists = d.lists(DM->aqTemp);
        tx.commit();
    } catch (const std::exception&) {
        ShowError(QString::fromUtf8(d.updateError));
        return false;
    }
    // Reached only after a successful commit, which keeps the global lists in step with the table.
    replaceLists();
    return true;
}

bool readStatementFile(const QString& fileName, QString& text)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxStatementFileBytes)
        return false;
    // The read has its own bound, so a file that grows after the size check brings in at most one
    // byte more than the limit of 67108864.
    const QByteArray bytes = f.read(kMaxStatementFileBytes + 1);
    if (f.error() != QFileDevice::NoError)
        return false;
    text = DecodeLocalText(bytes);
    return true;
}

// Replaces one year's rows in both statement tables. It opens no transaction and throws on a bad
// line, after the old rows are already deleted, so the caller must hold one. year only selects
// what is deleted; the inserted values come from the file.
void importStatementLines(const QString& text, const QString& year)
{
    zkw::db::Query& q = DM->aqTemp;
    const DataLayout& layout = DataLayoutOf(DataLayoutId::YearStatement);
    const QString logTime = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    const QStringList tables = {QStringLiteral("TB20_ZKWJCD"), QStringLiteral("TB21_ZKWJCD_EXTRA")};
    for (const QString& t : tables)
        ExecSql(q, QStringLiteral("delete from %1 where NIANDU = ?").arg(t), {year});

    // EMPID is in no record of the file. It is inserted as an empty literal and set by the update
    // at the end of each line.
    QStringList columns = {QStringLiteral("EMPID")};
    QStringList marks = {QStringLiteral("''")};
    for (const DataField& f : layout.fields) {
        columns << QString::fromLatin1(f.column);
        marks << QStringLiteral("?");
    }
    columns << QStringLiteral("LOGTIME");
    marks << QStringLiteral("?");
    // Put together with + so that %1 stays open for the table name, which is known only once a
    // line's account has been read.
    const QString insert = QStringLiteral("insert into %1 (") + columns.join(QStringLiteral(", ")) +
                           QStringLiteral(") values (") + marks.join(QStringLiteral(", ")) + u')';

    int lineNo = 0;
    for (const QStringView line : SplitTextLines(text)) {
        // Blank lines are counted too, so the number given to CutDataRecord is the line's real
        // position in the text.
        ++lineNo;
        if (IsBlankLine(line))
            continue;
        QStringList fields;
        QString error;
        if (!CutDataRecord(layout, line, lineNo, fields, error))
            throw std::runtime_error(error.toStdString());
        const QString account = fields[1];
        // The tenth to twelfth characters of the account choose the table: 123456789205001 has 205
        // there and goes to TB20_ZKWJCD. Other values, and accounts too short to have them, go to
        // TB21_ZKWJCD_EXTRA.
        const QString& table = account.mid(9, 3) == QLatin1String("205") ? tables[0] : tables[1];
        QVariantList values;
        for (size_t i = 0; i < layout.fields.size(); ++i)
            values << (layout.fields[i].type == DataFieldType::Number ? NumberValue(fields[qsizetype(i)])
                                                                      : QVariant(fields[qsizetype(i)]));
        values << logTime;
        ExecSql(q, insert.arg(table), values);
        // The lookup uses the second query, aqTemp1. If several employees share the account, the
        // one with the lowest rowid is taken; if none has it, the row stays without an employee
        // and the import goes on.
        const QString empid =
            OpenSql(DM->aqTemp1,
                    QStringLiteral("select empid from employee where pri_account = ? order by rowid limit 1"),
                    {account}) > 0
                ? DM->aqTemp1.fieldByName(QStringLiteral("empid")).asString()
                : QString();
        // The condition is the account alone, so rows of other years in the same table get the
        // same EMPID.
        ExecSql(q, QStringLiteral("update %1 set EMPID = ? where PRI_ACCOUNT = ?").arg(table),
                {empid, account});
    }
}

} // namespace

bool ImportDepositBranches(const QString& jsonText)
{
    static const Dictionary d{"Dic_JCWD",
                              {{"GLB_CODE", "glb_code"},
                               {"GLB_NAME", "glb_name"},
                               {"BRANCH_CODE", "branch_code"},
                               {"BRANCH_NAME", "branch_name"}},
                              "STATUS",
                              "解析缴存网点异常!",
                              "更新缴存网点异常!",
                              [](zkw::db::Query& q) -> std::function<void()> {
                                  // The captures are evaluated when this lambda is created, inside
                                  // the transaction. Its body, which assigns the globals, runs
                                  // later from importDictionary, so both lists are loaded before
                                  // either is replaced.
                                  return [depts = LoadManagementDeptList(q),
                                          branches = LoadDepositBranchList(q)] {
                                      ManagementDeptList = depts;
                                      DepositBranchList = branches;
                                  };
                              }};
    return importDictionary(jsonText, d);
}

bool ImportClearingBanks(const QString& jsonText)
{
    // Without an active column, the insert has just the two bound values.
    static const Dictionary d{"Dic_QingSuan",
                              {{"qs_account", "qsAccount"}, {"bankname", "bankname"}},
                              nullptr,
                              "解析清算行号异常!",
                              "更新清算行号异常!",
                              [](zkw::db::Query& q) -> std::function<void()> {
                                  return [banks = LoadClearingBankList(q)] { ClearingBankList = banks; };
                              }};
    return importDictionary(jsonText, d);
}

bool ImportYearStatement(const QString& fileName, const QString& year)
{
    bool ok = false;
    QString text;
    if (readStatementFile(fileName, text)) {
        try {
            // The transaction lives inside the try block, so an exception from a bad line leaves
            // it without a commit and the year's previous rows stay.
            zkw::db::Transaction tx(DM->Conn);
            importStatementLines(text, year);
            tx.commit();
            ok = true;
        } catch (const std::exception&) {
            ok = false;
        }
    }
    // Runs after success, after a failed import and also for a file refused by its size, so a new
    // attempt needs a new download.
    QFile::remove(fileName);
    return ok;
}

void InstallDictionaryImporters()
{
    ConnectionHooks().importDepositBranches = ImportDepositBranches;
    ConnectionHooks().importClearingBanks = ImportClearingBanks;
}
