// The payment record lists' rules against the stand-in centre: the result query moves a record only on
// the centre's code and keeps the payer account only when the payment was made; the filters; a failed
// write or refresh leaves everything as it was.

#include "AccountData.h"
#include "SqlHelpers.h"
#include "BusinessRecords.h"
#include "CodeLists.h"
#include "OperationsFixture.h"
#include "PaymentNotice.h"
#include "PaymentRecords.h"
#include "TestFiles.h"

namespace {

using zkw::fake::CannedReply;
using zkw::ui::IDOK;
using zkw::ui::MsgIcon;

// Starts each test with the same payment, T1, in four record tables, plus two supplementary
// entries of which one is linked to it. The tests script the centre's reply, call the query,
// filter or refresh, and read the tables back as joined strings through the helpers below.
// Expected values are therefore written against these starting rows, and changing a column here
// changes what the cases mean.
class PayRecords : public OperationsTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the inserts below already work through dm->Conn.
        OperationsTest::SetUp();
        WebConnInfo.sConnType = QStringLiteral("1");
        SysInfo.CompanyName = QStringLiteral("明湖示例有限公司");
        auto& c = dm->Conn;
        // These three tables share one column set, so one statement serves them. T1 starts with
        // result 1, zfflag 1 and an empty remark, which differs from the state expected after any
        // reply.
        for (const char* table : {"ZLOperSerial_HJ_BG", "ZLOperSerial_BJ_BG", "ZLOperSerial_HJ_BG_YQ"})
            c.exec(QStringLiteral("insert into %1 (operid, voucher_num, workdate, workdatetime, zhlx, result, zfflag, remark, "
                                  "account, bankname, accountname, qs_account, mobile, orgacode) values "
                                  "('T1', 'V1', '20240515', '2024-05-15 10:00:00', '10', '1', '1', '', '6222000011112222', "
                                  "'示例建设银行', '明湖示例有限公司', '105391000013', '13800000000', '91350100X')")
                       .arg(QLatin1String(table)));
        // This table gets its own insert, without voucher_num and with result already 0001. A paid
        // reply turns the result to 2222 in the other lists, so a 0001 left here shows that the
        // column was not written.
        c.exec(QStringLiteral("insert into ZLOperSerial_BJ (operid, workdate, workdatetime, zhlx, result, zfflag, remark, "
                              "account, bankname, accountname, qs_account, mobile, orgacode) values "
                              "('T1', '20240515', '2024-05-15 10:00:00', '10', '0001', '1', '', '6222000011112222', "
                              "'示例建设银行', '明湖示例有限公司', '105391000013', '13800000000', '91350100X')"));
        // L1 belongs to T1. L2 belongs to another payment and is the control: no outcome of T1 may
        // touch it.
        c.exec(QStringLiteral("insert into RPT_BJ (operid, pri_account, Operid_ZL) values ('L1', 'P1', 'T1'), ('L2', 'P2', 'T9')"));
    }
    // Returns a list rather than a string, so a lost row shows as an empty list and a doubled one
    // as two items.
    QStringList row(PaymentList list)
    {
        return zkwtest::column(dm->Conn, QStringLiteral("select result || '|' || zfflag || '|' || remark from ") +
                                             ListInfo(list).table + QStringLiteral(" where operid = 'T1'"));
    }
    // Tells three states apart: still linked (L1:T1), link cleared (L1:null) and entry deleted (no
    // L1 at all). The ifnull is needed because joining with a null in SQL makes the whole string
    // null, which would lose the operid too.
    QStringList rptBj()
    {
        return zkwtest::column(dm->Conn, QStringLiteral("select operid || ':' || ifnull(Operid_ZL, 'null') from RPT_BJ order by operid"));
    }
    QStringList payers() { return zkwtest::column(dm->Conn, QStringLiteral("select account || ' ' || mobile from EX_HBJZFZH")); }
    QString hbjAccount() { return SysParamValue(QStringLiteral("hbj_account")); }
    // The reply has to be scripted on the path the query will call, and that path depends on the
    // kind of list, not on its table.
    static QString servlet(PaymentList list)
    {
        return root(IsSupplementaryList(list) ? QStringLiteral("/QueryBJHxServlet") : QStringLiteral("/QueryHJHxServlet"));
    }
};

// Runs the same payment through different lists and codes. Paid sets zfflag to 2 and deletes the
// linked entry of a supplementary payment; failed sets 3 and keeps the entry but frees it; any
// other outcome leaves zfflag at 1 and the link in place.
TEST_F(PayRecords, ResultQueryMovesTheRecordOnlyOnTheCentresCode)
{
    const QStringList unlinked = {QStringLiteral("L1:null"), QStringLiteral("L2:T9")};
    const QStringList untouched = {QStringLiteral("L1:T1"), QStringLiteral("L2:T9")};
    const struct {
        PaymentList list;
        const char* code;
        ResultOutcome outcome;
        // Result, zfflag and remark as row() joins them. For example, code 0000 on the remittance
        // list turns "1|1|" into "2222|2|" followed by the reply's text. The unknown code 9999 is
        // stored as 0001, like a payment still in progress, but without a message.
        const char* row;
        QStringList rpt;
        bool message; // 0001's information box, or the agreement-failure box
        // Covers both places where the payer is kept: the row in EX_HBJZFZH and the hbj_account
        // parameter. They must change together.
        bool saved;
    } cases[] = {
        {PaymentList::Remittance, "0000", ResultOutcome::Paid, "2222|2|扣款成功", untouched, false, true},
        {PaymentList::Remittance, "0002", ResultOutcome::Failed, "2222|3|扣款成功", untouched, true, false},
        {PaymentList::Remittance, "0001", ResultOutcome::Pending, "0001|1|扣款成功", untouched, true, false},
        {PaymentList::Remittance, "9999", ResultOutcome::Pending, "0001|1|扣款成功", untouched, false, false},
        {PaymentList::Deferred, "0002", ResultOutcome::Failed, "2222|3|扣款成功", untouched, false, false},
        {PaymentList::Supplementary, "0000", ResultOutcome::Paid, "2222|2|扣款成功", {QStringLiteral("L2:T9")}, false, true},
        {PaymentList::Supplementary, "0002", ResultOutcome::Failed, "2222|3|扣款成功", unlinked, true, false},
        {PaymentList::Supplementary, "0001", ResultOutcome::Pending, "0001|1|扣款成功", untouched, true, false},
        // The local list keeps its result column.
        {PaymentList::LocalSupplementary, "0000", ResultOutcome::Paid, "0001|2|扣款成功", {QStringLiteral("L2:T9")}, false, true},
        {PaymentList::LocalSupplementary, "0002", ResultOutcome::Failed, "0001|3|扣款成功", unlinked, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " list " + std::to_string(int(c.list)));
        // Not committed, so the writes of a case are dropped at the end of its pass. Without this
        // the account saved by the first case, a paid one, would still be there in the second,
        // which expects none.
        zkw::db::Transaction t(dm->Conn); // each case starts from the same rows
        // The requests are counted and read by index below, so those of the previous case have to
        // go.
        centre->clearRequests();
        // The reply's fields are separated by semicolons: an accepted flag, the code and a text.
        // The text speaks of success in every case, even with 0002, so an outcome taken from the
        // text instead of the code would fail here.
        centre->script(servlet(c.list), QByteArray("0;") + c.code + ";扣款成功");
        {
            zkwtest::ScriptedUi ui;
            if (c.message)
                ui.expectMessage(QByteArray(c.code) == "0001" ? QStringLiteral("业务正在处理中，请稍后查询。")
                                                               : AgreementFailureText());
            EXPECT_EQ(QueryPaymentResult(c.list, QStringLiteral("T1"), QStringLiteral("10")), c.outcome);
        }
        EXPECT_EQ(row(c.list), QStringList{QString::fromUtf8(c.row)});
        EXPECT_EQ(rptBj(), c.rpt);
        EXPECT_EQ(payers(), c.saved ? QStringList{"6222000011112222 13800000000"} : QStringList{});
        // The parameter reads -1 as long as no payer account has been remembered.
        EXPECT_EQ(hbjAccount(), c.saved ? QStringLiteral("6222000011112222") : QStringLiteral("-1"));
        // An assertion that stops the test, since the next line reads the first request. It also
        // fixes that one query sends one request.
        ASSERT_EQ(centre->requests().size(), 1);
        EXPECT_TRUE(signedKeys(0).startsWith("trace_no=T1&code=887460931205&type=1"));
    }
}

// Covers two ways to fail: the centre refuses the query, or the local database refuses a write
// after the centre has reported the payment as made. The digest taken at the start has to match
// after each.
TEST_F(PayRecords, RefusedOrFailedQueryChangesNothing)
{
    const QByteArray before = tablesDigest();
    // A leading 1 means the centre did not answer the question. That gives NotAsked, which is
    // distinct from Failed, so the payment is not marked as failed.
    centre->script(servlet(PaymentList::Supplementary), QByteArray("1;查无此交易"));
    {
        zkwtest::ScriptedUi ui;
        ui.expectMessage(QString(), IDOK, MsgIcon::Error);
        EXPECT_EQ(QueryPaymentResult(PaymentList::Supplementary, QStringLiteral("T1"), QStringLiteral("10")),
                  ResultOutcome::NotAsked);
    }
    EXPECT_EQ(tablesDigest(), before);

    // A write that fails inside the transaction: the row, the entries and the payer accounts as they were.
    for (const char* trigger : {"before delete on RPT_BJ", "before update on ZLOperSerial_BJ_BG"}) {
        // A paid supplementary result both deletes entries and updates the record, and each
        // trigger breaks one of these writes. In SQLite, raise(abort) undoes just the failing
        // statement, so a write that went through before it is undone only if the query's own
        // transaction rolls back.
        SCOPED_TRACE(trigger);
        dm->Conn.exec(QStringLiteral("create trigger injected %1 begin select raise(abort, 'injected'); end")
                          .arg(QLatin1String(trigger)));
        centre->script(servlet(PaymentList::Supplementary), QByteArray("0;0000;扣款成功"));
        // The database error must reach the caller instead of being turned into an outcome.
        EXPECT_ANY_THROW(QueryPaymentResult(PaymentList::Supplementary, QStringLiteral("T1"), QStringLiteral("10")));
        // Dropped within the pass, because the next one creates a trigger of the same name.
        dm->Conn.exec(QStringLiteral("drop trigger injected"));
        EXPECT_EQ(tablesDigest(), before);
    }
}

TEST_F(PayRecords, ListFilters)
{
    auto& c = dm->Conn;
    // Removes the fixture's T1, which would otherwise turn up in the expected lists.
    c.exec(QStringLiteral("delete from ZLOperSerial_BJ_BG"));
    c.exec(QStringLiteral("delete from ZLOperSerial_HJ"));
    // B100 has result 1 but a remark of its own, so a filter on the result column would select it
    // together with A100. The remittance rows carry no remark, which makes them the opposite test.
    c.execScript("insert into ZLOperSerial_BJ_BG (operid, voucher_num, workdate, zhlx, result, remark) values "
                 "('A100', 'V10', '20240101', '10', '1', '成功'), ('A200', 'V2%', '20240201', '20', '0', '失败'),"
                 "('B100', 'V30', '20240301', '10', '1', '其他');"
                 "insert into ZLOperSerial_HJ (operid, workdate, zhlx, result) values "
                 "('H1', '20190327', '10', '1'), ('H2', '20190328', '10', '1'), ('H3', '20180101', '20', '0');");
    // Runs the generated statement with the parameters collected along with it. Wrapping it in an
    // outer select lets the test fix the order without relying on the list's own.
    const auto ids = [&](PaymentList list, const PaymentFilter& f) {
        zkw::db::Params params;
        const QString sql = PaymentListSql(list, f, params);
        return zkwtest::column(c, QStringLiteral("select operid from (") + sql + QStringLiteral(") order by operid"), params);
    };
    // Starts from a filter that lets every supplementary row through and changes one thing, so a
    // difference in the result comes from that change.
    const auto filter = [](auto change) {
        PaymentFilter f{{}, QStringLiteral("全部")};
        change(f);
        return f;
    };
    const PaymentList bj = PaymentList::Supplementary;
    EXPECT_EQ(ids(bj, filter([](PaymentFilter&) {})), (QStringList{"A100", "A200", "B100"}));
    EXPECT_EQ(ids(bj, filter([](PaymentFilter& f) { f.zhlx = QStringLiteral("20"); })), QStringList{"A200"});
    EXPECT_EQ(ids(bj, filter([](PaymentFilter& f) { f.zhlx = QStringLiteral("10"); })), (QStringList{"A100", "B100"}));
    // The supplementary list's result filter selects on the remark.
    EXPECT_EQ(ids(bj, filter([](PaymentFilter& f) { f.resultText = QStringLiteral("成功"); })), QStringList{"A100"});
    EXPECT_EQ(ids(bj, filter([](PaymentFilter& f) { f.resultText = QStringLiteral("失败"); })), QStringList{"A200"});
    // The typed text is trimmed and matched anywhere in the number: 100 finds A100 and B100 but
    // not A200.
    EXPECT_EQ(ids(bj, filter([](PaymentFilter& f) { f.operid = QStringLiteral(" 100 "); })), (QStringList{"A100", "B100"}));
    // A wildcard typed by the user matches itself only.
    EXPECT_EQ(ids(bj, filter([](PaymentFilter& f) { f.voucherNum = QStringLiteral("2%"); })), QStringList{"A200"});
    // A quote typed by the user stays part of the searched text. If it ended the SQL string, the
    // condition after it would return all three rows.
    EXPECT_EQ(ids(bj, filter([](PaymentFilter& f) { f.operid = QStringLiteral("' or 1=1 --"); })), QStringList{});
    EXPECT_EQ(ids(bj, filter([](PaymentFilter& f) {
                  // Both ends of the range count: A200 lies exactly on the first day and B100 on
                  // the last.
                  f.useDates = true;
                  f.from = QDate(2024, 2, 1);
                  f.to = QDate(2024, 3, 1);
              })),
              (QStringList{"A200", "B100"}));
    // The local remittance list: nothing after its cut-off, whatever the filter; result on the result column.
    const PaymentList hj = PaymentList::LocalRemittance;
    // H1 of 27 March 2019 is kept and H2 of the next day is left out, so the cut-off lies between
    // them.
    EXPECT_EQ(ids(hj, filter([](PaymentFilter&) {})), (QStringList{"H1", "H3"}));
    EXPECT_EQ(ids(hj, filter([](PaymentFilter& f) { f.resultText = QStringLiteral("失败"); })), QStringList{"H3"});
    EXPECT_EQ(ids(hj, filter([](PaymentFilter& f) {
                  f.useDates = true;
                  // H2 lies within the range and still stays out, while H3 of 2018 is dropped by
                  // the start date.
                  f.from = QDate(2019, 1, 1);
                  f.to = QDate(2025, 1, 1);
              })),
              QStringList{"H1"});
}

TEST_F(PayRecords, PendingTimeoutOfTheNotice)
{
    auto& c = dm->Conn;
    EXPECT_TRUE(NoPendingRemittance());
    const struct {
        // SQL text for result and zfflag, put into the insert as it stands so that one case can
        // hold a real null.
        const char* newest;
        bool pending;
    } cases[] = {{"'00CS', '1'", true}, {"'00CS', '2'", false}, {"'0000', '1'", false}, {"null, '1'", false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.newest);
        for (const char* table : {"ZLOperSerial_HJ", "ZLOperSerial_BJ"}) {
            // The fixture's T1 is dated 15 May, later than both rows added here, and would count
            // as the newest if it stayed.
            c.exec(QStringLiteral("delete from %1").arg(QLatin1String(table)));
            // The newest row goes in before the older one, so picking the last inserted row
            // instead of the latest workdatetime would give the wrong answer.
            c.exec(QStringLiteral("insert into %1 (operid, workdatetime, result, zfflag) values ('N', '2024-05-02 09:00:00', %2)")
                       .arg(QLatin1String(table), QLatin1String(k.newest)));
            // An older timeout does not count.
            c.exec(QStringLiteral("insert into %1 (operid, workdatetime, result, zfflag) values ('O', '2024-05-01 09:00:00', '00CS', '1')")
                       .arg(QLatin1String(table)));
        }
        // The functions report that nothing is pending, hence the negation. Just 00CS together
        // with zfflag 1 blocks; 00CS with 2, or another result with 1, does not.
        EXPECT_EQ(NoPendingRemittance(), !k.pending);
        EXPECT_EQ(NoPendingSupplementary(), !k.pending);
    }
}

// "更新": the centre's copy replaced whole and the update time stored; a failed download or import leaves
// table and time as they were, with the list's own failure text.
TEST_F(PayRecords, RefreshReplacesTheCopyOrNothing)
{
    SysInfo.isLJ = SysInfo.isConn = true;
    const auto time = [] { return SysParamValue(QStringLiteral("ZLOperSerial_HJ_BG_UpdateTime")); };
    const QByteArray before = tablesDigest();
    const QString failed = QStringLiteral("更新汇缴业务记录失败，请检查网络或稍后再试！");
    // One failure for each stage: the download itself, and a file that arrives and unpacks but
    // holds no valid record.
    const struct {
        const char* name;
        CannedReply reply;
    } failures[] = {{"download refused", CannedReply("Internal Server Error", "text/plain", 500)},
                    {"bad file", CannedReply(zkwtest::bzip2("not a record\r\n"))}};
    for (const auto& f : failures) {
        SCOPED_TRACE(f.name);
        centre->setDownload(QStringLiteral("753"), f.reply);
        zkwtest::ScriptedUi ui;
        ui.expectMessage(failed, IDOK, MsgIcon::Error);
        EXPECT_FALSE(RefreshPaymentList(PaymentList::Remittance));
        EXPECT_EQ(tablesDigest(), before);
        EXPECT_TRUE(downloads().isEmpty());
    }
    // With no update time stored, the text leaves a gap between the colon and the comma. This also
    // shows that neither failure stored a time.
    EXPECT_EQ(UpdateTimeText(PaymentList::Remittance),
              QStringLiteral("当前汇缴业务记录更新时间：，若在此时间之后，办理过汇缴业务，请更新业务记录。"));

    centre->loadDownloads(zkwtest::sourceDir() + QStringLiteral("/fakecentre/downloads"));
    zkwtest::ScriptedUi ui;
    ui.expectMessage(QStringLiteral("更新成功！"));
    ASSERT_TRUE(RefreshPaymentList(PaymentList::Remittance));
    EXPECT_FALSE(time().isEmpty());
    // An invalid date comes back if the stored text departs from this format, so the check covers
    // the format as well as the value.
    EXPECT_TRUE(QDateTime::fromString(time(), QStringLiteral("yyyy-MM-dd hh:mm:ss")).isValid());
    // T1 existed only in the fixture's rows and the other number comes from the downloaded file.
    // Checking both tells a replacement from a merge.
    const QStringList ids = zkwtest::column(dm->Conn, QStringLiteral("select operid from ZLOperSerial_HJ_BG order by operid"));
    EXPECT_FALSE(ids.contains(QStringLiteral("T1"))); // replaced whole
    EXPECT_TRUE(ids.contains(QStringLiteral("2026011500001")));
}

} // namespace
