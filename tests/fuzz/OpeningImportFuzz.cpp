// The batch opening import's rows on any workbook bytes (a first byte choosing .xlsx or .xls) over a unit
// with a basic and a supplementary account, deposit parameters and three staff: rows are read as the import
// runs them (an empty row or the first refused row ends the run); a refused row adds nothing, a taken one
// has the list's shape with the sheet's name and ID; the reader writes no row. Never a crash.

#include "DbFuzzSupport.h"
#include "OpeningImport.h"
#include "SheetInput.h"
#include "YJCECal.h"

namespace {

void fill(zkw::db::Connection& conn)
{
    SysInfo.DateTime = QStringLiteral("20240615");
    JCJSRows = {{"202001", "203012", "36549", "2590", "2590", "12|10|8|7|5", "5|3|1", "1", "2024", ""}};
    conn.execScript(QStringLiteral(
        "insert into tb07_unit (zhlx, unit_code, last_pay_month, jcbl, wt_flag, lastpaytime) "
        "values ('10', '887460931205', '202405', '12', '0', '20240610093000');"
        "insert into tb07_unit (zhlx, unit_code, last_pay_month, jcbl, wt_flag, lastpaytime) "
        "values ('20', '209887460931', '202404', '5', '1', '20240510093000');"));
    const char* const staff[][5] = {{"123456789012", "张三", "110101199003070011", "6000", "010"},
                                    {"123456789024", "李四", "110101198512121230", "0", "010"},
                                    {"123456789036", "王五", "320102198808080883", "5000", "020"}};
    for (const auto& s : staff) {
        conn.exec(QStringLiteral("insert into tb02_private (zhlx, pri_account, pri_account1, name, hj_state) "
                                 "values ('10', ?, ?, ?, ?)"),
                  {s[0], s[0], QString::fromUtf8(s[1]), s[4]});
        conn.exec(QStringLiteral("insert into tb01_private_basic (pri_account, id_card_num, name, salary, "
                                 "permanent_residence) values (?, ?, ?, ?, '11')"),
                  {s[0], s[2], QString::fromUtf8(s[1]), s[3]});
    }
}

zkwfuzz::FuzzDataModule* db;

} // namespace

// The database is made before the inputs, outside their time limit.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    db = new zkwfuzz::FuzzDataModule(fill);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<zkw::workbook::Sheet> sheet = zkwfuzz::sheetInput(data, size, QStringLiteral("opening"));
    if (!sheet)
        return 0;
    OpeningImportContext context;
    const int last = zkwfuzz::lastImportRow(*sheet);
    for (int row = 1; row <= last; ++row) {
        bool blank = true;
        for (int c = 0; c < 7 && blank; ++c)
            blank = sheet->text(row, c).trimmed().isEmpty();
        if (blank)
            break;
        QStringList out;
        if (!ReadOpeningImportRow(*sheet, row, context, out)) {
            zkwfuzz::check(out.isEmpty());
            break;
        }
        zkwfuzz::check(out.size() == kBatchColumns && out[kColName] == sheet->text(row, 0).trimmed() &&
                       out[kColId] == sheet->text(row, 1).trimmed() && out[kColDate].size() == 8 &&
                       (out[kColType] == QStringLiteral("基本") || out[kColType] == QStringLiteral("补充")));
    }
    zkwfuzz::check(db->untouched());
    return 0;
}
