/*
 * Reads the stored unit row and the rows of its two fund accounts and turns their columns into
 * display text. The reads share the query DM->aqTemp, so each row is copied into the figures
 * before the next statement reuses it. A missing row is no error: its figures stay empty, and a
 * fund account then keeps `present` false.
 */
#include "UnitAccountView.h"

#include "AccountData.h"
#include "Amounts.h"
#include "CodeLists.h"
#include "DataModule.h"
#include "DateRules.h"
#include "SqlHelpers.h"

using namespace Qt::StringLiterals;
using zkw::db::Query;

namespace {

QString field(Query& q, const char* name)
{
    return q.fieldByName(QString::fromLatin1(name)).asString();
}

UnitFundFigures fundOf(const QString& zhlx)
{
    UnitFundFigures f;
    Query& q = DM->aqTemp;
    if (OpenSql(q, u"select * from tb07_unit where zhlx = ? order by rowid"_s, {zhlx}) == 0)
        return f;
    f.present = true;
    f.account = field(q, "unit_code");
    f.state = TextOfCode(CodeList203, field(q, "state"));
    f.totalWorkers = field(q, "total_worker_num");
    f.payWorkers = field(q, "pay_worker_num");
    f.lastPayMonth = field(q, "last_pay_month");
    f.lastPayAmount = YuanText(field(q, "premon_pay_amount"));
    f.lastPayWorkers = field(q, "premon_pay_num");
    f.openDate = YmdToDate(field(q, "open_date"));
    f.closeDate = YmdToDate(field(q, "close_date"));
    f.firstPayMonth = field(q, "start_payment_date");
    f.unitRatio = field(q, "jcbl") + u'%';
    f.personRatio = field(q, "person_payment_ratio") + u'%';
    SetFineTuneRow(f, field(q, "wt_flag"));
    return f;
}

} // namespace

// An empty flag is neither "2" nor "0", so the row is shown with an empty text; " 1 " is trimmed
// and gives "是".
void SetFineTuneRow(UnitFundFigures& figures, const QString& wtFlag)
{
    const QString flag = wtFlag.trimmed();
    figures.adjustShown = flag != QLatin1String("2") && flag != QLatin1String("0");
    figures.adjust = !figures.adjustShown ? QString() : flag == QLatin1String("1") ? u"是"_s : flag;
}

UnitAccountFigures LoadUnitAccountFigures()
{
    UnitAccountFigures v;
    Query& q = DM->aqTemp;
    // Must come before the unit row is opened: it uses the same query, and the branch code below
    // is looked up in the list it fills.
    DepositBranchList = LoadDepositBranchList(q);
    if (OpenSql(q, u"select * from tb06_unit_basic order by rowid"_s) > 0) {
        UnitBasicFigures& b = v.basic;
        b.account = field(q, "unit_code");
        b.name = field(q, "unit_name");
        b.address = field(q, "Address");
        b.telephone = field(q, "Telephone");
        b.postCode = field(q, "post_code");
        b.connector = field(q, "Connector");
        b.legalStatus = TextOfCode(CodeList001, field(q, "unit_atr_code1"));
        b.economicType = TextOfCode(CodeList002, field(q, "unit_atr_code2"));
        b.affiliation = TextOfCode(CodeList003, field(q, "unit_atr_code3"));
        b.unitNature = TextOfCode(CodeList004, field(q, "unit_atr_code4"));
        b.depositBranch = TextOfCode(DepositBranchList, field(q, "branch_code"));
        b.orgCode = field(q, "org_code");
    }
    // Both accounts are loaded even when no unit row was found, since they depend only on the
    // account type.
    v.fund = fundOf(ZhlxCode(u"0"_s));
    v.supplementary = fundOf(ZhlxCode(u"1"_s));
    return v;
}
