#include "IniFile.h"

#include <QFile>
#include <QFileInfo>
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
    if (!f.exists())
        return;
    // A file that is there but cannot be read must not be replaced by the one key written next.
    unreadable_ = true;
    const QString name = QFileInfo(fileName_).fileName();
    if (!f.open(QIODevice::ReadOnly)) {
        error_ = QStringLiteral("设置文件%1无法打开").arg(name);
        return;
    }
    if (f.size() > kMaxBytes) {
        error_ = QStringLiteral("设置文件%1超过4 MB").arg(name);
        return;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        error_ = QStringLiteral("设置文件%1无法读取").arg(name);
        return;
    }
    unreadable_ = false;

    QStringDecoder::Encoding decoderEncoding = QStringDecoder::Utf8;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bom_ = bytes.left(3);
    } else if (bytes.startsWith("\xFF\xFE")) {
        bom_ = bytes.left(2);
        encoding_ = Encoding::Utf16LE;
        decoderEncoding = QStringDecoder::Utf16LE;
    } else if (bytes.startsWith("\xFE\xFF")) {
        bom_ = bytes.left(2);
        encoding_ = Encoding::Utf16BE;
        decoderEncoding = QStringDecoder::Utf16BE;
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString whole = utf8.decode(bytes); // decoding happens when the result is taken
        if (utf8.hasError())
            encoding_ = Encoding::Gb18030;
    }
    const bool wide = encoding_ == Encoding::Utf16LE || encoding_ == Encoding::Utf16BE;
    const int unit = wide ? 2 : 1;
    // The code unit of a line feed, and of a carriage return before it.
    auto unitIs = [&](qsizetype at, char c) {
        if (!wide)
            return bytes.at(at) == c;
        return encoding_ == Encoding::Utf16LE ? bytes.at(at) == c && bytes.at(at + 1) == 0
                                              : bytes.at(at) == 0 && bytes.at(at + 1) == c;
    };
    bool eolSeen = false;
    qsizetype start = bom_.size();
    while (start < bytes.size()) {
        qsizetype end = start;
        while (end + unit <= bytes.size() && !unitIs(end, '\n'))
            end += unit;
        const bool hasEol = end + unit <= bytes.size();
        qsizetype textEnd = end;
        if (hasEol && textEnd - unit >= start && unitIs(textEnd - unit, '\r'))
            textEnd -= unit;
        if (hasEol && !eolSeen) {
            eol_ = textEnd < end ? QStringLiteral("\r\n") : QStringLiteral("\n");
            eolSeen = true;
        }
        const qsizetype next = hasEol ? end + unit : bytes.size();
        const QByteArray content = bytes.mid(start, textEnd - start);
        QString text;
        if (encoding_ == Encoding::Gb18030) {
            QStringDecoder gb("GB18030");
            text = gb.decode(content);
        } else {
            QStringDecoder decoder(decoderEncoding, QStringDecoder::Flag::Stateless);
            text = decoder.decode(content);
        }
        lines_.append({text, bytes.mid(start, next - start)});
        start = next;
    }
}

QByteArray IniFile::encode(const QString& text) const
{
    switch (encoding_) {
    case Encoding::Utf8:
        return text.toUtf8();
    case Encoding::Gb18030: {
        QStringEncoder gb("GB18030");
        return gb.encode(text);
    }
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
        QStringEncoder utf16(encoding_ == Encoding::Utf16LE ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE);
        return utf16.encode(text);
    }
    }
    return {};
}

bool IniFile::save() const
{
    if (unreadable_)
        return false;
    QByteArray bytes = bom_;
    for (const Line& line : lines_)
        bytes += line.raw.isEmpty() ? encode(line.text + eol_) : line.raw;
    // A file the reader would refuse would lose every key, not just this one.
    if (bytes.size() > kMaxBytes)
        return false;
    QSaveFile f(fileName_);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(bytes) != bytes.size())
        return false;
    return f.commit();
}

// A new line at `at`; a last line without a line ending gets one first. In UTF-16 a last half code unit
// becomes the replacement character it was read as: what follows stays aligned, and the line reads as
// before (completing the half unit could turn it into a different line, even a section header).
void IniFile::insertLine(int at, const QString& text)
{
    if (at > 0) {
        QByteArray& before = lines_[at - 1].raw;
        const QByteArray lf = encode(QStringLiteral("\n"));
        if (!before.isEmpty() && (!before.endsWith(lf) || before.size() % lf.size() != 0)) {
            if (before.size() % lf.size() != 0) {
                before.chop(1);
                before += encode(QString(QChar::ReplacementCharacter));
            }
            before += encode(eol_);
        }
    }
    lines_.insert(at, {text, {}});
}

int IniFile::sectionLine(const QString& section) const
{
    for (int i = 0; i < lines_.size(); ++i) {
        const QString t = lines_[i].text.trimmed();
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
        const QString t = lines_[i].text.trimmed();
        if (isSectionHeader(t))
            break;
        QString k, v;
        if (splitKeyLine(lines_[i].text, k, v) && sameName(k, key))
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
    splitKeyLine(lines_[i].text, k, v);
    return v;
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    // A line break would start a line of its own, even a section or key that hides the real one.
    for (const QString* text : {&section, &key, &value})
        if (text->contains(u'\r') || text->contains(u'\n'))
            return false;
    // What is in memory follows the file: a refused write leaves both as they were.
    const QList<Line> before = lines_;
    if (write(section, key, value))
        return true;
    lines_ = before;
    return false;
}

bool IniFile::write(const QString& section, const QString& key, const QString& value)
{
    const int existing = keyLine(section, key);
    if (existing >= 0) {
        Line& line = lines_[existing];
        QString k, v;
        splitKeyLine(line.text, k, v);
        // The line keeps its own ending.
        QByteArray ending;
        for (const QString& e : {QStringLiteral("\r\n"), QStringLiteral("\n")})
            if (ending.isEmpty() && line.raw.endsWith(encode(e)))
                ending = encode(e);
        line.text = k + u'=' + value;
        if (!line.raw.isEmpty())
            line.raw = encode(line.text) + ending;
        return save();
    }
    const int start = sectionLine(section);
    if (start < 0) {
        insertLine(int(lines_.size()), u'[' + section + u']');
        insertLine(int(lines_.size()), key + u'=' + value);
        return save();
    }
    // After the section's last non-blank line, so that a blank line before the next section stays.
    int last = start;
    for (int i = start + 1; i < lines_.size(); ++i) {
        const QString t = lines_[i].text.trimmed();
        if (isSectionHeader(t))
            break;
        if (!t.isEmpty())
            last = i;
    }
    insertLine(last + 1, key + u'=' + value);
    return save();
}

} // namespace zkw
