/*
 * Picks the reader or writer for a workbook by its format and puts finished files in place of old
 * ones. A read settles the format from the extension, or from the first bytes when the extension
 * says nothing, and passes on to the reader in namespace io. The writeWorkbook overloads and
 * rewriteWorkbook meet in writeAs, which checks the sheet against the format's limits before
 * anything touches the disk. Both formats go to a temporary file first: QSaveFile handles that for
 * Excel 97, writePackageReplacing for Excel 2007.
 */
#include "Workbook.h"

#include "WorkbookIo.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cstdio>

namespace zkw::workbook {

namespace {

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

bool fitsFormat(const Sheet& sheet, Format format, QString* error)
{
    const int maxRows = format == Format::Excel97 ? kExcel97MaxRows : kExcel2007MaxRows;
    const int maxCols = format == Format::Excel97 ? kExcel97MaxColumns : kExcel2007MaxColumns;
    int cols = 0;
    // Rows differ in length, so the widest decides. Cells that only carry a style count too: one
    // at row index 65536 makes usedRowCount() 65537 and rules out Excel 97.
    for (int r = 0; r < sheet.usedRowCount(); ++r)
        cols = std::max(cols, sheet.usedColumnCount(r));
    if (sheet.usedRowCount() > maxRows || cols > maxCols) {
        setError(error, QStringLiteral("工作表超出该格式允许的行数或列数"));
        return false;
    }
    return true;
}

} // namespace

namespace io {

std::optional<QByteArray> readFileWithin(const QString& fileName, QString* error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, file.errorString());
        return std::nullopt;
    }
    // Checked before readAll(), so an oversized file is not loaded; exactly 209715200 bytes still
    // pass.
    if (file.size() > ReadBudget::kBytes) {
        setError(error, ReadBudget::refusal());
        return std::nullopt;
    }
    return file.readAll();
}

QString storedSheetName(const Sheet& sheet)
{
    QString name = sheet.name();
    // Each forbidden character becomes one underscore, so the length stays the same: "Q1/Q2" is
    // stored as "Q1_Q2".
    for (const QChar c : QStringLiteral("[]:*?/\\"))
        name.replace(c, u'_');
    name = name.left(31);
    return name.isEmpty() ? QStringLiteral("Sheet1") : name;
}

} // namespace io

std::optional<Format> formatOfFileName(const QString& fileName)
{
    // suffix() is what follows the last dot: "list.2.XLS" gives "xls".
    const QString ext = QFileInfo(fileName).suffix().toLower();
    if (ext == u"xls" || ext == u"xlm")
        return Format::Excel97;
    if (ext == u"xlsx" || ext == u"xlsm")
        return Format::Excel2007;
    return std::nullopt;
}

Format writeFormatOf(const QString& fileName)
{
    return formatOfFileName(fileName).value_or(Format::Excel2007);
}

std::optional<Sheet> readWorkbook(const QString& fileName, QString* error)
{
    // A known extension settles it without a look at the content, so a package named .xls still
    // goes to the Excel 97 reader.
    if (const auto format = formatOfFileName(fileName))
        return readWorkbook(fileName, *format, error);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, file.errorString());
        return std::nullopt;
    }
    const QByteArray head = file.read(4);
    // The signatures of a compound file and, below, a ZIP archive. A file of under four bytes
    // gives a shorter head, which cannot match here.
    if (head == QByteArray("\xD0\xCF\x11\xE0", 4))
        return readWorkbook(fileName, Format::Excel97, error);
    if (head.startsWith("PK"))
        return readWorkbook(fileName, Format::Excel2007, error);
    setError(error, QStringLiteral("文件不是Excel工作簿"));
    return std::nullopt;
}

std::optional<Sheet> readWorkbook(const QString& fileName, Format format, QString* error)
{
    // A directory is not a file either and gets the same message.
    if (!QFileInfo(fileName).isFile()) {
        setError(error, QStringLiteral("文件不存在"));
        return std::nullopt;
    }
    return format == Format::Excel97 ? io::readXls(fileName, error) : io::readXlsx(fileName, error);
}

namespace {

bool writeAs(const Sheet& sheet, const QString& fileName, Format format, bool textsInCells, QString* error)
{
    if (!fitsFormat(sheet, format, error))
        return false;
    if (format == Format::Excel97) {
        const QByteArray stream = io::biffWorkbookStream(sheet, error);
        if (stream.isEmpty())
            return false;
        // QSaveFile replaces the target only in commit(); when any of the three steps fails, the
        // old file stays.
        QSaveFile file(fileName);
        if (!file.open(QIODevice::WriteOnly) || file.write(io::compoundFile(stream)) < 0 || !file.commit()) {
            setError(error, file.errorString());
            return false;
        }
        return true;
    }
    // The callback holds the sheet by reference, which works because it is called before
    // writePackageReplacing returns.
    return io::writePackageReplacing(
        fileName,
        [&sheet, textsInCells](const QString& tempName, bool macroEnabled, QString* err) {
            return io::writeXlsx(sheet, tempName, macroEnabled, err, textsInCells);
        },
        error);
}

} // namespace

bool writeWorkbook(const Sheet& sheet, const QString& fileName, QString* error)
{
    return writeWorkbook(sheet, fileName, writeFormatOf(fileName), error);
}

bool writeWorkbook(const Sheet& sheet, const QString& fileName, Format format, QString* error)
{
    return writeAs(sheet, fileName, format, false, error);
}

bool rewriteWorkbook(const Sheet& sheet, const QString& fileName, QString* error)
{
    return writeAs(sheet, fileName, writeFormatOf(fileName), true, error);
}

namespace io {

bool writePackageReplacing(const QString& fileName,
                           const std::function<bool(const QString& tempName, bool macroEnabled, QString* error)>& write,
                           QString* error)
{
    // The writer library writes to a path: a temporary file beside the target, renamed when complete.
    QString tempName;
    {
        // The same directory keeps the later rename within one file system. The block's end closes
        // the file but, with auto-removal off, leaves it on disk for the writer to fill; from then
        // on each failure path has to delete it.
        QTemporaryFile temp(QFileInfo(fileName).absolutePath() + QStringLiteral("/.zkw-XXXXXX.xlsx"));
        temp.setAutoRemove(false);
        if (!temp.open()) {
            setError(error, temp.errorString());
            return false;
        }
        tempName = temp.fileName();
    }
    // Taken from the target's name, since the temporary one ends in .xlsx whatever is being
    // written.
    const bool macroEnabled = QFileInfo(fileName).suffix().compare(u"xlsm", Qt::CaseInsensitive) == 0;
    if (!write(tempName, macroEnabled, error)) {
        QFile::remove(tempName);
        return false;
    }
    // On POSIX systems std::rename replaces an existing target in one step, where QFile::rename
    // would refuse.
    if (std::rename(QFile::encodeName(tempName).constData(), QFile::encodeName(fileName).constData()) != 0) {
        setError(error, QStringLiteral("无法替换文件"));
        QFile::remove(tempName);
        return false;
    }
    // QTemporaryFile creates its files for the owner alone and the rename carries that over; this
    // makes the result 0644.
    QFile::setPermissions(fileName, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return true;
}

} // namespace io

} // namespace zkw::workbook
