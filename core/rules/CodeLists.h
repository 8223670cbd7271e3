#pragma once

// Code lists: the centre's codes held in memory as "(code)text" items, loaded from CodeTab and a few
// other tables, and the lookups between codes and texts.

#include "Database.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// One item per row of the select, in row order: "(" + code + ")" + text, both trimmed.
QStringList LoadCodeList(zkw::db::Query& q, const QString& sql, const QString& codeField, const QString& textField,
                         const zkw::db::Params& params = {});

// The trimmed text between the first "(" and the first ")"; empty without ")".
QString CodeOf(const QString& item);
// The trimmed text after the first ")"; the whole item trimmed without ")".
QString TextOf(const QString& item);
// The text of the first item whose code equals the trimmed code; the trimmed code itself when none does;
// "" for an empty code.
QString TextOfCode(const QStringList& list, const QString& code);
// The code of the first item whose text equals text exactly; empty when none does, so that a text is
// never stored or sent where a code belongs.
QString CodeOfText(const QStringList& list, const QString& text);
// The codes of those texts that have one, in the texts' order.
QStringList CodesOfTexts(const QStringList& list, const QStringList& texts);
// -1 for an empty code or no match.
int IndexOfCode(const QStringList& list, const QString& code);
int IndexOfText(const QStringList& list, const QString& text);

// The texts the businesses look codes up by. Each is an item of its family in the database the program
// creates; LookedUpCodeTexts() lists them all for the test that holds them against it.
inline const QString kFundBasicText = QStringLiteral("基本公积金");          // 103
inline const QString kChangeTransferInText = QStringLiteral("职工转入");     // 205
inline const QString kChangeUnsealingText = QStringLiteral("职工启封");      // 205
inline const QString kChangeClosingText = QStringLiteral("职工销户");        // 205
inline const QString kChangeTransferOutText = QStringLiteral("职工转出");    // 205
inline const QString kChangeSealingText = QStringLiteral("职工封存");        // 205
inline const QString kFormTransferNoticeText = QStringLiteral("转移通知书"); // 104
inline const QString kFormStopSealingText = QStringLiteral("停薪停缴、集中封存");
inline const QString kFormWithdrawalText = QStringLiteral("提取申请书、提取证明");
inline const QString kFormIdCorrectionText = QStringLiteral("个人公积金信息修改申请表");
inline const QString kFormBranchChangeText = QStringLiteral("单位缴存支行变更登记表");
inline const QString kLateSupplementaryText = QStringLiteral("漏缴补缴"); // 204
// The changes that take a person off the unit's payroll, in the order the lists name them.
inline const QStringList kDecreaseChangeTexts = {kChangeClosingText, kChangeTransferOutText, kChangeSealingText};
// (family, text) of every text above.
QList<QPair<QString, QString>> LookedUpCodeTexts();

// The dictionary lists: clearing banks (all rows), management departments (distinct, active) and deposit
// branches (active).
QStringList LoadClearingBankList(zkw::db::Query& q);
QStringList LoadManagementDeptList(zkw::db::Query& q);
QStringList LoadDepositBranchList(zkw::db::Query& q);
// The departments, in table order (DeptList).
QStringList LoadDeptList(zkw::db::Query& q);

// Rebuilds every list below (except those built by the screens) from the open database.
void LoadCodeListsFrom(zkw::db::Query& q);

extern QStringList CodeList001, CodeList002, CodeList003, CodeList004, CodeList100, CodeList101, CodeList103,
    CodeList104, CodeList909, CodeList200, CodeList201, CodeList202, CodeList203, CodeList204, CodeList205,
    CodeList207, CodeList208, CodeList209, CodeList210, CodeList105, CodeList110, CodeList910, CodeList109,
    CodeList912, CodeList913, CodeList211, CodeList212, CodeList213, CodeList214, CodeList215, CodeList216;
extern QStringList TableNameList, DeptList, ClearingBankList, AcctTypeList, ResultList;
// Built by the screens that need them.
extern QStringList EmpIdList, ManagementDeptList, DepositBranchList;

// The staff numbers (EmpIdList) and departments (DeptList) that the prepared lists' texts are made of,
// rebuilt from the roster; q is closed after.
void LoadRosterLists(zkw::db::Query& q);
