#pragma once

// The stand-in centre and a signed-in card, with the signed transport of the run, the browser transport
// pointed at the centre, the PIN already given, and the hooks of other parts recorded.

#include "Catalogue.h"
#include "Messages.h"
#include "TfWeb.h"
#include "TfWeb2.h"
#include "TransportFixture.h"

#include <QFile>

struct ShownLink {
    QString caption, line1, line2, url;
};

class OnlineTest : public TransportTest {
protected:
    void SetUp() override
    {
        TransportTest::SetUp();
        web = std::make_unique<TfWeb2>(options);
        fWeb2 = web.get();
        TfWeb::client().setOptions(options);
        KeyInfo.PinWord = kPin;
        SysInfo.AppName = QStringLiteral("雇主缴存助手终端");
        ConnectionHooks().importDepositBranches = [this](const QString& json) {
            imported << QStringLiteral("branches ") + json;
            return importAccepts;
        };
        ConnectionHooks().importClearingBanks = [this](const QString& json) {
            imported << QStringLiteral("banks ") + json;
            return importAccepts;
        };
        SetMsgUrlForm([this](const QString& c, const QString& l1, const QString& l2, const QString& u) {
            links.append({c, l1, l2, u});
        });
    }
    void TearDown() override
    {
        fWeb2 = nullptr;
        ConnectionHooks() = {};
        SetMsgUrlForm({});
        TransportTest::TearDown();
    }
    // Settings of the program folder, one "key=value" per line.
    void writeSettings(const QByteArray& lines)
    {
        QFile ini(dir.file(QStringLiteral("SvrInf.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[SvrInf]\n" + lines);
    }
    static QString root(const QString& path) { return QStringLiteral("/qolm_zhilian_2018") + path; }

    std::unique_ptr<TfWeb2> web;
    QStringList imported;
    bool importAccepts = true;
    QList<ShownLink> links;
};
