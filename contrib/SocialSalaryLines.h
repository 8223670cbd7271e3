#pragma once

// The social-insurance salary file (opcode 751): per line a 12-character account and an 18-character
// salary, UTF-8, CR LF or LF; blank lines skipped.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

struct SocialSalaryLine {
    QString account;
    qint64 fen = 0; // an empty salary reads as 0
};

// Every line, or nothing with the reason naming the line.
std::optional<QList<SocialSalaryLine>> ReadSocialSalaryLines(const QByteArray& bytes, QString* error);
