/*
 * Formats the header and person lines as fixed-width text, with amounts zero-padded on the left
 * and names space-padded on the right.
 */
#include "JstzUploadLines.h"

#include "Amounts.h"

#include <QStringList>

QString JstzFixedAmount(qint64 fen, int width, int decimals)
{
    QString digits;
    if (decimals == 2) {
        digits = FenText(fen);
    } else {
        // Tenths, half away from zero.
        const qint64 a = fen < 0 ? -fen : fen;
        // Adding 5 before the division rounds: 123456 fen gives 12346 tenths, then 1234.6, and
        // width 8 makes it 001234.6.
        const qint64 tenths = (a + 5) / 10;
        digits = (fen < 0 ? QStringLiteral("-") : QString()) + QString::number(tenths / 10) + u'.' +
                 QString::number(tenths % 10);
    }
    return digits.rightJustified(width, u'0');
}

namespace {
// Pads but does not cut, so the text must already fit its width for the later fields to keep their
// place.
QString padded(const QString& text, int width) { return text.leftJustified(width, u' '); }
} // namespace

QString JstzHeaderLine(const JstzHeaderFields& h)
{
    // Fund and ratio go in unpadded, so the caller supplies them at full width.
    return padded(h.unit, 12) + h.fund + QString::number(h.count).rightJustified(5, u'0') +
           JstzFixedAmount(h.totalFen, 14, 2) + h.unitRatio + h.unitRatio + padded(h.company, 120) +
           QStringLiteral("\r\n");
}

QString JstzRecordLine(const JstzRecordFields& r)
{
    return padded(r.unit, 12) + padded(r.account, 12) + r.fund + JstzFixedAmount(r.depositFen, 8, 1) + r.ratio +
           r.ratio + JstzFixedAmount(r.salaryFen, 9, 2) + padded(r.id, 18) + padded(r.name, 120) +
           QStringLiteral("\r\n");
}

// The first match ends the search; an empty list passes.
QString JstzLineBreakRefusal(const QString& what, const QStringList& values)
{
    for (const QString& v : values)
        if (v.contains(u'\r') || v.contains(u'\n'))
            return what + QStringLiteral("含有换行符，不能写入上传文件！");
    return {};
}
