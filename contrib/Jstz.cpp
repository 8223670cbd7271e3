/*
 * Keeps a working copy of the staff for the adjustment of salary bases and carries it from setup
 * to upload. The copy lives in tb02_private_tmp: setup fills it, salaries are typed, set in bulk
 * or imported into it, posting a row of the open aqJSTZ list runs that row's rules, and the upload
 * text is built from the stored rows. JSTZ.strZHLX names the fund in work and has to be selected
 * before a recalculation or bulk change. The calculator and the batch flags are global, so such
 * runs must not overlap.
 */
#include "Jstz.h"
#include "JstzUploadLines.h"

#include "AccountData.h"
#include "Amounts.h"
#include "BusinessPdf.h"
#include "BusinessRecords.h"
#include "Catalogue.h"
#include "ChangedCells.h"
#include "DataImport.h"
#include "DataModule.h"
#include "DatasetRules.h"
#include "FileUpload.h"
#include "Messages.h"
#include "OnlineOperations.h"
#include "RecordFile.h"
#include "Records.h"
#include "SocialSalaryLines.h"
#include "SqlHelpers.h"
#include "TextUtils.h"
#include "YJCECal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using zkw::db::Connection;
using zkw::db::Params;
using zkw::db::Query;
using zkw::db::Transaction;

// Rows whose rules raised JstzRowError in the last run of RecalcJstzRows.
int JstzErrorCount = 0;
bool JstzMarkErrors = false;
// The last list opened, without its order, kept so that the same filter can be opened again after
// a failed change.
QString JstzBaseSql;
QVariantList JstzBaseParams;

namespace {

const QString kBasic = QStringLiteral("10");
const QString kSupp = QStringLiteral("20");
constexpr qint64 kMaxSalaryFen = 99999999; // 999999.99

Connection& conn() { return DM->Conn; }

// A value that toFen refuses counts as 0, so callers need no case of their own for it.
qint64 fenOf(const QVariant& v)
{
    qint64 fen = 0;
    return zkw::db::toFen(v, fen) ? fen : 0;
}

QString trimmedParam(const QString& id) { return SysParamValue(id).trimmed(); }

// A value that does not convert to a number gives "0". UnenteredSalariesMessage relies on this for
// salaries as well.
QString ratioText(const QVariant& v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? zkw::db::numberText(d) : QStringLiteral("0");
}

QString unitAccountOf(bool basic)
{
    // Read from the working copy, so it needs Ini_JSTZ_List to have run. An empty unit code is
    // returned as it is, not converted.
    const QString u = conn().scalar(QStringLiteral("select unit_code from tb06_unit_basic_tmp limit 1")).toString().trimmed();
    return basic || u.isEmpty() ? u : SuppAccountOf(u);
}

// The calculator set once for a batch's rows, not re-read from the unit row by each row's rules.
struct CalculatorSet {
    CalculatorSet()
    {
        // Takes the fund from JSTZ.strZHLX, which must therefore be set before one of these is
        // created.
        YJCECal.IniYJCECal(LastPayMonthOf(JSTZ.strZHLX));
        JstzCalculatorSet = true;
    }
    // Lowers the flag on every way out of the batch, an exception included.
    ~CalculatorSet() { JstzCalculatorSet = false; }
    // A copy's destructor would lower the flag while the first object is still at work.
    CalculatorSet(const CalculatorSet&) = delete;
    CalculatorSet& operator=(const CalculatorSet&) = delete;
    // As a member it is set up before the constructor's body runs and released after the flag is
    // lowered.
    const RowRulesBatch batch; // the supplementary rows' basic salaries read once
};

} // namespace

bool JstzIsBasic() { return JSTZ.strZHLX == kBasic; }

bool DownloadStaffAccounts()
{
    const QString file = SysInfo.AppPath + QStringLiteral("download/9203.bz2");
    QDir().mkpath(QFileInfo(file).absolutePath());
    // The outcome is read from FtpParams, so an earlier success has to be cleared before the hook
    // runs.
    FtpParams.isSuccess = 0;
    FtpParams.ErrorMsg.clear();
    // Without a hook the download counts as failed, and the setup that called it is rolled back.
    if (!ConnectionHooks().ftpDownloadFile)
        return false;
    ConnectionHooks().ftpDownloadFile(QStringLiteral("/DownloadServlet"), QStringLiteral("?opcode=701"), file);
    if (FtpParams.isSuccess != 1)
        return false;
    // Has to be set before RunFileImport, which takes no argument saying what to import.
    SysInfo.LoadOp = QStringLiteral("ZGZH");
    const bool imported = RunFileImport();
    // Both paths are removed whether or not the import succeeded, as LocalFile need not be the
    // path downloaded to.
    QFile::remove(FtpParams.LocalFile);
    QFile::remove(file);
    return imported;
}

bool Ini_JSTZ_List()
{
    try {
        Transaction t(conn());
        conn().exec(QStringLiteral("delete from SysParam where ParamID in ('JBZKW', 'BCZKW')"));
        conn().exec(QStringLiteral("delete from tb06_unit_basic_tmp"));
        conn().exec(QStringLiteral(
            "insert into tb06_unit_basic_tmp (unit_code, unit_name, Address, Telephone, post_code, Connector, "
            "unit_atr_code1, unit_atr_code2, unit_atr_code3, unit_atr_code4, respon_code, branch_code, org_code, email) "
            "select unit_code, unit_name, Address, Telephone, post_code, Connector, unit_atr_code1, unit_atr_code2, "
            "unit_atr_code3, unit_atr_code4, respon_code, branch_code, org_code, '' from tb06_unit_basic"));
        // Of the columns just copied, only unit_code, unit_name, respon_code and branch_code stay
        // filled.
        conn().exec(QStringLiteral(
            "update tb06_unit_basic_tmp set Address = null, Telephone = null, post_code = null, Connector = null, "
            "unit_atr_code1 = null, unit_atr_code2 = null, unit_atr_code3 = null, unit_atr_code4 = null, "
            "org_code = null, email = null"));
        conn().exec(QStringLiteral("delete from tb02_private_tmp"));
        // Has to come before the insert below, which copies tb02_private as it stands after the
        // import.
        if (!DownloadStaffAccounts())
            return false; // rolled back by the transaction's end
        // The joins and subqueries take one row each, so an account with several employee or
        // department entries still gives one row, and the left joins keep staff who have none. gz
        // and jcjs2 start at 0, while jcjs and both ratios start as null, meaning not yet worked
        // out.
        conn().exec(QStringLiteral(
            "insert into tb02_private_tmp (zhlx, pri_account, pri_account1, name, id_card_num, unit_code, state, "
            "hj_state, empid, deptid, deptname, month_pay, gz, jcjs2, jcjs, jcbl, jcbl2) "
            "select p.zhlx, p.pri_account, p.pri_account1, p.name, "
            "(select b.id_card_num from tb01_private_basic b where b.pri_account = p.pri_account1 limit 1), "
            "p.unit_code, p.state, p.hj_state, e.empid, de.deptid, "
            "(select d.deptname from department d where d.deptid = de.deptid limit 1), p.month_pay, 0, 0, null, "
            "null, null from tb02_private p "
            "left join employee e on e.rowid = (select e2.rowid from employee e2 where e2.pri_account = p.pri_account "
            "limit 1) "
            "left join deptemp de on de.rowid = (select d2.rowid from deptemp d2 where d2.empid = e.empid limit 1) "
            "where p.hj_state = '010' order by p.rowid"));
        SaveSysParam(QStringLiteral("update_tb02_tmp"), QStringLiteral("重置tb02_private_tmp表"), SysInfo.strAppYear);
        t.commit();
        return true;
    } catch (const std::exception&) {
        ShowError(QStringLiteral("初始化基数调整失败"));
        return false;
    }
}

void SelectJstzFund(const QString& zhlx)
{
    YJCECal.IniYJCECal(LastPayMonthOf(zhlx));
    // Replaces the whole record, so nothing of the fund worked on before is carried over. zhlx
    // must not refer to JSTZ.strZHLX itself, which this line empties before the next one reads it.
    JSTZ = {};
    JSTZ.strZHLX = zhlx;
}

bool IsFineTuneUnit()
{
    // Without a supplementary unit row there is no value to compare, and the answer is false.
    return conn().scalar(QStringLiteral("select trim(ifnull(wt_flag, '')) from tb07_unit where zhlx = '20' limit 1"))
               .toString() == QLatin1String("1");
}

void CopyBasicSalaries()
{
    Query basic(&conn());
    basic.open(QStringLiteral("select pri_account, gz from tb02_private_tmp where zhlx = '10'"));
    // One transaction, and the account's index rather than the fund's (a fund holds thousands of rows).
    Transaction t(conn());
    // The unary plus leaves the value as it is but keeps SQLite from using an index on zhlx. A
    // basic account without a supplementary partner matches no row and is passed over.
    zkw::db::Prepared update(conn(), QStringLiteral("update tb02_private_tmp set gz = ? where +zhlx = '20' and pri_account = ?"));
    for (int r = 0; r < basic.recordCount(); ++r)
        update.exec({basic.value(r, 1), SuppAccountOf(basic.value(r, 0).toString())});
    t.commit();
}

void SaveRatioSetting(bool basic, const QString& ratio)
{
    const QString id = basic ? QStringLiteral("JBZKW") : QStringLiteral("BCZKW");
    const QString name = basic ? QStringLiteral("基本公积金比例") : QStringLiteral("补充公积金比例");
    // A text that is no whole number is stored as 0.
    const int value = ratio.trimmed().toInt();
    // No row changed means there is no entry yet, so one is inserted.
    if (conn().exec(QStringLiteral("update SysParam set ParamName = ?, ValueInt = ? where ParamID = ?"), {name, value, id}) == 0)
        conn().exec(QStringLiteral("insert into SysParam (ParamID, ParamName, ValueInt) values (?, ?, ?)"), {id, name, value});
}

QString SavedRatio(bool basic)
{
    const QVariant v = conn().scalar(QStringLiteral("select ValueInt from SysParam where ParamID = ?"),
                                     {basic ? QStringLiteral("JBZKW") : QStringLiteral("BCZKW")});
    // Empty means no entry, which is not the same as a stored 0, returned as "0". ResetJstzStaff
    // depends on the difference.
    return v.isValid() && !v.isNull() ? QString::number(v.toInt()) : QString();
}

// JstzListIsWholeFund recognises the full list by this exact text, so a list opened with other
// wording does not count as whole.
QString JstzFundSql() { return QStringLiteral("select * from tb02_private_tmp where zhlx = ? and hj_state = '010'"); }

bool JstzListIsWholeFund(const QString& zhlx)
{
    // Judged by what the list was opened with, not by the filter the form remembers.
    const Query& q = DM->aqJSTZ;
    const QString fundSql = JstzFundSql();
    if (!q.active() || q.params().positional != QVariantList{zhlx} || !q.params().named.isEmpty() ||
        !q.sql().startsWith(fundSql))
        return false;
    // Only an order may follow the fund's condition (a sort by the grid's marks, or the list's own).
    const QString rest = q.sql().mid(fundSql.size());
    // A further condition such as " and name = ?" leaves a rest that is no order, so the list
    // counts as filtered.
    return rest.isEmpty() || rest.startsWith(QLatin1String(" order by "), Qt::CaseInsensitive);
}

void OpenJstzFilter(const QString& baseSql, const QVariantList& params, const QString& orderBy)
{
    // The order is left out, so a reopening can choose its own.
    JstzBaseSql = baseSql;
    JstzBaseParams = params;
    DM->aqJSTZ.setUpdateTable(QStringLiteral("tb02_private_tmp"));
    DM->aqJSTZ.open(baseSql + orderBy, params);
}

void OpenJstzFund(const QString& zhlx) { OpenJstzFilter(JstzFundSql(), {zhlx}, QStringLiteral(" order by hj_state")); }

bool RosterDiffers(bool allStates)
{
    const QString p = allStates ? QStringLiteral("select pri_account, hj_state from tb02_private")
                                : QStringLiteral("select pri_account, hj_state from tb02_private where hj_state = '010'");
    const QString t = QStringLiteral("select pri_account, hj_state from tb02_private_tmp");
    // Both directions are needed: the first finds accounts that are new or have another state, the
    // second those that are gone. Comparing counts would miss one person leaving as another joins.
    return conn().scalar(QStringLiteral("select exists (") + p + QStringLiteral(" except ") + t +
                         QStringLiteral(") or exists (") + t + QStringLiteral(" except ") + p + u')')
               .toInt() != 0;
}

bool HasPreDeclaration()
{
    bool found = false;
    // Only the parameter's existence counts; its value is not looked at.
    SysParamValue(QStringLiteral("INI_JSTZ_YSB"), &found);
    return found;
}

// Posts every row of the fund again so that its rules work it out anew. A negative ratio leaves
// the stored ratios alone; 0 or more is written to each row first.
bool RecalcJstzRows(int ratio, QString* error)
{
    Query& q = DM->aqJSTZ;
    JstzErrorCount = 0;
    try {
        // A pending edit is stored before the list is reopened, which would otherwise drop it.
        if (q.state() == zkw::db::DataSetState::Edit || q.state() == zkw::db::DataSetState::Insert)
            q.post();
        // The whole fund is opened, so a filter on the screen does not limit the recalculation.
        OpenJstzFund(JSTZ.strZHLX);
        const CalculatorSet calculator;
        const zkw::db::WriteChangedCellsOnly changedOnly(q); // rows just read: most post unchanged
        const zkw::db::FillSavedRowsWhenRead later(q);
        Transaction t(conn());
        const int jcbl = q.fieldIndex(QStringLiteral("jcbl"));
        for (int r = 0; r < q.recordCount(); ++r) {
            q.setRecNo(r + 1);
            // Both flags are set before the edit, since the row's rules run during the edit and
            // post. JstzRowError is lowered for each row, so an error is counted once, and the row
            // is posted all the same.
            JstzBatchRecalc = true;
            JstzRowError = false;
            q.edit();
            if (ratio >= 0)
                (jcbl >= 0 ? q.field(jcbl) : q.fieldByName(QStringLiteral("jcbl"))).setValue(ratio);
            q.post();
            if (JstzRowError)
                ++JstzErrorCount;
            JstzBatchRecalc = false;
        }
        t.commit();
        q.first();
        return true;
    } catch (const std::exception& e) {
        // The exception may have come in the middle of a row, with the flag still up and the row
        // still in edit. The transaction has already been rolled back at this point.
        JstzBatchRecalc = false;
        if (q.state() == zkw::db::DataSetState::Edit)
            q.cancel();
        if (error)
            *error = QString::fromUtf8(e.what());
        // Brings the list back to what is stored. A second failure is swallowed so that the caller
        // still gets the first error.
        try {
            OpenJstzFund(JSTZ.strZHLX);
        } catch (const std::exception&) {
        }
        return false;
    }
}

bool CheckSuppDepositLimits(bool basic)
{
    if (basic)
        return true;
    // From 20000 the submission is refused; from 10000 to below that a notice is shown and it goes
    // on. A jcjs of 12000 therefore gives the notice and true.
    if (conn().scalar(QStringLiteral("select count(*) from tb02_private_tmp where jcjs >= 20000")).toInt() > 0) {
        ShowInfo(QStringLiteral("贵单位补充住房公积金基数调整信息需重新核定。如有问题，可与建行各公积金柜面联系。"));
        return false;
    }
    if (conn().scalar(QStringLiteral("select count(*) from tb02_private_tmp where jcjs >= 10000")).toInt() > 0)
        ShowInfo(QStringLiteral("贵单位补充住房公积金基数调整信息待核。\r\r请贵单位准备好以下资料备查：\r"
                                "*经岷安市社会保险事业基金结算管理中心盖章的本年度《岷安市个人缴纳社会保险费核定表》。\r\r"
                                "如有问题，可与建行各公积金柜面联系。"));
    return true;
}

QString UnenteredSalariesMessage()
{
    // Walks the open list and not the table, so a filtered list reports only on the rows it holds.
    Query& q = DM->aqJSTZ;
    QString lines;
    int count = 0;
    for (int r = 0; r < q.recordCount(); ++r) {
        if (ratioText(q.value(r, QStringLiteral("gz"))) != QLatin1String("0"))
            continue;
        ++count;
        const QString name = q.value(r, QStringLiteral("name")).toString();
        // Pads the name to 12 characters so that the accounts line up: three characters get nine
        // blanks. A name longer than ten gets a single blank.
        const int blanks = name.size() <= 10 ? 12 - int(name.size()) : 1;
        lines += QStringLiteral("\r姓名：") + name + QString(blanks, u' ') + QStringLiteral("公积金账号：") +
                 q.value(r, QStringLiteral("pri_account1")).toString();
    }
    if (count == 0)
        return {};
    // With more than ten such rows only their number is given and the collected lines are dropped.
    const QString head = count > 10 ? QStringLiteral("有") + QString::number(count) + QStringLiteral("个职工未输入工资基数")
                                    : QStringLiteral("下列职工基本工资基数未填写:") + lines;
    return head + QStringLiteral("\r\r请先到基本公积金基数调整中为该职工输入工资");
}

JstzFigures JstzAbnormalFigures(const QString& zhlx)
{
    JstzFigures f;
    // Only the three amounts of the few abnormal rows, without the details list's worked-out texts. The
    // state "<> '010'" as three ranges of the (zhlx, hj_state) index, so that the normal rows are not walked.
    Query lp(&conn());
    const QString amounts = QStringLiteral("select month_pay, gz, jcjs from tb02_private_tmp where zhlx = ? and hj_state ");
    // The three conditions do not overlap, so "union all" counts no row twice. The fund is bound
    // once for each part.
    lp.open(amounts + QStringLiteral("is null union all ") + amounts + QStringLiteral("< '010' union all ") + amounts +
                QStringLiteral("> '010'"),
            {zhlx, zhlx, zhlx});
    for (int r = 0; r < lp.recordCount(); ++r) {
        ++f.count;
        f.monthPay += fenOf(lp.value(r, 0));
        f.gz += fenOf(lp.value(r, 1));
        f.jcjs += fenOf(lp.value(r, 2));
    }
    return f;
}

JstzFigures JstzFundFigures(const QString& zhlx)
{
    // Every staff member has a basic account: its rows are most of the table, read faster in one pass over
    // the table than looked up one by one through the index. The supplementary fund's few go by the index.
    const QString where = zhlx == kBasic ? QStringLiteral(" where +zhlx = ?") : QStringLiteral(" where zhlx = ?");
    Query all(&conn());
    all.open(QStringLiteral("select count(*), sum(month_pay), sum(gz), sum(jcjs) from tb02_private_tmp") + where, {zhlx});
    JstzFigures f;
    // An aggregate without grouping returns one row even for an empty fund, so row 0 exists; its
    // sums are then null and come out as 0. Rows of every state are included, the abnormal ones
    // too.
    f.count = all.value(0, 0).toInt();
    f.monthPay = fenOf(all.value(0, 1));
    f.gz = fenOf(all.value(0, 2));
    f.jcjs = fenOf(all.value(0, 3));
    return f;
}

JstzStatistics JstzStatisticsOf(const QString& zhlx) { return {JstzAbnormalFigures(zhlx), JstzFundFigures(zhlx)}; }

void OpenJstzLostPeople(const QString& zhlx)
{
    // Selects the same rows as the three ranges in JstzAbnormalFigures, so a change to what counts
    // as abnormal has to be made in both.
    DM->aqJSTZ_LP.open(QStringLiteral("select zhlx, pri_account, pri_account1, name, id_card_num, month_pay, hj_state, "
                                      "gz as gz_afterJSTZ, jcjs as month_pay_afterJSTZ from tb02_private_tmp "
                                      "where zhlx = ? and ifnull(hj_state, '') <> '010'"),
                       {zhlx});
}

bool JstzRowIsWrong(Query& q, int row, bool basic, bool fineTune)
{
    const qint64 gz = fenOf(q.value(row, QStringLiteral("gz")));
    const QString state = q.value(row, QStringLiteral("hj_state_cn")).toString();
    const QString jcbl = q.value(row, QStringLiteral("jcbl")).toString().trimmed();
    const QString jcbl2 = q.value(row, QStringLiteral("jcbl2")).toString().trimmed();
    // A salary of 0 is wrong only in the state "正常" and a positive one only in "封存"; a negative
    // one or one above the maximum is wrong in any state.
    if ((gz == 0 && state == QStringLiteral("正常")) || gz < 0 || gz > kMaxSalaryFen || (gz > 0 && state == QStringLiteral("封存")))
        return true;
    if (jcbl.isEmpty() || jcbl.toDouble() == 0)
        return true;
    if (!basic) {
        const double r2 = jcbl2.toDouble();
        // An empty jcbl2 reads as 0 and passes, while 2.5 fails the whole-number test. The upper
        // limit applies to fine-tuning units only.
        return r2 < 0 || (fineTune && r2 > YJCECal.maxBL(kSupp)) || (!jcbl2.isEmpty() && !IsIntegerText(jcbl2));
    }
    // The minimum is in whole yuan and the salary in fen: with a minimum of 2000, a salary of
    // 1999.99 is 199999 against 200000 and wrong. The calculator must have been set before this is
    // asked.
    return gz < StrToInt64(YJCECal.sMinSalary()) * 100 || q.value(row, QStringLiteral("jcjs2")).toDouble() < 0;
}

bool ImportSocialSalaries(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Tested before the content is read into memory.
    if (f.size() > 64 * 1024 * 1024)
        return false;
    // Lines that cannot be read refuse the whole file before a single salary is changed.
    const std::optional<QList<SocialSalaryLine>> lines = ReadSocialSalaryLines(f.readAll(), nullptr);
    f.close();
    if (!lines)
        return false;
    try {
        Transaction t(conn());
        zkw::db::Prepared update(conn(), QStringLiteral("update tb02_private_tmp set gz = ? where pri_account = ?"));
        // Fen become yuan, so 123456 is stored as 1234.56. An account that is not in the working
        // copy updates nothing.
        for (const SocialSalaryLine& l : *lines)
            update.exec({l.fen == 0 ? QVariant(0) : QVariant(double(l.fen) / 100), l.account});
        t.commit();
    } catch (const std::exception&) {
        return false;
    }
    // Deleted only after the commit, so a failed import leaves the file for another attempt.
    QFile::remove(file);
    return true;
}

// Stores the salary as given; BulkSetSalary brings it into range first. Either every selected row
// is changed or none is.
bool SetSelectedSalaries(Query& q, double salary, QString* error)
{
    try {
        Transaction t(conn());
        const zkw::db::FillSavedRowsWhenRead later(q); // the display is frozen: it reads the rows it shows
        // By row, not by bookmark: finding each bookmark searches the whole list. Posting reorders nothing.
        const int gz = q.fieldIndex(QStringLiteral("gz"));
        for (int r = 0; r < q.recordCount(); ++r) {
            if (!q.isRowSelected(r))
                continue;
            q.setRecNo(r + 1);
            q.edit();
            (gz >= 0 ? q.field(gz) : q.fieldByName(QStringLiteral("gz"))).setValue(salary);
            q.post();
        }
        t.commit();
        return true;
    } catch (const std::exception& e) {
        // The rollback has undone the table but not the open edit, which is cancelled here.
        if (q.state() == zkw::db::DataSetState::Edit)
            q.cancel();
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
}

bool BulkSetSalary(double value, QString* error)
{
    Query& q = DM->aqJSTZ;
    // Comes before the minimum is read, because that value belongs to the fund the calculator is
    // set for.
    const CalculatorSet calculator;
    const double minimum = StrToInt64(YJCECal.sMinSalary());
    // With a minimum of 2000, 1500 becomes 2000 and 1200000 becomes 999999.99.
    const double salary = value < minimum ? minimum : (value > 999999.99 ? 999999.99 : value);
    const int current = q.recNo();
    if (!SetSelectedSalaries(q, salary, error)) {
        // The list may still show salaries that were rolled back, so it is read again with the
        // filter it had.
        OpenJstzFilter(JstzBaseSql, JstzBaseParams, QStringLiteral(" order by hj_state"));
        return false;
    }
    // The loop leaves the cursor on the last changed row; this returns it to where the user was.
    if (current > 0 && current <= q.recordCount())
        q.setRecNo(current);
    return true;
}

// Sets the entries aside in tb02_private_JSTZ, rebuilds the working copy and puts the entries
// back. Ini_JSTZ_List and CopyBasicSalaries open transactions of their own inside this one, so it
// relies on Transaction allowing nesting.
bool ResetJstzStaff()
{
    try {
        Transaction t(conn());
        conn().exec(QStringLiteral("delete from tb02_private_JSTZ"));
        conn().exec(QStringLiteral(
            "insert into tb02_private_JSTZ (zhlx, pri_account, pri_account1, name, id_card_num, month_pay, gz, jcjs, "
            "jcbl, jcbl2, jcjs2, hj_state) select zhlx, pri_account, pri_account1, name, id_card_num, month_pay, gz, "
            "jcjs, jcbl, jcbl2, jcjs2, hj_state from tb02_private_tmp"));
        // Read before the rebuild deletes them.
        const QString ratioJB = SavedRatio(true), ratioBC = SavedRatio(false);
        if (!Ini_JSTZ_List())
            return false;
        // The initialisation forgets the ratios; a reset keeps them.
        if (!ratioJB.isEmpty())
            SaveRatioSetting(true, ratioJB);
        if (!ratioBC.isEmpty())
            SaveRatioSetting(false, ratioBC);
        CopyBasicSalaries();
        // Entries return only to accounts that were in state '010' when set aside. Without the
        // "where exists" the remaining rows, such as those of new staff, would have their starting
        // values overwritten with null.
        conn().exec(QStringLiteral(
            "update tb02_private_tmp set (gz, jcjs, jcbl, jcbl2, jcjs2) = (select s.gz, s.jcjs, s.jcbl, s.jcbl2, s.jcjs2 "
            "from tb02_private_JSTZ s where s.pri_account = tb02_private_tmp.pri_account and s.hj_state = '010' limit 1) "
            "where exists (select 1 from tb02_private_JSTZ s where s.pri_account = tb02_private_tmp.pri_account and "
            "s.hj_state = '010')"));
        t.commit();
        return true;
    } catch (const std::exception&) {
        ShowError(QStringLiteral("初始化基数调整失败"));
        return false;
    }
}

bool ClearJstzSalaries(QString* error)
{
    try {
        Transaction t(conn());
        // gz returns to 0, the mark of a salary not yet entered, and the figures worked out from
        // it to null. Rows in another state keep theirs.
        conn().exec(QStringLiteral("update tb02_private_tmp set gz = '0', jcjs = null, jcbl = null, jcbl2 = null, "
                                   "jcjs2 = null where hj_state = '010'"));
        conn().exec(QStringLiteral("delete from SysParam where ParamID in ('JBZKW', 'BCZKW')"));
        t.commit();
        return true;
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
}

QString JstzPayMonthProblem(const QString& zhlx)
{
    // For the year "2024" the last month has to be exactly "202406". An empty result means the
    // adjustment may go ahead.
    if (LastPayMonthOf(zhlx) == SysInfo.strAppYear + QStringLiteral("06"))
        return {};
    return QStringLiteral("单位") + (zhlx == kBasic ? QStringLiteral("基本公积金账户") : QStringLiteral("补充公积金账户")) +
           QStringLiteral("末次汇缴月份不是") + SysInfo.strAppYear + QStringLiteral("年6月，不能进行基数调整！");
}

bool SuppWithoutBasic()
{
    // A supplementary row names its basic account in pri_account1; one row whose account is not in
    // the table is enough for true.
    return conn().scalar(QStringLiteral("select count(*) from tb02_private_tmp t where t.zhlx = '20' and t.hj_state = '010' "
                                        "and not exists (select 1 from tb02_private_tmp b where b.pri_account = t.pri_account1)"))
               .toInt() > 0;
}

std::optional<QByteArray> JstzUploadBytes(const JstzUploadInput& in, QString* error)
{
    const QString zhlx = in.basic ? kBasic : kSupp;
    const QString fund = in.basic ? QStringLiteral("1") : QStringLiteral("2");
    const QString u = unitAccountOf(in.basic);
    Query rows(&conn());
    rows.open(QStringLiteral("select pri_account, jcjs, jcbl, jcbl2, gz, id_card_num, name from tb02_private_tmp "
                             "where zhlx = ? and hj_state = '010' order by rowid"),
              {zhlx});
    Query sum(&conn());
    // Uses the same condition as the rows above, so the header's count and sum agree with the
    // lines that follow it.
    sum.open(QStringLiteral("select count(*), sum(jcjs) from tb02_private_tmp where zhlx = ? and hj_state = '010'"), {zhlx});
    // A fine-tuning unit reports a supplementary ratio of 5 for the unit, and the persons' own
    // ratios go into their lines. Otherwise the ratio entered on the form is used.
    const QString unitRatio = in.basic ? in.ratioText.trimmed() : (in.fineTune ? QStringLiteral("5") : in.ratioText.trimmed());
    auto refuse = [&](const QString& reason) {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    const QString company = SysInfo.CompanyName.trimmed();
    // A line break inside a value would split its line in two, so the upload is refused with the
    // place named.
    if (const QString r = JstzLineBreakRefusal(QStringLiteral("单位名称"), {company}); !r.isEmpty())
        return refuse(r);
    QString text = JstzHeaderLine({u, fund, sum.value(0, 0).toInt(), fenOf(sum.value(0, 1)), unitRatio, company});
    for (int r = 0; r < rows.recordCount(); ++r) {
        const QString account = rows.value(r, 0).toString();
        QString ratio = in.ratioText.trimmed();
        if (!in.basic) {
            const double r2 = rows.value(r, 3).toDouble();
            // A jcbl2 of 1 or more takes precedence and is cut to a whole number; an empty one
            // reads as 0 and leaves the row's jcbl. So jcbl 5 with jcbl2 7 sends "7", and without
            // jcbl2 sends "5". Basic rows all take the form's ratio.
            ratio = r2 >= 1 ? QString::number(qint64(r2)) : ratioText(rows.value(r, 2));
        }
        const QString id = rows.value(r, 5).toString().trimmed();
        const QString name = rows.value(r, 6).toString().trimmed();
        if (const QString why = JstzLineBreakRefusal(QStringLiteral("职工账号") + account.trimmed() + QStringLiteral("的数据"),
                                                     {account, id, name});
            !why.isEmpty())
            return refuse(why);
        text += JstzRecordLine({u, account, fund, fenOf(rows.value(r, 1)), ratio, fenOf(rows.value(r, 4)), id, name});
    }
    return EncodeUploadText(text, error);
}

QString JstzUploadPath(bool basic, const QDate& day)
{
    // The name holds the fund's unit account and the day, so another upload of the same fund on
    // that day has the same path.
    return SysInfo.AppPath + QStringLiteral("upload/") + unitAccountOf(basic) + u'_' + day.toString(QStringLiteral("yyyyMMdd"));
}

// An empty result means success, and path is set only then.
QString WriteJstzUploadFile(const JstzUploadInput& in, QString* path)
{
    QString error;
    const std::optional<QByteArray> bytes = JstzUploadBytes(in, &error);
    if (!bytes)
        return error;
    const QString file = JstzUploadPath(in.basic, QDate::currentDate());
    if (const QString reason = WriteUploadBytes(*bytes, file); !reason.isEmpty())
        return reason;
    if (path)
        *path = file;
    return {};
}

// True says that the upload was run, not that the centre accepted it; the outcome stands in
// FtpParams. False means no file could be made and nothing was sent.
bool JstzUpLoadData(const JstzUploadInput& in)
{
    if (!in.basic && in.fineTune)
        ShowInfo(QStringLiteral("微调完成后，单位账户中的补充住房公积金缴存比例统一为5%，职工个人微调比例按此次提交数据为准。"));
    QString path;
    if (const QString error = WriteJstzUploadFile(in, &path); !error.isEmpty()) {
        ShowError(error);
        return false;
    }
    SysInfo.Op = QStringLiteral("基数调整");
    FtpParams.istocompress = true;
    FtpParams.isUP = true;
    // Results of an earlier transfer are cleared so that they cannot be taken for this one's.
    FtpParams.isSuccess = 0;
    FtpParams.ErrorMsg.clear();
    FtpParams.ErrorMsgRecordInfo.clear();
    FtpParams.operid.clear();
    FtpParams.RemoteFile.clear();
    FtpParams.LocalFile = path;
    FtpParams.Num = 0;
    FtpParams.accountType = in.basic ? QStringLiteral("1") : QStringLiteral("2");
    RunFileUpload();
    // An empty number is not stored, so the last known one stays available to JstzTraceNo.
    if (!JSTZ.traceNo.trimmed().isEmpty())
        SaveSysParam(QStringLiteral("JSTZ_TRACE_NO"), QStringLiteral("末次基数调整流水号"), JSTZ.traceNo.trimmed());
    if (!JSTZ.traceNo_BC.trimmed().isEmpty())
        SaveSysParam(QStringLiteral("JSTZ_BC_TRACE_NO"), QStringLiteral("末次补充基数调整流水号"), JSTZ.traceNo_BC.trimmed());
    return true;
}

QString PredictJstzResultTime(bool isWT, const QTime& now)
{
    if (isWT)
        return QStringLiteral("隔天");
    // The default stands when no batch is left today. At 9:00 the next batch is 11:30 and the text
    // says 12:30; at 11:30 sharp that batch counts as gone and the text says 14:30; after 16:30 it
    // says 9:30.
    QTime at(8, 30);
    for (const QTime batch : {QTime(8, 30), QTime(11, 30), QTime(13, 30), QTime(16, 30)})
        if (batch > now) {
            at = batch;
            break;
        }
    return QStringLiteral("在") + at.addSecs(3600).toString(QStringLiteral("H:mm")) + QStringLiteral("后");
}

// Returns a reference, so the clock can be replaced, for instance by one with a fixed time.
std::function<QTime()>& JstzClock()
{
    static std::function<QTime()> clock = [] { return QTime::currentTime(); };
    return clock;
}

QString JstzTraceNo(bool basic)
{
    return trimmedParam(basic ? QStringLiteral("JSTZ_TRACE_NO") : QStringLiteral("JSTZ_BC_TRACE_NO"));
}

QString Print_JSTZTable(const QString& traceNo, const QString& acctType)
{
    const bool ok = acctType == kBasic ? DownloadBzdsPdf(QStringLiteral("bzds2"), traceNo, QStringLiteral("1"))
                                       : DownloadBzdsPdf(QStringLiteral("bzds1"), traceNo, QStringLiteral("2"));
    // The path comes from the shared FtpParams, so it is taken right after the download. It is
    // empty when the download failed.
    return ok ? FtpParams.LocalFile : QString();
}

QString JstzResultText()
{
    // Cleared first, so an operation that brings no answer leaves the text empty instead of
    // showing an older result.
    RptInfo.JSTZResult.clear();
    RunOnlineOperation(QStringLiteral("基本调基结果"));
    QString text = QStringLiteral("基本调整结果：") + RptInfo.JSTZResult;
    // Cleared again so that the basic result cannot appear under the supplementary heading.
    RptInfo.JSTZResult.clear();
    if (SysInfo.isAll) {
        RunOnlineOperation(QStringLiteral("补充调基结果"));
        text += QStringLiteral("\r\r补充调整结果：") + RptInfo.JSTZResult;
    } else {
        text += QStringLiteral("\r\r单位无补充公积金调整");
    }
    return text;
}
