// The version the centre expects and the installer download: only a file whose signature verifies
// against the publisher key beside the program is offered for opening.

#include "OnlineFixture.h"
#include "UpdateVersion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace {

using zkw::fake::CannedReply;
using zkw::ui::IDOK;

// An Ed25519 key pair made for the test; the public half is written as the program's publisher key.
class Publisher {
public:
    // Makes a new key for each object, so a signature from one Publisher does not verify against
    // the key of another. The context is needed only for the generation; the key stays with the
    // object until its destructor.
    Publisher()
    {
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
        EVP_PKEY_keygen_init(ctx);
        EVP_PKEY_keygen(ctx, &key_);
        EVP_PKEY_CTX_free(ctx);
    }
    ~Publisher() { EVP_PKEY_free(key_); }
    // The object owns a raw key pointer, and a copy would free the same key a second time.
    Publisher(const Publisher&) = delete;
    Publisher& operator=(const Publisher&) = delete;

    // Writes the key as PEM into a memory BIO. The data pointer refers to the BIO's own buffer, so
    // the bytes are copied into the QByteArray before the BIO is freed.
    QByteArray publicPem() const
    {
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PUBKEY(bio, key_);
        char* data = nullptr;
        const long n = BIO_get_mem_data(bio, &data);
        QByteArray pem(data, int(n));
        BIO_free(bio);
        return pem;
    }
    // Ed25519 takes no separate digest and signs the whole message in one call, hence the null
    // digest and EVP_DigestSign without update steps. n goes in as the room available, 64 bytes,
    // and comes out as the length written.
    QByteArray sign(const QByteArray& message) const
    {
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        size_t n = 64;
        QByteArray sig(64, '\0');
        EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key_);
        EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(sig.data()), &n,
                       reinterpret_cast<const unsigned char*>(message.constData()), size_t(message.size()));
        EVP_MD_CTX_free(ctx);
        return sig.left(int(n));
    }

private:
    // Must start as null: EVP_PKEY_keygen then allocates the key itself.
    EVP_PKEY* key_ = nullptr;
};

class Update : public OnlineTest {
protected:
    // Writes the public half of this test's own key where the download will look for it. The file
    // is closed, and so flushed, when pem goes out of scope at the end.
    void SetUp() override
    {
        OnlineTest::SetUp();
        WebConnInfo.sConnType = QStringLiteral("0");
        QFile pem(dir.file(QStringLiteral("update-publisher.pem")));
        ASSERT_TRUE(pem.open(QIODevice::WriteOnly));
        pem.write(publisher.publicPem());
    }
    // data is put into the reply as raw JSON, without quoting, so a test can send an object or
    // something of the wrong type in its place.
    void version(const QByteArray& data)
    {
        centre->script(root(QStringLiteral("/UpdateVersionServlet")),
                       CannedReply(R"({"result":"0","result_msg":"","result_date":)" + data + "}"));
    }
    QString url(const QString& path) const { return centre->baseUrl(zkw::fake::Host::Data) + path; }
    // The signature is served at the installer's path with ".sig" appended; a test that wants it
    // absent scripts the body alone.
    void serve(const QString& path, const QByteArray& body, const QByteArray& signature)
    {
        centre->script(path, CannedReply(body, "application/octet-stream"));
        centre->script(path + QStringLiteral(".sig"), CannedReply(signature, "application/octet-stream"));
    }
    // Also empty when the download folder was never created.
    QStringList downloads() const { return QDir(dir.file(QStringLiteral("download"))).entryList(QDir::Files); }

    Publisher publisher;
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
    // Here result_date is a bare JSON string where an object is needed.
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
    // ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(file);
    EXPECT_EQ(*file, QStringLiteral("download/zkw-setup_1.0.1.exe"));
    const QFileInfo fi(dir.file(*file));
    EXPECT_EQ(fi.size(), installer.size());
    // The download is stored without any execute bit, whether for owner, group or others.
    EXPECT_FALSE(fi.permissions() & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
    EXPECT_EQ(downloads(), QStringList{QStringLiteral("zkw-setup_1.0.1.exe")}); // the signature is not kept

    // A name that is no plain file name is replaced.
    serve(QStringLiteral("/.profile"), installer, publisher.sign(installer));
    EXPECT_EQ(DownloadVerifiedSetup(url(QStringLiteral("/.profile"))), QStringLiteral("download/setup"));
}

TEST_F(Update, AnythingElseLeavesNothing)
{
    // Both bodies are 5000 bytes long, so the first case can be refused only for the content the
    // signature covers.
    const QByteArray installer(5000, 'Z');
    const QByteArray other(5000, 'Y');
    // Each case spoils one thing. The second drops one byte of a 64-byte signature; the third has
    // a valid signature, but its 5000 bytes exceed the cap of 4000.
    const struct {
        const char* label;
        QByteArray body;
        QByteArray signature;
        qint64 cap;
    } cases[] = {
        {"signature of other bytes", installer, publisher.sign(other), kMaxSetupBytes},
        {"truncated signature", installer, publisher.sign(installer).left(63), kMaxSetupBytes},
        {"larger than allowed", installer, publisher.sign(installer), 4000},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Every case gets a path of its own, /setup1.exe to /setup3.exe, so replies scripted for
        // one cannot serve another.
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
    // Body and signature are both valid and served; only the scheme of the address differs.
    EXPECT_FALSE(DownloadVerifiedSetup(url(QStringLiteral("/plain.exe")).replace(QStringLiteral("https:"), QStringLiteral("http:"))));
    EXPECT_TRUE(downloads().isEmpty());

    // A publisher key of another kind verifies nothing.
    QFile pem(dir.file(QStringLiteral("update-publisher.pem")));
    ASSERT_TRUE(pem.open(QIODevice::WriteOnly));
    pem.write("-----BEGIN PUBLIC KEY-----\nnot a key\n-----END PUBLIC KEY-----\n");
    // pem stays in scope until the end of the test, so it is closed by hand to get the new content
    // to disk before the download reads it.
    pem.close();
    serve(QStringLiteral("/other-key.exe"), installer, publisher.sign(installer));
    // The signature is the right one for the key replaced above, so the refusal comes from the key
    // file alone.
    EXPECT_FALSE(DownloadVerifiedSetup(url(QStringLiteral("/other-key.exe"))));
}

} // namespace
