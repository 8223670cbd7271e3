// The direct-connect sealing: entering persons from the picker's grid (stand-ins for the real-name check
// and the dialog), the dialog's checks, and "处理" with a stand-in for the upload that keeps each file and
// answers as told; the text messages after the rows are stored.

#include "../staff/OpeningFixture.h"
#include "CodeLists.h"
#include "DateRules.h"
#include "DirectSealing.h"

#include <QFile>

using namespace zkwtest;

namespace {

// Taken from the clock, because the unit's month is judged against the current one.
const QString kMonth = QDate::currentDate().toString(QStringLiteral("yyyyMM"));
// Three months back is the furthest still accepted: in June 2024 this is 202403. It has to stand
// below kMonth, as the two are initialised in this order.
const QString kUnitMonth = YmSubMonths(kMonth, 3);

class DirectSealing : public OpeningFixture {
protected:
    void SetUp() override
    {
        OpeningFixture::SetUp();
        LoadCodeListsFrom(dm->aqTemp);
        SysInfo.Account = QStringLiteral("887460931205");
        SysInfo.isYQHJSQ = false;
        // The unit and its persons get the same month, because a person whose month is behind the
        // unit's is refused.
        exec("update tb07_unit set last_pay_month = ?", {kUnitMonth});
        exec("update tb02_private set last_pay_month = ?, month_pay = 1440, surplus_def = 1000.5, surplus_liv = 20",
             {kUnitMonth});
        // The supplementary twin of 123456789012, tied to it by pri_account1 and name. Inserted
        // after the update above, it keeps its own pay of 300 and not the 1440 of the others.
        exec("insert into tb02_private (zhlx, pri_account, pri_account1, name, hj_state, last_pay_month, month_pay) "
             "values ('20', '209123456780', '123456789012', '张三', '010', ?, 300)",
             {kUnitMonth});
        exec("update tb01_private_basic set sex = '1'");
        // The hooks are global: the former ones are kept for TearDown, since the lambdas hold this
        // and must not outlive the test.
        program_ = SealingCentreHooks();
        SealingCentreHooks() = {[this] {
                                    // The check answers by writing the mobile into FC_One, where
                                    // the dialog and the list row find it afterwards.
                                    verified << FC_One.sAcct;
                                    FC_One.sMobile = mobile;
                                    return true;
                                },
                                [this] {
                                    // Read during the call, so the bytes are kept whatever becomes
                                    // of the local file later.
                                    QFile f(FtpParams.LocalFile);
                                    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
                                    sent << f.readAll();
                                    // Added before the trace number is made from the size: the
                                    // first upload gives T1, and the count runs on over several
                                    // calls within one test.
                                    uploads << FtpParams.accountType + u' ' + FC_ZL.Num + u' ' + FC_ZL.iAccount + u' ' +
                                                   FC_ZL.CAccount + u' ' + FC_ZL.FC_List.value(0).sReason + u' ' +
                                                   FC_ZL.FC_List.value(0).sFCNY;
                                    FtpParams.isSuccess = isSuccess;
                                    FtpParams.operid = QStringLiteral("T%1").arg(uploads.size());
                                    FtpParams.ErrorMsg = errorMsg;
                                    FtpParams.ErrorMsgRecordInfo = recordInfo;
                                },
                                [this] {
                                    // Sent once the rows are stored.
                                    texts << MobileMsgInfo.opcode + u' ' + MobileMsgInfo.mobile + u' ' + MobileMsgInfo.content +
                                                 u' ' + QString::number(rows("select count(*) from RPT_FC").value(0).toInt());
                                    return true;
                                },
                                [this](const QString& flag, const QString& ywlx) { boxes << flag + u'/' + ywlx; }};
        // Opened last, so that the grid holds the months and the twin set above.
        openStaff();
    }
    void TearDown() override
    {
        // Hooks and query are released before the base fixture takes down what they use.
        SealingCentreHooks() = program_;
        DM->aqZGZH.close();
        OpeningFixture::TearDown();
    }
    void openStaff()
    {
        zkw::db::Params params;
        DM->aqZGZH.open(PickerSql({}, {}, {QStringLiteral("010")}, {}, params) + QStringLiteral(" order by pri_account"), params);
    }
    // Rows are read from 0 but setRecNo counts from 1. An account that is not in the grid leaves
    // the current record where it was.
    void at(const char* account)
    {
        for (int r = 0; r < DM->aqZGZH.recordCount(); ++r)
            if (DM->aqZGZH.value(r, QStringLiteral("pri_account")).toString() == QLatin1String(account))
                DM->aqZGZH.setRecNo(r + 1);
    }
    // The dialog closing with OK after the leaving date of the unit's month.
    std::function<bool()> dialog(bool ok = true)
    {
        // Logs the mobile as the dialog would find it, which shows that the centre's check ran
        // first. With ok false it is Cancel, though the date has been set by then.
        return [this, ok] {
            dialogs << FC_One.sAcct + u' ' + FC_One.sMobile;
            FC_One.sRetireDate = YmdToDate(kUnitMonth + QStringLiteral("15"));
            return ok;
        };
    }
    QStringList logRows()
    {
        // A null remark would make the whole joined text null in SQL, hence ifnull. The rowid
        // keeps the order of insertion.
        return rows("select operid || ' ' || zhlx || ' ' || ywlx || ' ' || pri_account || ' ' || month_pay || ' [' || "
                    "out_unit_code || ' ' || out_unit_name || '] ' || result || ' ' || ifnull(remark, '') from ZLOperSerial "
                    "order by rowid");
    }

    // Empty stands for a person whose mobile the centre does not know.
    QString mobile;
    int isSuccess = 1;
    QString errorMsg, recordInfo;
    QStringList verified, dialogs, uploads, boxes, texts;
    QList<QByteArray> sent;

private:
    SealingCentre program_;
};

// A listed person of the sealing layout.
QStringList listRow(const char* type, const char* account, const char* name, const char* id, const char* mobile,
                    const char* pay, const char* sex)
{
    TFC_One one;
    // Anything but "基本" becomes the supplementary fund. The months below are fixed, so the
    // expected files and rows do not move with the clock.
    one.sZHLX = QString::fromUtf8(type) == QStringLiteral("基本") ? QStringLiteral("10") : QStringLiteral("20");
    one.sAcct = QString::fromLatin1(account);
    one.sName = QString::fromUtf8(name);
    one.sIDNo = QString::fromLatin1(id);
    one.sMobile = QString::fromLatin1(mobile);
    one.sReason = QStringLiteral("11");
    one.sLastPayMonth = QStringLiteral("202405");
    one.sFCNY = QStringLiteral("202406");
    one.sRetireDate = QStringLiteral("2024-06-03");
    one.sYJCE = QString::fromLatin1(pay);
    one.sSurplus = QStringLiteral("1020.50");
    one.sSex = QString::fromUtf8(sex);
    // Every row gets the same number here, so differing record numbers in a sent file have to come
    // from the place in the list.
    return SealingListRow(0, one);
}

} // namespace

// A basic person: checked with the centre, the dialog, the list row; the twin offered and entered too.
TEST_F(DirectSealing, EntryWithTheTwinOffered)
{
    at("123456789012");
    mobile = QStringLiteral("13800000000");
    PickerRows list;
    ScriptedUi ui;
    // OK to this question enters the twin through the same steps, so the check and the dialog are
    // each logged twice.
    ui.expectMessage(QStringLiteral("是否进行补充封存？"), IDOK);
    AddSealingPerson(DM->aqZGZH, list, dialog());
    EXPECT_EQ(verified, (QStringList{"123456789012", "209123456780"}));
    EXPECT_EQ(dialogs, (QStringList{"123456789012 13800000000", "209123456780 13800000000"}));
    ASSERT_EQ(list.size(), 2);
    // The sealing month is the one after the last paid month: 202403 gives 202404.
    const QString fcny = YmAddMonths(kUnitMonth, 1);
    // The surplus is the sum of both parts, 1000.5 + 20 = 1020.50, and the date is the 15th set by
    // the dialog.
    EXPECT_EQ(list[0], (QStringList{"1", "基本", "123456789012", "张三", kId1, "13800000000", "终止劳动关系", kUnitMonth, fcny, "",
                                    YmdToDate(kUnitMonth + "15"), "1440", "1020.50", "男"}));
    EXPECT_EQ(list[1].mid(0, 3), (QStringList{"2", "补充", "209123456780"}));
    // The pay is the twin's own, not copied from the basic account.
    EXPECT_EQ(list[1].value(11), "300");
    // Again: refused as listed; no mobile known and Cancel leave the list as it is.
    at("123456789012");
    ui.expectMessage(QStringLiteral("该职工已存在列表中，请勿重复操作!"));
    AddSealingPerson(DM->aqZGZH, list, dialog());
    mobile.clear();
    at("123456789024");
    AddSealingPerson(DM->aqZGZH, list, dialog(false));
    // Nothing follows the blank: the dialog still opens without a mobile, and its Cancel keeps the
    // list at two.
    EXPECT_EQ(dialogs.last(), "123456789024 ");
    EXPECT_EQ(list.size(), 2);
}

// The unit's last paid month may be three months behind, not four; a deferred unit takes one person.
TEST_F(DirectSealing, UnitMonthAndDeferredUnit)
{
    PickerRows list;
    ScriptedUi ui;
    exec("update tb07_unit set last_pay_month = ?", {YmSubMonths(kMonth, 4)});
    at("123456789024");
    ui.expectMessage(QStringLiteral("单位末次汇缴月份与当前月份相差超过3个月，请先办理汇缴业务！"));
    AddSealingPerson(DM->aqZGZH, list, dialog());
    // The month is checked before the dialog, so the user is not asked for data that would be
    // refused.
    EXPECT_TRUE(dialogs.isEmpty());
    exec("update tb07_unit set last_pay_month = ?", {kUnitMonth});
    // SetUp puts this global back to false for the next test of this fixture.
    SysInfo.isYQHJSQ = true;
    at("123456789012");
    ui.expectMessage(QStringLiteral("贵单位已办理住房公积金缓缴，请确认该职工公积金缴存情况。如存在欠缴少缴等情况的，请先为该职工办理补缴，"
                                    "待补缴金额到账后，再为其办理个人账户封存。"));
    ui.expectMessage(QStringLiteral("是否进行补充封存？"), IDOK);
    // The twin counts as a second person: it is offered and accepted, then turned away, which
    // leaves one row.
    ui.expectMessage(QStringLiteral("目前，该业务一次只能办理一人，暂不支持批量办理。"));
    AddSealingPerson(DM->aqZGZH, list, dialog());
    EXPECT_EQ(list.size(), 1);
}

// "确定": the ID, then the date, then the same number (15 or 18 digits), then the date rules.
TEST_F(DirectSealing, DialogChecksInOrder)
{
    // FC_One is global, so what an earlier test left in it is cleared first.
    FC_One = TFC_One{};
    FC_One.sZHLX = QStringLiteral("10");
    FC_One.sIDNo = kId1;
    FC_One.sLastPayMonth = kUnitMonth;
    // The 28th exists in every month, so adding months does not shift the day.
    const QDate inMonth = QDate::fromString(kUnitMonth + QStringLiteral("28"), QStringLiteral("yyyyMMdd"));
    // With 202403 as the last paid month, leaving in 202404 is accepted and in 202405 refused. The
    // 15-digit ID is the 18-digit one without the century and the last digit:
    // 110101(19)900307001(1). The first case lacks both ID and date and gets the ID message, which
    // fixes the order.
    const struct {
        const char* id;
        bool picked;
        QDate leaving;
        const char* text; // empty: accepted
        const char* field;
    } cases[] = {
        {" ", false, inMonth, "身份证号未输入!", "Edit2"},
        {"110101199003070011", false, inMonth, "退工日期未选择!", "DateTimePicker2"},
        {"110101199003070029", true, inMonth, "输入的证件号与职工信息不一致!", "Edit2"},
        {"110101199003070011", true, inMonth.addMonths(2), "退工月份不得超过职工末次汇缴月份1个月！", ""},
        {"110101900307001", true, inMonth.addMonths(1), "", ""},
        {"110101199003070011", true, inMonth, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        ScriptedUi ui;
        if (*c.text)
            ui.expectMessage(QString::fromUtf8(c.text));
        // Preset so that a refusal naming no field is seen to set it empty, as the month case
        // expects.
        QString field = QStringLiteral("x");
        EXPECT_EQ(AcceptSealingDialog(QString::fromLatin1(c.id), c.picked, c.leaving, QStringLiteral("139"), &field), !*c.text);
        if (*c.text)
            EXPECT_EQ(field, QLatin1String(c.field));
        else
            EXPECT_EQ(FC_One.sRetireDate, c.leaving.toString(QStringLiteral("yyyy-MM-dd")));
    }
    EXPECT_EQ(FC_One.sMobile, "139");
    // Only the unit moves on a month; the person in FC_One stays behind and is refused. The null
    // pointer shows that a caller may do without the field name.
    exec("update tb07_unit set last_pay_month = ?", {YmAddMonths(kUnitMonth, 1)});
    ScriptedUi ui;
    ui.expectMessage(QStringLiteral("职工末次汇缴月份小于单位末次汇缴月份不匹配，不准予在线封存！"));
    EXPECT_FALSE(AcceptSealingDialog(kId1, true, inMonth, {}, nullptr));
}

// [supplementary, basic]: the basic file first, its one record numbered 2; the rows, flag "0" for a
// "9906" account, the accounts gone, the texts after the rows are stored.
TEST_F(DirectSealing, ProcessTwoFilesAndTheirRows)
{
    exec("update tb02_private set hj_state = '9906' where pri_account = '123456789024'");
    // The supplementary person stands first on purpose: the sending order has to come from the
    // fund, not from the list.
    const PickerRows list = {listRow("补充", "209123456780", "张三", "110101199003070011", "", "300", "男"),
                             listRow("基本", "123456789024", "李四", "110101198512121230", "13900000000", "1440", "女")};
    ScriptedUi ui;
    ui.expectMessage(QStringLiteral("将下方列表中的人员全部封存，确定吗？"), IDOK);
    PickerRows left = list;
    EXPECT_TRUE(ProcessDirectSealing(left));
    EXPECT_TRUE(left.isEmpty());
    EXPECT_EQ(uploads, (QStringList{"1 1 887460931 604172953 11 202406", "2 1 887460932 604172954 11 202406"}));
    ASSERT_EQ(sent.size(), 2);
    // The basic person keeps the number 2 of its place in the list though it is alone in the file.
    // The two-character name takes four bytes, where UTF-8 would need six.
    EXPECT_EQ(sent[0], QByteArray("887460931205<>1<>1<>\r\n2<>123456789024<>11<>110101198512121230<>\xc0\xee\xcb\xc4<>1440<>01A<>\r\n"));
    EXPECT_EQ(sent[1], QByteArray("209887460932<>2<>1<>\r\n1<>209123456780<>11<>110101199003070011<>\xd5\xc5\xc8\xfd<>300<>01A<>\r\n"));
    EXPECT_EQ(boxes, (QStringList{"1/A0T", "1/A0T"}));
    // The last number is the count of RPT_FC rows when the text went out: 1 means the basic row
    // was stored and the supplementary file not yet. The person without a mobile gets no text.
    EXPECT_EQ(texts, QStringList{"send_private_fc_msg 13900000000 123456789024 1"});
    const QString ywlx = QStringLiteral("6");
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    EXPECT_EQ(rows("select operid || ' ' || workdate || ' ' || pri_account || ' ' || yjce || ' ' || ywlx || ' ' || zy || ' ' || "
                   "flag || ' ' || isZL from RPT_BG order by rowid"),
              (QStringList{"T1 " + today + " 123456789024 1440 " + ywlx + " 34 0 1",
                           "T2 " + today + " 209123456780 300 " + ywlx + " 34 1 1"}));
    // Sex is stored as a code, 女 as 2 and 男 as 1, and an empty mobile leaves two blanks together.
    EXPECT_EQ(rows("select operid || ' ' || workdate || ' ' || zhlx || ' ' || fcyy || ' ' || mobile || ' ' || sex || ' ' || "
                   "surplus || ' ' || retiredate from RPT_FC order by rowid"),
              (QStringList{"T1 " + today + " 10 11 13900000000 2 1020.5 2024-06-03", "T2 " + today + " 20 11  1 1020.5 2024-06-03"}));
    EXPECT_EQ(logRows(), (QStringList{"T1 10 A0T 123456789024 1440 [604172953 市公积金管理中心住房公积金集中封存专户] 1 ",
                                      "T2 20 A0T 209123456780 300 [604172954 市公积金管理中心住房公积金集中封存专户] 1 "}));
    EXPECT_EQ(rows("select operid || ' ' || opertype || ' ' || opermemo from OperSerial order by rowid"),
              (QStringList{"T1 46 公积金账号:123456789024集中封存", "T2 46 公积金账号:209123456780集中封存"}));
    EXPECT_EQ(rows("select pri_account from tb02_private order by pri_account"), (QStringList{"123456789012", "123456789036"}));
}

// "处理" with nobody in the list says so; nothing is asked or sent.
TEST_F(DirectSealing, AnEmptyListIsToldNotAsked)
{
    PickerRows list;
    ScriptedUi ui;
    ui.expectMessage(QStringLiteral("列表中没有需要封存的人员，请先把人员存入列表！"));
    // Starts as true, so the false below must have been written by the call.
    bool asked = true;
    EXPECT_FALSE(ProcessDirectSealing(list, &asked));
    EXPECT_FALSE(asked);
    EXPECT_TRUE(uploads.isEmpty());
}

// A reason the direct-connect list lacks (an import took it from another list) has no code to send: refused,
// naming its row, before anything is sent.
TEST_F(DirectSealing, AReasonWithoutACodeIsRefused)
{
    PickerRows list = {listRow("基本", "123456789012", "张三", "110101199003070011", "", "1440", "男"),
                       listRow("基本", "123456789024", "李四", "110101198512121230", "", "1440", "女")};
    // Cell 6 holds the reason as text; its code is looked up only when the list is processed.
    list[1][6] = QStringLiteral("政策性停薪停缴");
    ScriptedUi ui;
    ui.expectMessage(QStringLiteral("将下方列表中的人员全部封存，确定吗？"), IDOK);
    ui.expectMessage(QStringLiteral("下方列表中第2条记录的封存原因“政策性停薪停缴”不是直联封存原因，不能封存！"));
    EXPECT_FALSE(ProcessDirectSealing(list));
    // The first row is valid but is not sent either: one reason without a code stops the whole
    // list, after the question was confirmed.
    EXPECT_TRUE(uploads.isEmpty());
    EXPECT_EQ(rows("select count(*) from ZLOperSerial"), QStringList{"0"});
}

// Refused with per-person texts: "0" rows, the box, the list kept; the other file still goes. Rows that
// cannot be stored after an accepted file: the trace number named, nothing half-written, no text lost.
TEST_F(DirectSealing, FailuresOfOneFile)
{
    const PickerRows list = {listRow("基本", "123456789012", "张三", "110101199003070011", "13800000000", "1440", "男"),
                             listRow("基本", "123456789024", "李四", "110101198512121230", "", "1440", "女"),
                             listRow("补充", "209123456780", "张三", "110101199003070011", "", "300", "男")};
    ScriptedUi ui;
    isSuccess = 0;
    errorMsg = QStringLiteral("封存失败");
    // A person named in the answer gets the part with its account. 209123456780 is not named, so
    // its remark is everything after the leading "1".
    recordInfo = QStringLiteral("1|账户冻结123456789012|有贷款123456789024");
    ui.expectMessage(QStringLiteral("将下方列表中的人员全部封存，确定吗？"), IDOK);
    PickerRows left = list;
    EXPECT_FALSE(ProcessDirectSealing(left));
    EXPECT_EQ(left, list);
    EXPECT_EQ(uploads.size(), 2);
    EXPECT_EQ(logRows(), (QStringList{"T1 10 A0T 123456789012 1440 [604172953 市公积金管理中心住房公积金集中封存专户] 0 账户冻结123456789012",
                                      "T1 10 A0T 123456789024 1440 [604172953 市公积金管理中心住房公积金集中封存专户] 0 有贷款123456789024",
                                      "T2 20 A0T 209123456780 300 [604172954 市公积金管理中心住房公积金集中封存专户] 0 |账户冻结123456789012|有贷款123456789024"}));
    EXPECT_EQ(boxes, (QStringList{"0/A0T", "0/A0T"}));
    // Nobody was sealed, so nobody is told.
    EXPECT_TRUE(texts.isEmpty());

    // Clears the refused run's rows, so that the counts below belong to the second run alone.
    dm->Conn.exec(QStringLiteral("delete from ZLOperSerial"));
    isSuccess = 1;
    // Fails on the second person of the basic file, when the first one's row is already in.
    // SQLite's abort undoes only the failing statement, so the first row disappears only if the
    // whole file is rolled back.
    exec("create trigger fail before insert on RPT_BG when new.pri_account = '123456789024' "
         "begin select raise(abort, 'disk full'); end");
    ui.expectMessage(QStringLiteral("将下方列表中的人员全部封存，确定吗？"), IDOK);
    // T3, because the refused run used T1 and T2.
    ui.expectMessage(QStringLiteral("保存失败!\n职工已在中心封存（网上业务流水号T3），但本地记录保存失败，"
                                    "请在直联业务查询中更新记录后核对：disk full"));
    left = list;
    // The centre accepted both files, so the list is emptied despite the local failure; keeping it
    // would invite sealing the same persons twice.
    EXPECT_TRUE(ProcessDirectSealing(left));
    EXPECT_TRUE(left.isEmpty());
    EXPECT_EQ(rows("select pri_account from RPT_BG"), QStringList{"209123456780"});
    EXPECT_EQ(rows("select pri_account from RPT_FC"), QStringList{"209123456780"});
    // The one log row is the supplementary file's; those of the basic file went with its rollback.
    EXPECT_EQ(rows("select result from ZLOperSerial"), QStringList{"1"});
    // The basic persons also stay in the table, as their removal belongs to the same unit of work.
    EXPECT_EQ(rows("select count(*) from tb02_private where pri_account like '1234567890%'"), QStringList{"3"});
    // The text goes out although the rows were not stored, since the account is sealed at the
    // centre; the count of 0 shows that nothing was in RPT_FC then.
    EXPECT_EQ(texts, QStringList{"send_private_fc_msg 13800000000 123456789012 0"});
    // Declined: nothing.
    ui.expectMessage(QStringLiteral("将下方列表中的人员全部封存，确定吗？"), IDCANCEL);
    bool asked = true;
    left = list;
    EXPECT_FALSE(ProcessDirectSealing(left, &asked));
    EXPECT_FALSE(asked);
    EXPECT_EQ(left, list);
    // Two runs of two files; declining sent nothing more.
    EXPECT_EQ(uploads.size(), 4);
}
