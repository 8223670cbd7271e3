#pragma once

// A Windows-style INI file: sections and keys compared without regard to case, values trimmed, the
// first of duplicate keys wins, lines that are not "key=value" are kept as they stand. The encoding is
// decided once per file: a byte-order mark for UTF-8 or UTF-16, else UTF-8 when the whole file is valid
// UTF-8, else GB18030 (files written by the old Windows installation). A write-back changes only the
// lines of the keys written: every other line keeps its bytes, the byte-order mark and line endings
// included; new lines take the file's encoding and its first line ending.

#include <QByteArray>
#include <QList>
#include <QString>

namespace zkw {

class IniFile {
public:
    explicit IniFile(QString fileName);

    QString fileName() const { return fileName_; }
    enum class Encoding { Utf8, Gb18030, Utf16LE, Utf16BE };
    Encoding encoding() const { return encoding_; }
    // True when the file was read and was not valid UTF-8.
    bool isGb18030() const { return encoding_ == Encoding::Gb18030; }
    // Why an existing file could not be read (its keys then take their defaults); empty when it was read.
    QString error() const { return error_; }
    // Larger files are not read.
    static constexpr qint64 kMaxBytes = 4 * 1024 * 1024;

    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    // The value of an absent key is def; a key present with an empty value gives the empty text.
    QString readString(const QString& section, const QString& key, const QString& def = {}) const;
    // Sets the value and writes the whole file at once. Returns false, leaving file and value as they were,
    // when the file could not be written, when it exists but could not be read, when the file would grow
    // beyond kMaxBytes, or when section, key or value hold a line break.
    bool writeString(const QString& section, const QString& key, const QString& value);

private:
    struct Line {
        QString text;   // without its line ending
        QByteArray raw; // as read, with its line ending; empty for a line written here
    };
    void load();
    bool write(const QString& section, const QString& key, const QString& value);
    bool save() const;
    QByteArray encode(const QString& text) const;
    void insertLine(int at, const QString& text);
    int sectionLine(const QString& section) const;
    int keyLine(const QString& section, const QString& key) const;

    QString fileName_;
    QList<Line> lines_;
    QString error_;
    bool unreadable_ = false;
    Encoding encoding_ = Encoding::Utf8;
    QByteArray bom_;
    QString eol_ = QStringLiteral("\n");
};

} // namespace zkw
