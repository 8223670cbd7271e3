#pragma once

// A data module on a copy of the template database in a temporary program folder, and the records of
// the centre's data files laid out by hand: each value padded with blanks to the width the format gives.

#include "../../core/rules/DataModuleFixture.h"

#include <QDir>
#include <QFile>

namespace zkwtest {

// The fields of one record, each with its width from the format.
inline QString laid(std::initializer_list<int> widths, const QStringList& values)
{
    QString line;
    int i = 0;
    for (const int w : widths) {
        const QString v = values.value(i++);
        line += v + QString(qMax(0, w - int(v.size())), u' ');
    }
    return line;
}

// Unit file line 1: code, name, address, telephone, post code, contact, four attribute codes,
// supervising bureau, branch, organisation code, credit code, principal, two legal-person kinds,
// company property, mobile, ID kind of the legal person.
inline QString unitRecord(const QStringList& v)
{
    return laid({12, 255, 80, 20, 6, 8, 2, 3, 4, 3, 10, 6, 9, 18, 18, 18, 18, 18, 18, 6}, v);
}
// Unit file lines 2 and 3: code, state, workers, paying workers, last month, last amount, last count,
// opened, closed, card number, card date, ratio, start of payment, personal ratio, debit flag, last time.
inline QString unitAccountRecord(const QStringList& v)
{
    return laid({12, 4, 6, 6, 6, 14, 6, 8, 8, 12, 4, 2, 7, 2, 1, 20}, v);
}
// Staff file section 1: account, ID, birth month, name, sex, salary, loan state, unit, residence.
inline QString personRecord(const QString& account, const QString& id, const QString& name,
                            const QString& sex = QStringLiteral("110"), const QString& salary = QStringLiteral("6500.00"))
{
    return laid({12, 18, 6, 20, 3, 10, 1, 12, 2},
                {account, id, QStringLiteral("198001"), name, sex, salary, QStringLiteral("0"),
                 QStringLiteral("887460931205"), QStringLiteral("01")});
}
// Staff file sections 2 and 3: account, name, unit, deposit, two balances, last month, late pay, drawn,
// state, remittance state, opened, closing code, closed, residence, unit ratio, personal ratio.
inline QString accountRecord(const QString& account, const QString& name, const QString& monthPay = QStringLiteral("1560.00"),
                             const QString& hjState = QStringLiteral("010"))
{
    return laid({12, 20, 12, 13, 13, 13, 6, 13, 13, 2, 4, 8, 4, 8, 2, 2, 2},
                {account, name, QStringLiteral("887460931205"), monthPay, QStringLiteral("35210.40"), QString(),
                 QStringLiteral("202605"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), hjState,
                 QStringLiteral("20150301"), QString(), QString(), QStringLiteral("01"), QStringLiteral("12"),
                 QStringLiteral("12")});
}

inline void writeLines(const QString& path, const QStringList& lines, bool bom = false)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    if (bom)
        f.write("\xEF\xBB\xBF");
    f.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
}

// The data module on the template database, with the helpers of the import tests.
class ImportDb : public DataModuleOnTemplate {
protected:
    QString sysParam(const char* id)
    {
        return dm->Conn.scalar(QStringLiteral("select ValueChar from SysParam where ParamID = ?"), {QString::fromLatin1(id)})
            .toString();
    }
    QString file(const QString& name) const { return dir.file(name); }
};

} // namespace zkwtest
