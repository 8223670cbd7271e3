// The version the centre expects and the installer download: only a file whose signature verifies
// against the publisher key beside the program is offered for opening.

#include "Ed25519Publisher.h"
#include "OnlineFixture.h"
#include "UpdateVersion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>


namespace {

using zkw::fake::CannedReply;
using zkw::ui::IDOK;

// Gives each test its own publisher key pair, with the public half in the program's directory and
// the private half used to sign what the centre serves.
class Update : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        WebConnInfo.sConnType = QStringLiteral("0");
        // The file closes when SetUp returns, which writes the key out before a test downloads
        // anything.
        QFile pem(dir.file(QStringLiteral("update-publisher.pem")));
        ASSERT_TRUE(pem.open(QIODevice::WriteOnly));
        pem.write(publisher.publicPem());
    }
    void version(const QByteArray& data)
    {
        // Takes the raw JSON value of result_date, so a test can also send something other than an
        // object. The reply is queued for one check, so each check needs its own call.
        centre->script(root(QStringLiteral("/UpdateVersionServlet")),
                       CannedReply(R"({"result":"0","result_msg":"","result_date":)" + data + "}"));
    }
    QString url(const QString& path) const { return centre->baseUrl(zkw::fake::Host::Data) + path; }
    // The signature is served under the installer's own address with ".sig" added, which is where
    // the download looks for it.
    void serve(const QString& path, const QByteArray& body, const QByteArray& signature)
    {
        centre->script(path, CannedReply(body, "application/octet-stream"));
        centre->script(path + QStringLiteral(".sig"), CannedReply(signature, "application/octet-stream"));
    }
    // A missing directory lists as empty too, so the tests need not care whether a failed download
    // created it.
    QStringList downloads() const { return QDir(dir.file(QStringLiteral("download"))).entryList(QDir::Files); }

    zkwtest::Publisher publisher;
};

TEST_F(Update, VersionsTheCentreNames)
{
    const struct {
        const char* serVersion;
        VersionCheck check;
    } cases[] = {{"VIP", VersionCheck::Current},       {"1.0.0.0001", VersionCheck::Current},
                 {"", VersionCheck::Different},        {"0.9.9.0001", VersionCheck::Different},
                 {"1.0.1.0000", VersionCheck::Different}, {"1.0.0.1", VersionCheck::Different}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serVersion);
        version(QStringLiteral(R"({"setup_url":"https://x/s.exe","ser_version":"%1","memos":"a;b"})")
                    .arg(QLatin1String(c.serVersion))
                    .toUtf8());
        TInfo_UpdateVersion info;
        EXPECT_EQ(CheckUpdateVersion(info), c.check);
        EXPECT_EQ(info.serVersion, QString::fromLatin1(c.serVersion));
    }
    zkwtest::ScriptedUi ui;
    ui.expectMessage(QStringLiteral("网络测试数据异常,请稍后再试。"));
    // A JSON string where an object is expected: the check fails instead of reporting a different
    // version.
    version(R"("1.0.1")");
    TInfo_UpdateVersion info;
    EXPECT_EQ(CheckUpdateVersion(info), VersionCheck::Failed);
    version(R"({"setup_url":"u","ser_version":"VIP"})"); // no memos
    EXPECT_EQ(CheckUpdateVersion(info), VersionCheck::Failed);
}

TEST_F(Update, OnlyAVerifiedInstallerIsKept)
{
    const QByteArray installer(200000, 'Z');
    serve(QStringLiteral("/setup/zkw-setup_1.0.1.exe"), installer, publisher.sign(installer));
    const auto file = DownloadVerifiedSetup(url(QStringLiteral("/setup/zkw-setup_1.0.1.exe")));
    ASSERT_TRUE(file);
    // The result is relative to the program's directory, so it has to be joined with that before
    // use.
    EXPECT_EQ(*file, QStringLiteral("download/zkw-setup_1.0.1.exe"));
    const QFileInfo fi(dir.file(*file));
    EXPECT_EQ(fi.size(), installer.size());
    // The file is kept without any execute bit, for owner, group or others.
    EXPECT_FALSE(fi.permissions() & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
    EXPECT_EQ(downloads(), QStringList{QStringLiteral("zkw-setup_1.0.1.exe")}); // the signature is not kept

    // A name that is no plain file name is replaced.
    serve(QStringLiteral("/.profile"), installer, publisher.sign(installer));
    // The last part of the address begins with a dot, so the fixed name "setup" is used instead,
    // although the signature is good.
    EXPECT_EQ(DownloadVerifiedSetup(url(QStringLiteral("/.profile"))), QStringLiteral("download/setup"));
}

TEST_F(Update, AnythingElseLeavesNothing)
{
    const QByteArray installer(5000, 'Z');
    // As long as the installer, so only the content can give the wrong signature away.
    const QByteArray other(5000, 'Y');
    const struct {
        const char* label;
        QByteArray body;
        QByteArray signature;
        // The size limit passed to the download. In the last row 5000 bytes meet a limit of 4000,
        // and the valid signature does not help.
        qint64 cap;
    } cases[] = {
        {"signature of other bytes", installer, publisher.sign(other), kMaxSetupBytes},
        {"truncated signature", installer, publisher.sign(installer).left(63), kMaxSetupBytes},
        {"larger than allowed", installer, publisher.sign(installer), 4000},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A new path for each row keeps a reply left unused by one row from answering the next.
        const QString path = QStringLiteral("/setup%1.exe").arg(++n);
        serve(path, c.body, c.signature);
        EXPECT_FALSE(DownloadVerifiedSetup(url(path), c.cap));
        EXPECT_TRUE(downloads().isEmpty());
    }
    // No signature at all, no installer, an http address.
    centre->script(QStringLiteral("/nosig.exe"), CannedReply(installer, "application/octet-stream"));
    EXPECT_FALSE(DownloadVerifiedSetup(url(QStringLiteral("/nosig.exe"))));
    EXPECT_FALSE(DownloadVerifiedSetup(url(QStringLiteral("/missing.exe"))));
    serve(QStringLiteral("/plain.exe"), installer, publisher.sign(installer));
    // The file and its signature are both good here; only the scheme of the address differs.
    EXPECT_FALSE(DownloadVerifiedSetup(url(QStringLiteral("/plain.exe")).replace(QStringLiteral("https:"), QStringLiteral("http:"))));
    EXPECT_TRUE(downloads().isEmpty());

    // A publisher key of another kind verifies nothing.
    QFile pem(dir.file(QStringLiteral("update-publisher.pem")));
    // Opening for writing empties the file, so the good key from SetUp is gone.
    ASSERT_TRUE(pem.open(QIODevice::WriteOnly));
    pem.write("-----BEGIN PUBLIC KEY-----\nnot a key\n-----END PUBLIC KEY-----\n");
    // Closed by hand because the test goes on: the download must find the new text on disk, not in
    // this object's buffer.
    pem.close();
    // Signed with the real private key, so the refusal comes from the unreadable public key alone.
    serve(QStringLiteral("/other-key.exe"), installer, publisher.sign(installer));
    EXPECT_FALSE(DownloadVerifiedSetup(url(QStringLiteral("/other-key.exe"))));
}

} // namespace
