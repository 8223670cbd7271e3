// The stop-payment contact block: its checks in order, and saving to SvrInf.ini.

#include "../core/helpers/QtPrinters.h"
#include "BusinessRecords.h"
#include "FormatHelp.h"
#include "Records.h"
#include "ScriptedUi.h"
#include "StopPayContacts.h"
#include "TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// The values stand in the order parent unit, address, post code, contact person, telephone. This
// record passes the checks, so a case that changes one field shows that field's rule alone.
const TTJJBXX kGood{QString::fromUtf8("无"), QString::fromUtf8("人民路100号"), QStringLiteral("100010"),
                    QString::fromUtf8("王明"), QStringLiteral("66001234")};

// The check hands back its verdict in three parts: ok, a message for the user and the field to
// correct. No message box is scripted here, because for these cases the text travels in the
// result.
TEST(StopPayContacts, ChecksInOrder)
{
    struct Case {
        const char* name;
        TTJJBXX contacts;
        const char* message;
        TJField field;
    };
    // Copies kGood and replaces one field chosen by pointer to member, so the shared record stays
    // unchanged from case to case.
    const auto with = [](auto member, const char* value) {
        TTJJBXX c = kGood;
        c.*member = QString::fromUtf8(value);
        return c;
    };
    const char* address = "联系地址信息不符合规范，请及时通过修改信息更正！";
    const char* post = "邮政编码信息不符合规范，请及时通过修改信息更正！";
    const char* tel = "联系电话信息不符合规范，请及时通过修改信息更正！";
    const char* contact = "联系人信息不符合规范，请及时通过修改信息更正！";
    // Lengths are counted after trimming: " 人民路1 " is 4 characters and refused, "人民路10" is 5 and
    // accepted. The post code needs six digits, so "100 10" fails although it is six characters
    // long. The telephone counts characters, not digits: "6600-123" has seven digits but passes as
    // 8 with its hyphen.
    const Case cases[] = {
        {"all good", kGood, "", TJField::None},
        {"parent unit blanks", with(&TTJJBXX::ParentUnit, "   "), "上级主管单位不能为空！", TJField::ParentUnit},
        {"address of 4 after trimming", with(&TTJJBXX::address, " 人民路1 "), address, TJField::Address},
        {"address of 5", with(&TTJJBXX::address, "人民路10"), "", TJField::None},
        {"post code of letters", with(&TTJJBXX::PostCode, "abcdef"), post, TJField::PostCode},
        {"post code of 5 digits and a blank", with(&TTJJBXX::PostCode, "10001 "), post, TJField::PostCode},
        {"post code with a blank inside", with(&TTJJBXX::PostCode, "100 10"), post, TJField::PostCode},
        {"post code of 7", with(&TTJJBXX::PostCode, "1000100"), post, TJField::PostCode},
        {"telephone of 7", with(&TTJJBXX::Tel, "6600123"), tel, TJField::Tel},
        {"telephone of 8", with(&TTJJBXX::Tel, "6600-123"), "", TJField::None},
        {"contact of one character", with(&TTJJBXX::Contacter, " 王 "), contact, TJField::Contacter},
        {"contact with a digit", with(&TTJJBXX::Contacter, "王明2"), contact, TJField::Contacter},
        // The telephone is checked before the contact person.
        {"telephone and contact both bad", [&] { TTJJBXX c = with(&TTJJBXX::Tel, "123"); c.Contacter = "1"; return c; }(), tel,
         TJField::Tel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zkwtest::ScriptedUi ui;
        const TStopPayCheck check = CheckStopPayContacts(c.contacts);
        // An empty expected message stands for acceptance, so ok is derived from it and needs no
        // column in the table.
        EXPECT_EQ(check.ok, *c.message == 0);
        EXPECT_EQ(check.message, QString::fromUtf8(c.message));
        EXPECT_EQ(check.field, c.field);
    }
}

// The message box is opened by the check itself in this case. The result therefore comes back
// refused with an empty message, and a caller must look at ok, not at the text, to know the
// outcome.
TEST(StopPayContacts, IllegalCharactersShowTheirOwnMessageLast)
{
    zkwtest::ScriptedUi ui;
    ui.expectMessage(QString::fromUtf8("内容中有非法字符%,需改为全角汉字的全角百分号％"));
    TTJJBXX c = kGood;
    // Long enough for the address rule, and the other fields are good, so the half-width percent
    // sign is the one thing left to refuse.
    c.address = QString::fromUtf8("人民路100%号");
    const TStopPayCheck check = CheckStopPayContacts(c);
    EXPECT_FALSE(check.ok);
    EXPECT_TRUE(check.message.isEmpty());
}

class StopPaySave : public ::testing::Test {
protected:
    // The file is written afresh in a temporary directory for each test. QFile closes and flushes
    // when it leaves scope, before the test body reads the file; a failed ASSERT here keeps the
    // body from running.
    void SetUp() override
    {
        ResetGlobalRecords();
        SysInfo.AppPath = dir.path() + u'/';
        QFile f(dir.file(QStringLiteral("SvrInf.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kFile);
    }
    // The records are globals that outlive a test, so they are reset here as well as in SetUp.
    void TearDown() override { ResetGlobalRecords(); }
    // Reads raw bytes, so the CRLF line ends are compared too. A file that can't be opened gives
    // an empty array, which differs from kFile and fails the comparison.
    QByteArray fileBytes()
    {
        QFile f(dir.file(QStringLiteral("SvrInf.ini")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Holds two of the five contact keys and one foreign key, IP, so that a save has to replace,
    // append and leave alone in one go.
    static constexpr char kFile[] = "[SvrInf]\r\nIP=127.0.0.1\r\nParentUnit=old\r\nTel=12345678\r\n";
    zkwtest::TempDir dir;
};

TEST_F(StopPaySave, WritesTheFiveKeysAsTypedAndTheRecord)
{
    TTJJBXX c = kGood;
    c.Contacter = QString::fromUtf8(" 王明 ");
    ASSERT_TRUE(SaveStopPayContacts(c));
    // ParentUnit and Tel are replaced where they stand, the three missing keys follow at the end,
    // and IP keeps its line. The blanks round the contact person survive: the check trims, the
    // save does not.
    EXPECT_EQ(QString::fromUtf8(fileBytes()),
              QString::fromUtf8("[SvrInf]\r\nIP=127.0.0.1\r\nParentUnit=无\r\nTel=66001234\r\nAddress=人民路100号\r\n"
                                "PostCode=100010\r\nContacter= 王明 \r\n"));
    EXPECT_EQ(TJJBXX.Contacter, QString::fromUtf8(" 王明 "));
    EXPECT_EQ(TJJBXX.address, QString::fromUtf8("人民路100号"));
}

// The file holds one key to a line, so a break inside a value would make its remainder read as
// another key, here a second IP. The save has to refuse before it touches the file or TJJBXX.
TEST_F(StopPaySave, ALineBreakInAnyTextLeavesFileAndRecordUntouched)
{
    // A lone carriage return and a lone line feed are tried as well as the pair, in five fields:
    // fifteen refusals against the same file, with no reset between them.
    for (const char* breakText : {"\r", "\n", "\r\n"}) {
        for (QString TTJJBXX::*member : {&TTJJBXX::ParentUnit, &TTJJBXX::address, &TTJJBXX::PostCode,
                                          &TTJJBXX::Contacter, &TTJJBXX::Tel}) {
            TTJJBXX c = kGood;
            c.*member += QString::fromLatin1(breakText) + QStringLiteral("IP=10.0.0.1");
            EXPECT_FALSE(SaveStopPayContacts(c));
            EXPECT_EQ(fileBytes(), QByteArray(kFile));
            EXPECT_TRUE(TJJBXX.ParentUnit.isEmpty());
        }
    }
}

TEST(FormatHelp, TableRowsFixedPicturesAndUnknownKinds)
{
    const TFormatHelp opening = FormatHelpOf(QString::fromUtf8("批量账户设立"), QStringLiteral("image/plkh.png"));
    EXPECT_TRUE(opening.known);
    EXPECT_EQ(opening.picture, QStringLiteral("image/plkh.png"));
    // The text is the kind followed by "说明：" and then the lines, joined by carriage returns with
    // none at the end.
    EXPECT_EQ(FormatHelpText(opening),
              QString::fromUtf8("批量账户设立说明：\r1. 直联业务补充账户设立时工资基数由系统获取。\r"
                                "2. 操作补充公积金账户设立时应当填写12位基本公积金账号。\r3. 建议每批记录不要超过150条"));
    // The caller's picture where the kind takes it, the fixed one where it does not.
    EXPECT_EQ(FormatHelpOf(QString::fromUtf8("批量转出"), QStringLiteral("image/other.png")).picture,
              QStringLiteral("image/other.png"));
    EXPECT_EQ(FormatHelpOf(QString::fromUtf8("批量直联补缴"), QStringLiteral("image/other.png")).picture,
              QStringLiteral("image/plzlbj.jpg"));
    // The fixed picture does not depend on the argument: another name and an empty one give the
    // same file.
    EXPECT_EQ(FormatHelpOf(QString::fromUtf8("批量直联补缴"), {}).picture, QStringLiteral("image/plzlbj.jpg"));
    // Lines kept with their leading blanks.
    const QStringList transferIn = FormatHelpOf(QString::fromUtf8("批量转入"), {}).lines;
    // Stops the test on a wrong count, since the next check indexes the sixth line.
    ASSERT_EQ(transferIn.size(), 7);
    EXPECT_EQ(transferIn[5], QString(12, u' ') + QString::fromUtf8("港澳居民来往内地通行证（澳门）、台湾居民来往大陆通行证、港澳居民居住证（香港）、"));
    EXPECT_TRUE(FormatHelpOf(QString::fromUtf8("补缴清册"), {}).lines[2].startsWith(QStringLiteral("  其中")));

    // An unknown kind drops even the caller's picture, so known has to be looked at before the
    // rest is used. The caption below is put together from the kind's name and needs no table
    // entry.
    const TFormatHelp unknown = FormatHelpOf(QString::fromUtf8("批量开户"), QStringLiteral("image/plkh.png"));
    EXPECT_FALSE(unknown.known);
    EXPECT_TRUE(unknown.picture.isEmpty());
    EXPECT_TRUE(unknown.lines.isEmpty());
    EXPECT_EQ(FormatHelpCaption(QString::fromUtf8("批量开户")), QString::fromUtf8("批量开户格式说明"));
}

} // namespace
