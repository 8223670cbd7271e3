// Draws the sample worksheet of each workbook import, as the format help shows it: `helppics IMAGEDIR`
// writes one picture per layout below into IMAGEDIR under the name the format help looks for.

#include "PictureTool.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <initializer_list>
#include <vector>

namespace {

// An initializer_list does not own its elements. It works here because kLayouts has static
// storage, which keeps the underlying arrays alive as long as the table; a Layout filled from
// temporaries inside a function and returned would point at dead arrays.
struct Layout {
    const char* file;
    // The headers fix the number of columns.
    std::initializer_list<const char*> headers;
    // A row with fewer cells than headers leaves the rest blank, and cells beyond the headers are
    // not drawn.
    std::initializer_list<std::initializer_list<const char*>> rows;
};

// One row per import; an import that gets its help adds its layout here.
const Layout kLayouts[] = {
    {"plkh.png",
     {"姓名", "身份证号", "账户类型", "基本账号", "补充比例", "工资", "填表日期"},
     {{"张晓明", "110105198805123016", "基本", "", "", "6500", "2024-03-01"},
      {"李红", "110108199208174521", "基本", "", "", "5200.5", "2024-03-01"},
      {"王建国", "110102198502032038", "补充", "100200300123", "5", "", "2024-03-01"}}},
    {"plzr.png",
     {"姓名", "证件号码", "账户类型", "公积金账号", "填表日期", "证件类型"},
     {{"张晓明", "110105198805123016", "基本公积金", "604172955205", "2024-03-01", "身份证"},
      {"李红", "110108199208174521", "补充公积金", "209604172956", "2024-03-01", "身份证"}}},
    {"ghzh.png",
     {"部门编号", "工号", "个人账号"},
     {{"01", "A0015", "604172953205"}, {"", "A0016", "604172954205"}, {"02", "B0103", "604172955205"}}},
    {"plqf.png",
     {"账户类型", "公积金账号", "姓名", "身份证号", "工资基数", "缴存比例", "填表日期"},
     {{"基本", "604172953205", "张晓明", "110105198805123016", "6500", "12", "2024-03-01"},
      {"基本", "604172954205", "李红", "110108199208174521", "5200.5", "12", "2024-03-01"},
      {"补充", "209604172953", "张晓明", "110105198805123016", "", "5", "2024-03-01"}}},
    {"plfc.png",
     {"账户类型", "公积金账号", "姓名", "身份证号码", "封存年月", "封存原因", "退工日期", "个人手机号码"},
     {{"基本", "604172955205", "张晓明", "110105198805123016", "2024-03", "终止劳动关系", "2024-02-29",
       "13800138000"},
      {"补充", "209604172956", "张晓明", "110105198805123016", "2024-03", "终止劳动关系", "2024-02-29", ""},
      {"基本", "604172956205", "李红", "110108199208174521", "2024-03", "终止劳动关系", "2024-03-15", ""}}},
    {"plzc.png",
     {"账户类型", "公积金账号", "姓名", "身份证号码"},
     {{"基本公积金", "604172955205", "张晓明", "110105198805123016"},
      {"补充公积金", "209604172956", "张晓明", "110105198805123016"},
      {"基本公积金", "604172956205", "李红", "110108199208174521"}}},
    {"pldzc.jpg",
     {"账户类型", "公积金账号", "姓名", "身份证号码", "业务类型"},
     {{"基本", "604172955205", "张晓明", "110105198805123016", "待转出停缴"},
      {"补充", "209604172956", "张晓明", "110105198805123016", "待转出停缴"},
      {"基本", "604172956205", "李红", "110108199208174521", "待转出停缴"}}},
    {"pldxh.jpg",
     {"账户类型", "公积金账号", "姓名", "身份证号码", "业务类型"},
     {{"基本", "604172957205", "王建国", "110105196304153015", "待销户停缴"},
      {"补充", "209604172958", "王建国", "110105196304153015", "待销户停缴"},
      {"基本", "604172958205", "赵秀兰", "110108196508224523", "待销户停缴"}}},
    {"plbj.jpg",
     {"账户类型", "公积金账号", "姓名", "身份证号码", "补缴原因", "起始时间1", "结束时间1", "缴存比例1",
      "月补缴金额1", "起始时间2", "结束时间2", "缴存比例2", "月补缴金额2"},
     {{"基本", "604172955205", "张晓明", "110105198805123016", "1", "202301", "202306", "12", "600", "202307",
       "202312", "12", "660"},
      {"基本", "604172956205", "李红", "110108199208174521", "2", "202401", "202403", "12", "500", "", "", "",
       ""}}},
    {"plzlbj.jpg",
     {"账户类型", "公积金账号", "姓名", "起始时间", "结束时间", "月补缴金额", "月补缴金额小计"},
     {{"基本", "604172955205", "张晓明", "2024-01", "2024-03", "600", "1800"},
      {"基本", "604172956205", "李红", "2024-02", "2024-02", "500", "500"},
      {"补充", "209604172956", "张晓明", "2024-01", "2024-03", "300", "900"}}},
    // The base adjustment: salaries, and the supplementary fund's fine-tune ratios.
    {"jstz.jpg",
     {"工号", "职工账号", "身份证号", "工资"},
     {{"A0015", "604172953205", "110105198805123016", "6500"},
      {"A0016", "604172954205", "110108199208174521", "5200.5"},
      {"B0103", "604172955205", "110102198502032038", "8000"}}},
    {"jstzwt.jpg",
     {"工号", "职工账号", "身份证号", "微调比例"},
     {{"A0015", "209604172954", "110105198805123016", "3"},
      {"A0016", "209604172955", "110108199208174521", "5"},
      {"B0103", "209604172956", "110102198502032038", "1"}}},
};

constexpr int kRowHeight = 26;
// Added on both sides of the measured text, so a column is 28 pixels wider than its longest cell.
constexpr int kPad = 14;
constexpr int kRowNumberWidth = 40;
const QColor kGrid(0xc8, 0xc8, 0xc8);
const QColor kHeaderFill(0xee, 0xee, 0xee);

// Collects the texts first, because the image size depends on the widest cell of each column. It
// then paints the fills, the texts over them and the grid lines last, so that no fill covers a
// line.
QImage draw(const Layout& layout)
{
    QFont font(QStringLiteral("WenQuanYi Zen Hei"));
    // A size in pixels keeps the text in step with the row height, which is in pixels too,
    // whatever the screen resolution.
    font.setPixelSize(14);
    QFont bold = font;
    bold.setBold(true);
    // Measures with the bold font for plain cells too. Bold text is usually the wider, so one set
    // of widths serves both.
    const QFontMetrics fm(bold);

    // Starts with one empty row, so that front() is valid and the headers become row 0, shown as
    // row 1 of the sheet.
    std::vector<QStringList> rows{{}};
    for (const char* h : layout.headers)
        rows.front() << QString::fromUtf8(h);
    for (const auto& r : layout.rows) {
        rows.emplace_back();
        for (const char* cell : r)
            rows.back() << QString::fromUtf8(cell);
    }
    // A header 28 pixels wide would need 28 + 28 = 56 and is raised to the minimum of 72; one of
    // 56 pixels gets 84.
    std::vector<int> widths;
    for (const QString& h : rows.front())
        widths.push_back(qMax(72, fm.horizontalAdvance(h) + 2 * kPad));
    // The second bound skips cells that have no header and therefore no entry in widths.
    for (const QStringList& r : rows)
        for (int c = 0; c < r.size() && c < int(widths.size()); ++c)
            widths[c] = qMax(widths[c], fm.horizontalAdvance(r[c]) + 2 * kPad);

    int width = kRowNumberWidth;
    for (const int w : widths)
        width += w;
    // One more row than there are texts, for the strip of column letters. Three data rows and the
    // header give 5 * 26 = 130.
    const int height = kRowHeight * int(rows.size() + 1);
    // The closing lines are drawn at x = width and y = height, and the extra pixel each way keeps
    // them inside the image.
    QImage image(width + 1, height + 1, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(font);

    // The column letters and the row numbers, as a spreadsheet shows them.
    p.fillRect(0, 0, width, kRowHeight, kHeaderFill);
    p.fillRect(0, 0, kRowNumberWidth, height, kHeaderFill);
    int x = kRowNumberWidth;
    for (int c = 0; c < int(widths.size()); ++c) {
        p.setPen(Qt::darkGray);
        // One letter per column, which holds up to 26 columns. The widest layout has 13 and ends
        // at M.
        p.drawText(QRect(x, 0, widths[c], kRowHeight), Qt::AlignCenter, QString(QChar(u'A' + c)));
        x += widths[c];
    }
    for (int r = 0; r < int(rows.size()); ++r) {
        // Row 0 starts at 26, just below the letter strip.
        const int y = kRowHeight * (r + 1);
        p.setPen(Qt::darkGray);
        p.drawText(QRect(0, y, kRowNumberWidth, kRowHeight), Qt::AlignCenter, QString::number(r + 1));
        p.setPen(Qt::black);
        p.setFont(r == 0 ? bold : font);
        x = kRowNumberWidth;
        for (int c = 0; c < int(widths.size()); ++c) {
            // A short row has no cell to read here, but x still moves on. The text begins 7 pixels
            // in, half the padding.
            if (c < rows[r].size())
                p.drawText(QRect(x + kPad / 2, y, widths[c] - kPad, kRowHeight), Qt::AlignVCenter | Qt::AlignLeft,
                           rows[r][c]);
            x += widths[c];
        }
        // The next row number is drawn before its row picks a font, so without this the number 2
        // would come out bold.
        p.setFont(font);
    }
    p.setPen(kGrid);
    // Counts one past the rows to include the bottom edge: four rows give six lines, the last at y
    // = 130.
    for (int r = 0; r <= int(rows.size()) + 1; ++r)
        p.drawLine(0, r * kRowHeight, width, r * kRowHeight);
    x = 0;
    p.drawLine(x, 0, x, height);
    x = kRowNumberWidth;
    for (const int w : widths) {
        p.drawLine(x, 0, x, height);
        x += w;
    }
    // After the loop x equals width, which makes this the right edge.
    p.drawLine(x, 0, x, height);
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    // The shared runner gets the table and the function that turns one entry into an image, so a
    // new picture needs just a new row in kLayouts.
    return RunPictureTool(argc, argv, "helppics IMAGEDIR", kLayouts, draw);
}
