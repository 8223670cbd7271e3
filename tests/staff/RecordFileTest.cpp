// The "<>" record files of every kind byte for byte against bytes written by hand (names in GB18030:
// 张 D5C5, 三 C8FD, 李 C0EE, 四 CBC4), their names, refused fields and the replacement of an older file.

#include "BusinessRecords.h"
#include "CodeLists.h"
#include "RecordFile.h"
#include "Records.h"
#include "TemplateDb.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// A fixed day, so the names that written() expects can end in 20261216. PrepareRecordUpload takes
// no date, and its tests compare with QDate::currentDate() instead.
const QDate kDay(2026, 12, 16);

// The file functions read and fill shared globals such as SysInfo, FtpParams, FC_ZL and ZY, so
// ResetGlobalRecords runs before and after each test and the files go to a temporary folder.
// written() takes a record file from its name through the disk to its raw bytes; the helper
// functions build the persons that go into it.
class RecordFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalRecords();
        // The database in a folder of its own: the tests own the program folder's contents.
        SysInfo.AppPath = dbDir.path() + u'/';
        // AppPath points at dbDir only while the database is set up. DM is read on the next line,
        // so the module has to exist before the code lists are loaded.
        db = std::make_unique<TemplateDataModule>(dbDir.path());
        LoadCodeListsFrom(DM->aqTemp);
        SysInfo.AppPath = dir.path() + u'/';
        // This account stands in the file names of both account types. The header of a
        // supplementary file needs its twin, which is 209 followed by the first nine digits plus
        // one: 887460931205 gives 209887460932.
        SysInfo.Account = QStringLiteral("887460931205");
    }
    void TearDown() override
    {
        db.reset();
        ResetGlobalRecords();
    }

    // Writes the file under its own name; the bytes on disk.
    QByteArray written(const TRecordFile& f, const char* expectedName)
    {
        const QString path = RecordFilePath(f, kDay);
        // EXPECT and not ASSERT, because googletest's fatal assertions return without a value and
        // do not compile in a function that returns one. After a failed step the function goes on,
        // and the caller's byte comparison fails as well.
        EXPECT_EQ(path, dir.file(QStringLiteral("upload/")) + QLatin1String(expectedName));
        EXPECT_EQ(WriteRecordFile(f, path), QString());
        QFile in(path);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        return in.readAll();
    }

    zkwtest::TempDir dir;
    zkwtest::TempDir dbDir;
    std::unique_ptr<TemplateDataModule> db;
};

// The name holds Chinese characters and is read as UTF-8; the other fields are plain ASCII. An
// empty account is allowed and gives an empty field. zhlx is "10" for a basic and "20" for a
// supplementary account.
TZHY person(const char* name, const char* account, const char* id, const char* zhlx)
{
    TZHY p;
    p.Name = QString::fromUtf8(name);
    p.Account = QString::fromLatin1(account);
    p.CardId = QString::fromLatin1(id);
    p.ZHLX = QString::fromLatin1(zhlx);
    return p;
}

TEST_F(RecordFileTest, TransferInFilesByteForByte)
{
    // TransferInFile has no flag for the account type: it follows from the persons. Those with
    // "10" give a ZR_jb file of type 1, those with "20" a ZR_bc file of type 2.
    const QByteArray basic = written(
        TransferInFile({person("张三", "100200300205", "35010219800101001X", "10"),
                        person("李四", "", "350102198001010011", "10")}),
        "ZR_jb_887460931205_20261216");
    // The header holds an account, the type and the number of persons; for a transfer in, the
    // account is 604172953205 and not SysInfo.Account. A separator follows every field, the last
    // one included, so the empty account of 李四 still keeps its place: "2<><>01". In these literals
    // a \x escape runs on as long as hex digits follow, and the "<" after a name ends it.
    EXPECT_EQ(basic, QByteArray("604172953205<>1<>2<>\r\n"
                                "1<>100200300205<>01<>35010219800101001X<>\xD5\xC5\xC8\xFD<>0<>01A<>\r\n"
                                "2<><>01<>350102198001010011<>\xC0\xEE\xCB\xC4<>0<>01A<>\r\n"));

    const QByteArray supp = written(TransferInFile({person("李四", "209100200301", "350102198001010011", "20")}),
                                    "ZR_bc_887460931205_20261216");
    EXPECT_EQ(supp, QByteArray("209604172954<>2<>1<>\r\n"
                               "1<>209100200301<>01<>350102198001010011<>\xC0\xEE\xCB\xC4<>0<>01A<>\r\n"));
}

TEST_F(RecordFileTest, UnsealingFilesByteForByte)
{
    // Deposit 1234.50: half 617.25 gives 617; deposit 101: half 50.5 rounds up to 51; 0.01: half is 0.
    const QByteArray basic =
        written(UnsealingFile(true, {{QStringLiteral("100200300205"), QStringLiteral("12"), 123450,
                                      QStringLiteral("35010219800101001X"), 800000},
                                     {QStringLiteral("100200301205"), QStringLiteral("7"), 10100,
                                      QStringLiteral("350102198001010011"), 650055},
                                     {QStringLiteral("100200302205"), QStringLiteral("5"), 1,
                                      QStringLiteral("350102198001010011"), 10}}),
                "QF_jb_887460931205_20261216");
    // Amounts come in as hundredths and are written without trailing zeros: 123450 as 1234.5,
    // 10100 as 101, 650055 as 6500.55 and 10 as 0.1. The rounded half and the last amount each
    // stand twice in the row.
    EXPECT_EQ(basic,
              QByteArray("887460931205<>1<>3<>\r\n"
                         "1<>2<><>100200300205<><>12<>12<><><>1234.5<>01A<>35010219800101001X<><><>617<>617<>"
                         "8000<>8000<><><><><><>01<>\r\n"
                         "2<>2<><>100200301205<><>7<>7<><><>101<>01A<>350102198001010011<><><>51<>51<>"
                         "6500.55<>6500.55<><><><><><>01<>\r\n"
                         "3<>2<><>100200302205<><>5<>5<><><>0.01<>01A<>350102198001010011<><><>0<>0<>"
                         "0.1<>0.1<><><><><><>01<>\r\n"));

    // A supplementary file is headed by the unit's supplementary twin and named by the basic account.
    const QByteArray supp = written(UnsealingFile(false, {{QStringLiteral("209100200301"), QStringLiteral("5"), 60000,
                                                           QStringLiteral("35010219800101001X"), 1200000}}),
                                    "QF_bc_887460931205_20261216");
    EXPECT_EQ(supp, QByteArray("209887460932<>2<>1<>\r\n"
                               "1<>2<><>209100200301<><>5<>5<><><>600<>01A<>35010219800101001X<><><>300<>300<>"
                               "12000<>12000<><><><><><>01<>\r\n"));
}

// Name and ID are fixed because the pending-close rows carry neither. The deposit is text here and
// reaches the row in the same form, unlike the hundredths given to UnsealingFile.
TDXHTJ closing(const char* account, const char* deposit, const char* zhlx)
{
    TDXHTJ p;
    p.sAcct = QString::fromLatin1(account);
    p.sYJCE = QString::fromLatin1(deposit);
    p.sZHLX = QString::fromLatin1(zhlx);
    p.sName = QStringLiteral("张三");
    p.sIDNo = QStringLiteral("35010219800101001X");
    return p;
}

TDZCTJ stopping(const char* account, const char* deposit, const char* zhlx)
{
    TDZCTJ p;
    p.Account = QString::fromLatin1(account);
    p.monthPay = QString::fromLatin1(deposit);
    p.ZHLX = QString::fromLatin1(zhlx);
    p.Name = QStringLiteral("李四");
    p.CardId = QStringLiteral("350102198001010011");
    return p;
}

// Built on person(), as both transfer directions take the same record; the deposit becomes the
// sixth field of a transfer-out row.
TZHY leaving(const char* name, const char* account, const char* id, const char* deposit, const char* zhlx)
{
    TZHY p = person(name, account, id, zhlx);
    p.monthPay = QString::fromLatin1(deposit);
    return p;
}

// The reason is fixed at "11" and comes out as the third field of a sealing row, where the
// transfer rows have 01.
TFC_One sealed(const char* name, const char* account, const char* id, const char* deposit, const char* zhlx)
{
    TFC_One p;
    p.sName = QString::fromUtf8(name);
    p.sAcct = QString::fromLatin1(account);
    p.sIDNo = QString::fromLatin1(id);
    p.sYJCE = QString::fromLatin1(deposit);
    p.sZHLX = QString::fromLatin1(zhlx);
    p.sReason = QStringLiteral("11");
    return p;
}

// The kinds of the picker's businesses; each list mixes account types, so a file shows which persons
// it takes, how it numbers them and how its header counts them.
TEST_F(RecordFileTest, PickerBusinessFilesByteForByte)
{
    const QList<TDXHTJ> closings = {closing("100200300205", "1234.5", "10"),
                                    closing("209100200301", "600", "20"),
                                    closing("209100200311", "86.5", "20")};
    const QList<TDZCTJ> stops = {stopping("100200300205", "1234.5", "10"),
                                 stopping("209100200301", "600", "20"), stopping("100200302205", "0", "10")};
    const QList<TZHY> leavers = {leaving("张三", "100200300205", "35010219800101001X", "1234.5", "10"),
                                 leaving("李四", "209100200301", "350102198001010011", "600", "20"),
                                 leaving("李四", "100200302205", "350102198001010011", "88", "10")};
    // With the supplementary person first, numbering by place and numbering within the file give
    // different results: the basic file's rows start at 2, while its header still counts 2
    // persons.
    const QList<TFC_One> sealings = {sealed("李四", "209100200301", "350102198001010011", "600", "20"),
                                     sealed("张三", "100200300205", "35010219800101001X", "1234.5", "10"),
                                     sealed("李四", "100200302205", "350102198001010011", "88", "10")};
    // The files are built here and written in the loop below. A pending-close row ends in 9907 and
    // -1, a pending-transfer row in 9906 and the months passed in, so "3" gives 9906<>3.
    const struct {
        const char* name;
        TRecordFile file;
        const char* fileName;
        QByteArray bytes;
    } cases[] = {
        {"pending-close stop, basic", PendingCloseStopFile(true, closings), "XH_jb_887460931205_20261216",
         QByteArray("887460931205<>1<>1<>\r\n"
                    "1<>1<><>100200300205<><><><><><>1234.5<><><><><><><><><><><><><><>9907<>-1<>\r\n")},
        {"pending-close stop, supplementary: the twin heads it, the basic account names it",
         PendingCloseStopFile(false, closings), "XH_bc_887460931205_20261216",
         QByteArray("209887460932<>2<>2<>\r\n"
                    "1<>1<><>209100200301<><><><><><>600<><><><><><><><><><><><><><>9907<>-1<>\r\n"
                    "2<>1<><>209100200311<><><><><><>86.5<><><><><><><><><><><><><><>9907<>-1<>\r\n")},
        {"pending-transfer stop for three months", PendingTransferStopFile(true, stops, QStringLiteral("3")),
         "DZCTJ_jb_887460931205_20261216",
         QByteArray("887460931205<>1<>2<>\r\n"
                    "1<>1<><>100200300205<><><><><><>1234.5<><><><><><><><><><><><><><>9906<>3<>\r\n"
                    "2<>1<><>100200302205<><><><><><>0<><><><><><><><><><><><><><>9906<>3<>\r\n")},
        {"transfer out, basic", TransferOutFile(true, leavers), "ZC_jb_887460931205_20261216",
         QByteArray("887460931205<>1<>2<>\r\n"
                    "1<>100200300205<>01<>35010219800101001X<>\xD5\xC5\xC8\xFD<>1234.5<>01A<>\r\n"
                    "2<>100200302205<>01<>350102198001010011<>\xC0\xEE\xCB\xC4<>88<>01A<>\r\n")},
        {"transfer out, supplementary", TransferOutFile(false, leavers), "ZC_bc_887460931205_20261216",
         QByteArray("209887460932<>2<>1<>\r\n"
                    "1<>209100200301<>01<>350102198001010011<>\xC0\xEE\xCB\xC4<>600<>01A<>\r\n")},
        {"sealing after [supplementary, basic, basic]: numbered by place in the whole list",
         SealingFile(true, sealings), "FC_jb_887460931205_20261216",
         QByteArray("887460931205<>1<>2<>\r\n"
                    "2<>100200300205<>11<>35010219800101001X<>\xD5\xC5\xC8\xFD<>1234.5<>01A<>\r\n"
                    "3<>100200302205<>11<>350102198001010011<>\xC0\xEE\xCB\xC4<>88<>01A<>\r\n")},
        {"sealing, supplementary", SealingFile(false, sealings), "FC_bc_887460931205_20261216",
         QByteArray("209887460932<>2<>1<>\r\n"
                    "1<>209100200301<>11<>350102198001010011<>\xC0\xEE\xCB\xC4<>600<>01A<>\r\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(written(c.file, c.fileName), c.bytes);
    }
}

// Every kind hands its count to the upload; the follow-up calls of a sealing and of a transfer read
// theirs from FC_ZL and ZY, which the other kinds leave alone.
TEST_F(RecordFileTest, AnUploadCarriesTheFilesCountWhereItsFollowUpReadsIt)
{
    const QList<TZHY> two = {leaving("张三", "100200300205", "35010219800101001X", "1", "10"),
                             leaving("李四", "100200302205", "350102198001010011", "2", "10")};
    // Three persons spread over two files: the basic one must report 2 and the supplementary one
    // 1, not the 3 of the list.
    const QList<TFC_One> sealings = {sealed("李四", "209100200301", "350102198001010011", "600", "20"),
                                     sealed("张三", "100200300205", "35010219800101001X", "1", "10"),
                                     sealed("李四", "100200302205", "350102198001010011", "2", "10")};
    // An expected "old" means that the record must stay untouched. A sealing sets FC_ZL.Num, a
    // transfer in or out sets ZY.Num, the two stops set neither, and FtpParams.Num is set by all
    // of them.
    const struct {
        const char* op;
        TRecordFile file;
        int ftpNum;
        const char* fcNum;
        const char* zyNum;
    } cases[] = {
        {"待销户停缴", PendingCloseStopFile(false, {closing("209100200301", "600", "20")}), 1, "old", "old"},
        {"待转出停缴",
         PendingTransferStopFile(true, {stopping("100200300205", "1", "10")}, QStringLiteral("6")), 1, "old",
         "old"},
        {"转移", TransferOutFile(true, two), 2, "old", "2"},
        {"封存", SealingFile(true, sealings), 2, "2", "old"},
        {"封存", SealingFile(false, sealings), 1, "1", "old"},
        {"转移", TransferInFile(two), 2, "old", "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.kind.toStdString() + (c.file.basic ? " basic" : " supplementary"));
        // The globals outlive a pass, so their start values are put back each time. No case
        // expects 9, so a Num that was not set shows up.
        FtpParams.Num = 9;
        FC_ZL.Num = ZY.Num = QStringLiteral("old");
        ASSERT_EQ(PrepareRecordUpload(c.file, QString::fromUtf8(c.op)), QString());
        EXPECT_EQ(SysInfo.Op, QString::fromUtf8(c.op));
        // The path is chosen inside PrepareRecordUpload, for today, and handed to the upload in
        // LocalFile.
        EXPECT_EQ(FtpParams.LocalFile, RecordFilePath(c.file, QDate::currentDate()));
        EXPECT_EQ(FtpParams.accountType, c.file.basic ? QStringLiteral("1") : QStringLiteral("2"));
        EXPECT_EQ(FtpParams.Num, c.ftpNum);
        EXPECT_EQ(FC_ZL.Num, QLatin1String(c.fcNum));
        EXPECT_EQ(ZY.Num, QLatin1String(c.zyNum));
    }
    // A file that cannot be written leaves the counts as they were.
    FC_ZL.Num = QStringLiteral("old");
    QList<TFC_One> bad = sealings;
    // Index 1 is a basic person and so ends up in the file asked for. Spoiling index 0 would not
    // make this call fail, because SealingFile(true, ...) leaves supplementary persons out.
    bad[1].sName = QStringLiteral("张<>三");
    EXPECT_NE(PrepareRecordUpload(SealingFile(true, bad), QStringLiteral("封存")), QString());
    EXPECT_EQ(FC_ZL.Num, QStringLiteral("old"));
}

TEST_F(RecordFileTest, AFieldThatWouldShiftTheCentresFieldsIsRefusedAndNothingIsWritten)
{
    // The whole pair "<>" would start an extra field and a line end an extra row. A "<" or ">"
    // standing alone is ordinary text and must go through.
    const struct {
        const char* name;
        const char* value;
        bool refused;
    } cases[] = {{"separator", "张<>三", true},
                 {"carriage return", "张三\r", true},
                 {"line feed", "张\n三", true},
                 {"the separator's halves apart", "张<三>", false}};
    // The persons' data does not enter the path, so the one path serves all the cases below.
    const QString path = RecordFilePath(TransferInFile({person("张三", "", "", "10")}), kDay);
    ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("upload"))));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile old(path);
        // The old content is put back on each pass, and the file is closed before the write, so
        // that the content is on disk and no open handle stands in the way of a replacement.
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        const QString error =
            WriteRecordFile(TransferInFile({person(c.value, "100200300205", "35010219800101001X", "10")}), path);
        QFile in(path);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QByteArray bytes = in.readAll();
        if (c.refused) {
            EXPECT_TRUE(error.contains(QStringLiteral("第2行"))) << error.toStdString();
            EXPECT_EQ(bytes, QByteArray("old"));
        } else {
            EXPECT_EQ(error, QString());
            // The bytes of "<" and ">" do not occur inside a multi-byte character of GB18030, so
            // D5C5 3C C8FD 3E stays one name and the "<>" after it is the separator.
            EXPECT_TRUE(bytes.contains("<>\xD5\xC5<\xC8\xFD><>"));
        }
        // After both outcomes the folder holds one file: nothing temporary or half-written stays
        // beside it.
        EXPECT_EQ(QDir(dir.file(QStringLiteral("upload"))).entryList(QDir::Files),
                  QStringList{QFileInfo(path).fileName()});
    }
    // The header's fields are guarded too.
    TRecordFile f = TransferInFile({});
    // An empty list still yields a file with a header. The fields can be changed after the file is
    // built, so the check has to sit in WriteRecordFile and not in the functions that build it.
    f.header[0] = QStringLiteral("1\r\n2");
    EXPECT_TRUE(WriteRecordFile(f, path).contains(QStringLiteral("第1行")));
}

TEST_F(RecordFileTest, ASecondFileOfTheDayReplacesTheFirstWhole)
{
    // The second file is shorter than the first, so bytes left over from the longer one would show
    // at its end.
    const TRecordFile first = TransferInFile({person("张三", "100200300205", "35010219800101001X", "10"),
                                              person("李四", "100200301205", "350102198001010011", "10")});
    const TRecordFile second = TransferInFile({person("李四", "", "350102198001010011", "10")});
    // The name holds no time or running number. Without equal paths the test would prove nothing
    // about replacement.
    ASSERT_EQ(RecordFilePath(first, kDay), RecordFilePath(second, kDay));
    const QString path = RecordFilePath(first, kDay);
    ASSERT_EQ(WriteRecordFile(first, path), QString());
    ASSERT_EQ(WriteRecordFile(second, path), QString());
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), QByteArray("604172953205<>1<>1<>\r\n"
                                       "1<><>01<>350102198001010011<>\xC0\xEE\xCB\xC4<>0<>01A<>\r\n"));
}

TEST_F(RecordFileTest, AFileThatCannotBeWrittenGivesTheReason)
{
    const TRecordFile f = TransferInFile({person("张三", "100200300205", "35010219800101001X", "10")});
    // The upload folder's place taken by a file: no folder, no file.
    QFile blocker(dir.file(QStringLiteral("upload")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_NE(WriteRecordFile(f, RecordFilePath(f, kDay)), QString());
    // The file's name taken by a folder: the folder stays as it was.
    const QString path = dir.file(QStringLiteral("other/ZR"));
    // mkpath makes the parent folder too, so this failure comes from the taken name and not from a
    // missing folder.
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_NE(WriteRecordFile(f, path), QString());
    EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST_F(RecordFileTest, AnUploadIsReadiedOnlyForAWrittenFile)
{
    // Fills the globals with the leftovers of an earlier upload. It runs before the successful
    // call, which must replace them, and again before the refused one, which must let them stand.
    const auto stale = [] {
        SysInfo.Op = QStringLiteral("封存");
        FtpParams.operid = FtpParams.RemoteFile = FtpParams.ErrorMsg = FtpParams.ErrorMsgRecordInfo = QStringLiteral("旧");
        FtpParams.Num = 9;
        FtpParams.isSuccess = 1;
        FtpParams.LocalFile = QStringLiteral("old");
    };
    stale();
    const TRecordFile supp = TransferInFile({person("李四", "209100200301", "350102198001010011", "20"),
                                             person("张三", "209100200311", "350102198001010011", "20")});
    ASSERT_EQ(PrepareRecordUpload(supp, QStringLiteral("转移")), QString());
    EXPECT_EQ(SysInfo.Op, QStringLiteral("转移"));
    EXPECT_EQ(FtpParams.LocalFile, RecordFilePath(supp, QDate::currentDate()));
    EXPECT_TRUE(QFileInfo::exists(FtpParams.LocalFile));
    EXPECT_EQ(QStringList({FtpParams.operid, FtpParams.RemoteFile, FtpParams.ErrorMsg, FtpParams.ErrorMsgRecordInfo,
                           FtpParams.accountType}),
              QStringList({"", "", "", "", "2"}));
    EXPECT_EQ(FtpParams.Num, 2);
    EXPECT_EQ(FtpParams.isSuccess, 0);
    EXPECT_TRUE(FtpParams.isUP);
    EXPECT_TRUE(FtpParams.istocompress);

    stale();
    // Op and FtpParams change only once the file has been written. A refused name therefore leaves
    // the earlier operation and its LocalFile in place, and no upload is readied for a file that
    // was not made.
    EXPECT_NE(PrepareRecordUpload(TransferInFile({person("张<>三", "", "", "10")}), QStringLiteral("转移")), QString());
    EXPECT_EQ(SysInfo.Op, QStringLiteral("封存"));
    EXPECT_EQ(FtpParams.operid, QStringLiteral("旧"));
    EXPECT_EQ(FtpParams.Num, 9);
    EXPECT_EQ(FtpParams.LocalFile, QStringLiteral("old"));
}

} // namespace
