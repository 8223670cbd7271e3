#pragma once

// The two statement helpers every routine reaches the database through, the settings table, operation
// ids and the audit log, and the lookups of the unit's own accounts.

#include "Database.h"

#include <QDateTime>
#include <QString>

// Runs one statement on the query (values bound, never spliced into the text); rows affected.
int ExecSql(zkw::db::Query& q, const QString& sql, const zkw::db::Params& params = {});
// Opens a select on the query, left on its first row; the record count.
int OpenSql(zkw::db::Query& q, const QString& sql, const zkw::db::Params& params = {});

// Search text for "like ? escape '\'": % _ and \ match themselves.
QString LikeEscape(const QString& text);
// "%text%" with the text escaped.
QString LikeContains(const QString& text);
// "?, ?, ?" for an IN list of n bound values (at least one, so that "in ()" never occurs).
QString InPlaceholders(int n);

// The conditions of a search, each " and ..." in the order added, their values bound in the same order.
class SqlConditions {
public:
    explicit SqlConditions(zkw::db::Params& params) : params_(params) {}
    void add(const QString& condition, const QVariantList& values)
    {
        sql_ += QStringLiteral(" and ") + condition;
        params_.positional.append(values);
    }
    const QString& sql() const { return sql_; }

private:
    QString sql_;
    zkw::db::Params& params_;
};

// Keyed upsert of a SysParam row (no transaction of its own).
void SaveSysParam(const QString& paramId, const QString& paramName, const QString& value);
// The ValueChar of a SysParam row; empty when there is none.
QString SysParamValue(const QString& paramId, bool* found = nullptr);

// The next operation id: "yyyymmddhhmmss" + a 6-digit counter, above both the audit log's ids of that
// second and the ids already handed out by this program, so rapid calls never repeat an id.
QString NewOperId();
// The same at a given time on a given connection (the form above uses DM and now).
QString NewOperIdAt(zkw::db::Connection& conn, const QDateTime& now);
// One audit row in a transaction of its own. A business passes the id NewOperId handed it for the rows
// it saved, so that business and audit row share it; without one (sign-in, sign-out, ...) the row gets a
// new id, never one handed to a business that did not log. On its own a failure is rolled back and
// forgotten (the audit log never disturbs the business it records); inside a caller's transaction it is
// thrown on, so that the business fails whole.
void LogOperation(const QString& opertype, const QString& memo, const QString& operId = {});
void LogOperationOn(zkw::db::Connection& conn, const QString& opertype, const QString& memo, const QDateTime& now,
                    const QString& operId = {});
void LogLogin();
void LogLogout();
// One row of type "56" per ";"-separated table name.
void LogTablesDeleted(const QString& tableNames);
// Forgets the ids handed out (tests, and a change of database).
void ResetOperIds();

int OpenUnitAccounts();
QString LastPayMonthOf(const QString& zhlx);
QString OpenDateOf(const QString& zhlx);
// The bank name of a clearing code in Dic_QingSuan; empty when there is none.
QString ClearingBankNameOf(const QString& qsAccount);
QString BasicLastPayTime();
QString BasicLastPayDate();
int UnitRatioOf(const QString& zhlx);
QString DeptNameOf(const QString& deptId);
QString PayModeCode(bool cash);
QString BizTypeCodeOf(const QString& name);

struct TUnitBasic {
    QString unit_code, unit_name, address, Telephone, post_code, connector, unit_atr_code1, unit_atr_code2,
        unit_atr_code3, unit_atr_code4, respon_code, branch_code, org_code, Credit_Code, principalname,
        gb_legal_person_type, legal_person_type, companyProperty, mobile, frzjlx;
};
struct TUnit {
    QString ZHLX, unit_code, state, Total_worker_num, pay_worker_num, last_pay_month, premon_pay_amount,
        premon_pay_num, open_date, Close_date, nj_card_num, nj_date, jcbl, start_payment_date,
        person_payment_ratio, wt_flag, lastpaytime;
};
struct TUnitInfoNew {
    TUnitBasic unitBasic;
    TUnit unit_JB;
    TUnit unit_BC;
};
// Fills info from the local copy of the unit data; false only when tb06_unit_basic is empty.
bool LoadUnitInfo(TUnitInfoNew& info);
