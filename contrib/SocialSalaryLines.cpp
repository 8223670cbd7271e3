/*
 * Decodes the whole file and cuts each line at fixed character positions, giving up on the first
 * unreadable salary so that no partial list is returned.
 */
#include "SocialSalaryLines.h"

#include "Database.h"

#include <QStringDecoder>

std::optional<QList<SocialSalaryLine>> ReadSocialSalaryLines(const QByteArray& bytes, QString* error)
{
    const QString text = QStringDecoder(QStringDecoder::Utf8).decode(bytes);
    QList<SocialSalaryLine> lines;
    int number = 0;
    for (QStringView raw : QStringView(text).split(u'\n')) {
        // Blank lines are counted too, so the number in the error matches the line in the file.
        ++number;
        const QStringView line = raw.endsWith(u'\r') ? raw.chopped(1) : raw;
        if (line.trimmed().isEmpty())
            continue;
        SocialSalaryLine l;
        l.account = line.left(12).trimmed().toString();
        const QString salary = line.mid(12, 18).trimmed().toString();
        // Exponent notation such as "1e3" is refused before conversion.
        if (!salary.isEmpty() && (salary.contains(u'e', Qt::CaseInsensitive) || !zkw::db::toFen(salary, l.fen))) {
            if (error)
                *error = QStringLiteral("第") + QString::number(number) + QStringLiteral("行工资不是数字：") + salary;
            return std::nullopt;
        }
        lines.append(l);
    }
    return lines;
}
