// Each contribution print template filled by its routine from a small fixture and written as PDF; the
// texts are compared with what the page must say, and the fonts must carry the signs the pages use.

#include "BaseAdjustmentPrints.h"
#include "ChangeListPrints.h"
#include "Clock.h"
#include "CodeLists.h"
#include "DirectConnectPrints.h"
#include "PdfFixture.h"
#include "RemittancePrints.h"
#include "SqlHelpers.h"

#include <QFontInfo>
#include <QRawFont>

#include <gtest/gtest.h>

using namespace zkwtest;

namespace {

// The print date handed to the routines that take one; the slip shows it as 2024年03月15日.
const QDate kDay(2024, 3, 15);
const QString kId = QStringLiteral("11010519491231002X");

// SetUp stores the unit under both funds, and the tests add the rows and globals their own prints
// need. The routines then write real pages whose text is read back, so page counts and repeated
// headers can be checked as well.
class ContribPdf : public PdfFixture {
protected:
    ContribPdf() : PdfFixture("report_contrib") {}

    void SetUp() override
    {
        PdfFixture::SetUp();
        LoadCodeListsFrom(dm->aqDo);
        // The funds get different accounts and head counts, so that a page filled from the wrong
        // row shows it: 40 workers belong to the basic fund and 30 to the supplementary one.
        exec("insert into tb07_unit (zhlx, unit_code, premon_pay_num, premon_pay_amount, Total_worker_num) values "
             "('10', '123456789205', 12, 8600.5, 40), ('20', '209123456780', 3, 360, 30)");
        exec("insert into tb06_unit_basic (unit_code, unit_name, Address, Telephone, post_code, Connector) values "
             "('123456789205', '岷安市测试有限公司', '文一路1号', '88886666', '310000', '刘经办')");
        SysInfo.DataTime = "20240310";
        RptInfo.Date = "202403";
    }

    // n persons of a change list: increases of types 1, 3 and 2 in turn, decreases of codes 4 and 7.
    void changeGrid(int n)
    {
        QList<QStringList> rows;
        for (int i = 1; i <= n; ++i) {
            // The index (i - 1) % 3 gives 1, 3, 2, 1 and so on, so two rows out of three carry a
            // mark and the third has none.
            const QString memo1 = QStringList{"1", "3", "2"}[(i - 1) % 3];
            // The number is padded to two digits, so person 7 gets account 100000007; the accounts
            // keep nine digits up to n = 99. Odd persons get decrease code 4, which has a name,
            // and even ones 7, which prints as an unknown kind.
            rows << QStringList{memo1, i == 1 ? "张三" : QString("职工%1").arg(i), kId, QString("1000000%1").arg(i, 2, 10, QChar(u'0')),
                                "250", "5000", "12", "是", "100000099", "李四", i % 2 ? "4" : "7", "120.5", "否"};
        }
        setGrid({"memo1", "name1", "idcard", "account1", "yjce1", "salary", "proportion", "zlbj1", "account2",
                 "name2", "memo2", "yjce2", "zlbj2"},
                rows);
        // These appear in the totals as 新开户：2人 and 500.00; they are set by hand and do not follow
        // n.
        RptInfo.NumKH = 2;
        RptInfo.TotalKH = 50000;
    }
};

} // namespace

// The families the templates name carry every sign the pages print.
TEST(ReportFonts, CjkFontsCarryTheSignsOfThePages)
{
    // These signs each fit into one QChar, which is why the loop below can test them unit by unit.
    const QString signs = QStringLiteral("①②③④⑤⑥—￥（）补岷");
    for (const char* family : {"AR PL UMing CN", "WenQuanYi Zen Hei"}) {
        SCOPED_TRACE(family);
        const QFont font{QString::fromLatin1(family)};
        // Qt silently substitutes another family when the requested one is absent; QFontInfo
        // reports the family really used.
        EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(family)) << "the font is not installed";
        // QRawFont stands for one physical font, so supportsCharacter answers for that font
        // without the fallback that ordinary text drawing would use.
        const QRawFont raw = QRawFont::fromFont(font);
        ASSERT_TRUE(raw.isValid());
        for (const QChar c : signs)
            EXPECT_TRUE(raw.supportsCharacter(c)) << QString(c).toStdString();
    }
}

// Both slips must print 1234.5 in the same figures and capitals, although the paper slip works the
// sum out from the database and the direct slip takes it from RptHJS.
TEST_F(ContribPdf, RemittanceSlips)
{
    // Without an account row of the fund the paper slip counts the period's increases; no centre.
    exec("delete from tb07_unit where zhlx = '10'");
    // This single increase is the whole sum of the paper slip: 1234.5 prints as ￥1234.50.
    exec("insert into RPT_BG (zhlx, workdate, ywlx, yjce, flag) values ('10', '20240310', '1', '1234.5', '1')");
    HJ.isHJ = true;
    HJ.Bank = "示例银行";
    RptInfo.IsJBZkw = true;
    RptInfo.hjyear = "2024";
    RptInfo.hjmonth = "03";
    const QString paper = printToPdf("slip", [] { PrintRemittanceSlip(false, kDay); }, 1, {kCutNotice});
    expectTexts(paper, {"岷安市住房公积金汇缴书", "岷安市测试有限公司", "￥1234.50", "壹仟贰佰叁拾肆圆伍角", "示例银行",
                        "2024年03月15日"});
    // Clearing the block first ensures that the direct slip prints what is set here and nothing
    // left over from the paper slip.
    RptHJS = {};
    RptHJS.sTitle = "岷安市住房公积金汇缴书";
    RptHJS.sThisMonSum = "1234.5";
    RptInfo.IsJBZkw = false;
    const QString direct = printToPdf("slip_direct", [] { PrintRemittanceSlipDirect(kDay); }, 1, {kCutNotice});
    expectTexts(direct, {"岷安市住房公积金汇缴书", "￥1234.50", "壹仟贰佰叁拾肆圆伍角"});
    // The boxes hold the amount in hundredths without a decimal point, so 1234.50 becomes 123450.
    expectBoxed(direct, {"123450"});
}

// 23 persons give three pages, each with its header; marks, dashes and unknown kinds print as they are.
TEST_F(ContribPdf, ChangeListsOfTwentyThreePersons)
{
    changeGrid(23);
    const QString paper = printToPdf("changes", [] { PrintRemittanceChangeList(kDay); }, 3);
    expectTexts(paper, {"岷安市住房公积金（补充住房公积金）汇缴变更清册", "岷安市测试有限公司", "2024年03月", "①", "②",
                        "未知类型（7）", "销户", "250.00", "120.50", "新开户：2人", "500.00", "第3页"});
    expectBoxed(paper, {kId});
    // One title and one unit account per page: three hits on three pages prove that the header is
    // repeated.
    EXPECT_EQ(paper.count("汇缴变更清册"), 3);
    EXPECT_EQ(paper.count("单位公积金账号：123456789205"), 3);

    const QString direct = printToPdf("changes_direct", [] { PrintRemittanceChangeListDirect(kDay); }, 3);
    expectTexts(direct, {"岷安市住房公积金汇缴变更清册", "数据截止日期：2024年03月10日", "①", "②", "5000.00"});
    EXPECT_EQ(direct.count("数据截止日期"), 3);
    // Four persons fit on one page, which is enough to check the title and account of the
    // supplementary fund.
    changeGrid(4);
    const QString supp = printToPdf("changes_direct_supp", [] { PrintSupplementaryRemittanceChangeListDirect(kDay); }, 1);
    expectTexts(supp, {"岷安市补充住房公积金汇缴变更清册", "209123456780"});
    expectBoxed(supp, {kId});
}

TEST_F(ContribPdf, SupplementaryPaymentList)
{
    // Ratios are stored as fractions and printed in per cent, 0.12 as 12%; months lose their
    // century, 202207 as 2207.
    setGrid({"pri_account", "Name", "id_card_num", "bjyy", "datefrom1", "dateto1", "jcbl1", "ybje1", "bjhj1",
             "datefrom2", "dateto2", "jcbl2", "ybje2", "bjhj2", "bjhe"},
            {{"100000001205", "张三", kId, "1", "202207", "202306", "0.12", "500", "6000", "202307", "202312", "0.24",
              "520.5", "3123", "9123"}});
    RptInfo.TotalBJ = 912300;
    RptInfo.IsJBZkw = true;
    const QString text = printToPdf("payments", [] { PrintSupplementaryPaymentListDirect(kDay); }, 1);
    expectTexts(text, {"岷安市住房公积金（补充住房公积金）补缴清册", "2207—2306", "2307—2312", "12%", "24%", "520.50",
                       "9123.00", "123456789205"});
    expectBoxed(text, {kId});
}

TEST_F(ContribPdf, BaseAdjustmentPrints)
{
    // The routines below take no date, so the clock is held at this day for the length of the
    // test; the pages must show 2024年07月05日.
    ScopedClock clock(QDate(2024, 7, 5));
    exec("insert into SysParam (ParamID, ValueInt) values ('JBZKW', 12), ('BCZKW', 8)");
    exec("insert into EX_info (gonghui, mobile, manager, pqnum) values ('none', '13800000000', '王经理', '0')");
    // Odd numbers become basic accounts and even ones supplementary, which gives 12 and 11
    // persons, enough for two pages in either list. The basic rows leave jcbl2 null and print the
    // 12% from SysParam; the supplementary rows bring a ratio of their own, 3.
    for (int i = 1; i <= 23; ++i)
        exec("insert into tb02_private_tmp (zhlx, pri_account, name, id_card_num, hj_state, month_pay, gz, jcjs, jcbl2) "
             "values (?, ?, ?, ?, '010', 500, 4166.67, 520, ?)",
             {i % 2 ? "10" : "20", i % 2 ? QString("1000000%1").arg(i, 2, 10, QChar(u'0')) + "205" : QString("20910000%1").arg(i, 4, 10, QChar(u'0')),
              QString("职工%1").arg(i), kId, i % 2 ? QVariant() : QVariant(3)});
    RptInfo.IsJBZkw = true;
    const QString basic = printToPdf("adjustment", [] { PrintBaseAdjustmentList(); }, 2);
    expectTexts(basic, {"岷安市住房公积金年度基数调整清册", "岷安市测试有限公司", "文一路1号", "4166.67", "520.00",
                        "单位缴存比例：12%", "2024年07月05日", "100000001", "第2页"});
    expectBoxed(basic, {kId});
    // The same routine now lists the other fund: 3% comes from the rows and not from the 8 stored
    // in SysParam.
    RptInfo.IsJBZkw = false;
    const QString supp = printToPdf("adjustment_supp", [] { PrintBaseAdjustmentList(); }, 2);
    expectTexts(supp, {"岷安市补充住房公积金年度基数调整清册", "209123456780", "3%", "100000002"});
    // 5720 is the sum of the eleven supplementary rows at 520 each; the twelve basic rows would
    // give 6240.
    const QString schedule = printToPdf("schedule", [] { PrintRemittanceSlipSchedule(); }, 1, {kCutNotice});
    expectTexts(schedule, {"岷安市住房公积金汇缴书附表", "岷安市测试有限公司", "209123456780", "5720", "2024年07月05日"});
    // Manager and mobile number come from EX_info, and 40 is the head count of the basic fund.
    const QString declaration = printToPdf("declaration", [] { PrintCreditDepositDeclaration(); }, 1, {kCutNotice});
    expectTexts(declaration, {"岷安市住房公积金诚信缴交企业申报表", "岷安市测试有限公司", "王经理", "13800000000", "40"});
}

TEST_F(ContribPdf, VoucherReceiptAndSealingReview)
{
    // The voucher takes its content from this global block, so it has to be filled before the
    // print.
    ZLHBJInfo.sYWLX = "汇缴";
    ZLHBJInfo.sZHLX = "10";
    ZLHBJInfo.sHJDate = "202406";
    ZLHBJInfo.sNumber = "12";
    ZLHBJInfo.sAmount = "1234.5";
    ZLHBJInfo.sOperid = "HB20240610000001";
    ZLHBJInfo.sWorkDate = "20240610";
    const QString voucher = printToPdf("voucher", [] { PrintPaymentVoucher(); }, 1);
    expectTexts(voucher, {"岷安市住房公积金业务凭证", "￥1234.50", "壹仟贰佰叁拾肆圆伍角", "HB20240610000001"});
    // The voucher's title is set with blanks between its characters, so it is checked here in
    // closed-up form, next to the amount in hundredths.
    expectBoxed(voucher, {"123450", "本月汇缴", "2024年06月"});

    // Eleven rows run over to a second page. Row 2 is an opening, whose account comes from the
    // remark, and row 3 is refused, so that both 成功 and 失败 appear. Padding the ids to T01 up to
    // T11 keeps their text order the same as their numeric order.
    for (int i = 1; i <= 11; ++i)
        exec("insert into ZLOperSerial (operid, workdate, ywlx, pri_account, name, result, zhlx, remark, id_card_num, "
             "month_pay) values (?, '20240301', ?, '100000001205', ?, ?, '10', '209100000026', ?, 1200)",
             {QString("T%1").arg(i, 2, 10, QChar(u'0')), i == 2 ? "A05" : "F05", QString("职工%1").arg(i),
              i == 3 ? "0" : "1", kId});
    // The receipt prints the rows of this open query, so the query must be opened first.
    OpenSql(DM->aqZL, "select operid, workdate as workdate_cn, result, ywlx, name, id_card_num, zhlx, pri_account, "
                      "remark, salary, proportion, month_pay, out_unit_name, out_unit_code from ZLOperSerial order by operid");
    const QString receipt = printToPdf("receipt", [] { PrintDirectConnectReceipt(); }, 2);
    expectTexts(receipt, {"岷安市住房公积金直联业务回执单", "职工1", "成功", "失败", "基本", "209100000026", "第2页"});
    expectBoxed(receipt, {kId});

    TFC_ZL block;
    block.Date = "20240311";
    block.iAccount = "123456789205";
    block.JCWD = "第一网点";
    block.operid = "FC20240311000001";
    // The entry is filled by position with thirteen fields; empty strings hold the places of those
    // not needed here.
    block.FC_List = {{"10", "张三", "100000001205", "", kId, "终止劳动关系", "", "202402", "", "", "", "1200.50", "2"}};
    // The review prints no more entries than this count, so it must match the one entry above.
    RptInfo.TotalRecord = 1;
    const QString review = printToPdf("review", [block] { PrintCentralSealingReview(block); }, 1);
    expectTexts(review, {"岷安市住房公积金集中封存审核表", "岷安市测试有限公司", "第一网点", "194912", "女", "202402",
                         "1200.50", "2024年03月11日"});
    expectBoxed(review, {kId});
}
