#pragma once

// The two paper registrations of the pre-processing mode: the deposit-branch change, kept in RPT_ZHBG
// and listed again, and the account closing, which is only printed. The checks show their message and
// name the field to focus; the records ZHBG, DWZHBG and XH carry the values to the print routines.

#include "OpeningRules.h"

#include <QDate>
#include <QString>

namespace zkw::db {
class Query;
}

// Object names of the branch change form's fields, as a refused check names them.
namespace branch_change_field {
inline const QString OrgCode = QStringLiteral("edtOrgCode");
inline const QString FormerBank = QStringLiteral("edtFormerPayBank");
inline const QString NewBank = QStringLiteral("edtNewlyPayBank");
inline const QString Address = QStringLiteral("edtAddr");
inline const QString PostCode = QStringLiteral("edtPostCode");
inline const QString LinkMan = QStringLiteral("edtLinkMan");
inline const QString Telephone = QStringLiteral("edtTel");
} // namespace branch_change_field

// The editable fields of the branch change registration, as typed.
struct BranchChangeInput {
    QString orgCode, formerBank, newBank, address, postCode, linkMan, telephone;
};

// The unit as the registration shows it: ZHBG.CorpName, CorpAcco and OrgCode from the first row of
// tb06_unit_basic, trimmed and without full-width blanks. Without a row: "无法获得单位基本信息！", the three
// left empty, false.
bool LoadBranchChangeUnit();
// The editable fields of a registration being edited, from ZHBG ("组织机构代码" shows its Dept).
BranchChangeInput BranchChangeOfRecord();

// TfZHBGDJ.CheckData: the first missing field, then a post code that is not 6 characters.
CheckResult CheckBranchChange(const BranchChangeInput& in);
// TfZHBGDJ.FillList: ZHBG's editable fields from the input, trimmed; nothing when the check refuses.
bool FillBranchChange(const BranchChangeInput& in);
// "保存": the check, then the registration (a new row, or DWZHBG.oper_id's row updated with org_code and
// deptname kept) and its audit row in one transaction; "保存成功！" or, rolled back, "保存失败!".
bool SaveBranchChange(const BranchChangeInput& in);

// The registrations, by day.
QString BranchChangeListSql();
void OpenBranchChangeList(zkw::db::Query& q);
// "报表": ZHBG from the list's current row; false after "数据表中没有记录！" or "请选择要处理的信息！".
bool BranchChangeOfCurrentRow(zkw::db::Query& q);
// "删除": false after "没有记录!不能操作!" or when the user does not confirm; else the current row's
// registration is deleted.
bool DeleteCurrentBranchChange(zkw::db::Query& q);
// "修改": ZHBG's editable fields and DWZHBG from the current row; false after "没有记录!不能操作!".
bool EditCurrentBranchChange(zkw::db::Query& q);

// The closing registration's fields.
struct ClosingRegistration {
    QString company, account, suppAccount, orgCode, address, postCode, linkMan, telephone, reason;
    QDate withdrawDay;
};
// What the form shows when it opens: the signed-in unit, its supplementary twin, today, and the contact
// data of the basic account's unit row when there is one.
ClosingRegistration DefaultClosingRegistration();
// XH from the fields, trimmed, the day as "yyyy-MM-dd".
void FillClosingRegistration(const ClosingRegistration& in);
