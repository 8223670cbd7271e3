/*
 * Fills and previews the two slips of a withdrawal from the shared record TQ. The table kProofs
 * ties them together: its codes name the check boxes registered for both forms, and its texts
 * become the proof list of the certificate. Both print functions keep one order: load the
 * template, set up the guard, load the required picture, set the fields, show the preview. A
 * template or required picture that fails to load ends the function before a field is set.
 */
#include "WithdrawalPrints.h"

#include "Amounts.h"
#include "BusinessRecords.h"
#include "DataModule.h"
#include "PrintSupport.h"
#include "Records.h"
#include "ReportContract.h"
#include "RptPub.h"
#include "SqlHelpers.h"
#include "TextUtils.h"

using namespace Qt::StringLiterals;

namespace {

const QString kApplication = u"岷安市公积金提取申请书.xml"_s;
const QString kCertificate = u"岷安市住房公积金提取证明.xml"_s;

struct Proof {
    const char16_t* code;
    const char16_t* text; // "\r" is a carriage return of the printed text
};

// The proof documents by reason code, in the order of the reason list.
const Proof kProofs[] = {
    {u"41", u"购房合同（公有住房出售合同）、购房发票（个人购房交款凭证）、所购住房的房地产权证、提取人与购房人的关系证明。"},
    {u"40", u"公有住房出售合同、个人购房交款凭证（一式五联未加盖建行业务章或现金收讫章）、提取人与购房人的关系证明。"},
    {u"42", u"    乡镇或城镇用地证明(土地使用证)或原房地产权证、区、县建管部门同意建造、翻建的批复、提取人与建房人或\r"
            u"土地使用人或原产权人的关系证明。"},
    {u"43", u"    区、县房管部门关于房屋需要大修的证明（城镇地区私房可凭危房督修通知）、乡镇或城镇用地证明或\r"
            u"原房地产权证、大修工程费用的收据或发票、提取人与土地使用人或原产权人的关系证明。"},
    {u"10", u"离、退休人员本人的离、退休证（失业人员无法取得离退休证可凭养老金发放卡）。"},
    {u"50", u"    户口注销原因是死亡的户籍证明或法院宣告死亡证明或医院死亡鉴定通知书、\r"
            u"继承人合法继承身份的证明材料（可以是与死亡职工的关系证明或经公证处公证的遗赠书或法院的判决书、裁定书、调解书）。"},
    {u"20", u"户口注销迁出本市的户籍证明（或外省市的户籍证明）。"},
    {u"30", u"注销原因为出境定居的户籍证明或出境定居的签证和由指定机构提供签证翻译件。"},
    {u"92", u"市或区(县)劳动能力鉴定委员会关于完全丧失劳动能力的证明、职工与所在单位终止劳动关系的证明。"},
    {u"61", u"贷款银行的结清证明和借款合同（或所购房屋的房地产权证）、提取人与借款人的关系证明和身份证。"},
    {u"93", u"单位出具的重复建立个人账户证明。"},
    {u"91", u"● 动拆迁安置产权住房 \r"
            u"   房屋动拆迁安置协议书、房地产权证、安置住房超安置费用部分的发票或收据、提取人与产权人的关系证明；\r"
            u"● 购买拍卖产权房 \r"
            u"   房屋拍卖确认书、房地产权证、购买拍卖房的发票或收据、提取人与产权人的关系证明；\r"
            u"● 外省市户籍职工与本市单位终止劳动关系 \r"
            u"   外省市户籍证明、职工与本市单位终止劳动关系的证明。"},
};

// "Chk" followed by each reason code: the check box of each reason on both forms.
QStringList reasonChecks()
{
    // A code added to kProofs adds a "Chk" name to both contracts, so both templates are then
    // expected to have that box.
    QStringList names;
    for (const Proof& p : kProofs)
        names.append(u"Chk"_s + QString::fromUtf16(p.code));
    return names;
}

// Objects at namespace scope are built from top to bottom within a source file, so the template
// names must stay defined above the two registrars that copy them.
const ReportContractRegistrar applicationContract({
    u"PrintWithdrawalApplication"_s, {kApplication},
    QStringList{u"sDate"_s, u"sTitle"_s, u"sReason20"_s, u"EmpName"_s, u"EmpAccount"_s, u"sIDNo"_s, u"sCltIDNo"_s,
                u"sSumInArabic"_s, u"sSumInChs"_s, u"isCash"_s, u"isVirement"_s, u"AccountIn"_s}
        + reasonChecks(),
    {}, {}, {u"Picture1"_s, u"Picture2"_s}, {}});

const ReportContractRegistrar certificateContract({
    u"PrintWithdrawalCertificate"_s, {kCertificate},
    QStringList{u"sDate"_s, u"sEmpName"_s, u"sIDNo"_s, u"sCmpName"_s, u"sBaseAcco"_s, u"sCompAcco"_s, u"sCmpAcco"_s,
                u"sStuff"_s}
        + reasonChecks(),
    {}, {}, {u"Picture1"_s}, {}});

// Gives the unit_code of the first row of type 20, or an empty text when OpenSql returns 0. It
// runs on the shared query DM->aqTemp, so a result a caller still holds there is lost.
QString suppUnitAccount()
{
    zkw::db::Query& q = DM->aqTemp;
    if (OpenSql(q, u"select unit_code from tb07_unit where zhlx = '20' order by rowid limit 1"_s) == 0)
        return {};
    return q.fieldByName(u"unit_code"_s).asString();
}

// The box name is built from the code ParenText takes out of TQ.Course: "41" sets Chk41. The code
// has to be one of kProofs for the name to be a registered box.
void tickReason()
{
    SetReportText(u"Chk"_s + ParenText(TQ.Course), u"1"_s);
}

} // namespace

// The whole code must match, so "4" finds nothing although "41" is listed.
QString WithdrawalProofText(const QString& reasonCode)
{
    for (const Proof& p : kProofs)
        if (reasonCode == QString::fromUtf16(p.code))
            return u"二、提取原因证明材料\r\r"_s + QString::fromUtf16(p.text);
    return {};
}

void PrintWithdrawalApplication(const QDate& printDate)
{
    if (!LoadReportTemplate(kApplication))
        return;
    ReportGuard guard;
    // Without this picture no slip is shown, unlike the supplementary mark further down, whose
    // result is ignored.
    if (!LoadReportPicture(u"Picture1"_s, u"Money.bmp"_s))
        return;
    SetReportDate(u"sDate"_s, printDate);
    if (TQ.isZkw) {
        SetReportText(u"sTitle"_s, u"岷安市公积金提取申请书"_s);
        SetReportText(u"sReason20"_s, u"户口至出本市"_s);
    } else {
        SetReportText(u"sTitle"_s, u"岷安市补充住房公积金提取申请书"_s);
        SetReportText(u"sReason20"_s, u"户口迁出本市"_s);
        LoadReportPicture(u"Picture2"_s, u"补.bmp"_s); // the supplementary mark is not required
    }
    SetReportText(u"EmpName"_s, TQ.Name);
    SetReportText(u"EmpAccount"_s, TQ.Account);
    SetReportText(u"sIDNo"_s, TQ.CardId);
    SetReportText(u"sCltIDNo"_s, TQ.WT_ID);
    // JE is compared as text: exactly "0" stands for the whole balance and puts words in both
    // amount fields. Otherwise the amount in words is made from the formatted figure, so the two
    // fields agree.
    if (TQ.JE != u"0"_s) {
        const QString amount = MoneyText(TQ.JE);
        SetReportText(u"sSumInArabic"_s, amount);
        SetReportText(u"sSumInChs"_s, AmountInWords(amount));
    } else {
        SetReportText(u"sSumInArabic"_s, u"全额提取"_s);
        SetReportText(u"sSumInChs"_s, u"全额提取"_s);
    }
    tickReason();
    // Exactly one of the two boxes gets "1". The receiving account is filled in for a transfer
    // alone; for cash the field keeps what the template holds.
    SetReportText(u"isCash"_s, TQ.isMoney ? u"1"_s : u"0"_s);
    SetReportText(u"isVirement"_s, TQ.isMoney ? u"0"_s : u"1"_s);
    if (!TQ.isMoney)
        SetReportText(u"AccountIn"_s, TQ.zAccount);
    ShowReportPreview();
}

void PrintWithdrawalCertificate(const QDate& printDate)
{
    if (!LoadReportTemplate(kCertificate))
        return;
    ReportGuard guard;
    if (!LoadReportPicture(u"Picture1"_s, u"hand.bmp"_s))
        return;
    SetReportDate(u"sDate"_s, printDate);
    SetReportText(u"sEmpName"_s, TQ.Name);
    SetReportText(u"sIDNo"_s, TQ.CardId);
    SetReportText(u"sCmpName"_s, SysInfo.CompanyName);
    // The person's account goes into one of two fields, depending on the fund, and the other is
    // left as the template has it. The unit's account comes from SysInfo for the basic fund and
    // from the database for the supplementary one.
    if (TQ.isZkw) {
        SetReportText(u"sBaseAcco"_s, TQ.Account);
        SetReportText(u"sCmpAcco"_s, SysInfo.Account);
    } else {
        SetReportText(u"sCompAcco"_s, TQ.Account);
        SetReportText(u"sCmpAcco"_s, suppUnitAccount());
    }
    // The text and the ticked box use the same code, so they cannot name different reasons. A code
    // outside kProofs leaves the proof list empty.
    SetReportText(u"sStuff"_s, WithdrawalProofText(ParenText(TQ.Course)));
    tickReason();
    ShowCutLineNotice();
    ShowReportPreview();
}
