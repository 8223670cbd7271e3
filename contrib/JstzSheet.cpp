/*
 * Checks the titles of an import sheet and turns each later row into a decision, touching neither
 * the database nor the screen. The caller's choice of key and value kind picks the key column, the
 * matching table field and the tests a row must pass. Problems come back as text.
 */
#include "JstzSheet.h"

#include <QLocale>

#include <cmath>

using zkw::workbook::Sheet;

namespace {

// A cell's text in a message, cut short so a huge cell cannot swamp it.
QString shown(const QString& text)
{
    constexpr int kShown = 30;
    return text.size() > kShown ? text.left(kShown) + QStringLiteral("…") : text;
}

} // namespace

QString JstzSheetTitleProblem(const Sheet& sheet, bool fineTune)
{
    const struct {
        const char* title;
        const char* message;
    } titles[] = {
        {"工号", "格式不正确！第一列必须有“工号”!"},
        {"职工账号", "格式不正确！第二列必须有“职工账号”!"},
        {"身份证号", "格式不正确！第三列必须有“身份证号”!"},
        {fineTune ? "微调比例" : "工资",
         fineTune ? "格式不正确！第四列必须有“微调比例”!" : "格式不正确！第四列必须有“工资”!"},
    };
    for (int c = 0; c < 4; ++c)
        if (sheet.text(0, c).trimmed() != QString::fromUtf8(titles[c].title))
            return QString::fromUtf8(titles[c].message);
    return {};
}

int JstzKeyColumn(JstzSheetKey key)
{
    switch (key) {
    case JstzSheetKey::Account:
        return 1;
    case JstzSheetKey::IdCard:
        return 2;
    case JstzSheetKey::StaffNo:
        break;
    }
    return 0;
}

// The name is spliced into SQL text as a column, which a bound parameter cannot supply, so it must
// stay a fixed literal and agree with JstzKeyColumn.
QString JstzKeyField(JstzSheetKey key)
{
    switch (key) {
    case JstzSheetKey::Account:
        return QStringLiteral("pri_account");
    case JstzSheetKey::IdCard:
        return QStringLiteral("id_card_num");
    case JstzSheetKey::StaffNo:
        break;
    }
    return QStringLiteral("empid");
}

JstzSheetRow ReadJstzSheetRow(const Sheet& sheet, int row, const JstzSheetChoice& choice)
{
    JstzSheetRow r;
    r.key = sheet.text(row, JstzKeyColumn(choice.key)).trimmed();
    if (r.key.isEmpty())
        return r; // End
    const QString text = sheet.text(row, 3).trimmed();
    bool ok = true;
    // Plain decimals only: no exponent, no group separators, nothing not finite.
    const bool plain = !text.contains(u'e', Qt::CaseInsensitive) && !text.contains(u',');
    // An empty value cell counts as 0: a salary row is then taken with 0, while a fine-tune row is
    // skipped if minRatio is above 0.
    r.value = text.isEmpty() ? 0 : QLocale::c().toDouble(text, &ok);
    if (!ok || !plain || !std::isfinite(r.value)) {
        r.kind = JstzSheetRow::Kind::Bad;
        // The row index is 0-based, so index 4 is reported as 第5行. The last two texts share one
        // arg call, so a "%1" inside the cell is not taken for a placeholder.
        r.reason = QStringLiteral("第%1行D列（%2）“%3”不是数字。")
                       .arg(row + 1)
                       .arg(choice.fineTune ? QStringLiteral("微调比例") : QStringLiteral("工资"), shown(text));
        return r;
    }
    // Tested after the number check, so an unreadable ratio is Bad even on a row that would
    // otherwise be skipped.
    if (choice.fineTune &&
        (r.value < choice.minRatio || r.value > choice.maxRatio ||
         (choice.key == JstzSheetKey::Account && !r.key.startsWith(QLatin1String("209"))))) {
        r.kind = JstzSheetRow::Kind::Skip;
        return r;
    }
    r.kind = JstzSheetRow::Kind::Take;
    return r;
}
