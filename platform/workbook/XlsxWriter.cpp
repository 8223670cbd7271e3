// The Excel 2007 writer, through libxlsxwriter.

#include "WorkbookIo.h"

#include <QFile>

#include <xlsxwriter.h>
#include <zip.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace zkw::workbook::io {

namespace {

uint8_t lxwAlign(HAlign a)
{
    switch (a) {
    case HAlign::Left: return LXW_ALIGN_LEFT;
    case HAlign::Center: return LXW_ALIGN_CENTER;
    case HAlign::Right: return LXW_ALIGN_RIGHT;
    case HAlign::Fill: return LXW_ALIGN_FILL;
    case HAlign::Justify: return LXW_ALIGN_JUSTIFY;
    case HAlign::CenterAcross: return LXW_ALIGN_CENTER_ACROSS;
    case HAlign::Distributed: return LXW_ALIGN_DISTRIBUTED;
    case HAlign::General: break;
    }
    return LXW_ALIGN_NONE;
}

uint8_t lxwVAlign(VAlign a)
{
    switch (a) {
    case VAlign::Top: return LXW_ALIGN_VERTICAL_TOP;
    case VAlign::Center: return LXW_ALIGN_VERTICAL_CENTER;
    case VAlign::Justify: return LXW_ALIGN_VERTICAL_JUSTIFY;
    case VAlign::Distributed: return LXW_ALIGN_VERTICAL_DISTRIBUTED;
    case VAlign::Bottom: break;
    }
    return LXW_ALIGN_NONE;
}

lxw_format* makeFormat(lxw_workbook* wb, const CellStyle& s)
{
    if (s == CellStyle{})
        return nullptr;
    lxw_format* f = workbook_add_format(wb);
    if (!s.numberFormat.isEmpty())
        format_set_num_format(f, s.numberFormat.toUtf8().constData());
    if (s.hAlign != HAlign::General)
        format_set_align(f, lxwAlign(s.hAlign));
    if (s.vAlign != VAlign::Bottom)
        format_set_align(f, lxwVAlign(s.vAlign));
    if (s.wrap)
        format_set_text_wrap(f);
    if (s.bold)
        format_set_bold(f);
    if (s.fontSize > 0)
        format_set_font_size(f, s.fontSize);
    if (s.fill) {
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, *s.fill);
    }
    if (s.border)
        format_set_border(f, LXW_BORDER_THIN);
    return f;
}

// The model keeps widths as both file formats store them, cell padding included; the library takes the
// width Excel shows and adds the padding (5 pixels of 7-pixel characters) itself.
double libraryWidth(int width256)
{
    const double stored = width256 / 256.0;
    return stored > 12.0 / 7 ? stored - 5.0 / 7 : stored / 2;
}

// A package named .xlsm must say so in its content types, or Excel refuses to open it.
bool markMacroEnabled(const QString& fileName, QString* error)
{
    int zipError = 0;
    zip_t* zip = zip_open(QFile::encodeName(fileName).constData(), 0, &zipError);
    if (!zip)
        return false;
    const char* part = "[Content_Types].xml";
    zip_stat_t st;
    zip_file_t* f = nullptr;
    QByteArray data;
    if (zip_stat(zip, part, 0, &st) == 0 && (f = zip_fopen(zip, part, 0))) {
        data.resize(qsizetype(st.size));
        zip_fread(f, data.data(), st.size);
        zip_fclose(f);
    }
    data.replace("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml",
                 "application/vnd.ms-excel.sheet.macroEnabled.main+xml");
    auto* buffer = static_cast<char*>(malloc(size_t(data.size())));
    memcpy(buffer, data.constData(), size_t(data.size()));
    zip_source_t* source = zip_source_buffer(zip, buffer, zip_uint64_t(data.size()), 1);
    const zip_int64_t index = zip_name_locate(zip, part, 0);
    if (!source || index < 0 || zip_file_replace(zip, zip_uint64_t(index), source, 0) != 0) {
        if (source)
            zip_source_free(source);
        zip_discard(zip);
        if (error)
            *error = QStringLiteral("无法将工作簿设为启用宏的格式");
        return false;
    }
    return zip_close(zip) == 0;
}

// A text cell: empty as a blank (keeping its style), longer than a cell holds cut to the limit.
void writeText(lxw_worksheet* ws, lxw_row_t row, lxw_col_t col, QStringView text, lxw_format* f)
{
    if (text.isEmpty())
        worksheet_write_blank(ws, row, col, f);
    else
        worksheet_write_string(ws, row, col, text.left(32767).toUtf8().constData(), f);
}

bool closeWorkbook(lxw_workbook* wb, const QString& fileName, bool macroEnabled, QString* error)
{
    const lxw_error rc = workbook_close(wb);
    if (rc != LXW_NO_ERROR) {
        if (error)
            *error = QString::fromUtf8(lxw_strerror(rc));
        return false;
    }
    return !macroEnabled || markMacroEnabled(fileName, error);
}

} // namespace

bool writeXlsx(const Sheet& sheet, const QString& fileName, bool macroEnabled, QString* error, bool textsInCells)
{
    // Row by row, the library keeps neither every cell nor a table of every text until the end, which was
    // most of a large sheet's write. Merged ranges are written first, over rows written later, so a sheet
    // with them is kept whole.
    const bool byRow = textsInCells && sheet.merges().isEmpty();
    lxw_workbook_options options{};
    options.constant_memory = byRow ? LXW_TRUE : LXW_FALSE;
    lxw_workbook* wb = workbook_new_opt(QFile::encodeName(fileName).constData(), &options);
    if (!wb) {
        if (error)
            *error = QStringLiteral("无法创建工作簿");
        return false;
    }
    lxw_worksheet* ws = workbook_add_worksheet(wb, storedSheetName(sheet).toUtf8().constData());
    std::vector<lxw_format*> formats;
    for (const CellStyle& s : sheet.styles())
        formats.push_back(makeFormat(wb, s));

    for (int c = 0; c < sheet.columnWidthCount(); ++c)
        if (sheet.columnWidth(c) > 0)
            worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), libraryWidth(sheet.columnWidth(c)), nullptr);
    // Merges first: merge_range blanks the range, the cells below then write their values over it.
    for (const CellRange& m : sheet.merges())
        worksheet_merge_range(ws, lxw_row_t(m.firstRow), lxw_col_t(m.firstCol), lxw_row_t(m.lastRow),
                              lxw_col_t(m.lastCol), "", formats[size_t(sheet.cell(m.firstRow, m.firstCol).style)]);

    // A row's height goes with the row, before its cells, as writing row by row needs it.
    const int rows = std::max(sheet.usedRowCount(), sheet.rowHeightCount());
    for (int r = 0; r < rows; ++r) {
        if (sheet.rowHeight(r) > 0)
            worksheet_set_row(ws, lxw_row_t(r), sheet.rowHeight(r), nullptr);
        const int columns = sheet.usedColumnCount(r);
        for (int c = 0; c < columns; ++c) {
            const Cell& cell = sheet.cell(r, c);
            lxw_format* f = formats[size_t(cell.style)];
            const auto row = lxw_row_t(r);
            const auto col = lxw_col_t(c);
            switch (cell.kind) {
            case CellKind::Text:
            case CellKind::Error:
                writeText(ws, row, col, cell.text, f);
                break;
            case CellKind::Number:
                worksheet_write_number(ws, row, col, cell.number, f);
                break;
            case CellKind::Boolean:
                worksheet_write_boolean(ws, row, col, cell.number != 0, f);
                break;
            case CellKind::Empty:
                if (f)
                    worksheet_write_blank(ws, row, col, f);
                break;
            }
        }
    }
    return closeWorkbook(wb, fileName, macroEnabled, error);
}

XlsxRowWriter::XlsxRowWriter(const QString& fileName, const QString& sheetName) : fileName_(fileName)
{
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    book_ = workbook_new_opt(QFile::encodeName(fileName).constData(), &options);
    if (book_)
        sheet_ = workbook_add_worksheet(book_, sheetName.toUtf8().constData());
}

XlsxRowWriter::~XlsxRowWriter()
{
    // Never completed: the library still owns the workbook and its temporary files.
    if (book_)
        workbook_close(book_);
}

lxw_format* XlsxRowWriter::format(const CellStyle& style)
{
    if (style == CellStyle{})
        return nullptr;
    for (const auto& [s, f] : formats_)
        if (s == style)
            return f;
    formats_.emplace_back(style, makeFormat(book_, style));
    return formats_.back().second;
}

void XlsxRowWriter::text(int row, int col, const QString& text, const CellStyle& style)
{
    writeText(sheet_, lxw_row_t(row), lxw_col_t(col), text, format(style));
}

void XlsxRowWriter::number(int row, int col, double value, const CellStyle& style)
{
    worksheet_write_number(sheet_, lxw_row_t(row), lxw_col_t(col), value, format(style));
}

void XlsxRowWriter::setColumnWidth(int col, int width256)
{
    if (width256 > 0)
        worksheet_set_column(sheet_, lxw_col_t(col), lxw_col_t(col), libraryWidth(width256), nullptr);
}

bool XlsxRowWriter::close(bool macroEnabled, QString* error)
{
    if (!book_) {
        if (error)
            *error = QStringLiteral("无法创建工作簿");
        return false;
    }
    return closeWorkbook(std::exchange(book_, nullptr), fileName_, macroEnabled, error);
}

} // namespace zkw::workbook::io
