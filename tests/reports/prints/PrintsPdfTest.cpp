// Each personal print template filled by its routine from a small fixture and written as PDF.

#include "PdfFixture.h"
#include "StopPaymentPrints.h"
#include "TransferPrints.h"
#include "WithdrawalPrints.h"

#include <gtest/gtest.h>

using namespace zkwtest;

namespace {

// Runs the transfer, stop-payment and withdrawal routines on one small fixture and checks the text
// read back from the PDF of each. A test first fills the shared records (ZY, FC, TQ or the RptInfo
// grid), because the routines take at most a date and a place name and read the rest from there.
// It then passes the routine to printToPdf as a lambda, so that the expected messages and the
// preview are announced before the routine runs. The page count is checked inside printToPdf, the
// titles, names and computed values afterwards.
class PrintsPdf : public PdfFixture {
protected:
    PrintsPdf() : PdfFixture("report_prints") {}

    void SetUp() override
    {
        PdfFixture::SetUp();
        // The 直联 mark on the pending-transfer application needs the connection flag and the flag
        // of its own business together, so all of them are on.
        SysInfo.isConn = SysInfo.isDZCTJZL = SysInfo.isDXHTJZL = true;
        TJJBXX = {"岷安市上级局", "岷安市文一路1号", "310000", "刘经办", "0571-88886666"};
        // Both account types end at 202312, so the sealing register heads January 2024 whichever
        // type it prints.
        exec("insert into tb07_unit (zhlx, unit_code, last_pay_month) values ('10', '123456789205', '202312')");
        exec("insert into tb07_unit (zhlx, unit_code, last_pay_month) values ('20', '209123456780', '202312')");
        exec("insert into tb06_unit_basic (unit_code, unit_name, Connector, Telephone) values "
             "('123456789205', '岷安市测试有限公司', '刘经办', '0571-88886666')");
    }

    // The counter is padded to two digits to keep each account at twelve characters: 1 gives
    // 100000001205 and 11 gives 100000011205. The first person has a fixed name that the tests can
    // search for.
    static QList<QStringList> persons(int n)
    {
        QList<QStringList> rows;
        for (int i = 1; i <= n; ++i)
            rows << QStringList{QString("1000000%1").arg(i, 2, 10, QChar(u'0')) + "205", i == 1 ? "张三" : QString("职工%1").arg(i),
                                "11010519491231002X", "1"};
        return rows;
    }
};

} // namespace

TEST_F(PrintsPdf, TransferNoticesWithTheirCutLines)
{
    ZY.zhytype = 2;
    ZY.Names = "张三;李四;王五;赵六";
    // The second account begins with 209, so a print of three already carries both the basic and
    // the supplementary title.
    ZY.Accounts = "100000001205;209100000002;100000003205;100000004205";
    ZY.DWZHs = "123456789205;209123456780;123456789205;123456789205";
    ZY.CName = "岷安市转入有限公司";
    ZY.CAccount = "987654321205";
    ZY.Num = "3";
    const QString three = printToPdf("notice3", [] { PrintTransferNotice(QDate(2024, 3, 15)); }, 1, {kCutNotice});
    expectTexts(three, {"岷安市公积金转移通知书", "岷安市补充住房公积金转移通知书", "张三", "岷安市转入有限公司", "2024年03月15日"});
    // The lists hold four persons from the start, so raising the count is enough to add 赵六. Three
    // notices fit on a page and the fourth opens a second.
    ZY.Num = "4";
    printToPdf("notice4", [] { PrintTransferNotice(QDate(2024, 3, 15)); }, 2, {kCutNotice});
}

TEST_F(PrintsPdf, PersonListsTenToAPage)
{
    for (const int n : {10, 11}) {
        // The two stop-payment prints at the end of the loop take their supplementary title and
        // account from this flag; the partial list goes by the first account in the grid.
        RptInfo.IsJBZkw = false;
        QList<QStringList> rows = persons(n);
        setGrid({"pri_account", "name", "beizhu"}, rows);
        // Only the grid changes here: the first person becomes supplementary for the partial list,
        // while rows keeps 100000001205 for the later prints.
        grid_.setCell(1, 1, "209100000001");
        const int pages = n == 10 ? 1 : 2;
        const QString n_ = QString::number(n);
        expectTexts(printToPdf("partial" + n_, [] { PrintPartialTransferList(QDate(2024, 3, 15)); }, pages),
                    {"岷安市补充公积金部分转移清单", "张三"});

        setGrid({"name", "name1", "pri_account", "id_card_num1"}, {});
        QList<QStringList> changes;
        // The new name stays empty, so the application falls back to the current name, which is
        // why 张三 is still found.
        for (const QStringList& p : rows)
            changes << QStringList{p[1], "", p[0], p[2]};
        setGrid({"name", "name1", "pri_account", "id_card_num1"}, changes);
        expectTexts(printToPdf("infochange" + n_, [] { PrintPersonalInfoChangeApplication(); }, pages),
                    {"个人公积金帐户信息修改申请表", "张三", "11010519491231002X"});

        setGrid({"pri_account", "name", "idno", "TJReason"}, rows);
        ZY.TJDeadline = "6";
        expectTexts(printToPdf("pendingtransfer" + n_, [] { PrintStopPaymentPendingTransfer(QDate(2024, 4, 1)); }, pages),
                    {"岷安市补充住房公积金账户停缴申请表", "张三", "直联", "209123456780"});
        expectTexts(printToPdf("pendingclose" + n_, [] { PrintStopPaymentPendingClose(); }, pages),
                    {"岷安市补充住房公积金账户停缴申请表", "张三", "11010519491231002X"});
    }
}

TEST_F(PrintsPdf, SealingRegister)
{
    // With "1" the register is supplementary, so the company account is printed as
    // 209123456780(补).
    FC.PrintType = "1";
    setGrid({"Name", "Account", "FCNY", "Reason", "Beizhu", "CardID"},
            {{"张三", "209100000001", "202401", "(1)终止劳动关系", "", "11010519491231002X"}});
    expectTexts(printToPdf("register", [] { PrintSealedCentralList("第一网点", QDate(2024, 3, 15)); }, 1),
                {"岷安市补充住房公积金封存户集中管理入管清册", "209123456780(补)", "张三", "2024年01月", "2023年12月"});
}

TEST_F(PrintsPdf, SalaryStopApplication)
{
    FC.ZkwTypes = "10";
    FC.sEmpNames = "张三;李四";
    FC.sIDNos = "11010519491231002X;110105194912310048";
    FC.sEmpAccos = "100000001205;100000002205";
    FC.CAccount = "123456789205";
    // The starting month counts as the first of the six, so March 2024 runs to August and not to
    // September.
    FC.TXTJDeadline = "6";
    FC.sReasons = "(3)被逮捕";
    expectTexts(printToPdf("salarystop", [] { PrintStopPaymentApplication(QDate(2024, 3, 15)); }, 1),
                {"岷安市住房公积金账户停缴申请表", "张三;李四", "√", "自2024年03月至2024年08月"});
}

TEST_F(PrintsPdf, WithdrawalApplicationAndCertificate)
{
    TQ = {};
    TQ.Name = "张三";
    TQ.Account = "100000001205";
    TQ.CardId = "11010519491231002X";
    // The amount is printed twice, with two decimals as 1500.00 and in words as 壹仟伍佰圆整.
    TQ.JE = "1500";
    TQ.Course = "(91)其他";
    TQ.isZkw = true;
    expectTexts(printToPdf("application", [] { PrintWithdrawalApplication(QDate(2024, 3, 15)); }, 1),
                {"岷安市公积金提取申请书", "张三", "1500.00", "壹仟伍佰圆整", "√"});
    const QString certificate = printToPdf("certificate", [] { PrintWithdrawalCertificate(QDate(2024, 3, 15)); }, 1, {kCutNotice});
    expectTexts(certificate, {"岷安市住房公积金提取证明", "张三", "二、提取原因证明材料", "● 动拆迁安置产权住房",
                              "房屋动拆迁安置协议书、房地产权证、安置住房超安置费用部分的发票或收据、提取人与产权人的关系证明；",
                              "● 购买拍卖产权房", "房屋拍卖确认书、房地产权证、购买拍卖房的发票或收据、提取人与产权人的关系证明；",
                              "● 外省市户籍职工与本市单位终止劳动关系", "外省市户籍证明、职工与本市单位终止劳动关系的证明。", "√"});
}
