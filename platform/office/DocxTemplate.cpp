/*
 * Fills in a Word template: open() reads the package's main part into a DOM, the editing methods
 * change it in memory, and saveAs() puts it into a new package. Only the template's path is kept,
 * so saveAs() reads that file again and takes the other parts from it; it must still be there
 * then. Size and nesting are checked before the DOM is built. Placeholders are matched inside
 * single w:t elements, and tables, rows and cells are numbered from 1.
 */
#include "DocxTemplate.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>

#include <zip.h>

#include <cstdlib>
#include <cstring>

namespace zkw::office {

namespace {

const char kMainPart[] = "word/document.xml";
// This limit is for the packed file and the next one for the unpacked part: a small archive can
// unpack to far more than its own size.
constexpr qint64 kMaxPackageBytes = 64ll * 1024 * 1024;
constexpr qsizetype kMaxPartBytes = 64 * 1024 * 1024;
constexpr int kMaxDepth = 256;

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// Direct children only, so the rows and cells of a table nested in a cell are not mixed with those
// of the outer one.
QList<QDomElement> childElements(const QDomElement& parent, const QString& tag)
{
    QList<QDomElement> out;
    for (QDomElement e = parent.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag))
        out << e;
    return out;
}

// Copied out of the QDomNodeList, which follows changes of the tree, so that callers may edit
// while they loop.
QList<QDomElement> allElements(const QDomDocument& doc, const QString& tag)
{
    QList<QDomElement> out;
    const QDomNodeList nodes = doc.elementsByTagName(tag);
    for (int i = 0; i < nodes.size(); ++i)
        out << nodes.at(i).toElement();
    return out;
}

// Joins the w:t elements at any depth; tabs and line breaks are elements of their own and add
// nothing.
QString elementText(const QDomElement& e)
{
    QString text;
    const QDomNodeList nodes = e.elementsByTagName(QStringLiteral("w:t"));
    for (int i = 0; i < nodes.size(); ++i)
        text += nodes.at(i).toElement().text();
    return text;
}

void setRunText(QDomDocument& doc, QDomElement& t, const QString& text)
{
    while (t.hasChildNodes())
        t.removeChild(t.firstChild());
    t.appendChild(doc.createTextNode(text));
    // Without this attribute Word drops spaces at the start and end of the text.
    t.setAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
}

// The page break goes into the paragraph properties, where it must come after a paragraph style, keepNext
// and keepLines.
void breakPageBefore(QDomDocument& doc, QDomElement& paragraph)
{
    QDomElement pPr = paragraph.firstChildElement(QStringLiteral("w:pPr"));
    // The properties have to be the paragraph's first child.
    if (pPr.isNull()) {
        pPr = doc.createElement(QStringLiteral("w:pPr"));
        paragraph.insertBefore(pPr, paragraph.firstChild());
    }
    // The tags are tried in schema order, so this ends as the last one present. With none of them
    // the break becomes the first property.
    QDomNode after;
    for (const char* tag : {"w:pStyle", "w:keepNext", "w:keepLines"}) {
        const QDomElement e = pPr.firstChildElement(QString::fromLatin1(tag));
        if (!e.isNull())
            after = e;
    }
    const QDomElement pageBreak = doc.createElement(QStringLiteral("w:pageBreakBefore"));
    if (after.isNull())
        pPr.insertBefore(pageBreak, pPr.firstChild());
    else
        pPr.insertAfter(pageBreak, after);
}

// The size goes where the schema's order of run properties puts it (Word refuses a document otherwise):
// after the properties before it, in front of those that follow it.
void setFontSize(QDomDocument& doc, QDomElement& rPr, double points)
{
    static const QStringList after = {"w:highlight", "w:u", "w:effect", "w:bdr", "w:shd", "w:fitText",
                                      "w:vertAlign", "w:rtl", "w:cs", "w:em", "w:lang", "w:eastAsianLayout",
                                      "w:specVanish", "w:oMath", "w:rPrChange"};
    // The unit is half a point: 10.5 points are written as 21.
    const QString value = QString::number(qRound(points * 2));
    // w:szCs is handled first so that w:sz can be put in front of it. With w:rFonts and w:lang
    // present, the result is w:rFonts, w:sz, w:szCs, w:lang.
    for (const QString& tag : {QStringLiteral("w:szCs"), QStringLiteral("w:sz")}) {
        QDomElement e = rPr.firstChildElement(tag);
        if (e.isNull()) {
            e = doc.createElement(tag);
            QDomElement next = rPr.firstChildElement();
            while (!next.isNull() && !after.contains(next.tagName()) && !(tag == u"w:sz" && next.tagName() == u"w:szCs"))
                next = next.nextSiblingElement();
            if (next.isNull())
                rPr.appendChild(e);
            else
                rPr.insertBefore(e, next);
        }
        e.setAttribute(QStringLiteral("w:val"), value);
    }
}

// The package's main part, read up to the cap whatever size the archive declares.
std::optional<QByteArray> mainPart(const QByteArray& package, QString* why)
{
    zip_error_t ze;
    zip_error_init(&ze);
    // The bytes are not copied, so the package has to outlive the archive.
    zip_source_t* source = zip_source_buffer_create(package.constData(), zip_uint64_t(package.size()), 0, &ze);
    zip_t* zip = source ? zip_open_from_source(source, ZIP_RDONLY, &ze) : nullptr;
    zip_error_fini(&ze);
    if (!zip) {
        // A failed open leaves the source with this function; after a successful one the archive
        // frees it.
        if (source)
            zip_source_free(source);
        *why = QStringLiteral("不是有效的docx压缩包");
        return std::nullopt;
    }
    QByteArray xml;
    zip_file_t* f = zip_fopen(zip, kMainPart, 0);
    // When the package has no main part, `why` stays empty and open() reports its general message
    // alone.
    bool ok = f;
    while (ok) {
        const qsizetype had = xml.size();
        // Grows by 64 KB, reads, then shrinks to what came. The size is tested after each piece,
        // so at most 64 KB beyond the cap is ever held.
        xml.resize(had + (1 << 16));
        const zip_int64_t got = zip_fread(f, xml.data() + had, 1 << 16);
        xml.resize(had + std::max<qsizetype>(0, qsizetype(got)));
        if (got < 0 || xml.size() > kMaxPartBytes) {
            *why = got < 0 ? QStringLiteral("正文部件已损坏") : QStringLiteral("正文部件超过64 MB");
            ok = false;
        } else if (got == 0) {
            break;
        }
    }
    if (f)
        zip_fclose(f);
    zip_discard(zip);
    if (!ok)
        return std::nullopt;
    return xml;
}

// Well-formed and no deeper than a Word document goes (the DOM frees deep trees recursively).
bool wellNested(const QByteArray& xml, QString* why)
{
    QXmlStreamReader reader(xml);
    int depth = 0;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        // The root is level 1: 256 levels pass, the 257th is refused.
        if (token == QXmlStreamReader::StartElement && ++depth > kMaxDepth) {
            *why = QStringLiteral("元素嵌套超过%1层").arg(kMaxDepth);
            return false;
        }
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    // The loop also ends at a syntax error, so only this test tells a complete document from a
    // broken one.
    if (reader.hasError()) {
        *why = QStringLiteral("第%1行XML格式错误").arg(reader.lineNumber());
        return false;
    }
    return true;
}

} // namespace

std::optional<DocxDocument> DocxDocument::open(const QString& templateFile, QString* error)
{
    QFile file(templateFile);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxPackageBytes) {
        // The file is open here only if the size test failed, which tells the two causes apart.
        setError(error, file.isOpen() ? QStringLiteral("模板超过64 MB")
                                      : QStringLiteral("模板无法打开"));
        return std::nullopt;
    }
    QString why;
    const auto xml = mainPart(file.readAll(), &why);
    DocxDocument doc;
    doc.templateFile_ = templateFile;
    // The order matters: the part is read only if it exists, and the DOM is built only from XML
    // that passed wellNested(). If setContent() alone fails, `why` is still empty.
    if (!xml || !wellNested(*xml, &why) || !doc.doc_.setContent(*xml)) {
        setError(error, QStringLiteral("模板中没有可读的正文部件") +
                            (why.isEmpty() ? QString() : QStringLiteral("：") + why));
        return std::nullopt;
    }
    return doc;
}

// A placeholder that Word has split over several runs is not found and not counted, so a result of
// 0 can also mean that. The inserted text is not searched again.
int DocxDocument::replaceAll(const QString& placeholder, const QString& text)
{
    int count = 0;
    // Each QDomElement is a handle to the node in the tree, so editing the loop's copy changes the
    // document.
    for (QDomElement t : allElements(doc_, QStringLiteral("w:t"))) {
        QString s = t.text();
        const int n = int(s.count(placeholder));
        if (n == 0)
            continue;
        s.replace(placeholder, text);
        setRunText(doc_, t, s);
        count += n;
    }
    return count;
}

// Repeated calls fill equal placeholders one after another in document order, for instance on the
// pages made by repeatPage(). A text that contains the placeholder would itself be found by the
// next call.
bool DocxDocument::replaceFirst(const QString& placeholder, const QString& text)
{
    for (QDomElement t : allElements(doc_, QStringLiteral("w:t"))) {
        QString s = t.text();
        const qsizetype at = s.indexOf(placeholder);
        if (at < 0)
            continue;
        s.replace(at, placeholder.size(), text);
        setRunText(doc_, t, s);
        return true;
    }
    return false;
}

// Adds `copies` pages to the one present, so 2 makes three in all, and 0 changes nothing. The
// pages are cloned as they stand: values filled in earlier are repeated, so those that differ per
// page are set afterwards.
void DocxDocument::repeatPage(int copies)
{
    QDomElement body = doc_.documentElement().firstChildElement(QStringLiteral("w:body"));
    // Listed before anything is added, so that the copies are not copied in turn.
    QList<QDomNode> page;
    QDomNode sectPr;
    for (QDomNode n = body.firstChild(); !n.isNull(); n = n.nextSibling()) {
        // The section properties have to stay the body's last child; they are not repeated, and
        // the copies go in front of them.
        if (n.isElement() && n.toElement().tagName() == u"w:sectPr")
            sectPr = n;
        else
            page << n;
    }
    for (int i = 0; i < copies; ++i) {
        bool first = true;
        for (const QDomNode& n : page) {
            QDomNode copy = n.cloneNode(true);
            // The page break is set on the first top-level paragraph of each copy, so the page is
            // expected to begin with one.
            if (first && copy.isElement() && copy.toElement().tagName() == u"w:p") {
                QDomElement p = copy.toElement();
                breakPageBefore(doc_, p);
                first = false;
            }
            if (sectPr.isNull())
                body.appendChild(copy);
            else
                body.insertBefore(copy, sectPr);
        }
    }
}

int DocxDocument::tableCount() const
{
    return int(doc_.elementsByTagName(QStringLiteral("w:tbl")).size());
}

// Tables count in document order with nested ones included, as in tableCount(). A cell merged
// across columns is one w:tc and counts once. A number out of range gives a null element.
QDomElement DocxDocument::cell(int table, int row, int col) const
{
    const QDomNodeList tables = doc_.elementsByTagName(QStringLiteral("w:tbl"));
    if (table < 1 || table > tables.size())
        return {};
    const auto rows = childElements(tables.at(table - 1).toElement(), QStringLiteral("w:tr"));
    if (row < 1 || row > rows.size())
        return {};
    const auto cells = childElements(rows.at(row - 1), QStringLiteral("w:tc"));
    if (col < 1 || col > cells.size())
        return {};
    return cells.at(col - 1);
}

// Keeps the cell's first paragraph with its properties and replaces its runs by a single one; the
// other paragraphs are removed. Returns false, with nothing changed, when there is no such cell.
bool DocxDocument::setCellText(int table, int row, int col, const QString& text, double fontPoints)
{
    QDomElement tc = cell(table, row, col);
    if (tc.isNull())
        return false;
    auto paragraphs = childElements(tc, QStringLiteral("w:p"));
    QDomElement p = paragraphs.isEmpty() ? doc_.createElement(QStringLiteral("w:p")) : paragraphs.takeFirst();
    // Only a paragraph created just now has no parent yet.
    if (p.parentNode().isNull())
        tc.appendChild(p);
    for (const QDomElement& extra : paragraphs)
        tc.removeChild(extra);
    QDomElement rPr;
    for (QDomElement r : childElements(p, QStringLiteral("w:r"))) {
        // Cloned before its run is removed, so the new text keeps the old formatting. If this run
        // has no properties, the next one is asked.
        if (rPr.isNull())
            rPr = r.firstChildElement(QStringLiteral("w:rPr")).cloneNode(true).toElement();
        p.removeChild(r);
    }
    QDomElement run = doc_.createElement(QStringLiteral("w:r"));
    // With 0 or less the size stays as the template has it.
    if (fontPoints > 0) {
        if (rPr.isNull())
            rPr = doc_.createElement(QStringLiteral("w:rPr"));
        setFontSize(doc_, rPr, fontPoints);
    }
    // Run properties have to come before the run's text.
    if (!rPr.isNull())
        run.appendChild(rPr);
    QDomElement t = doc_.createElement(QStringLiteral("w:t"));
    setRunText(doc_, t, text);
    run.appendChild(t);
    p.appendChild(run);
    return true;
}

// Paragraphs are joined without a separator: "ab" and "cd" read as "abcd".
QString DocxDocument::cellText(int table, int row, int col) const
{
    return elementText(cell(table, row, col));
}

// Paragraphs in table cells give lines of their own, and empty ones give empty lines. The text of
// a paragraph nested in another, as in a text box, appears in both lines.
QString DocxDocument::text() const
{
    QStringList paragraphs;
    for (const QDomElement& p : allElements(doc_, QStringLiteral("w:p")))
        paragraphs << elementText(p);
    return paragraphs.join(u'\n');
}

// The target file stays as it was until the final commit, so a failure at any step leaves an
// earlier document in place.
bool DocxDocument::saveAs(const QString& fileName, QString* error) const
{
    QFile in(templateFile_);
    QSaveFile out(fileName);
    // The output is opened last, so nothing is created when the template cannot be used.
    if (!in.open(QIODevice::ReadOnly) || in.size() > kMaxPackageBytes || !out.open(QIODevice::WriteOnly)) {
        setError(error, QStringLiteral("文档无法写入"));
        return false;
    }
    // The template's package with its main part replaced, built in memory and written in one go.
    const QByteArray package = in.readAll();
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* source = zip_source_buffer_create(package.constData(), zip_uint64_t(package.size()), 0, &ze);
    bool ok = false;
    QByteArray written;
    if (source) {
        if (zip_t* zip = zip_open_from_source(source, 0, &ze)) {
            zip_source_keep(source); // the archive holds it now; zip_close writes the new package into it
            // -1 adds no line breaks or indentation to the XML.
            const QByteArray xml = doc_.toByteArray(-1);
            char* buffer = static_cast<char*>(std::malloc(size_t(xml.size()) + 1));
            std::memcpy(buffer, xml.constData(), size_t(xml.size()));
            // The last argument hands the buffer to the source, which releases it with free();
            // that is why it comes from malloc(). If no source is made, it is still freed here.
            zip_source_t* part = zip_source_buffer(zip, buffer, zip_uint64_t(xml.size()), 1);
            if (!part)
                std::free(buffer);
            const zip_int64_t index = zip_name_locate(zip, kMainPart, 0);
            // Once replaced, the part belongs to the archive: a failing close must not free it again.
            const bool replaced = part && index >= 0 && zip_file_replace(zip, zip_uint64_t(index), part, 0) == 0;
            if (!replaced && part)
                zip_source_free(part);
            // A successful zip_close() also frees the archive; in the other cases it still exists
            // and has to be discarded.
            if (replaced && zip_close(zip) == 0)
                ok = true;
            else
                zip_discard(zip);
        }
        zip_stat_t st;
        // After the close the source holds the new package, so its size is asked for again and all
        // of it must come back in one read.
        if (ok && zip_source_stat(source, &st) == 0 && zip_source_open(source) == 0) {
            written.resize(qsizetype(st.size));
            ok = zip_source_read(source, written.data(), st.size) == zip_int64_t(st.size);
            zip_source_close(source);
        }
        // Right in both cases: after a successful open it drops the reference taken by
        // zip_source_keep(), and after a failed one the source was never handed over.
        zip_source_free(source);
    }
    zip_error_fini(&ze);
    // `ok` is tested first, so an incomplete package is not written. Without a commit, QSaveFile
    // discards its temporary file.
    if (!ok || out.write(written) != written.size() || !out.commit()) {
        setError(error, QStringLiteral("文档无法写入"));
        return false;
    }
    return true;
}

} // namespace zkw::office
