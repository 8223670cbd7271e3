// The payment voucher, the direct-connect receipt and the sealing review as their previews would show
// them.

#include "CodeLists.h"
#include "DirectConnectPrints.h"
#include "PrintsFixture.h"
#include "SqlHelpers.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace zkwtest;

namespace {

const QString kVoucher = QStringLiteral("岷安市公积金汇补缴支付凭证.xml");
const QString kReceipt = QStringLiteral("直联业务回执单.xml");
const QString kReview = QStringLiteral("岷安市住房公积金集中封存审核表.xml");

// SetUp fills the voucher's global block with valid values, and a test changes just the fields it
// is about. The receipt reads an open query instead, and the review gets its block as an argument
// from sealing().
class DirectConnectPrints : public PrintsFixture {
protected:
    void SetUp() override
    {
        PrintsFixture::SetUp();
        // The receipt turns business codes into texts through these lists; its test compares with
        // TextOfCode on the same lists.
        LoadCodeListsFrom(dm->aqDo);
        ZLHBJInfo.sYWLX = "汇缴";
        ZLHBJInfo.sZHLX = "10";
        ZLHBJInfo.sHJDate = "202406";
        ZLHBJInfo.sNumber = "12";
        ZLHBJInfo.sAmount = "1234.5";
        ZLHBJInfo.sOperid = "HB20240610000001";
        ZLHBJInfo.sWorkDate = "20240610";
        ZLHBJInfo.sEncryption = "MEUCIQ签名";
        ZLHBJInfo.sBankName = "示例银行";
        ZLHBJInfo.sAccount = "6222000011112222";
    }

    // Prints once under a fresh PreviewUi and returns the variables of the report. An empty map
    // means that no report was shown, which callers must rule out before they check that a
    // variable is absent.
    QVariantMap printVoucher()
    {
        PreviewUi ui;
        ui.expectReport(kVoucher);
        PrintPaymentVoucher();
        return ui.reports().isEmpty() ? QVariantMap() : ui.reports()[0].variables;
    }

    // Three entries, so that a RptInfo.TotalRecord of 2 cuts the list short and one of 5 goes
    // beyond it. The fields are filled by position, and the reason, month and amount differ
    // between the first two entries.
    static TFC_ZL sealing()
    {
        TFC_ZL block;
        block.Date = "20240311";
        block.iAccount = "123456789205";
        block.JCWD = "第一网点";
        block.operid = "FC20240311000001";
        block.FC_List = {{"10", "张三", "100000001205", "", "11010519491231002X", "终止劳动关系", "", "202402", "", "",
                          "", "1200.50", "2"},
                         {"10", "李四", "100000002205", "", "110105198001010035", "合并", "", "202403", "", "", "",
                          "0", "1"},
                         {"10", "王五", "100000003205", "", "110105198001010051", "破产", "", "202403", "", "", "",
                          "10", "1"}};
        return block;
    }
};

// A missing field and an empty one both read as an empty string.
QString cell(const QVariantMap& row, const char* name) { return row.value(QString::fromLatin1(name)).toString(); }

} // namespace

// The kind sets the month or the blanks and the head count; the fund sets the title and the account.
TEST_F(DirectConnectPrints, VoucherFollowsTheKindAndTheFund)
{
    // A nullptr means that the variable must not be set at all, which differs from the blanks of a
    // 补缴 voucher: four for the year and two for the month, although sHJDate still holds 202406.
    // The kind 其他 sets none of these variables, yet keeps the title and account of its fund.
    const struct {
        const char* kind;
        const char* zhlx;
        const char* year;
        const char* month;
        const char* isHJ;
        const char* isBJ;
        const char* title;
        const char* account;
    } cases[] = {
        {"汇缴", "10", "2024", "06", "1", nullptr, "本  月  汇  缴", "123456789205"},
        {"补缴", "10", "    ", "  ", nullptr, "1", "本  月  补  缴", "123456789205"},
        {"汇缴", "20", "2024", "06", "1", nullptr, "本  月  汇  缴", "209123456780"},
        {"其他", "20", nullptr, nullptr, nullptr, nullptr, nullptr, "209123456780"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + c.zhlx);
        ZLHBJInfo.sYWLX = c.kind;
        ZLHBJInfo.sZHLX = c.zhlx;
        const QVariantMap v = printVoucher();
        // With an empty map the nullptr cases would pass without a voucher, so the test stops
        // here.
        ASSERT_FALSE(v.isEmpty());
        // Presence is checked before the value, because value() on a missing name would give the
        // same empty text as an empty variable.
        const auto expectOptional = [&v](const char* name, const char* value) {
            EXPECT_EQ(v.contains(name), value != nullptr) << name;
            if (value) {
                EXPECT_EQ(v.value(name).toString(), QString::fromUtf8(value)) << name;
            }
        };
        expectOptional("sYear", c.year);
        expectOptional("sMon", c.month);
        expectOptional("sIsHJ", c.isHJ);
        expectOptional("sIsBJ", c.isBJ);
        expectOptional("sTitle_YWLX", c.title);
        // The head count is expected for 补缴 vouchers alone, where it repeats sNumber.
        expectOptional("sBJCount", c.isBJ ? "12" : nullptr);
        EXPECT_EQ(v.value("sTitle").toString(), QString(c.zhlx) == "10" ? "岷安市住房公积金业务凭证" : "岷安市补充住房公积金业务凭证");
        EXPECT_EQ(v.value("sCmpAcco").toString(), QString::fromUtf8(c.account));
    }
}

// 1234.5 in boxed digits, in the sum box and in capitals; the centre's data as given.
TEST_F(DirectConnectPrints, VoucherPrintsTheAmountThreeWays)
{
    // SetUp's 1234.5 is written as 123450 for the boxes, which leave out the decimal point, as
    // ￥1234.50 for the sum, and in capitals that end with 伍角 for the 5 in the first decimal place.
    const QVariantMap v = printVoucher();
    const QList<std::pair<const char*, const char*>> expected{
        {"sHJSumInArabic", "123450"}, {"sThisMonSum", "￥1234.50"}, {"sHJSumInChs", "壹仟贰佰叁拾肆圆伍角"},
        {"sThisMonCount", "12"}, {"sOperid", "HB20240610000001"}, {"sCa", "MEUCIQ签名"},
        {"sPayBank", "示例银行"}, {"sPayAccount", "6222000011112222"}, {"sCmpName", "岷安市测试有限公司"}};
    for (const auto& [name, value] : expected)
        EXPECT_EQ(v.value(name).toString(), QString::fromUtf8(value)) << name;
    // The voucher is dated by the work date in the block, 20240610, and not by the day of
    // printing.
    EXPECT_EQ(v.value("sDate").toDate(), QDate(2024, 6, 10));
}

// Without the seal the voucher still shows after the picture message; a work date that is not a date
// ends in its error, nothing shown, the report and the row grid cleared.
TEST_F(DirectConnectPrints, VoucherWithoutSealOrWithABadDate)
{
    // The seal stays away for the rest of the test, so the prints in the loop below meet the
    // picture message too.
    ASSERT_TRUE(QFile::remove(SysInfo.RptPath + "seal.bmp"));
    {
        PreviewUi ui;
        ui.expectMessage(PictureMessage("seal.bmp"), zkw::ui::IDOK, zkw::ui::MsgIcon::Error).expectReport(kVoucher);
        PrintPaymentVoucher();
        EXPECT_EQ(ui.reports().size(), 1);
    }
    // Four ways to miss a date: month 13, seven digits, empty text and letters.
    for (const char* day : {"20241301", "2024061", "", "abcdefgh"}) {
        SCOPED_TRACE(day);
        ZLHBJInfo.sWorkDate = day;
        // Set anew in each round, because a print clears it even when it fails; otherwise the
        // check for nullptr would prove nothing after the first round.
        RptInfo.RptGrid = &grid_;
        PreviewUi ui;
        // The message is expected although the print fails, so the picture is looked for before
        // the work date is converted.
        ui.expectMessage(PictureMessage("seal.bmp"));
        EXPECT_THROW(PrintPaymentVoucher(), std::runtime_error);
        EXPECT_TRUE(ui.reports().isEmpty());
        // A failed print must not leave its template loaded in the shared report, where the next
        // print would find it.
        EXPECT_FALSE(RMReport1().isLoaded());
        EXPECT_EQ(RptInfo.RptGrid, nullptr);
    }
}

// Every row of the log query in its order, an opening's account from the remark unless refused, the
// codes as texts; the query is left on its last row.
TEST_F(DirectConnectPrints, ReceiptListsTheQueryRowsInItsOrder)
{
    // T2 is an opening that went through, so its remark holds the new account. T3 was refused and
    // its remark holds the reason, which must not be printed as an account. T4 is refused too, but
    // is no opening and keeps its own account.
    const QList<QStringList> log{
        {"T1", "20240301", "F05", "100000001205", "张三", "1", "10", ""},
        {"T2", "20240302", "A05", "", "李四", "1", "20", "209100000026"},
        {"T3", "20240303", "A05", "", "王五", "0", "10", "身份证号码已开户"},
        {"T4", "20240304", "A0T", "100000004205", "赵六", "0", "10", "账户余额不足"}};
    for (const QStringList& r : log)
        exec("insert into ZLOperSerial (operid, workdate, ywlx, pri_account, name, result, zhlx, remark, "
             "id_card_num, salary, proportion, month_pay, out_unit_name, out_unit_code) "
             "values (?, ?, ?, ?, ?, ?, ?, ?, '11010519491231002X', 5000, 12, 1200, '转入单位', '987654321205')",
             {r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7]});
    // The descending order is the reverse of the insertion, so the receipt has to follow the query
    // and not the table.
    OpenSql(DM->aqZL, "select operid, workdate as workdate_cn, result, ywlx, name, id_card_num, zhlx, pri_account, "
                      "remark, salary, proportion, month_pay, out_unit_name, out_unit_code from ZLOperSerial "
                      "order by operid desc");
    // The query starts on its second row; the receipt must still list the first one, so it cannot
    // just read on from the current position.
    DM->aqZL.setRecNo(2);
    PreviewUi ui;
    ui.expectReport(kReceipt);
    PrintDirectConnectReceipt();
    ASSERT_EQ(ui.reports().size(), 1);
    const QList<QVariantMap> rows = ui.reports()[0].dataSources.value("RMDBDataSet_ZLHZD");
    ASSERT_EQ(rows.size(), 4);
    QStringList order, accounts, results, kinds, types;
    // Gathering the values by column lets one comparison cover both the content and the order of
    // the four rows.
    for (const QVariantMap& r : rows) {
        order << cell(r, "fOpid");
        accounts << cell(r, "fAccount");
        results << cell(r, "fResult");
        kinds << cell(r, "fZhlx");
        types << cell(r, "fYwlx");
    }
    EXPECT_EQ(order, (QStringList{"T4", "T3", "T2", "T1"}));
    EXPECT_EQ(accounts, (QStringList{"100000004205", "", "209100000026", "100000001205"}));
    EXPECT_EQ(results, (QStringList{"失败", "失败", "成功", "成功"}));
    EXPECT_EQ(kinds, (QStringList{"基本", "基本", "补充", "基本"}));
    EXPECT_EQ(types[1], TextOfCode(CodeList912, "A05"));
    // Without this check the comparison above would also pass if the code had no text and both
    // sides were empty.
    EXPECT_FALSE(types[1].isEmpty());
    // T1 comes last in descending order. Its columns pass through as stored: the date stays
    // 20240301 and the salary gets no decimals.
    const QVariantMap& last = rows[3];
    EXPECT_EQ(cell(last, "fOpdate"), "20240301");
    EXPECT_EQ(cell(last, "fName"), "张三");
    EXPECT_EQ(cell(last, "fIdcard"), "11010519491231002X");
    EXPECT_EQ(cell(last, "fSalary"), "5000");
    EXPECT_EQ(cell(last, "fPortion"), "12");
    EXPECT_EQ(cell(last, "fJce"), "1200");
    EXPECT_EQ(cell(last, "fZrdw"), "转入单位");
    EXPECT_EQ(cell(last, "fZrdwzh"), "987654321205");
    // Record numbers count from 1, so 4 is the last row, whatever position the query had before.
    EXPECT_EQ(DM->aqZL.recNo(), 4);
}

// The block's entries up to RptInfo.TotalRecord, never beyond the block; birth month and sex worked out;
// without seal and logo the review still shows after both messages.
TEST_F(DirectConnectPrints, SealingReviewListsTheBlocksEntries)
{
    // A count of 2 prints the first two entries; a count of 5 is held to the three that the block
    // has.
    for (const int total : {2, 5}) {
        SCOPED_TRACE(total);
        RptInfo.TotalRecord = total;
        // Set before the print, so that the nullptr found afterwards is the work of the print
        // itself.
        RptInfo.RptGrid = &grid_;
        PreviewUi ui;
        ui.expectReport(kReview);
        PrintCentralSealingReview(sealing());
        EXPECT_EQ(RptInfo.RptGrid, nullptr);
        ASSERT_EQ(ui.reports().size(), 1);
        const QVariantMap v = ui.reports()[0].variables;
        EXPECT_EQ(v.value("sDate").toDate(), QDate(2024, 3, 11));
        EXPECT_EQ(v.value("sCmpAcco").toString(), "123456789205");
        EXPECT_EQ(v.value("sJCWD").toString(), "第一网点");
        EXPECT_EQ(v.value("sOperid").toString(), "FC20240311000001");
        EXPECT_EQ(v.value("sCmpName").toString(), "岷安市测试有限公司");
        const QList<QVariantMap> rows = ui.reports()[0].dataSources.value("RMDBDataSet_FCSHB");
        ASSERT_EQ(rows.size(), qMin(total, 3));
        const QVariantMap& first = rows[0];
        EXPECT_EQ(cell(first, "id"), "1");
        EXPECT_EQ(cell(first, "name"), "张三");
        EXPECT_EQ(cell(first, "acco"), "100000001205");
        // Characters 7 to 12 of the ID 11010519491231002X give the birth month 194912.
        EXPECT_EQ(cell(first, "birthmonth"), "194912");
        EXPECT_EQ(cell(first, "sex"), "女");
        // The month is compared as a number, 202402, unlike the birth month, which is compared as
        // text.
        EXPECT_EQ(first.value("fcny").toInt(), 202402);
        EXPECT_EQ(cell(first, "reason"), "终止劳动关系");
        EXPECT_EQ(cell(first, "surplus"), "1200.50");
        EXPECT_EQ(cell(rows[1], "sex"), "男");
        EXPECT_EQ(cell(rows[1], "id"), "2");
    }
    // Both pictures are removed after the loop, whose prints expect no message.
    for (const char* name : {"seal.bmp", "biaozhi.bmp"})
        ASSERT_TRUE(QFile::remove(SysInfo.RptPath + name));
    PreviewUi ui;
    // The messages are expected with the seal first and the logo second, and neither keeps the
    // review from being shown.
    ui.expectMessage(PictureMessage("seal.bmp")).expectMessage(PictureMessage("biaozhi.bmp")).expectReport(kReview);
    PrintCentralSealingReview(sealing());
    EXPECT_EQ(ui.reports().size(), 1);
}
