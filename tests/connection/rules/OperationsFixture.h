#pragma once

// The stand-in centre and the signed-in card (OnlineTest) with a data module on a copy of the template
// database, the payment lookups installed as the program installs them, and the file download of the
// signed transport without its window.

#include "../../core/rules/TemplateDb.h"
#include "MenuRules.h"
#include "OnlineFixture.h"
#include "PaymentHooks.h"
#include "RulesFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>

class OperationsTest : public OnlineTest {
protected:
    static void SetUpTestSuite()
    {
        templateDir_ = std::make_unique<zkwtest::TempDir>();
        MakeTemplateDb(templateDir_->file(QStringLiteral("Zkw.mdb")));
    }
    static void TearDownTestSuite() { templateDir_.reset(); }

    void SetUp() override
    {
        OnlineTest::SetUp();
        ASSERT_TRUE(QFile::copy(templateDir_->file(QStringLiteral("Zkw.mdb")), dir.file(QStringLiteral("Zkw.mdb"))));
        dm = std::make_unique<TDM>();
        DM = dm.get();
        dm->Conn.open(dir.file(QStringLiteral("Zkw.mdb")));
        dm->Conn.exec(QStringLiteral("pragma synchronous = off"));
        InstallPaymentHooks();
        ConnectionHooks().ftpDownloadFile = [](const QString& servlet, const QString& params, const QString& file) {
            SignedTransport().ftpDownloadFile(servlet, params, file);
        };
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("download")));
    }
    void TearDown() override
    {
        MenuHooks() = {};
        DM = nullptr;
        dm.reset();
        OnlineTest::TearDown();
    }

    // Every row of every local table, as one digest.
    QByteArray tablesDigest()
    {
        return QCryptographicHash::hash(zkwtest::dataDump(dm->Conn).join(u'\n').toUtf8(), QCryptographicHash::Sha256);
    }
    // The files under the program's download folder, relative names, sorted.
    QStringList downloads() const
    {
        QStringList names;
        const QDir base(dir.file(QStringLiteral("download")));
        QDirIterator it(base.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            names << base.relativeFilePath(it.next());
        names.sort();
        return names;
    }

    // The key list of signed request i, its login block checked.
    QByteArray signedKeys(int i)
    {
        static const QByteArray login = "&iemode=NO_IE&unitcode=887460931205&cardid=ENT887460931205&ms=";
        const auto log = centre->requests();
        if (i >= log.size())
            return "(no request)";
        EXPECT_TRUE(log[i].login.ok());
        const int at = int(log[i].body.indexOf(login));
        return at < 0 ? log[i].body : log[i].body.left(at);
    }

    std::unique_ptr<TDM> dm;

private:
    static inline std::unique_ptr<zkwtest::TempDir> templateDir_;
};
