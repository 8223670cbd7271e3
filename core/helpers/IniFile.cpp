#include "IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace zkw {

namespace {

bool isSectionHeader(const QString& trimmed) { return trimmed.startsWith(u'[') && trimmed.contains(u']'); }

QString sectionName(const QString& trimmed) { return trimmed.mid(1, trimmed.indexOf(u']') - 1).trimmed(); }

bool splitKeyLine(const QString& line, QString& key, QString& value)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(u';') || isSectionHeader(t))
        return false;
    const qsizetype eq = t.indexOf(u'=');
    if (eq < 0)
        return false;
    key = t.left(eq).trimmed();
    value = t.mid(eq + 1).trimmed();
    // Like the Windows profile routines: a value enclosed in one kind of quotes loses them.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return true;
}

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace

IniFile::IniFile(QString fileName) : fileName_(std::move(fileName)) { load(); }

void IniFile::load()
{
    QFile f(fileName_);
    if (!f.open(QIODevice::ReadOnly)) {
        // A file that is there but cannot be read must not be replaced by the one key written next.
        unreadable_ = f.exists();
        return;
    }
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bom_ = true;
        bytes.remove(0, 3);
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        QStringDecoder gb("GB18030");
        text = gb.decode(bytes);
        gb18030_ = true;
    }
    crlf_ = text.contains(QStringLiteral("\r\n"));
    lines_ = text.split(u'\n');
    for (QString& l : lines_)
        if (l.endsWith(u'\r'))
            l.chop(1);
    // A final line ending leaves one empty piece behind; it is written back by the join.
    if (!lines_.isEmpty() && lines_.back().isEmpty())
        lines_.removeLast();
}

bool IniFile::save() const
{
    if (unreadable_)
        return false;
    const QString eol = crlf_ ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text = lines_.join(eol);
    if (!lines_.isEmpty())
        text += eol;
    QByteArray bytes;
    if (gb18030_) {
        QStringEncoder gb("GB18030");
        bytes = gb.encode(text);
    } else {
        bytes = text.toUtf8();
        if (bom_)
            bytes.prepend("\xEF\xBB\xBF");
    }
    QSaveFile f(fileName_);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(bytes) != bytes.size())
        return false;
    return f.commit();
}

int IniFile::sectionLine(const QString& section) const
{
    for (int i = 0; i < lines_.size(); ++i) {
        const QString t = lines_[i].trimmed();
        if (isSectionHeader(t) && sameName(sectionName(t), section))
            return i;
    }
    return -1;
}

int IniFile::keyLine(const QString& section, const QString& key) const
{
    const int start = sectionLine(section);
    if (start < 0)
        return -1;
    for (int i = start + 1; i < lines_.size(); ++i) {
        const QString t = lines_[i].trimmed();
        if (isSectionHeader(t))
            break;
        QString k, v;
        if (splitKeyLine(lines_[i], k, v) && sameName(k, key))
            return i;
    }
    return -1;
}

bool IniFile::sectionExists(const QString& section) const { return sectionLine(section) >= 0; }

bool IniFile::valueExists(const QString& section, const QString& key) const { return keyLine(section, key) >= 0; }

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const
{
    const int i = keyLine(section, key);
    if (i < 0)
        return def;
    QString k, v;
    splitKeyLine(lines_[i], k, v);
    return v;
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    const int existing = keyLine(section, key);
    if (existing >= 0) {
        QString k, v;
        splitKeyLine(lines_[existing], k, v);
        lines_[existing] = k + u'=' + value;
        return save();
    }
    const int start = sectionLine(section);
    if (start < 0) {
        lines_ << u'[' + section + u']' << key + u'=' + value;
        return save();
    }
    // After the section's last non-blank line, so that a blank line before the next section stays.
    int last = start;
    for (int i = start + 1; i < lines_.size(); ++i) {
        const QString t = lines_[i].trimmed();
        if (isSectionHeader(t))
            break;
        if (!t.isEmpty())
            last = i;
    }
    lines_.insert(last + 1, key + u'=' + value);
    return save();
}

} // namespace zkw
