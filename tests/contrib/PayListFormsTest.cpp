// The payment record windows over the stand-in centre: activation (with the one refresh an empty update
// time asks for), the row buttons, a result query from the list, export and query refusals, and the
// supplementary detail with its name filter.

#include "AccountData.h"
#include "CodeLists.h"
#include "DataGrid.h"
#include "Edits.h"
#include "OperationsFixture.h"
#include "PaymentListForms.h"
#include "SqlHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using zkw::ui::IDOK;
using zkw::ui::MsgIcon;

// Each test starts from two supplementary rows in ZLOperSerial_BJ_BG (B1, B2) and one in
// ZLOperSerial_BJ (L1) with two detail lines. The other three list tables get no rows here.
class PayListForms : public OperationsTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first because the lines below already use dm.
        OperationsTest::SetUp();
        WebConnInfo.sConnType = QStringLiteral("0");
        SysInfo.isLJ = SysInfo.isConn = true;
        zkw::db::Query q(&dm->Conn);
        // TextOfCode in the tests looks texts up in the lists loaded here, so they must be filled
        // before a test compares a shown text.
        LoadCodeListsFrom(q);
        // Just the ZLOperSerial_BJ_BG update time is written; the one for ZLOperSerial_HJ_BG stays
        // empty, which the activation test needs. B2 waits for its result (zfflag 1) and carries
        // full bank data, while B1 is finished (zfflag 2) and has none. The names of L1's two
        // accounts lie in different tables, tb02_private and tb_anolog.
        dm->Conn.execScript(
            "update SysParam set ValueChar = '2024-06-03 10:20:30' where ParamID = 'ZLOperSerial_BJ_BG_UpdateTime';"
            "insert into ZLOperSerial_BJ_BG (operid, voucher_num, workdate, workdatetime, zhlx, bjje, bjrs, result, zfflag, "
            "remark, account, bankname, accountname, qs_account, mobile, orgacode) values "
            "('B2', 'V2', '20240602', '2024-06-02 10:00:00', '10', 600, 1, '0001', '1', '', '6222000011112222', '示例银行', "
            "'明湖示例有限公司', '105391000013', '13800000000', '91350100X'),"
            "('B1', 'V1', '20240601', '2024-06-01 10:00:00', '10', 600, 1, '2222', '2', '成功', '', '', '', '', '', '');"
            "insert into ZLOperSerial_BJ (operid, workdate, workdatetime, zhlx, bjyy, bjje, bjrs, result, zfflag) values "
            "('L1', '20240601', '2024-06-01 10:00:00', '10', '1', 600, 2, '0000', '2');"
            "insert into ZLOperSerial_BJ_Detail (operid, pri_account, bjhe) values ('L1', '100200300205', 300), "
            "('L1', '12345', 300);"
            "insert into tb02_private (pri_account, name) values ('100200300205', '张三');"
            "insert into tb_anolog (anolog_account, name) values ('12345', '模拟李四');");
    }
};

// Follows row B2 from waiting to paid: the reply changes the stored row, and the row buttons then
// swap.
TEST_F(PayListForms, ResultQueryFromTheSupplementaryList)
{
    TfZLBJGL_BG list;
    // The form is never shown here, so the activation handler is called by hand; it opens the
    // query that the next lines read.
    list.FormActivate();
    EXPECT_EQ(list.lblTime->text(),
              QStringLiteral("当前补缴业务记录更新时间：2024-06-03 10:20:30，若在此时间之后，办理过补缴业务，请更新业务记录。"));
    ASSERT_EQ(list.query().recordCount(), 2);
    EXPECT_EQ(list.current("operid"), QStringLiteral("B2")); // newest first
    // B2 is current and still has zfflag 1: its result can be asked for, but there is no voucher
    // yet.
    EXPECT_TRUE(list.btnResult->isEnabled());
    EXPECT_FALSE(list.btnVoucher->isEnabled());
    EXPECT_TRUE(list.btnDetail->isEnabled());

    // The reply has to be in place before the click, since the button sends its request at once.
    centre->script(root(QStringLiteral("/QueryBJHxServlet")), QByteArray("0;0000;扣款成功"));
    {
        // The inner scope ends this ScriptedUi before the next one is created further down.
        zkwtest::ScriptedUi ui;
        list.btnResult->click();
    }
    EXPECT_EQ(list.current("zfflag_cn"), QStringLiteral("支付成功"));
    EXPECT_FALSE(list.btnResult->isEnabled());
    EXPECT_TRUE(list.btnVoucher->isEnabled());
    // The payer account of the paid row, B2, is kept in EX_HBJZFZH; B1 has an empty account and
    // adds nothing.
    EXPECT_EQ(zkwtest::column(dm->Conn, QStringLiteral("select account from EX_HBJZFZH")), QStringList{"6222000011112222"});

    // A query that finds nothing says so; an empty list is not exported.
    list.edtOperid->setText(QStringLiteral("X9"));
    zkwtest::ScriptedUi ui;
    // Messages are queued in the order of the clicks: the query reports first, then the export
    // refuses the empty list.
    ui.expectMessage(QStringLiteral("没有查询到符合条件的记录"));
    ui.expectMessage(QStringLiteral("没有记录，不能导出"));
    list.btnQuery->click();
    list.btnExport->click();
    // With no current row both row buttons are off, although the voucher button was on for B2 just
    // before.
    EXPECT_FALSE(list.btnResult->isEnabled());
    EXPECT_FALSE(list.btnVoucher->isEnabled());
}

TEST_F(PayListForms, EmptyUpdateTimeRefreshesOnceAtActivation)
{
    // The refresh is made to fail with status 500, so nothing can fill the table or set the update
    // time.
    centre->setDownload(QStringLiteral("753"), zkw::fake::CannedReply("Internal Server Error", "text/plain", 500));
    TfZLHJGL_BG list;
    zkwtest::ScriptedUi ui;
    ui.expectMessage(QStringLiteral("更新汇缴业务记录失败，请检查网络或稍后再试！"), IDOK, MsgIcon::Error);
    list.FormActivate();
    // One request means that the failed refresh is not tried again within the same activation.
    EXPECT_EQ(centre->requests().size(), 1);
    // The failure does not stop the activation: the query is opened all the same and is simply
    // empty.
    EXPECT_TRUE(list.query().active());
    EXPECT_EQ(list.query().recordCount(), 0);
    // The update time stays empty after a failure, so the stored value does not claim a refresh
    // that never succeeded.
    EXPECT_TRUE(SysParamValue(QStringLiteral("ZLOperSerial_HJ_BG_UpdateTime")).isEmpty());
}

TEST_F(PayListForms, LocalSupplementaryDetailFiltersByTheShownName)
{
    // TfZLBJGL lists ZLOperSerial_BJ, so it shows L1 and neither B1 nor B2.
    TfZLBJGL list;
    list.FormActivate();
    ASSERT_EQ(list.query().recordCount(), 1);
    EXPECT_FALSE(list.btnResult->isEnabled());
    EXPECT_TRUE(list.btnDetail->isEnabled());
    zkwtest::ScriptedUi ui;
    // The callback runs when the dialog opens during the click at the end, so it must be queued
    // before that click. Its return value serves as the dialog's result.
    ui.expectModal([](QDialog* d) {
        auto* detail = qobject_cast<TfZLBJGLMX*>(d);
        EXPECT_NE(detail, nullptr);
        // A gtest ASSERT needs a function returning void, and this callback returns int. EXPECT_NE
        // merely records the failure, so the explicit return is what prevents a null dereference.
        if (!detail)
            return 0;
        EXPECT_EQ(detail->operid, QStringLiteral("L1"));
        EXPECT_EQ(detail->edtBjyy->text(), TextOfCode(CodeList204, QStringLiteral("1")));
        detail->FormActivate();
        // Both accounts of L1 are listed, whichever of the two tables holds the name.
        EXPECT_EQ(detail->query().recordCount(), 2);
        // The filter matches part of a name: 李四 finds 模拟李四 and drops 张三.
        detail->edtName->setText(QStringLiteral("李四"));
        detail->btnQuery->click();
        EXPECT_EQ(detail->query().recordCount(), 1);
        EXPECT_EQ(detail->query().fieldByName(QStringLiteral("name")).asString(), QStringLiteral("模拟李四"));
        return 0;
    });
    list.btnDetail->click();
    EXPECT_EQ(list.query().recordCount(), 1); // activated again after the detail
}

} // namespace

// Every list offers the account types of the shipped code table and selects the chosen one by its code.
TEST_F(PayListForms, EachListSelectsTheChosenAccountTypeByItsCode)
{
    // These two get an update time so that activating their lists asks for no refresh; SetUp has
    // already done it for ZLOperSerial_BJ_BG. The second key really has no underscore before
    // UpdateTime.
    for (const char* row : {"ZLOperSerial_HJ_BG_UpdateTime", "ZLOperSerial_HJ_BGYQUpdateTime"})
        dm->Conn.exec(QStringLiteral("update SysParam set ValueChar = '2024-06-03 10:20:30' where ParamID = ?"),
                      {QString::fromLatin1(row)});
    for (const char* table : {"ZLOperSerial_HJ_BG", "ZLOperSerial_BJ_BG", "ZLOperSerial_HJ_BG_YQ", "ZLOperSerial_HJ",
                              "ZLOperSerial_BJ"}) {
        // The fixture's rows go first, so that J and S are the complete content of each table.
        dm->Conn.exec(QStringLiteral("delete from %1").arg(QLatin1String(table)));
        // A table name cannot be a bound parameter, hence arg(). J (type 10) is inserted before S
        // (type 20) but is a day older, so the expected order S, J comes from sorting and not from
        // insertion.
        dm->Conn.exec(QStringLiteral("insert into %1 (operid, workdate, workdatetime, zhlx) values "
                                     "('J', '20180101', '2018-01-01 10:00:00', '10'), "
                                     "('S', '20180102', '2018-01-02 10:00:00', '20')")
                          .arg(QLatin1String(table)));
    }
    // The lambda returns void, which lets it use ASSERT. A failed ASSERT leaves this one list, and
    // the loop below goes on with the next.
    const auto check = [](PaymentListForm& list) {
        list.FormActivate();
        ASSERT_EQ(list.cbZHLX->count(), 3);
        EXPECT_EQ(list.cbZHLX->itemText(0), QStringLiteral("全部"));
        // 全部 is chosen last, after a filter was active, so it also proves that the filter is
        // lifted again.
        const struct {
            QString text;
            QStringList ids;
        } cases[] = {{kFundBasicText, {"J"}}, {TextOfCode(CodeList103, QStringLiteral("20")), {"S"}},
                     {QStringLiteral("全部"), {"S", "J"}}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.text.toStdString());
            const int i = list.cbZHLX->findText(c.text);
            // findText gives -1 for a missing text, and setting that index would clear the
            // selection instead of choosing a type.
            ASSERT_GE(i, 0);
            list.cbZHLX->setCurrentIndex(i);
            list.btnQuery->click();
            QStringList ids;
            for (int r = 0; r < list.query().recordCount(); ++r)
                ids << list.query().value(r, QStringLiteral("operid")).toString();
            EXPECT_EQ(ids, c.ids);
        }
    };
    TfZLHJGL_BG remittance;
    TfZLBJGL_BG supplementary;
    TfZLHJGL_BG_YQ deferred;
    TfZLHJGL localRemittance;
    TfZLBJGL localSupplementary;
    // Widgets cannot be copied, so the five forms are reached through pointers to their common
    // base.
    for (PaymentListForm* list : std::initializer_list<PaymentListForm*>{&remittance, &supplementary, &deferred,
                                                                          &localRemittance, &localSupplementary}) {
        SCOPED_TRACE(list->windowTitle().toStdString());
        check(*list);
    }
}
