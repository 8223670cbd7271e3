#pragma once

// The centralised sealing prepared for the counter: the people of the picker's list (FC) sealed with one
// reason, date, remark and deposit branch; the register of this operation or of the month readied for
// printing; the sealing disk, a workbook on the sheet template of the program's Interface/ folder.

#include "OpeningRules.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

inline const QString kChooseSealingReason = QStringLiteral("请选择封存原因");
inline const QString kSealingHint = QStringLiteral("系统中预处理批量操作后请导出业务盘片，并携带业务盘片及相关表单至岷安市\n"
                                                   "公积金管理中心业务网点进行审核。");

// "(code)text" of every sealing reason that has a code, then "请选择封存原因".
QStringList SealingReasonItems();

// The input check before a save, a print or an export: reason and deposit branch; FC's remarks, reasons and
// sealing dates then hold one item per person.
CheckResult CheckSealing(const QString& reasonItem, const QString& depositBranch, const QString& remark,
                         const QDate& date);
// "全部保存": refused when a person has a sealing prepared (not sent directly) since the unit's last
// basic payment; else every person's rows in one transaction under one id. Shows the outcome; false when
// nothing was stored.
bool SaveSealing(const QString& depositBranch);

// False with "没有基本记录！" ("没有补充记录！") when this operation (FC) has nobody of the fund.
bool SealingFundPresent(bool basic);
// The register of this operation of one fund as RptInfo's row grid.
void ReadySealingList(bool basic);
// The register of the month (FC3): the sealings of one fund stored since the unit's last basic payment,
// with this form's remark, reason and date; false with the same messages when there are none.
bool ReadyMonthSealingList(bool basic, const QString& remark, const QString& reasonItem, const QDate& date);

// One person of the disk.
struct SealingDiskPerson {
    QString account, id, reasonCode;
};
// The contact and phone of the disk; a refusal shows its message.
bool CheckSealingDiskContact(const QString& contact, const QString& phone);
// The proposed file name of an export: "封存盘片（基本）.xls" or "封存盘片（补充）.xls".
QString SealingDiskFileName(bool basic);
// The persons of one fund: this operation's (FC, up to the fund's count; none is an empty disk) or the
// month's (stored since the unit's last basic payment; none is refused with "没有基本记录！"/"没有补充记录！").
std::optional<QList<SealingDiskPerson>> SealingDiskPersons(bool basic, bool month);
// One export after the dialog: the template read, the persons found, the disk written to `fileName` in the
// format its extension names, each outcome shown. False when nothing was written.
bool ExportSealingDisk(bool basic, bool month, const QString& contact, const QString& phone,
                       const QString& fileName);
