#pragma once

// A Windows-style INI file: sections and keys compared without regard to case, values trimmed, the
// first of duplicate keys wins, lines that are not "key=value" are kept as they stand. Files written by
// the old Windows installation are GB18030, ours UTF-8; a file is written back in the encoding and
// line ending it was read with.

#include <QString>
#include <QStringList>

namespace zkw {

class IniFile {
public:
    explicit IniFile(QString fileName);

    QString fileName() const { return fileName_; }
    // True when the file was read and was not valid UTF-8.
    bool isGb18030() const { return gb18030_; }

    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    // The value of an absent key is def; a key present with an empty value gives the empty text.
    QString readString(const QString& section, const QString& key, const QString& def = {}) const;
    // Sets the value and writes the whole file at once. Returns false when the file could not be written,
    // or when it exists but could not be read (it is then left as it is).
    bool writeString(const QString& section, const QString& key, const QString& value);

private:
    void load();
    bool save() const;
    int sectionLine(const QString& section) const;
    int keyLine(const QString& section, const QString& key) const;

    QString fileName_;
    QStringList lines_;
    bool unreadable_ = false;
    bool gb18030_ = false;
    bool bom_ = false;
    bool crlf_ = false;
};

} // namespace zkw
