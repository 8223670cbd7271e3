#pragma once

// The main window online with the online payments on, over the transport the test is given ("1": the
// signed direct transport, else the browser's): the unit's basic and supplementary funds, its clearing bank
// and its payer account stored.

#include "CodeLists.h"
#include "MainWindowOnline.h"
#include "MenuRules.h"
#include "PaymentHooks.h"

#include <QStringList>

#include <gtest/gtest.h>

// The unit's name and the payer's names as the orders carry them ("明湖示例有限公司",
// "示例建设银行明湖分行").
inline const QByteArray kUnitName =
    "&name=%E6%98%8E%E6%B9%96%E7%A4%BA%E4%BE%8B%E6%9C%89%E9%99%90%E5%85%AC%E5%8F%B8";
inline const QByteArray kPayerNames =
    "&outunitname=%E6%98%8E%E6%B9%96%E7%A4%BA%E4%BE%8B%E6%9C%89%E9%99%90%E5%85%AC%E5%8F%B8"
    "&outbankname=%E7%A4%BA%E4%BE%8B%E5%BB%BA%E8%AE%BE%E9%93%B6%E8%A1%8C%E6%98%8E%E6%B9%96%E5%88%86%E8%A1%8C";
inline const QString kSent = QStringLiteral("业务发送成功，资金交易结果请查看“网上业务查询”。");

class PaymentOnline : public MainWindowOnline, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        MainWindowOnline::SetUp();
        InstallPaymentHooks();
        SysInfo.isHJZL = SysInfo.isBJZL = true;
        WebConnInfo.sConnType = QString::fromLatin1(GetParam());
        auto& c = DM->Conn;
        c.exec(
            QStringLiteral("insert into tb07_unit (zhlx, unit_code, last_pay_month, open_date) values "
                           "('10', ?, '202404', '20150301'), ('20', '209887460931', '202311', '20150301')"),
            {kAccount});
        c.exec(QStringLiteral("insert into Dic_QingSuan (qs_account, bankname) values ('105391000013', "
                              "'示例建设银行明湖分行')"));
        c.exec(QStringLiteral(
            "insert into EX_HBJZFZH (account, bankname, accountname, qs_account, mobile, orgacode) values "
            "('6222000011112222', '示例建设银行明湖分行', '明湖示例有限公司', '105391000013', "
            "'13800000000', '91350100X')"));
        c.exec(QStringLiteral(
            "update SysParam set ValueChar = '6222000011112222' where ParamID = 'hbj_account'"));
    }
    void TearDown() override
    {
        main.reset();
        MenuHooks() = {};
        MainWindowOnline::TearDown();
    }
    bool browser() const { return QByteArray(GetParam()) != "1"; }
    // The key list of request i from "&name=" on: signed in the body, or in the browser's address.
    QByteArray keysFromName(int i)
    {
        const auto log = centre->requests();
        if (i >= log.size())
            return "(no request)";
        const QByteArray keys = browser() ? log[i].query : log[i].body;
        const qsizetype at = keys.indexOf("&name=");
        QByteArray rest = at < 0 ? keys : keys.mid(at);
        const qsizetype login = rest.indexOf("&iemode=NO_IE");
        return login < 0 ? rest : rest.left(login);
    }
    // The servlets asked, in order.
    QStringList paths()
    {
        QStringList out;
        for (const auto& r : centre->requests())
            out << r.path.section(u'/', -1);
        return out;
    }
};
