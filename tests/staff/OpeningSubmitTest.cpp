/*
 * Checks the submitting of openings: what is sent to the centre, what is written locally
 * afterwards and what the user is asked. A single opening is read from the global KH, verified,
 * confirmed through a callback and then sent; a batch does the verifying and sending row by row.
 * The fixture answers each request from `replies` in order and logs it in `calls`, so the replies
 * must be queued before the submit. The written() snapshot shows the resulting rows, which makes
 * "nothing changed" a plain comparison. Salary fetching and the edit of a prepared row are covered
 * at the end.
 */
#include "OpeningFixture.h"
#include "OpeningSubmit.h"

using namespace zkwtest;
using zkw::ui::MsgIcon;

namespace {

// The account number in this text is the one the queued replies return, so the two have to be
// changed together.
const char* const kOffer = "是否为该员工123456789099进行补充公积金账户设立？\r如暂不操作，可在成功下载数据后进入"
                           "\"补充公积金账户设立\"业务操作。";
const char* const kConfirmBatch = "直联业务，提交正式受理，您是否确认提交？";

class OpeningSubmit : public OpeningFixture {
protected:
    void fillBasic()
    {
        // Starting from an empty TKH drops what an earlier submit left behind, such as the account
        // number or the answer to the offer.
        KH = TKH{};
        KH.ZHLX = QStringLiteral("10");
        KH.Name = QStringLiteral("赵六");
        KH.CardId = kId4;
        KH.Money = QStringLiteral("1440");
        // Half a yuan, to show that the salary reaches the tables as 6000.5 and is not rounded.
        KH.salary = QStringLiteral("6000.5");
        KH.grade = QStringLiteral("12");
        KH.cardType = QStringLiteral("01A");
    }
    // A prepared (offline) opening of the same person after the last remittance, one before it, and
    // another person's simulated account.
    void addPrepared()
    {
        // A successful opening replaces 00007, in this table and in tb_anolog. 00006 is dated
        // before the last remittance and 00008 belongs to someone else, so both must survive.
        exec("insert into RPT_BG (workdate, zhlx, pri_account, name, id_card_num, ywlx, isZL) "
             "values ('20240612', '10', '00007', '赵六', ?, '1', '0')", {kId4});
        exec("insert into RPT_BG (workdate, zhlx, pri_account, name, id_card_num, ywlx) "
             "values ('20240601', '10', '00006', '赵六', ?, '1')", {kId4});
        exec("insert into tb_anolog (anolog_account, zhlx, id_card_num, name) values ('00007', '10', ?, '赵六')", {kId4});
        exec("insert into tb_anolog (anolog_account, zhlx, id_card_num, name) values ('00008', '10', ?, '张三')", {kId1});
    }
    // The batch number of the first audit row, or an empty string if there is none.
    QString lastOperId() { return rows("select operid from OperSerial order by rowid").value(0); }
    static BatchRows threeRows()
    {
        // The deposits agree with the ratios, counted for both halves: 5000 at 12 % is 600 + 600 =
        // 1200, and 6000 at 5 % is 300 + 300 = 600.
        const QDate day(2024, 6, 15);
        return {MakeBatchRow("赵六", kId4, "10", "", "12", "6000", "1440", day),
                MakeBatchRow("孙七", kIdX, "10", "", "12", "5000", "1200", day),
                MakeBatchRow("张三", kId1, "20", "123456789012", "5", "6000", "600", day)};
    }
};

} // namespace

TEST_F(OpeningSubmit, RefusedVerificationWritesNothing)
{
    fillBasic();
    addPrepared();
    const QStringList before = written();
    replies = {{false, "该身份证号已开立基本账户", ""}};
    ScriptedUi ui;
    bool confirmed = false;
    // The assignment both records that the callback ran and answers yes, so only the refused
    // verification can have stopped the opening.
    EXPECT_FALSE(SubmitSingleOpening([&] { return confirmed = true; }));
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(calls, QStringList{"账户设立验证:赵六:10"});
    EXPECT_EQ(written(), before);
    EXPECT_TRUE(results.isEmpty());
}

TEST_F(OpeningSubmit, CancelledConfirmationSendsNothingMore)
{
    fillBasic();
    replies = {{true, "", ""}};
    ScriptedUi ui;
    EXPECT_FALSE(SubmitSingleOpening([] { return false; }));
    EXPECT_FALSE(KH.khconf);
    // Only the verification went out. It comes before the confirmation, the opening itself after
    // it.
    EXPECT_EQ(calls.size(), 1);
    EXPECT_TRUE(written().isEmpty());
}

TEST_F(OpeningSubmit, SuccessWritesTheOpeningAndReplacesThePreparedOne)
{
    fillBasic();
    addPrepared();
    replies = {{true, "", ""}, {true, "123456789099", "T0001"}};
    // Two full openings, one for each answer to the offer of a supplementary account. Either way
    // the opening counts as done; the answer is only passed on in KH.khBbc.
    for (int answer : {IDNO, IDYES}) {
        ScriptedUi ui;
        ui.expectMessage(kOffer, answer, MsgIcon::Information);
        // Emptied so that the value checked below can only come from this round.
        KH.khBbc.clear();
        if (answer == IDYES) {
            replies = {{true, "", ""}, {true, "123456789099", "T0002"}};
            fillBasic();
        }
        EXPECT_TRUE(SubmitSingleOpening([] { return true; }));
        EXPECT_EQ(KH.Account, "123456789099");
        EXPECT_EQ(KH.khBbc, answer == IDYES ? "1" : "");
        // The tables are compared in the first round only, as the second adds its rows to them.
        if (answer == IDNO) {
            const QString id = lastOperId();
            EXPECT_EQ(id.size(), 20);
            // The prepared 00007 is gone from both tables and the real account stands in its
            // place. The opening and the audit entry come from the same save, and the row's
            // 20-character batch number is read from the audit table.
            EXPECT_EQ(written(),
                      QStringList({"RPT_BG  20240601 10 00006 赵六 " + kId4 + " - 1 - - - - -",
                                   "RPT_BG " + id + " 20240615 10 123456789099 赵六 " + kId4 + " 1440 1  1 6000.5 12 1",
                                   "anolog 00008 10 " + kId1 + " 张三",
                                   "anolog 123456789099 10 " + kId4 + " 赵六",
                                   "ZL T0001 10 A05 123456789099 赵六 " + kId4 + " 6000.5 12 1440 20240615 [] 1  123456789099",
                                   "log 41 姓名:赵六  账户设立"}));
        }
    }
    // Each submit shows one result box, and the leading 1 stands for success.
    EXPECT_EQ(results, QStringList({"1/A05", "1/A05"}));
    EXPECT_EQ(calls, QStringList({"账户设立验证:赵六:10", "账户设立:赵六:10", "账户设立验证:赵六:10", "账户设立:赵六:10"}));
}

TEST_F(OpeningSubmit, NoOfferWithoutSupplementaryUnitAccountOrAfterSupplementary)
{
    // Without a type 20 unit account there is nothing to offer, so KH.khBbc stays empty after a
    // successful basic opening.
    exec("delete from tb07_unit where zhlx = '20'");
    fillBasic();
    replies = {{true, "", ""}, {true, "123456789099", "T0001"}};
    ScriptedUi ui;
    EXPECT_TRUE(SubmitSingleOpening([] { return true; }));
    EXPECT_TRUE(KH.khBbc.isEmpty());
}

TEST_F(OpeningSubmit, RefusalWithMessageWritesOneFailureRow)
{
    fillBasic();
    KH.ZHLX = QStringLiteral("20");
    KH.Account = QStringLiteral("123456789012");
    replies = {{true, "", ""}, {false, "0; T0009; 该职工已有补充账户; x; y", "T0009"}};
    ScriptedUi ui;
    // True means that the submit was carried through, not that the account was opened. The refusal
    // shows in the 0 of the result box and in the single ZLOperSerial row, which keeps the
    // centre's message unsplit.
    EXPECT_TRUE(SubmitSingleOpening([] { return true; }));
    EXPECT_EQ(written(), QStringList{"ZL T0009 20 A05 123456789012 赵六 " + kId4 +
                                     " 6000.5 12 1440 20240615 [] 0  0; T0009; 该职工已有补充账户; x; y"});
    EXPECT_EQ(results, QStringList{"0/A05"});
}

TEST_F(OpeningSubmit, NoAnswerWritesNothing)
{
    fillBasic();
    // A refusal with neither message nor trace number counts as no answer. Unlike a refusal with a
    // text, it leaves no failure row and shows no result box, yet the call still returns true.
    replies = {{true, "", ""}, {false, "", ""}};
    ScriptedUi ui;
    EXPECT_TRUE(SubmitSingleOpening([] { return true; }));
    EXPECT_TRUE(written().isEmpty());
    EXPECT_TRUE(results.isEmpty());
}

TEST_F(OpeningSubmit, FailureInsideTheSuccessTransactionLeavesNothing)
{
    fillBasic();
    addPrepared();
    const QStringList before = written();
    // RAISE(ABORT) undoes only the failing statement and leaves the transaction open, so the
    // earlier writes disappear only if the save rolls back itself.
    exec("create trigger fail_log before insert on ZLOperSerial begin select raise(abort, 'disk full'); end");
    replies = {{true, "", ""}, {true, "123456789099", "T0001"}};
    ScriptedUi ui;
    try {
        SubmitSingleOpening([] { return true; });
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        // The centre has already opened the account by now. With nothing saved locally, the
        // account and trace number in this text are what is left to find it by.
        const QString text = QString::fromUtf8(e.what());
        EXPECT_TRUE(text.contains("123456789099") && text.contains("T0001") && text.contains("disk full"))
            << e.what();
    }
    EXPECT_EQ(written(), before);
    EXPECT_TRUE(results.isEmpty());
}

// SQLite ending the whole transaction itself (a full disk, an I/O error; here a ROLLBACK trigger) on any
// table of the save: no row stays (the prepared ones neither go), the failure names the account and the
// trace number, no transaction is left open and the next save works.
TEST_F(OpeningSubmit, SaveEndedBySqliteOnAnyTableLeavesNothing)
{
    // Covers inserts and deletes on the tables of the save. The delete triggers fire only if there
    // are prepared rows to remove, which is why addPrepared is needed, and each round must leave
    // those rows in place for the next.
    const char* const triggers[] = {"before insert on OperSerial", "before delete on tb_anolog",
                                    "before insert on tb_anolog",  "before delete on RPT_BG",
                                    "before insert on RPT_BG",     "before insert on ZLOperSerial"};
    fillBasic();
    addPrepared();
    const QStringList before = written();
    for (const char* trigger : triggers) {
        SCOPED_TRACE(trigger);
        // RAISE(ROLLBACK) ends the transaction inside SQLite, so the save must cope with a
        // transaction that is already gone when it cleans up.
        dm->Conn.exec(QStringLiteral("create trigger boom %1 begin select raise(rollback, 'disk full'); end")
                          .arg(QString::fromLatin1(trigger)));
        fillBasic();
        replies = {{true, "", ""}, {true, "123456789099", "T0001"}};
        ScriptedUi ui;
        try {
            SubmitSingleOpening([] { return true; });
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            const QString text = QString::fromUtf8(e.what());
            EXPECT_TRUE(text.contains("123456789099") && text.contains("T0001")) << e.what();
        }
        EXPECT_EQ(written(), before);
        // The connection keeps its own depth count, which has to return to 0 although SQLite did
        // the rollback. A count left at 1 would make the next save look nested.
        EXPECT_EQ(dm->Conn.transactionDepth(), 0);
        // One trigger at a time, so that each round fails at the table it names.
        exec("drop trigger boom");
    }
    // The same connection must now complete a normal save, with all triggers gone.
    fillBasic();
    replies = {{true, "", ""}, {true, "123456789099", "T0002"}};
    ScriptedUi ui;
    ui.expectMessage(kOffer, IDNO, MsgIcon::Information);
    EXPECT_TRUE(SubmitSingleOpening([] { return true; }));
    EXPECT_TRUE(written().contains("log 41 姓名:赵六  账户设立"));
    EXPECT_EQ(dm->Conn.transactionDepth(), 0);
}

TEST_F(OpeningSubmit, BatchOfThreeOneRefused)
{
    BatchRows list = threeRows();
    // Two replies for each row, verification and then opening. The second row's opening is
    // refused, and the third is sent all the same.
    replies = {{true, "", ""}, {true, "123456789101", "T1"}, {true, "", ""}, {false, "0; T2; 拒绝", "T2"},
               {true, "", ""}, {true, "209123456780", "T3"}};
    ScriptedUi ui;
    ui.expectMessage(kConfirmBatch, IDYES, MsgIcon::Information);
    ui.expectMessage("0; T2; 拒绝", IDOK, MsgIcon::Error);
    QList<int> positions;
    // Position and total are packed into one number: 13 is row 1 of 3, and 33 is the last row.
    EXPECT_TRUE(SubmitBatchOpening(list, [&](int pos, int max) { positions << pos * 10 + max; }));
    EXPECT_EQ(positions, QList<int>({13, 23, 33}));
    // Success only when every row was opened.
    EXPECT_EQ(results, QStringList{"0/A05"});
    const QString id = lastOperId();
    // The two opened rows share one batch number. The refused one leaves only its ZLOperSerial
    // row, without an account, but the audit text still counts all 3 rows sent.
    EXPECT_EQ(written(),
              QStringList({"RPT_BG " + id + " 20240615 10 123456789101 赵六 " + kId4 + " 1440 1  1 6000 12 1",
                           "RPT_BG " + id + " 20240615 20 209123456780 张三 " + kId1 + " 600 1  1 6000 5 1",
                           "anolog 123456789101 10 " + kId4 + " 赵六", "anolog 209123456780 20 " + kId1 + " 张三",
                           "ZL T1 10 A05 123456789101 赵六 " + kId4 + " 6000 12 1440 20240615 [] 1  123456789101",
                           "ZL T2 10 A05  孙七 " + kIdX + " 5000 12 1200 20240615 [] 0  0; T2; 拒绝",
                           "ZL T3 20 A05 209123456780 张三 " + kId1 + " 6000 5 600 20240615 [] 1  209123456780",
                           "log 41 账户设立数：3"}));
}

TEST_F(OpeningSubmit, BatchDuplicatesInTheList)
{
    // The same ID with the same type is a duplicate (case aside), with the other type it is not.
    BatchRows list = threeRows();
    // The first and third rows now have the same ID number but different types, which is allowed.
    // The fourth repeats the first in both and is the one reported.
    list[2] = MakeBatchRow("赵六", kId4, "20", "123456789012", "5", "6000", "600", QDate(2024, 6, 15));
    list << MakeBatchRow("赵六", kId4.toLower(), "10", "", "12", "6000", "1440", QDate(2024, 6, 15));
    {
        ScriptedUi ui;
        ui.expectMessage(kConfirmBatch, IDYES);
        ui.expectMessage("第4行，姓名：赵六，身份证号：" + kId4.toLower() + "，在账户设立列表中有重复记录，是否删除后继续处理其他记录!",
                         IDCANCEL);
        // The submit may remove rows from the list it is given, so the cancelled run works on a
        // copy and the second run starts from four rows again.
        BatchRows copy = list;
        EXPECT_FALSE(SubmitBatchOpening(copy, {}));
        // Duplicates within the list are looked for before the first request, so cancelling here
        // means that nothing was sent.
        EXPECT_TRUE(calls.isEmpty());
    }
    ScriptedUi ui;
    ui.expectMessage(kConfirmBatch, IDYES);
    ui.expectMessage("", IDOK); // the duplicate goes
    for (int i = 0; i < 3; ++i)
        replies.push_back({true, "", ""}), replies.push_back({true, QString::number(123456789101 + i), "T"});
    EXPECT_TRUE(SubmitBatchOpening(list, {}));
    // The duplicate was taken out of the caller's own list, and the remaining three count as a
    // full success.
    EXPECT_EQ(list.size(), 3);
    EXPECT_EQ(results, QStringList{"1/A05"});
}

TEST_F(OpeningSubmit, BatchEarlierOnlineOpening)
{
    // 孙七 was opened online after the last remittance; 赵六 before it (not asked about).
    exec("insert into RPT_BG (workdate, zhlx, pri_account, name, id_card_num, ywlx, isZL) "
         "values ('20240611', '10', '123456789200', '孙七', ?, '1', '1')", {kIdX});
    exec("insert into RPT_BG (workdate, zhlx, pri_account, name, id_card_num, ywlx, isZL) "
         "values ('20240509', '10', '123456789201', '赵六', ?, '1', '1')", {kId4});
    const QString dup = "第2行，姓名：孙七，身份证号：" + kIdX + "，在网上业务查询中有重复记录，是否删除后继续处理其他记录!";
    {
        // Cancel: the row sent before stays sent; no audit row, no result box, the list as it was.
        BatchRows list = threeRows();
        // Replies for the first row only: the online record of the second row is found when its
        // turn comes, before anything is sent for it.
        replies = {{true, "", ""}, {true, "123456789101", "T1"}};
        ScriptedUi ui;
        ui.expectMessage(kConfirmBatch, IDYES);
        ui.expectMessage(dup, IDCANCEL);
        EXPECT_FALSE(SubmitBatchOpening(list, {}));
        EXPECT_EQ(list.size(), 3);
        // The first row's opening is already logged, while the audit row is written only when a
        // batch runs to its end.
        EXPECT_EQ(rows("select count(*) from ZLOperSerial"), QStringList{"1"});
        EXPECT_EQ(rows("select count(*) from OperSerial"), QStringList{"0"});
        EXPECT_TRUE(results.isEmpty());
    }
    // OK: the row goes, the audit row counts the two left.
    exec("delete from ZLOperSerial");
    // The cancelled run saved this opening as an online one. Left in place, it would make the
    // first row a duplicate in the next run.
    exec("delete from RPT_BG where pri_account = '123456789101'");
    BatchRows list = threeRows();
    replies = {{true, "", ""}, {true, "123456789101", "T1"}, {true, "", ""}, {true, "209123456780", "T3"}};
    ScriptedUi ui;
    ui.expectMessage(kConfirmBatch, IDYES);
    ui.expectMessage(dup, IDOK);
    EXPECT_TRUE(SubmitBatchOpening(list, {}));
    // The row agreed to is removed from the list as well, so the audit text says 2 and the result
    // is a full success.
    EXPECT_EQ(list.size(), 2);
    EXPECT_EQ(rows("select opermemo from OperSerial"), QStringList{"账户设立数：2"});
    EXPECT_EQ(results, QStringList{"1/A05"});
}

TEST_F(OpeningSubmit, SalaryFetch)
{
    const QDate day(2024, 6, 15);
    // The first row has a wrong name on purpose, the second an account that is not in normal
    // state, and the third is a basic row that the fetch must leave alone.
    BatchRows list{MakeBatchRow("错名", kId1, "20", "123456789012", "5", "", "", day),
                   MakeBatchRow("王五", kId3, "20", "123456789036", "5", "", "", day),
                   MakeBatchRow("赵六", kId4, "10", "", "12", "6000", "1440", day)};
    {
        ScriptedUi ui;
        ui.expectMessage("第2行补充账号：123456789036,对应的基本账户状态异常，请重新下载职工账户信息后，确认该职工基本公积金账户"
                         "已在单位内且状态正常！",
                         IDOK, MsgIcon::Error);
        ui.expectMessage("获取工资完成，共更新了1条补充账户设立记录，请核对！", IDOK, MsgIcon::Information);
        // The row with the bad account is reported and passed over, and the closing message counts
        // only the one row that was updated.
        FetchSupplementarySalaries(list);
    }
    // The name is corrected from the account, and the deposit is worked out with the salary: 5 %
    // of 6000 is 300, twice that is 600.
    EXPECT_EQ(list[0], QStringList({"", "张三", kId1, "补充", "123456789012", "5", "6000", "600", "20240615", "11"}));
    EXPECT_EQ(list[2][kColSalary], "6000");
    // A basic account with salary 0 ends the fetch without its closing message.
    BatchRows zero{MakeBatchRow("李四", kId2, "20", "123456789024", "5", "", "", day), list[0]};
    // This row was filled by the fetch above. With its salary emptied again, it shows whether the
    // second fetch got past the first row.
    zero[1][kColSalary].clear();
    ScriptedUi ui;
    FetchSupplementarySalaries(zero);
    // The 0 is still stored in its row, but the fetch stops there and the next salary stays empty.
    EXPECT_EQ(zero[0][kColSalary], "0");
    EXPECT_EQ(zero[1][kColSalary], "");
}

TEST_F(OpeningSubmit, EditOfAPreparedRow)
{
    addPrepared();
    zkw::db::Query data(&dm->Conn);
    data.setSql(QStringLiteral("select id_card_num from RPT_BG"));
    // The global points to a local query, so it has to be cleared before the test ends.
    DBFormInfo.Data = &data;
    SingleOpeningInput in;
    in.zhlx = QStringLiteral("10");
    in.name = QStringLiteral(" 赵六六 ");
    in.idNumber = kId3;
    in.salaryFen = 700050;
    in.depositFen = 168000;
    in.ratio = 12;
    in.openingDate = QDate(2024, 6, 20);
    {
        ScriptedUi ui;
        ui.expectMessage("修改成功！", IDOK, MsgIcon::Information);
        // The record is looked up by its old ID number and simulated account, because the ID
        // number is itself being changed, from kId4 to kId3.
        EXPECT_TRUE(UpdatePreparedOpening(in, kId4, QStringLiteral("00007")));
    }
    // The query was given its SQL but not opened here, so being active shows that the edit opened
    // it to refresh the list.
    EXPECT_TRUE(data.active());
    // The name is trimmed and the fen amounts are stored as yuan without trailing zeros: 700050
    // becomes 7000.5 and 168000 becomes 1680.
    EXPECT_EQ(rows("select workdate || ' ' || pri_account || ' ' || name || ' ' || id_card_num || ' ' || yjce || ' ' || "
                   "salary || ' ' || proportion from RPT_BG where pri_account = '00007'"),
              QStringList{"20240620 00007 赵六六 " + kId3 + " 1680 7000.5 12"});
    EXPECT_EQ(rows("select name || ' ' || id_card_num from tb_anolog where anolog_account = '00007'"),
              QStringList{"赵六六 " + kId3});
    // A failure part way leaves both tables as they were.
    const QStringList before = written();
    exec("create trigger fail_anolog before update on tb_anolog begin select raise(abort, 'locked'); end");
    ScriptedUi ui;
    ui.expectMessage("修改失败！", IDOK, MsgIcon::Information);
    // The old ID number is now kId3, left by the successful edit. This time the tb_anolog update
    // fails, and a change to RPT_BG must not remain on its own.
    EXPECT_FALSE(UpdatePreparedOpening(in, kId3, QStringLiteral("00007")));
    EXPECT_EQ(written(), before);
    DBFormInfo.Data = nullptr;
}
