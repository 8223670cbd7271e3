// The transfer notice, the partial-transfer list, the sealing register and the information-change
// application as their previews would show them.

#include "Amounts.h"
#include "Clock.h"
#include "PrintsFixture.h"
#include "TransferPrints.h"

#include <gtest/gtest.h>

using namespace zkwtest;
using zkw::ui::IDOK;
using zkw::ui::MsgIcon;

namespace {

// Checks what the transfer notice, the partial-transfer list, the sealing register and the
// information-change application hand to their previews. The notice takes its persons from
// semicolon-separated lists in ZY, while the other three read the RptInfo grid. Much of the
// checking is about the choice between basic and supplementary, which each routine makes from a
// different source, and about the accounts, titles and marks that follow from it. A test fills the
// records, announces the messages and the template to a PreviewUi, calls the routine, then reads
// the rows of the last report by the name of its data source.
const QString kNotice = QStringLiteral("岷安市公积金转移通知书.xml");
const QString kPartialList = QStringLiteral("岷安市基本公积金部分转移清单.xml");
const QString kRegister = QStringLiteral("岷安市住房公积金(补充公积金)封存户集中管理入管清册.xml");
const QString kInfoChange = QStringLiteral("个人公积金帐户信息修改申请表.xml");
const QDate kDay(2024, 3, 15);

class TransferPrints : public PrintsFixture {};

// Takes the last report, so a ui shared by several prints gives the newest rows. No preview and an
// unknown source name both give an empty list; tests that expect no rows therefore check the
// number of reports first.
QList<QVariantMap> rowsOf(const PreviewUi& ui, const char* source)
{
    return ui.reports().isEmpty() ? QList<QVariantMap>() : ui.reports().last().dataSources.value(QString::fromLatin1(source));
}

// Each row as the fields the test looks at, joined by "|".
QStringList noticeRows(const QList<QVariantMap>& rows)
{
    // A field the routine left unset becomes an empty item, so a basic notice, which has no mark
    // picture, shows "||" before its count.
    QStringList out;
    for (const QVariantMap& r : rows) {
        QStringList f;
        for (const char* name : {"fEmpName", "fEmpAcco", "fOutCmpName", "fOutCmpAcco", "fInCmpName", "fInCmpAcco",
                                 "fTitle", "fPicFileName", "fTotalCount"})
            f << r.value(QString::fromLatin1(name)).toString();
        out << f.join(u'|');
    }
    return out;
}

} // namespace

TEST_F(TransferPrints, TransferOutOfThreeGivesTwoBasicNoticesAndOneSupplementary)
{
    ZY.zhytype = 2;
    ZY.Num = "3";
    ZY.Names = "张三;李四;王五";
    ZY.Accounts = "100000001205;209100000002;100000003205";
    // In a transfer out the own account is taken per person from this list, so the supplementary
    // person carries the unit's 209 account.
    ZY.DWZHs = "123456789205;209123456780;123456789205";
    ZY.CName = "岷安市转入有限公司";
    ZY.CAccount = "987654321205";
    PreviewUi ui;
    // The message about cutting comes before the preview, and the expectations are given in that
    // order.
    ui.expectMessage(kCutNotice, IDOK, MsgIcon::Information).expectReport(kNotice);
    PrintTransferNotice(kDay);

    ASSERT_EQ(ui.reports().size(), 1);
    EXPECT_EQ(ui.reports()[0].variables.value("sDate").toDate(), kDay);
    const QString basic = "岷安市公积金转移通知书", supp = "岷安市补充住房公积金转移通知书";
    const QString mark = SysInfo.RptPath + "补.bmp";
    // The rows keep the order of the lists and are not grouped by type. The last field counts the
    // notices of the same type: 2 for the two basic persons, 1 for the supplementary one. The
    // receiving unit is given once by its basic account, so 李四 needs the supplementary account
    // derived from it.
    EXPECT_EQ(noticeRows(rowsOf(ui, "RMDBDataSet_ZYTZ")),
              QStringList({"张三|100000001205|岷安市测试有限公司|123456789205|岷安市转入有限公司|987654321205|" + basic + "||2",
                           "李四|209100000002|岷安市测试有限公司|209123456780|岷安市转入有限公司|" +
                               SuppAccountOf("987654321205") + "|" + supp + "|" + mark + "|1",
                           "王五|100000003205|岷安市测试有限公司|123456789205|岷安市转入有限公司|987654321205|" + basic + "||2"}));
    // Three notices on one page, each with its cutting line; the supplementary one with its mark.
    ASSERT_EQ(ui.docs.size(), 1);
    ASSERT_EQ(ui.docs[0].pages.size(), 1);
    // Picture3 is the cutting line, found once for each of the three notices.
    EXPECT_EQ(ui.docs[0].pages[0].findAll("Picture3").size(), 3);
}

TEST_F(TransferPrints, TransferInTakesTheOtherUnitsFromTheLists)
{
    ZY.zhytype = 1;
    ZY.Num = "2";
    ZY.Names = "赵六;钱七";
    ZY.Accounts = "100000006205;209100000007";
    ZY.DWZHs = "123456789205;209123456780";
    // In a transfer in every person may come from a different unit, so names and accounts are
    // lists here, matched to the persons by position.
    ZY.CName = "甲单位;乙单位";
    ZY.CAccount = "111111111205;222222222205";
    PreviewUi ui;
    ui.expectMessage(kCutNotice).expectReport(kNotice);
    PrintTransferNotice(kDay);
    // The own unit is now on the receiving side. The account given for 乙单位 is basic, so for a
    // supplementary person it is turned into its 209 form: 222222222205 becomes 209222222223,
    // keeping the first eight digits.
    EXPECT_EQ(noticeRows(rowsOf(ui, "RMDBDataSet_ZYTZ")),
              QStringList({"赵六|100000006205|甲单位|111111111205|岷安市测试有限公司|123456789205|岷安市公积金转移通知书||1",
                           "钱七|209100000007|乙单位|209222222223|岷安市测试有限公司|209123456780|岷安市补充住房公积金转移通知书|" +
                               SysInfo.RptPath + "补.bmp|1"}));
}

// Never more notices than names, and an item another list lacks prints empty.
TEST_F(TransferPrints, CountAboveTheListsPrintsOnlyThePersonsThereAre)
{
    // The count is 5 but there are two names, so two notices come out. 钱七 has no account, which
    // makes the notice basic, yet the total stays 1 because only 赵六 has an account to count. With
    // type 1 the other unit is split by position and the own account is filled in for both; with
    // type 2 the other unit is printed whole, semicolon included, and the own account is missing
    // where its list ends. A count that is no number gives no rows, though the message and the
    // preview still come.
    struct Case {
        const char* num;
        int zhytype;
        QStringList expected;
    } cases[] = {
        {"5", 1, {"赵六|100000006205|甲单位|111111111205|岷安市测试有限公司|123456789205|岷安市公积金转移通知书||1",
                  "钱七||乙单位|222|岷安市测试有限公司|123456789205|岷安市公积金转移通知书||1"}},
        {"5", 2, {"赵六|100000006205|岷安市测试有限公司|123456789205|甲单位;乙单位|111111111205;222|岷安市公积金转移通知书||1",
                  "钱七||岷安市测试有限公司||甲单位;乙单位|111111111205;222|岷安市公积金转移通知书||1"}},
        {"1", 1, {"赵六|100000006205|甲单位|111111111205|岷安市测试有限公司|123456789205|岷安市公积金转移通知书||1"}},
        {"x", 1, {}},
    };
    for (const Case& c : cases) {
        ZY.zhytype = c.zhytype;
        ZY.Num = c.num;
        ZY.Names = "赵六;钱七";
        ZY.Accounts = "100000006205";
        ZY.DWZHs = "123456789205";
        ZY.CName = "甲单位;乙单位";
        ZY.CAccount = "111111111205;222";
        PreviewUi ui;
        ui.expectMessage(kCutNotice).expectReport(kNotice);
        PrintTransferNotice(kDay);
        EXPECT_EQ(noticeRows(rowsOf(ui, "RMDBDataSet_ZYTZ")), c.expected) << c.num << " " << c.zhytype;
    }
}

TEST_F(TransferPrints, MissingCutPictureStopsTheNoticeAndTheNextPrintWorks)
{
    ZY.zhytype = 2;
    ZY.Num = "1";
    ZY.Names = "张三";
    ZY.Accounts = ZY.DWZHs = "123456789205";
    // The picture has to go after SetUp, which fills the template folder afresh for each test.
    ASSERT_TRUE(QFile::remove(SysInfo.RptPath + "cut.bmp"));
    PreviewUi ui;
    // The error takes the place of the message about cutting, and no preview is announced because
    // none may follow.
    ui.expectMessage(PictureMessage("cut.bmp"), IDOK, MsgIcon::Error);
    PrintTransferNotice(kDay);
    EXPECT_TRUE(ui.reports().isEmpty());
    // A print that gives up must not leave its template loaded in the shared report, or the next
    // routine would start from it. The partial list below shows that the report can be used again.
    EXPECT_FALSE(RMReport1().isLoaded());

    setGrid({"pri_account", "name", "beizhu"}, {{"100000001205", "张三", ""}});
    ui.expectReport(kPartialList);
    PrintPartialTransferList(kDay);
    EXPECT_EQ(ui.reports().size(), 1);
}

TEST_F(TransferPrints, PartialListIsBasicOrSupplementaryByItsFirstPerson)
{
    // Type 2 puts the own unit on the giving side and type 1 on the receiving side. For a
    // supplementary list both accounts take their 209 form, so 987654321205 is printed as
    // 209987654322.
    struct Case {
        const char* first;
        int zhytype;
        const char* otherUnit;
        const char* title;
        const char* accountType;
        std::optional<QString> in, out;
    } cases[] = {
        {"100000001205", 2, "987654321205", "岷安市住房公积金部分转移清单", "住房公积金账号", "987654321205", "123456789205"},
        {"100000001205", 1, "987654321205", "岷安市住房公积金部分转移清单", "住房公积金账号", "123456789205", "987654321205"},
        {"209100000001", 2, "987654321205", "岷安市补充公积金部分转移清单", "补充公积金账号", "209987654322", "209123456780"},
        {"209100000001", 1, "987654321205", "岷安市补充公积金部分转移清单", "补充公积金账号", "209123456780", "209987654322"},
        // Without the other unit's account the supplementary list leaves its account unset.
        {"209100000001", 2, "", "岷安市补充公积金部分转移清单", "补充公积金账号", std::nullopt, "209123456780"},
    };
    for (const Case& c : cases) {
        ZY.zhytype = c.zhytype;
        ZY.CAccount = c.otherUnit;
        // The second person is basic in every case, so the supplementary cases show that the first
        // row alone decides for the whole list. The first name has blanks around and inside it,
        // full-width and plain, which must all be removed.
        setGrid({"pri_account", "name", "beizhu"}, {{c.first, "　张　三 ", "部分转移"}, {"100000002205", "李四", ""}});
        PreviewUi ui;
        ui.expectReport(kPartialList);
        PrintPartialTransferList(kDay);
        ASSERT_EQ(ui.reports().size(), 1) << c.first;
        const QVariantMap v = ui.reports()[0].variables;
        EXPECT_EQ(v.value("sTitle").toString(), c.title) << c.first;
        EXPECT_EQ(v.value("sAccoType").toString(), c.accountType) << c.first;
        // Asking contains first keeps an unset account apart from an empty one; toString alone
        // would give "" for both.
        EXPECT_EQ(v.contains("sInAcco") ? std::optional(v.value("sInAcco").toString()) : std::nullopt, c.in) << c.first;
        EXPECT_EQ(v.value("sOutAcco").toString(), c.out) << c.first;
        const auto rows = rowsOf(ui, "RMDBDataSet_BFZYQD");
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows[0].value("fEmpName").toString(), "张三");
        EXPECT_EQ(rows[0].value("fNote").toString(), "部分转移");
        // The picture belongs to the supplementary list only, and the basic list must be without
        // it.
        EXPECT_EQ(ui.docs[0].pages[0].find("Picture1") != nullptr, QString(c.first).startsWith("209")) << c.first;
    }
}

TEST_F(TransferPrints, MissingSupplementaryMarkStopsOnlyTheSupplementaryList)
{
    ASSERT_TRUE(QFile::remove(SysInfo.RptPath + "补.bmp"));
    PreviewUi ui;
    setGrid({"pri_account", "name", "beizhu"}, {{"209100000001", "张三", ""}});
    // The picture is looked for only when the list needs it: the first person's 209 account stops
    // the print, while the basic list that follows runs with the file still gone.
    ui.expectMessage(PictureMessage("补.bmp"), IDOK, MsgIcon::Error);
    PrintPartialTransferList(kDay);
    EXPECT_TRUE(ui.reports().isEmpty());

    setGrid({"pri_account", "name", "beizhu"}, {{"100000001205", "张三", ""}});
    ui.expectReport(kPartialList);
    PrintPartialTransferList(kDay);
    EXPECT_EQ(ui.reports().size(), 1);
}

TEST_F(TransferPrints, RegisterIsBasicOnlyWhenTheRostersSaySo)
{
    // FC decides when it has a value and FC3 is asked only when FC is empty, so "1" with "0" is
    // supplementary although FC3 says basic. With both empty the register is supplementary as
    // well.
    struct Case {
        const char* fc;
        const char* fc3;
        bool basic;
    } cases[] = {{"0", "1", true}, {"0", "", true}, {"", "0", true}, {"1", "0", false},
                 {"", "", false},   {"", "1", false}, {"1", "1", false}};
    for (const Case& c : cases) {
        FC.PrintType = c.fc;
        FC3.PrintType = c.fc3;
        setGrid({"Name", "Account", "FCNY", "Reason", "Beizhu", "CardID"}, {});
        PreviewUi ui;
        ui.expectReport(kRegister);
        PrintSealedCentralList("第一网点", kDay);
        ASSERT_EQ(ui.reports().size(), 1);
        const QVariantMap v = ui.reports()[0].variables;
        const auto label = QString("FC %1, FC3 %2").arg(c.fc, c.fc3).toStdString();
        // A supplementary account carries (补) after the number, which a basic one does not.
        EXPECT_EQ(v.value("sCmpAcco").toString(), c.basic ? "123456789205" : "209123456780(补)") << label;
        EXPECT_EQ(v.value("isBC").toString(), c.basic ? "" : "补充") << label;
        EXPECT_EQ(v.value("jcwd").toString(), "第一网点");
        // The register is still previewed when the grid has no persons, with an empty list.
        EXPECT_TRUE(rowsOf(ui, "RMDBDataSet_RGQC").isEmpty());
    }
}

TEST_F(TransferPrints, RegisterHeadsTheMonthAfterTheLastPaymentAndListsThePersons)
{
    // The two unit rows have different months so that a mix-up shows: the basic register must read
    // 202312 and head 2024/01, whereas the supplementary row would give 2024/03.
    exec("insert into tb07_unit (zhlx, unit_code, last_pay_month) values ('20', '209123456780', '202402')");
    exec("insert into tb07_unit (zhlx, unit_code, last_pay_month) values ('10', '123456789205', '202312')");
    exec("insert into tb06_unit_basic (unit_code, unit_name, Connector, Telephone) values "
         "('123456789205', '岷安市测试有限公司', '刘经办', '0571-88886666')");
    FC.PrintType = "0";
    setGrid({"Name", "Account", "FCNY", "Reason", "Beizhu", "CardID"},
            {{"张　三", "100000001205", "202401", "(3)分立", "备注一", "11010519491231002X"},
             {"李四", "100000002205", "202401", "(1)终止劳动关系", "", "110105491231002"}});
    PreviewUi ui;
    ui.expectReport(kRegister);
    PrintSealedCentralList("第一网点", kDay);
    ASSERT_EQ(ui.reports().size(), 1);
    const QVariantMap v = ui.reports()[0].variables;
    EXPECT_EQ(v.value("sYear").toString(), "2024");
    EXPECT_EQ(v.value("sMonth").toString(), "01");
    EXPECT_EQ(v.value("sDate").toDate(), kDay);
    EXPECT_EQ(v.value("sCmpName").toString(), "岷安市测试有限公司");
    EXPECT_EQ(v.value("contacts").toString(), "刘经办");
    EXPECT_EQ(v.value("sTel").toString(), "0571-88886666");
    const auto rows = rowsOf(ui, "RMDBDataSet_RGQC");
    ASSERT_EQ(rows.size(), 2);
    // Splitting by an empty separator also gives an empty item at each end; skipping these puts
    // the first character at index 0.
    const QStringList id18 = QString("11010519491231002X").split(QString(), Qt::SkipEmptyParts);
    for (int n = 1; n <= 18; ++n) {
        EXPECT_EQ(rows[0].value(QString("i%1").arg(n)).toString(), id18[n - 1]) << n;
        // The old number has fifteen digits, so boxes 16 to 18 must be empty. The condition also
        // keeps at() from reading past the end of the string.
        EXPECT_EQ(rows[1].value(QString("i%1").arg(n)).toString(), n <= 15 ? QString("110105491231002").at(n - 1) : QString())
            << n;
    }
    for (const QVariantMap& r : rows) {
        // The last paid month and the total are repeated in every row, and not set once for the
        // whole report.
        EXPECT_EQ(r.value("hjLastYear").toString(), "2023");
        EXPECT_EQ(r.value("hjLastMonth").toString(), "12");
        EXPECT_EQ(r.value("TotalNum").toString(), "2");
    }
    EXPECT_EQ(rows[0].value("fEmpName").toString(), "张三");
    // Only the digit in brackets is kept: "(3)分立" becomes 3.
    EXPECT_EQ(rows[0].value("fFCReason").toString(), "3");
    EXPECT_EQ(rows[1].value("fFCReason").toString(), "1");
    EXPECT_EQ(rows[0].value("fFCMon").toString(), "202401");
    EXPECT_EQ(rows[0].value("fNote").toString(), "备注一");
}

TEST_F(TransferPrints, RegisterWithoutUnitRowsTakesThisMonthAndLeavesTheUnitOut)
{
    // Without a unit row the current month stands in for the last payment, so December 2024 heads
    // 2025/01. The clock is far from kDay to show that the day passed in plays no part in this.
    const ScopedClock clock(QDate(2024, 12, 20));
    setGrid({"Name", "Account", "FCNY", "Reason", "Beizhu", "CardID"}, {{"张三", "100000001205", "202412", "(2)合并", "", ""}});
    PreviewUi ui;
    ui.expectReport(kRegister);
    PrintSealedCentralList("", kDay);
    ASSERT_EQ(ui.reports().size(), 1);
    const QVariantMap v = ui.reports()[0].variables;
    EXPECT_EQ(v.value("sYear").toString(), "2025");
    EXPECT_EQ(v.value("sMonth").toString(), "01");
    // The company name is known from SysInfo, yet it stays unset here, so the register takes it
    // from the unit table and from nowhere else.
    for (const char* unset : {"sCmpName", "contacts", "sTel"})
        EXPECT_FALSE(v.contains(unset)) << unset;
    const auto rows = rowsOf(ui, "RMDBDataSet_RGQC");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value("hjLastYear").toString(), "2024");
    EXPECT_EQ(rows[0].value("hjLastMonth").toString(), "12");
}

TEST_F(TransferPrints, InformationChangePrintsTheNewNameOrElseTheCurrentOne)
{
    setGrid({"name", "name1", "pri_account", "id_card_num1"},
            {{"张三", "", "100000001205", "110105194912310021"},
             {"李四", "　", "100000002205", "110105194912310048"},
             {"王五", " 王　武 ", "100000003205", ""}});
    PreviewUi ui;
    ui.expectReport(kInfoChange);
    PrintPersonalInfoChangeApplication();
    ASSERT_EQ(ui.reports().size(), 1);
    EXPECT_EQ(ui.reports()[0].variables.value("sCmpName").toString(), "岷安市测试有限公司");
    EXPECT_EQ(ui.reports()[0].variables.value("sCmpAcco").toString(), "123456789205");
    QStringList rows;
    for (const QVariantMap& r : rowsOf(ui, "RMDBDataSet_GRZHXGSQ"))
        rows << r.value("fName").toString() + "|" + r.value("fAcco").toString() + "|" + r.value("fIDNo").toString();
    EXPECT_EQ(rows, QStringList({"张三|100000001205|110105194912310021", "李四|100000002205|110105194912310048",
                                 "王武|100000003205|"}));
}

// Ten persons fill one page, the eleventh starts a second; the page header comes again.
TEST_F(TransferPrints, ListsPrintTenPersonsAPage)
{
    // Ten and eleven are the two sides of the page limit, so a row height or page margin that is
    // slightly off changes one of the counts.
    for (const int persons : {10, 11}) {
        QList<QStringList> rows;
        // Padding to two digits keeps the account of person 11 at twelve characters, 100000011205.
        for (int i = 1; i <= persons; ++i)
            rows << QStringList{QString("1000000%1").arg(i, 2, 10, QChar(u'0')) + "205", QString("职工%1").arg(i), ""};
        setGrid({"pri_account", "name", "beizhu"}, rows);
        PreviewUi ui;
        ui.expectReport(kPartialList);
        PrintPartialTransferList(kDay);
        ASSERT_EQ(ui.reports().size(), 1);
        EXPECT_EQ(ui.reports()[0].pageCount, persons == 10 ? 1 : 2) << persons;
    }
}
