#pragma once

// The opening tests' unit with sealed staff to unseal, the candidate query open on them, and a stand-in
// centre for the unsealing upload that keeps each file and answers as told.

#include "Amounts.h"
#include "BatchUnsealing.h"
#include "OpeningFixture.h"
#include "Unsealing.h"
#include "UnsealingStandIn.h"


namespace zkwtest {

// The 15-character form of kId3, as an old record holds it.
inline const QString kId3Short = QStringLiteral("320102880808088");

class BatchUnsealingFixture : public OpeningFixture, protected UnsealingStandIn {
protected:
    void SetUp() override
    {
        OpeningFixture::SetUp();
        SysInfo.Account = QStringLiteral("887460931205");
        // zhlx, account, basic account, name, ID, salary (basic rows), state, last paid month, monthly deposit
        person("10", "100000011205", "周一", kIdX, "5200", "010", "202405", "624");
        person("20", "209100000012", "周一", {}, {}, "9906", "202403", "260");
        person("10", "100000022205", "吴二", kId4, "6000", "9907", "202404", "720");
        person("20", "209100000023", "吴二", {}, {}, "9906", "202404", "300");
        person("10", "100000033205", "郑三", kId3Short, "4800", "990d", "202405", "576");
        person("10", "100000044205", "欧阳娜娜丽丽莎莎", kId2, "3000", "9908", "202401", "360");
        person("10", "100000055205", "陈五", "110101199505050057", "3500", "9906", "202406", "420");
        person("10", "100000066205", "孙六", "110101199606060066", "0", "010", "202405", "0");
        person("20", "209100000067", "孙六", {}, {}, "9906", "202404", "0");
        openCandidates();
    }
    void person(const char* zhlx, const char* account, const char* name, const QString& id, const char* salary,
                const char* hj, const char* lastPay, const char* monthPay)
    {
        const QString acc = QString::fromLatin1(account);
        const QString basic = QLatin1String(zhlx) == "10" ? acc : BasicAccountOf(acc);
        exec("insert into tb02_private (zhlx, pri_account, pri_account1, name, hj_state, last_pay_month, month_pay) "
             "values (?, ?, ?, ?, ?, ?, ?)",
             {QString::fromLatin1(zhlx), acc, basic, QString::fromUtf8(name), QString::fromLatin1(hj),
              QString::fromLatin1(lastPay), QString::fromLatin1(monthPay)});
        if (QLatin1String(zhlx) == "10")
            exec("insert into tb01_private_basic (pri_account, id_card_num, name, salary) values (?, ?, ?, ?)",
                 {acc, id, QString::fromUtf8(name), QString::fromLatin1(salary)});
    }
    // The candidate query as the batch form opens it (filtered as given).
    int openCandidates(const UnsealFilter& filter = {}, const QList<DeptLink>& depts = {})
    {
        zkw::db::Params params;
        const QString sql = UnsealCandidatesSql(filter, depts, params);
        dm->aqZGZH.open(sql + QStringLiteral(" order by pri_account"), params);
        return dm->aqZGZH.recordCount();
    }

};

// A list row as the list shows it.
inline QStringList UnsealRow(const char* type, const char* account, const char* name, const QString& id,
                             const char* salary, const char* ratio, const char* deposit, const char* date = "20240615")
{
    return {QString(), QString::fromUtf8(type), QString::fromLatin1(account), QString::fromUtf8(name), id,
            QString::fromLatin1(salary), QString::fromLatin1(ratio), QString::fromLatin1(deposit), QString::fromLatin1(date)};
}

} // namespace zkwtest
