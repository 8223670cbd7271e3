/*
 * Prints two registration forms by copying the string fields of a global record into template
 * variables. Each form has one table that pairs a variable name with a member pointer. The same
 * table supplies the names for the form's contract and the values that printRecord writes, so the
 * two cannot drift apart. Nothing is queried or computed here, so ZHBG or XH must be filled before
 * the call.
 */
#include "RegistrationPrints.h"

#include "BusinessRecords.h"
#include "ReportContract.h"
#include "RptPub.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace {

const QString kBranchChange = u"岷安市实行住房公积金单位缴存支行变更登记表.xml"_s;
const QString kAccountClosing = u"岷安市住房公积金缴存户销户登记表.xml"_s;

using Binding = std::pair<QString, const QString TZHBG::*>;
using ClosingBinding = std::pair<QString, const QString TXH::*>;

const Binding kBranchChangeVariables[] = {
    {u"sCmpName"_s, &TZHBG::CorpName},         {u"sCmpAcco"_s, &TZHBG::CorpAcco},
    {u"sOrgCode"_s, &TZHBG::OrgCode},          {u"sFormerPayBank"_s, &TZHBG::FormerPayBank},
    {u"sNewPayBank"_s, &TZHBG::NewlyPayBank}, {u"sAddr"_s, &TZHBG::Addr},
    {u"sZipCode"_s, &TZHBG::PostCode},        {u"sDept"_s, &TZHBG::Dept},
    {u"sLinkMan"_s, &TZHBG::LinkMan},         {u"sLinkTel"_s, &TZHBG::L_Tel},
};

const ClosingBinding kClosingVariables[] = {
    {u"sCmpName"_s, &TXH::Company},    {u"sCmpAcco"_s, &TXH::Account},       {u"sAddr"_s, &TXH::address},
    {u"sDistrict"_s, &TXH::Szqx},      {u"sOrgCode"_s, &TXH::Org},           {u"sWithdrawDay"_s, &TXH::Dwcxr},
    {u"sLinkMan"_s, &TXH::ContactMan}, {u"sCmpTel"_s, &TXH::Telephone},      {u"sZipCode"_s, &TXH::Zip},
    {u"sReason"_s, &TXH::XHYY},
};

template <typename B, std::size_t N>
QStringList namesOf(const B (&bindings)[N])
{
    QStringList names;
    for (const auto& b : bindings)
        names.append(b.first);
    return names;
}

// Static objects of one source file are initialised in the order they are written. The template
// name and the binding table must therefore stay above this registrar, whose initialiser reads
// both; the same holds for the one below.
const ReportContractRegistrar branchChangeContract({
    u"PrintBranchChangeRegistration"_s, {kBranchChange}, namesOf(kBranchChangeVariables), {}, {}, {}, {}});

const ReportContractRegistrar accountClosingContract({
    u"PrintAccountClosingRegistration"_s, {kAccountClosing}, namesOf(kClosingVariables), {}, {}, {}, {}});

template <typename R, typename B, std::size_t N>
void printRecord(const QString& templateName, const R& record, const B (&bindings)[N])
{
    if (!LoadReportTemplate(templateName))
        return;
    ReportGuard guard;
    // A new variable needs only a new table entry; this loop and the contract both pick it up.
    for (const auto& [variable, field] : bindings)
        SetReportText(variable, record.*field);
    ShowReportPreview();
}

} // namespace

void PrintBranchChangeRegistration()
{
    printRecord(kBranchChange, ZHBG, kBranchChangeVariables);
}

void PrintAccountClosingRegistration()
{
    printRecord(kAccountClosing, XH, kClosingVariables);
}
