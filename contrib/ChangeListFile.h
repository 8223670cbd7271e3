#pragma once

// The centre's change list of a month (download 777): fixed-width person records of the basic fund, a
// "--" line, those of the supplementary fund, then after the first "==" line a summary of eight
// ";"-separated values (basic increases count and amount, basic decreases count and amount, the same four
// for the supplementary fund).

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct ChangeListRecord {
    int line = 0; // 1-based line of the file
    QString name, idCard, account, code, deposit, salary, ratio;
};

struct ChangeListFile {
    QList<ChangeListRecord> basic, supplementary;
    QStringList summary; // the eight values; empty when the file has none
};

// Larger files are refused unread.
inline constexpr qint64 kChangeListMaxBytes = 32 * 1024 * 1024;

// The file's text read; nothing, with the reason naming the line, for a record without account or change
// code, a monthly deposit that is no number, or a summary that is not eight numbers.
std::optional<ChangeListFile> ParseChangeList(const QString& text, QString& reason);
// The same of a file's bytes (by byte-order mark, else UTF-8 when valid, else GB18030).
std::optional<ChangeListFile> ParseChangeListBytes(const QByteArray& bytes, QString& reason);
// Reads the file and deletes it, whatever it held.
std::optional<ChangeListFile> ReadChangeListFile(const QString& path, QString& reason);
