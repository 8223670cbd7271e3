#pragma once

// The entrusted debit at the construction bank: the application, the change of its contact data, its
// termination and the look-up of the current agreement, each one online operation; every answered
// submission leaves a row in WTKKCX_SHDCX. The checks show their message and name the field to focus.

#include "OpeningRules.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

// Object names of the entry fields, as a refused check names them.
namespace debit_field {
inline const QString PayerAccount = QStringLiteral("edtFKZH");
inline const QString Option = QStringLiteral("cbbQYXX");
inline const QString Contact = QStringLiteral("edtLXR");
inline const QString Phone = QStringLiteral("edtLXDH");
inline const QString Address = QStringLiteral("edtDWDZ");
inline const QString PostCode = QStringLiteral("edtDWYB");
} // namespace debit_field

// The unit as the forms show it: the first row of tb06_unit_basic, and for the termination the last
// paid month of the basic account.
struct DebitUnit {
    QString unitCode, unitName, lastPayMonth;
};
// The unit row; without one "请先下载单位信息!" and false. With `basicAccount` the tb07_unit row of
// zhlx "10" must exist too.
bool LoadDebitUnit(DebitUnit& unit, bool basicAccount = false);
// WTKKCX cleared and asked for; an answer that refuses shows `refusedPrefix` + the centre's reason.
// True only for an accepted look-up.
bool LookUpDebitAgreement(const QString& refusedPrefix);

// The centre's guide to the entrusted debit (setting WTKKGuidePage), opened only as an https address.
void OpenDebitGuidePage();

// "签约选项：": the fixed list; its position is the option sent ("1" 签上月, "2" 签本月).
QStringList DebitOptionItems();

struct DebitApplicationInput {
    QString payerAccount;
    int option = 0; // position in DebitOptionItems(); 0 is "请选择！"
    QString contact, phone;
};
// TfSSWTKK.CheckInput: the first failure is shown, its field named.
CheckResult CheckDebitApplication(const DebitApplicationInput& in);

struct DebitChangeInput {
    QString address, postCode, contact, phone;
};
// TfWTKKXG.checkdate; a post code of blanks passes.
CheckResult CheckDebitChange(const DebitChangeInput& in);

// How a submission ended: not sent (refused check, Cancel), sent without an answer (nothing logged), or
// answered (logged).
enum class DebitSubmit { NotSent, Failed, Answered };

// "提交" of TfSSWTKK: check, question, WTKKSQ filled, the application, its log row. The caller shows the
// result form when it was answered; `refusal` names the field of a refused check.
DebitSubmit SubmitDebitApplication(const DebitUnit& unit, const DebitApplicationInput& in,
                                   CheckResult* refusal = nullptr);
// "提交" of TfWTKKXG: check, question, WTKKXG from the unit and the agreement WTKKCX, the change, its
// verdict shown, its log row.
DebitSubmit SubmitDebitChange(const DebitUnit& unit, const DebitChangeInput& in, CheckResult* refusal = nullptr);
// "提交" of TFWTKKJY: question, the termination, its verdict, its log row with the agreement WTKKCX.
DebitSubmit SubmitDebitTermination();

// TfWTKKSQ_Msg: the text of the result and whether the audit form is offered.
QString DebitApplicationResultText();

// The log list: its statement, and the texts its "业务类型" and "处理结果" show for the stored codes.
QString DebitLogListSql();
QHash<QString, QString> DebitLogTypeTexts();
QHash<QString, QString> DebitLogResultTexts();

// The unit's current audit form of the agreement ("审核单下载", "回执单"): the shared audit-form download
// with this business's row (`EntrustedDebitAuditForm`, by the unit account).
void DownloadDebitAuditForm();
// Runs `DebitAuditFormDownload()`, which is `DownloadDebitAuditForm` unless a test replaced it; an
// emptied one says "该功能尚未开放。".
void DownloadWTKKSHB();
std::function<void()>& DebitAuditFormDownload();
