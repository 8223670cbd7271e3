#pragma once

// Sign-in against the stand-in centre: the unit's city-CA card (provider 8, token "UNIT") and, when a test
// inserts it, an old card of the same unit (provider 3, token "OLD"); a fresh database; the centre's
// replies for a sign-in that passes, which a test overrides reply by reply.

#include "BusinessRecords.h"
#include "DataModule.h"
#include "DictionaryImports.h"
#include "JsonReplies.h"
#include "OnlineFixture.h"
#include "SignIn.h"
#include "SqlHelpers.h"
#include "TemplateDb.h"
#include "YJCECal.h"

class SignInTest : public OnlineTest {
protected:
    static inline const QString kOldCardId = QStringLiteral("887460931205A01");

    void SetUp() override
    {
        OnlineTest::SetUp();
        SysInfo.AppPath = dir.path() + u'/';
        SysInfo.Mdb = QStringLiteral("Zkw.mdb");
        SysInfo.WebAddress = QStringLiteral("https://www.example.cn");
        SysInfo.IP = QStringLiteral("localhost");
        SysInfo.ZxIP = QStringLiteral("127.0.0.X");
        pages = centre->baseUrl(zkw::fake::Host::Data);
        writeSettings(("wllj=1\nPublicityPage=" + pages + "/static/zkwxc/zkwxc.html\n").toUtf8());
        WebConnInfo.sConnType = QStringLiteral("1");
        dm = std::make_unique<TemplateDataModule>(dir.path());
        InstallDictionaryImporters();
        // The card as sign-in finds it: read afresh, the account not yet in the session.
        providers = CardProviders();
        providers[8].tokenLabel = QStringLiteral("UNIT");
        SetCardProviders(providers);
        SysInfo.Account.clear();
        cannedPass();
    }
    void TearDown() override
    {
        dm.reset();
        JSTZNoticeList.clear();
        ADVTInfoList.clear();
        JCJSRows.clear();
        OnlineTest::TearDown();
    }

    static QByteArray envelope(const QByteArray& data)
    {
        return R"({"result":"0","result_msg":"","result_date":)" + data + "}";
    }
    static QByteArray wlcs(const QByteArray& verdict,
                           const QByteArray& extra = R"("updateUnitClick":"0","unitFifteenClick":"0")")
    {
        return envelope(
            R"({"sFlagURL":"","sFlagCardCheckInfo":")" + verdict +
            R"(","sFlagTime":"20250612090000","sFlagZL":"1111111111111111","sFlagIsJSTZ":"0",)"
            R"("sFlagIsNewUnit":"0","sFlagBusinessTime":"1|全天|9:00~16:00","sFlagFinishedJSTZ":"1",)"
            R"("sFlagYQHJNew":"0",)" +
            extra + "}");
    }
    void canned(const QString& path, const QByteArray& body)
    {
        centre->setCanned(path, zkw::fake::CannedReply(body));
    }
    void cannedPass()
    {
        canned(root(QStringLiteral("/UpdateVersionServlet")),
               envelope(R"({"setup_url":"","ser_version":"VIP","memos":""})"));
        canned(root(QStringLiteral("/LoginJsonServlet")), wlcs("0"));
        canned(
            root(QStringLiteral("/QueryYWWDServlet")),
            R"(0;{"list":[{"glb_code":"01","glb_name":"市直管理部","branch_code":"0101","branch_name":"明湖支行"}]})");
        canned(root(QStringLiteral("/QueryQingsuanServlet")),
               R"(0;{"list":[{"qsAccount":"102391000011","bankname":"工行明湖"}]})");
        canned(
            root(QStringLiteral("/QueryQolmFormMsgServlet")),
            envelope(
                R"({"list":[{"component_name":"lbl","form_name":"Frm_JSTZ","msg":"请调整","status":"0"}]})"));
        canned(
            root(QStringLiteral("/UnitDepositInfo")),
            envelope(R"({"jcjs":[["202407","202506","31000","2030","2030","12|5","12|1","0","2024",""]]})"));
        // The publicity page is read as GB18030: its Chinese travels as JSON escapes.
        canned(
            QStringLiteral("/static/zkwxc/zkwxc.html"),
            R"(<html><body>[{"msg":"\u516c\u544a","img":"a.png","url":"https://x.example/1"}]</body></html>)");
    }
    // The paths the centre was asked for, without the servlet root.
    QStringList paths() const
    {
        QStringList out;
        for (const zkw::fake::RecordedRequest& r : centre->requests())
            out << QString(r.path).remove(QStringLiteral("/qolm_zhilian_2018"));
        return out;
    }
    int signIns() const
    {
        return dm->conn()
            .scalar(QStringLiteral("select count(*) from OperSerial where opertype = '54'"))
            .toInt();
    }
    void setUnitRow(const QString& code, const QString& name)
    {
        dm->conn().exec(QStringLiteral("delete from tb06_unit_basic"));
        dm->conn().exec(QStringLiteral("insert into tb06_unit_basic (unit_code, unit_name) values (?, ?)"),
                        {code, name});
    }
    // The old card of index 3 beside the unit's card; being first in the probe order, it is the one read.
    void insertOldCard()
    {
        hsm.addToken(QStringLiteral("OLD"), kPin);
        zkwtest::CertSpec spec;
        spec.organisationalUnit = kOldCardId;
        hsm.addCertificate(QStringLiteral("OLD"), kPin, spec);
        providers[3].module = zkwtest::SoftHsm::module();
        providers[3].tokenLabel = QStringLiteral("OLD");
        SetCardProviders(providers);
    }
    void removeCards()
    {
        QList<zkw::card::CardProvider> none = providers;
        for (zkw::card::CardProvider& p : none)
            p.module.clear();
        SetCardProviders(none);
    }

    QString pages;
    std::unique_ptr<TemplateDataModule> dm;
    QList<zkw::card::CardProvider> providers;
};
