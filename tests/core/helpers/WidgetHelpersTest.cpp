// The shared widgets filled from the system's data: code-list combos and columns, the saved grid layout
// in SvrInf.ini, the in-memory grid under a list grid, column masks and the grid export.

#include "CodeLists.h"
#include "FormParts.h"
#include "GridExport.h"
#include "GridHelpers.h"
#include "ListGrid.h"
#include "Records.h"
#include "ScriptedUi.h"
#include "StringGridModel.h"
#include "TestSupport.h"
#include "WidgetHelpers.h"
#include "Workbook.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QItemSelectionModel>
#include <QTableView>

#include <gtest/gtest.h>

using namespace zkw::widgets;

namespace {

// The title entry has an empty code and the last entry stray blanks, so both the skipping and the
// trimming are exercised.
const QStringList kAccountTypes = {"()账户类型", "(10)基本公积金", " (20) 补充公积金 "};

// Gives each test its own application folder, so SvrInf.ini and the pictures are read from there,
// and clears the global records before and after.
class Settings : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalRecords();
        SysInfo.AppPath = dir.path() + u'/';
    }
    void TearDown() override { ResetGlobalRecords(); }
    void writeFile(const char* name, const char* text)
    {
        QFile f(dir.file(name));
        // A failed ASSERT leaves only this helper, not the calling test. The file closes when f
        // goes out of scope, so the text is on disk on return.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    void writeIni(const char* text) { writeFile("SvrInf.ini", text); }
    QString iniText()
    {
        QFile f(dir.file("SvrInf.ini"));
        // Read in binary mode, so the \r\n line ends stay visible to the checks. An unreadable
        // file gives empty text, which fails them.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    zkwtest::TempDir dir;
};

// Columns get no width here, so they keep the default, which the layout test sees as 80. Only
// month_pay, at index 3, has a sum in the footer.
QList<ColumnDef> staffColumns()
{
    QList<ColumnDef> columns;
    for (const char* field : {"zhlx", "pri_account", "name", "month_pay"})
        columns << ColumnDef{.field = field, .title = field};
    columns[3].footer = {FooterKind::Sum, {}};
    return columns;
}

} // namespace

TEST(CodeComboHelpers, CodeAndTextBothWays)
{
    CodeCombo combo;
    // The leading row takes index 0 and the title entry is dropped, so the two coded entries sit
    // at 1 and 2.
    FillCodeCombo(&combo, kAccountTypes, CodeCombo::Leading::All);
    ASSERT_EQ(combo.count(), 3); // the title row has no code
    EXPECT_EQ(combo.itemText(2), "补充公积金");
    for (const QString& code : {QStringLiteral("10"), QStringLiteral("20")}) {
        ASSERT_TRUE(combo.setCode(code));
        EXPECT_EQ(combo.code(), code);
        EXPECT_EQ(combo.currentText(), TextOf(kAccountTypes[code == u"10" ? 1 : 2]));
    }
    // Again three rows, but for another reason: no leading row is added, the title entry is kept,
    // and the texts show their codes.
    FillCodeCombo(&combo, kAccountTypes, CodeCombo::Leading::None, true, false);
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0), "()账户类型");
    EXPECT_EQ(combo.itemText(1), "(10)基本公积金");

    EXPECT_EQ(CodeTexts(kAccountTypes), (QHash<QString, QString>{{"10", "基本公积金"}, {"20", "补充公积金"}}));
    // When a code occurs twice the first text wins; the flag keeps the code in the text.
    EXPECT_EQ(CodeTexts({"(01)财务部", "(01)重复"}, true), (QHash<QString, QString>{{"01", "(01)财务部"}}));
}

TEST_F(Settings, GridLayoutWrittenWholeAndReadBack)
{
    // An existing section shows that saving a layout leaves the rest of the file in place.
    writeIni("[SvrInf]\r\nMdb=Zkw.mdb\r\n");

    DataGrid grid;
    grid.setColumns(staffColumns());
    grid.moveColumn(2, 0);
    // The width goes by column number, not by place on screen: after the move zhlx stands second,
    // yet pri_account gets the 123.
    grid.setColumnWidth(1, 123);
    ASSERT_TRUE(SaveGridLayout(grid, "ZGXX1"));
    // Entries are stored in display order as field:width.
    EXPECT_TRUE(iniText().contains("[ZGXX1]\r\nColumns=name:80;zhlx:80;pri_account:123;month_pay:80"))
        << iniText().toStdString();
    EXPECT_TRUE(iniText().contains("Mdb=Zkw.mdb"));

    DataGrid restored;
    // Saved entries refer to fields, so the columns are defined before the layout is restored.
    restored.setColumns(staffColumns());
    RestoreGridLayout(restored, "ZGXX1");
    // Column numbers in display order: name was defined as number 2 and now comes first.
    EXPECT_EQ(restored.columnOrder(), (QList<int>{2, 0, 1, 3}));
    EXPECT_EQ(restored.columnWidth(1), 123);

    DataGrid untouched; // no such section: the grid keeps its own layout
    untouched.setColumns(staffColumns());
    RestoreGridLayout(untouched, "ZGZKW1");
    EXPECT_EQ(untouched.columnOrder(), (QList<int>{0, 1, 2, 3}));
}

TEST_F(Settings, ColumnMaskHidesTheFooterAndFrozenColumnsToo)
{
    writeIni("[SvrInf]\nZGXX=1-0-1-1\n");
    DataGrid grid;
    grid.setColumns(staffColumns());
    grid.setFrozenColumns(2);
    // The mask is applied to the main view only; the footer and the frozen view are separate
    // tables that have to follow by themselves.
    ApplyColumnMask(grid.view(), "ZGXX");
    EXPECT_FALSE(grid.isColumnVisible(1));
    // If the footer kept the hidden column, its sums would stand under the wrong columns.
    auto* footer = grid.findChild<QTableView*>("footerView");
    EXPECT_TRUE(footer->isColumnHidden(1));
    EXPECT_FALSE(footer->isColumnHidden(2));
    auto* frozen = grid.view()->findChild<QTableView*>();
    EXPECT_FALSE(frozen->isColumnHidden(0));
    EXPECT_TRUE(frozen->isColumnHidden(1));
    EXPECT_FALSE(frozen->isColumnHidden(2)); // the second visible column is frozen now
    // Shown in the main view but not frozen, so the frozen view leaves it out.
    EXPECT_TRUE(frozen->isColumnHidden(3));
}

TEST(StringGridUnderAListGrid, RulesReadRowsTheViewShowsThem)
{
    QObject owner;
    TStringGrid* table = NewInputGrid("账户类型;公积金账号;姓名;月缴存额", 1, &owner); // header and typing row
    StringGridModel model(table);
    ListGrid list;
    // The untitled first column matches the number column of the string grid, so the titled
    // columns have the same index in both.
    QList<ColumnDef> columns = {{.field = "", .title = "", .width = 30}};
    for (const char* title : {"账户类型", "公积金账号", "姓名", "月缴存额"})
        columns << ColumnDef{.field = title, .title = title};
    columns[4].display = CellDisplay::Money;
    columns[4].footer = {FooterKind::Sum, {}};
    list.setColumns(columns);
    list.setNumberColumn(0);
    list.setTrailingEmptyRow(true);
    list.setListModel(&model);

    // The first value stays blank because the list fills in the row number itself.
    list.addRow({"", "基本公积金", "000000000105", "张三", "100.5"});
    list.addRow({"", "补充公积金", "209000000106", "李四", "20"});
    list.addRow({"", "基本公积金", "000000000107", "王五", "3"});
    EXPECT_EQ(table->RowCount(), 5); // header, three people, typing row
    EXPECT_EQ(GridCell(table, "姓名", 2), "李四");
    EXPECT_EQ(table->cell(0, 3), "3");
    // 100.5 + 20 + 3, shown with two decimals because the column displays money.
    EXPECT_EQ(list.footerText(0, 4), "123.50");

    // Deleting the first person moves the others up, and their row numbers start again from 1.
    list.view()->selectionModel()->select(model.index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_TRUE(list.deleteSelectedRows());
    EXPECT_EQ(GridCell(table, "姓名", 1), "李四");
    EXPECT_EQ(table->cell(0, 1), "1");
    EXPECT_EQ(table->cell(0, 2), "2");
    EXPECT_EQ(table->RowCount(), 4);

    SetGridCell(table, "月缴存额", 2, "7"); // rules code writes the grid; the view and footer follow
    // Grid row 2 is model row 1, as the header counts only in the grid. The model returns the raw
    // text, while the footer shows 20 + 7 formatted.
    EXPECT_EQ(model.index(1, 4).data().toString(), "7");
    EXPECT_EQ(list.footerText(0, 4), "27.00");

    zkwtest::TempDir dir;
    const QString file = dir.file("list.xlsx");
    // No message is queued, as the export is expected to finish without asking anything.
    zkwtest::ScriptedUi ui;
    ASSERT_TRUE(ExportGridToXls(list, file));
    const auto sheet = zkw::workbook::readWorkbook(file);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->text(0, 2), "公积金账号");
    EXPECT_EQ(sheet->text(2, 3), "王五");
    // The exported sum is the bare number, not the 27.00 on screen.
    EXPECT_EQ(sheet->text(3, 4), "27"); // the footer row follows the two people
    // Captions, two people and the footer make rows 0 to 3, so the empty typing row is not
    // exported.
    EXPECT_EQ(sheet->lastRow(), 3);

    ResetInputGrid("账户类型;公积金账号;姓名;月缴存额", 1, table); // emptied by rules code
    // The grid still has its typing row, which does not count as data.
    EXPECT_EQ(list.dataRowCount(), 0);
    EXPECT_EQ(list.footerText(0, 4), "0.00");
}

// A picture is read by the type its name gives, and still when the name gives the wrong type or none.
TEST_F(Settings, AppPicturesLoadWhateverTheirNameSays)
{
    QImage image(7, 5, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QDir().mkpath(dir.file("image"));
    ASSERT_TRUE(image.save(dir.file("image/right.png"), "PNG"));
    // The format argument decides the content whatever the suffix, which is how the wrongly named
    // files are made.
    ASSERT_TRUE(image.save(dir.file("image/png_named.jpg"), "PNG"));
    ASSERT_TRUE(image.save(dir.file("image/bmp_named.png"), "BMP"));
    ASSERT_TRUE(image.save(dir.file("image/no_suffix"), "PNG"));
    writeFile("image/broken.png", "not a picture");
    const struct {
        const char* file;
        bool loaded;
    } cases[] = {
        {"image/right.png", true},  {"image/png_named.jpg", true}, {"image/bmp_named.png", true},
        {"image/no_suffix", true},  {"image/broken.png", false},   {"image/missing.png", false},
    };
    for (const auto& c : cases) {
        QLabel label;
        EXPECT_EQ(LoadAppPicture(&label, QString::fromLatin1(c.file)), c.loaded) << c.file;
        // The return value and the label must agree: after a failed load the label holds no
        // picture.
        EXPECT_EQ(label.pixmap().isNull(), !c.loaded) << c.file;
        if (c.loaded)
            EXPECT_EQ(label.pixmap().size(), QSize(7, 5)) << c.file;
    }
}

// Pictures decoded ahead show exactly what a plain read shows, in the same pixel format; each serves one
// load, and pictures begun and ended serve none, so a file changed since is read as it is now.
TEST_F(Settings, AppPicturesReadAheadShowWhatAPlainReadShows)
{
    QDir().mkpath(dir.file("image"));
    // Opaque, translucent, palette and transparent-palette pictures can decode to different pixel
    // formats, so each kind is compared.
    QImage opaque(7, 5, QImage::Format_RGB32);
    opaque.fill(Qt::darkBlue);
    QImage alpha(7, 5, QImage::Format_ARGB32);
    alpha.fill(QColor(200, 30, 60, 90));
    alpha.setPixel(0, 0, qRgba(0, 0, 0, 0));
    QImage palette(7, 5, QImage::Format_Indexed8);
    palette.setColorTable({qRgb(10, 20, 30), qRgb(250, 240, 230)});
    // In an indexed image this fills with palette entry 0, not with a colour; one pixel then takes
    // entry 1.
    palette.fill(0);
    palette.setPixel(3, 2, 1);
    // The copy detaches when its colour table changes, so the first palette image keeps its own
    // colours.
    QImage clearPalette = palette;
    clearPalette.setColorTable({qRgba(0, 0, 0, 0), qRgb(250, 240, 230)});
    ASSERT_TRUE(opaque.save(dir.file("image/opaque.png"), "PNG"));
    ASSERT_TRUE(alpha.save(dir.file("image/alpha.png"), "PNG"));
    ASSERT_TRUE(palette.save(dir.file("image/palette.png"), "PNG"));
    ASSERT_TRUE(clearPalette.save(dir.file("image/clear_palette.png"), "PNG"));
    ASSERT_TRUE(opaque.save(dir.file("image/png_named.jpg"), "PNG"));
    writeFile("image/broken.png", "not a picture");
    const QStringList files{"image/opaque.png",      "image/alpha.png",  "image/palette.png", "image/clear_palette.png",
                            "image/png_named.jpg",   "image/broken.png", "image/missing.png"};
    // A fresh label for each load keeps one result from showing up in the next; a failed load
    // gives false and a null image.
    const auto load = [](const QString& file) {
        QLabel label;
        const bool loaded = LoadAppPicture(&label, file);
        return std::make_pair(loaded, label.pixmap().toImage());
    };
    // These reference results have to be gathered before anything is read ahead, or both sides
    // would come from the same path.
    QList<std::pair<bool, QImage>> plain;
    for (const QString& file : files)
        plain.append(load(file));
    BeginAppPictures(files);
    for (qsizetype i = 0; i < files.size(); ++i) {
        const auto ahead = load(files[i]);
        // The broken and missing files take part too: reading ahead must fail for them just as a
        // plain read does.
        EXPECT_EQ(ahead.first, plain[i].first) << files[i].toStdString();
        EXPECT_EQ(ahead.second.format(), plain[i].second.format()) << files[i].toStdString();
        EXPECT_TRUE(ahead.second == plain[i].second) << files[i].toStdString();
    }

    QImage changed = opaque;
    changed.fill(Qt::red);
    for (const bool endedFirst : {false, true}) {
        SCOPED_TRACE(endedFirst ? "begun and ended" : "served once");
        // The previous round left the red picture in this file, so the blue one has to be written
        // again.
        ASSERT_TRUE(opaque.save(dir.file("image/opaque.png"), "PNG"));
        BeginAppPictures({"image/opaque.png"});
        // One round drops the prepared picture unused, the other uses it up with a single load.
        // Either way nothing prepared may remain.
        if (endedFirst)
            EndAppPictures();
        else
            EXPECT_EQ(load("image/opaque.png").second.pixel(0, 0), QColor(Qt::darkBlue).rgb());
        ASSERT_TRUE(changed.save(dir.file("image/opaque.png"), "PNG"));
        // Blue here would mean that a prepared picture was served a second time or survived
        // EndAppPictures.
        EXPECT_EQ(load("image/opaque.png").second.pixel(0, 0), QColor(Qt::red).rgb());
    }
}
