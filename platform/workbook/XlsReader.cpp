// The Excel 97 reader: freexl gives each cell's value, and a date cell already as text; number formats,
// widths and merges come from the workbook stream (XlsLayout.cpp).

#include "NumberFormat.h"
#include "WorkbookIo.h"

#include <QFile>

#include <freexl.h>

#include <cmath>

namespace zkw::workbook::io {

namespace {

class FreexlHandle {
public:
    ~FreexlHandle()
    {
        if (handle)
            freexl_close(handle);
    }
    const void* handle = nullptr;
};

void setDateCell(Sheet& sheet, int row, int col, unsigned char type, const QString& text)
{
    QDateTime dt;
    QString format;
    if (type == FREEXL_CELL_DATE) {
        dt = QDateTime(QDate::fromString(text, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
        format = QStringLiteral("yyyy-mm-dd");
    } else if (type == FREEXL_CELL_DATETIME) {
        dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        format = QStringLiteral("yyyy-mm-dd hh:mm:ss");
    } else {
        dt = QDateTime(QDate(1899, 12, 31), QTime::fromString(text, QStringLiteral("hh:mm:ss")));
        format = QStringLiteral("hh:mm:ss");
    }
    if (!dt.isValid()) {
        sheet.setText(row, col, text);
        return;
    }
    double serial = serialFromDateTime(dt);
    if (type == FREEXL_CELL_TIME)
        serial -= std::floor(serial);
    sheet.setNumber(row, col, serial);
    CellStyle style;
    style.numberFormat = format;
    sheet.setStyle(row, col, style);
}

} // namespace

std::optional<Sheet> readXls(const QString& fileName, QString* error)
{
    FreexlHandle xls;
    int rc = freexl_open(QFile::encodeName(fileName).constData(), &xls.handle);
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (rc == FREEXL_OK)
        rc = freexl_select_active_worksheet(xls.handle, 0);
    if (rc == FREEXL_OK)
        rc = freexl_worksheet_dimensions(xls.handle, &rows, &cols);
    if (rc != FREEXL_OK) {
        if (error)
            *error = QStringLiteral("freexl error %1").arg(rc);
        return std::nullopt;
    }
    Sheet sheet;
    const char* sheetName = nullptr;
    if (freexl_get_worksheet_name(xls.handle, 0, &sheetName) == FREEXL_OK && sheetName)
        sheet.setName(QString::fromUtf8(sheetName));
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue value;
            if (freexl_get_cell_value(xls.handle, r, c, &value) != FREEXL_OK)
                continue;
            const int row = int(r), col = int(c);
            switch (value.type) {
            case FREEXL_CELL_INT:
                sheet.setNumber(row, col, value.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                sheet.setNumber(row, col, value.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                sheet.setText(row, col, QString::fromUtf8(value.value.text_value));
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                setDateCell(sheet, row, col, value.type, QString::fromUtf8(value.value.text_value));
                break;
            default:
                break;
            }
        }
    }
    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly))
        readXlsLayout(file.readAll(), sheet.name(), sheet);
    return sheet;
}

} // namespace zkw::workbook::io
