#pragma once

// The direct-connect businesses on the unit's own account: the basic and contact information changes,
// the deposit-branch change, the closing and the supplementary account. Each runs the same steps
// (RunOnlineBusiness): its checks, a question, the request record filled afresh, one operation, one row
// in the business's log table and, for the form, the outcome.

#include "Messages.h"
#include "OpeningRules.h" // CheckResult, RefuseWith

#include <QDate>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

namespace zkw::db {
class Connection;
class Query;
}

// The centre's pages the forms link to (settings, https).
QString UnitAccountGuidePage();
QString BranchListPage();

// ---- The information changes ----

// Object names of the basic information form's fields, as a refused check names them.
namespace basic_info_field {
inline const QString UnitName = QStringLiteral("edtNewUnitName");
inline const QString Principal = QStringLiteral("edtNewPrincipal");
inline const QString CertKind = QStringLiteral("cbbNewCertKind");
inline const QString Category = QStringLiteral("edtNewCategory");
inline const QString Nature = QStringLiteral("cbbNewNature");
inline const QString Qualification = QStringLiteral("cbbNewQualification");
} // namespace basic_info_field

// The basic information form's new values as shown.
struct BasicInfoInput {
    QString unitCode;
    QString unitName, principalName, certKindText, category, natureText, qualificationText;
    bool natureChosen = false; // the unit-nature list is off "(请选择)"
};
// TfDWJBXXXG.CheckInput: the first failing check, shown.
CheckResult CheckBasicInfo(const BasicInfoInput& in);
// UnitInfoModify cleared and filled for a basic change (ywlx "1"); a typed text that is no item goes as
// its own code.
void FillBasicInfoRequest(const BasicInfoInput& in, const QStringList& natures, const QStringList& certKinds);

// One row of the contact form: the stored value and the new one as typed.
struct ContactRow {
    QString current, edited;
    bool changed() const { return edited.trimmed() != current.trimmed(); }
};
namespace contact_field {
inline const QString Address = QStringLiteral("edtNewAddress");
inline const QString PostCode = QStringLiteral("edtNewPostCode");
inline const QString Connector = QStringLiteral("edtNewConnector");
inline const QString Mobile = QStringLiteral("edtNewMobile");
inline const QString Phone = QStringLiteral("edtNewPhone");
} // namespace contact_field
struct ContactInfoInput {
    QString unitCode;
    ContactRow address, postCode, connector, mobile, phone;
};
// TfDWLXXXXG.CheckInput.
CheckResult CheckContactInfo(const ContactInfoInput& in);
// UnitInfoModify cleared; cust_acct, the changed rows as typed, ywlx "2".
void FillContactInfoRequest(const ContactInfoInput& in);

// The register lookup of TfDWJBXXXG.initInfo for the unit's credit code; on a refusal the link message.
bool LookUpLegalUnit(const QString& creditCode);

// ---- The deposit-branch change ----

// The districts in use, "(code)name" (ManagementDeptList, loaded afresh).
QStringList LoadDistricts();
// The unit's current district and branch names (active rows of Dic_JCWD); empty when not listed.
QPair<QString, QString> CurrentBranchNames(const QString& branchCode);
// The active branches of a district, "(code)name".
QStringList BranchesOfDistrict(const QString& districtCode);
namespace branch_field {
inline const QString District = QStringLiteral("cbbNewArea");
inline const QString Branch = QStringLiteral("cbbNewBranch");
} // namespace branch_field
// The chosen codes; empty while "请选择" or typed text stands in a list.
struct BranchChangeRequest {
    QString unitCode, district, branch;
};
CheckResult CheckBranchChangeRequest(const BranchChangeRequest& in);

// ---- The closing ----
namespace closing_field {
inline const QString Reason = QStringLiteral("cbbReason");
}
struct ClosingRequest {
    QString unitCode, reason; // reason empty while "请选择" or typed text stands
};
CheckResult CheckClosingRequest(const ClosingRequest& in);
// The supplementary account of the unit, or "无".
QString SupplementaryAccountOrNone(const QString& suppAccount);

// ---- The supplementary account ----

// The supplementary opening form's fields (read-only, from the unit data) and the two ratios.
struct SupplementaryOpeningInput {
    QString unitCode, unitName, connector, telephone, address, accountKind, qualification, affiliation, branch,
        postCode, startMonth, payDay, depositDay, economicType, nature, ratioFlag;
    QString unitRatio, personRatio; // "1"…"5"; empty while "--请选择--"
    // The message of the last empty field in the form's order; empty when none is.
    QString isEmpty() const;
};
// The form's values as shown, from the local unit data (five of them only with a basic unit account).
// False when there is no unit row.
bool SupplementaryOpeningOfUnit(const QDate& today, SupplementaryOpeningInput& out);
namespace supplementary_field {
inline const QString UnitRatio = QStringLiteral("cbbUnitRatio");
inline const QString PersonRatio = QStringLiteral("cbbPersonRatio");
} // namespace supplementary_field
CheckResult CheckSupplementaryOpening(const SupplementaryOpeningInput& in);
// DWBCZHKH cleared and filled; the codes read again from the unit row.
void FillSupplementaryOpening(const SupplementaryOpeningInput& in);

// ---- The runner ----

struct OnlineBusiness {
    std::function<CheckResult()> check;
    std::function<int(const QString&)> ask; // AskInfoOkCancel or AskYesNo
    QString question;
    int yes = IDOK;
    std::function<void()> fill;
    std::function<bool()> operation;
    bool logWhenFalse = false;                              // the information changes log every outcome
    std::function<bool(bool result)> accepted;              // the centre accepted the business
    std::function<void(zkw::db::Connection&, bool result)> writeLog; // in the runner's transaction
    std::function<QString()> traceNo;                      // of an accepted business, for a lost log
    QString acceptedText;                                  // "…已在中心…（", for a lost log
};
enum class BusinessRun {
    Refused,     // a check or the question stopped it; nothing was sent
    NotAnswered, // the operation gave False and nothing was logged
    Answered,    // logged (or the log's loss told with the trace number); the form shows the outcome
};
struct BusinessRunResult {
    BusinessRun run = BusinessRun::Refused;
    bool result = false;   // what the operation returned
    CheckResult check;     // a refused check's field
};
BusinessRunResult RunOnlineBusiness(const OnlineBusiness& business);

// The five businesses on the runner; the inputs are taken as they are when the runner calls.
OnlineBusiness BasicInfoBusiness(std::function<BasicInfoInput()> input, std::function<QStringList()> natures,
                                 std::function<QStringList()> certKinds);
OnlineBusiness ContactInfoBusiness(std::function<ContactInfoInput()> input);
OnlineBusiness BranchChangeBusiness(std::function<BranchChangeRequest()> input);
OnlineBusiness ClosingBusiness(std::function<ClosingRequest()> input);
OnlineBusiness SupplementaryOpeningBusiness(std::function<SupplementaryOpeningInput()> input);

// ---- The business log lists ----

enum class BusinessLog { InfoChange, BranchChange, Closing, Supplementary };
// The list's query without conditions and order.
QString BusinessLogSql(BusinessLog log);
// The filter panel of the branch change and closing lists.
struct LogFilter {
    int result = 0; // 0 "全部", 1 "办理成功", 2 "办理失败"
    bool byTime = false;
    QDate start, end;
};
// Opens the list (filtered, newest first where the list orders); the sort base is returned.
QString OpenBusinessLog(zkw::db::Query& q, BusinessLog log, const LogFilter& filter = {});
