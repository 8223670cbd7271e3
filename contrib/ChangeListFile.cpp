/*
 * Turns the bytes of a downloaded list into person records and summary values, and stops at the
 * first line that breaks a rule. Control runs from the file reader to the byte decoder to the line
 * parser, and all three hand on the same reason string, so a caller gets either a complete result
 * or nothing and one message. The parser makes a single pass, with flags that say which section
 * the current line belongs to.
 */
#include "ChangeListFile.h"

#include "Amounts.h"
#include "DataFiles.h"
#include "TextUtils.h"

#include <QFile>

#include <array>

namespace {

// name, ID number, personal account, change code, monthly deposit, salary, ratio, an unread field.
constexpr std::array<int, 8> kWidths{12, 20, 14, 3, 20, 20, 3, 3};

// The text goes in last, so a percent sign quoted from the file is not taken for a placeholder.
QString lineFault(int line, const QString& what)
{
    return QStringLiteral("变更清册数据第%1行%2").arg(line).arg(what);
}

bool isNumber(const QString& text) { return CurrencyOfTextOpt(text).has_value(); }

// summary is assigned only once all eight values have passed, so a refusal leaves it as it was.
bool readSummary(const QString& line, int lineNo, QStringList& summary, QString& reason)
{
    QStringList values = line.split(u';');
    if (values.size() == 9 && values.last().trimmed().isEmpty())
        values.removeLast(); // a closing separator
    if (values.size() != 8) {
        reason = lineFault(lineNo, QStringLiteral("汇总数据应有8项，实有%1项。").arg(values.size()));
        return false;
    }
    for (int i = 0; i < values.size(); ++i) {
        values[i] = values[i].trimmed();
        // Even indexes are head counts and odd ones amounts. A count has at most nine characters,
        // so it fits an int.
        const bool count = i % 2 == 0;
        const bool ok = count ? (!values[i].isEmpty() && IsIntegerText(values[i]) && !values[i].startsWith(u'-')
                                 && values[i].size() <= 9)
                              : isNumber(values[i]) && !values[i].isEmpty();
        if (!ok) {
            reason = lineFault(lineNo, QStringLiteral("汇总数据第%1项“%2”不是%3。")
                                           .arg(i + 1)
                                           .arg(values[i].left(20), count ? QStringLiteral("人数") : QStringLiteral("金额")));
            return false;
        }
    }
    summary = values;
    return true;
}

} // namespace

std::optional<ChangeListFile> ParseChangeList(const QString& text, QString& reason)
{
    ChangeListFile file;
    bool supplementary = false, afterRule = false, summaryRead = false;
    int lineNo = 0;
    qsizetype pos = 0;
    while (pos < text.size()) {
        qsizetype end = text.indexOf(u'\n', pos);
        if (end < 0)
            end = text.size();
        QStringView raw = QStringView(text).mid(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (raw.endsWith(u'\r'))
            raw.chop(1);
        const QString trimmed = raw.trimmed().toString();
        if (trimmed.isEmpty())
            continue;
        if (trimmed == QLatin1String("==")) {
            afterRule = true;
            continue;
        }
        // Just the first non-empty line after the rule is the summary; once it is read, later
        // lines are parsed as records again.
        if (afterRule && !summaryRead) {
            if (!readSummary(trimmed, lineNo, file.summary, reason))
                return std::nullopt;
            summaryRead = true;
            continue;
        }
        if (trimmed == QLatin1String("--")) {
            supplementary = true;
            continue;
        }
        // The record is cut from the untrimmed line, because leading blanks count towards the
        // column positions. Fields missing from a short line come out empty and meet the checks
        // below.
        const QStringList f = CutFixedWidth(raw, kWidths);
        ChangeListRecord r{lineNo, f.value(0), f.value(1), f.value(2), f.value(3), f.value(4), f.value(5), f.value(6)};
        if (r.account.isEmpty() || r.code.isEmpty()) {
            reason = lineFault(lineNo, QStringLiteral("缺少职工账号或变更类型。"));
            return std::nullopt;
        }
        if (!isNumber(r.deposit)) {
            reason = lineFault(lineNo, QStringLiteral("月缴存额“%1”不是数字。").arg(r.deposit.left(20)));
            return std::nullopt;
        }
        (supplementary ? file.supplementary : file.basic).append(r);
    }
    return file;
}

std::optional<ChangeListFile> ParseChangeListBytes(const QByteArray& bytes, QString& reason)
{
    if (bytes.size() > kChangeListMaxBytes) {
        reason = QStringLiteral("变更清册数据文件过大。");
        return std::nullopt;
    }
    return ParseChangeList(DecodeLocalText(bytes), reason);
}

std::optional<ChangeListFile> ReadChangeListFile(const QString& path, QString& reason)
{
    QFile f(path);
    QByteArray bytes;
    bool opened = f.open(QIODevice::ReadOnly);
    if (opened) {
        // One byte more than the limit is asked for, so that an oversized file shows by its length
        // without being loaded whole.
        bytes = f.read(kChangeListMaxBytes + 1);
        opened = f.error() == QFileDevice::NoError;
        f.close();
    }
    // Removed before the outcome is looked at, so no return path can leave the file behind.
    QFile::remove(path);
    if (!opened) {
        reason = QStringLiteral("变更清册数据文件无法读取。");
        return std::nullopt;
    }
    return ParseChangeListBytes(bytes, reason);
}
