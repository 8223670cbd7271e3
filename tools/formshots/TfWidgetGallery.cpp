/*
 * Builds a form that shows one sample of each of nine widgets with fixed data. The constructor
 * creates the widgets as children of the form, arranges them in titled boxes and calls fillData()
 * as its last step, because that method uses the pointers and the list model set up before it.
 * Rows for the data grid take the longest path: they are written through conn_ to a database file,
 * then read back by aqZGZH_, which the grid displays. The other widgets get their values directly
 * in code. The temporary folder dir_ holds both the database and the icon files drawn for the
 * navigation bar.
 */
#include "TfWidgetGallery.h"

#include "DataGrid.h"
#include "DataTree.h"
#include "Edits.h"
#include "FormRegistry.h"
#include "LineChart.h"
#include "ListGrid.h"
#include "NavigationBar.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace zkw::widgets;

namespace {

// A small icon drawn for the gallery and kept as a file, as the bar reads its icons from files.
QString iconFile(const QString& dir, const QString& name, const QColor& color)
{
    QPixmap pm(32, 32);
    // A new pixmap has undefined pixels, so it is cleared before drawing; the area around the
    // rounded shape stays see-through.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(color);
    p.setPen(color.darker(140));
    p.drawRoundedRect(QRectF(3, 5, 26, 22), 4, 4);
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(9, 13, 23, 13);
    p.drawLine(9, 19, 19, 19);
    // Finishes the drawing before the pixmap is written out.
    p.end();
    const QString file = name + QStringLiteral(".png");
    pm.save(dir + u'/' + file);
    // Returns the bare name without the folder, since the bar is given the folder separately
    // through setIconFolder().
    return file;
}

// Adding the content to the layout makes the group box its new parent, in place of the form. The
// box itself starts without a parent and gets the form as one when its layout is joined to the
// form's outer layout.
QGroupBox* box(const QString& title, QWidget* content)
{
    auto* g = new QGroupBox(title);
    auto* l = new QVBoxLayout(g);
    l->setContentsMargins(6, 6, 6, 6);
    l->addWidget(content);
    return g;
}

} // namespace

TfWidgetGallery::TfWidgetGallery(QWidget* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("TfWidgetGallery"));
    setWindowTitle(QStringLiteral("控件一览"));
    resize(1180, 800);

    NavigationBar1 = new NavigationBar(this);
    NavigationBar1->setObjectName(QStringLiteral("NavigationBar1"));
    NavigationBar1->setFixedWidth(200);
    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    list = new ListGrid(this);
    list->setObjectName(QStringLiteral("list"));
    // Five columns to match the five headers and grid columns set in fillData(), with one row that
    // is still empty.
    listModel_ = new QStandardItemModel(1, 5, this);
    CurrencyEdit1 = new CurrencyEdit(this);
    CurrencyEdit1->setObjectName(QStringLiteral("CurrencyEdit1"));
    ComboBox_ZHLX = new CodeCombo(this);
    ComboBox_ZHLX->setObjectName(QStringLiteral("ComboBox_ZHLX"));
    MonthEdit1 = new MonthEdit(this);
    MonthEdit1->setObjectName(QStringLiteral("MonthEdit1"));
    DateTimePicker1 = new DateEdit(this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    TreeView1 = new DataTree(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    Chart1 = new LineChart(this);
    Chart1->setObjectName(QStringLiteral("Chart1"));

    // A plain widget to carry the form layout, as box() takes a widget and not a layout.
    auto* edits = new QWidget(this);
    auto* form = new QFormLayout(edits);
    form->addRow(QStringLiteral("月缴存额："), CurrencyEdit1);
    form->addRow(QStringLiteral("账户类型："), ComboBox_ZHLX);
    form->addRow(QStringLiteral("缴存年月："), MonthEdit1);
    form->addRow(QStringLiteral("填表日期："), DateTimePicker1);

    auto* middle = new QHBoxLayout;
    middle->addWidget(box(QStringLiteral("列表（ListGrid）"), list), 3);
    middle->addWidget(box(QStringLiteral("编辑框"), edits), 2);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(box(QStringLiteral("部门树（DataTree）"), TreeView1), 2);
    bottom->addWidget(box(QStringLiteral("折线图（LineChart）"), Chart1), 3);
    auto* right = new QVBoxLayout;
    // The stretch factors 5, 3 and 4 share out the height, so the data grid gets about five
    // twelfths of it and the tree and chart row about a third.
    right->addWidget(box(QStringLiteral("数据表格（DataGrid）：冻结前两列，两行合计"), DBGridEh1), 5);
    right->addLayout(middle, 3);
    right->addLayout(bottom, 4);
    auto* outer = new QHBoxLayout(this);
    // No stretch here: the bar keeps its fixed width of 200 and the right-hand side takes the
    // width that remains.
    outer->addWidget(NavigationBar1);
    outer->addLayout(right, 1);

    fillData();
}

// Within each part the order matters: rows are committed before the query opens, and items or rows
// are set before one of them is picked as current.
void TfWidgetGallery::fillData()
{
    // The data grid: staff accounts from a small database, money summed, codes shown as texts.
    conn_.open(dir_.filePath(QStringLiteral("gallery.db")));
    // The insert below names no columns, so its twelve values are matched to these columns by
    // position. Changing the order here means changing it there too.
    conn_.execScript("create table staff (zhlx text, pri_account text, name text, id_card_num text, hj_state text,"
                     " salary real, month_pay real, surplus_def real, surplus_liv real, sex text, birth_month_cn text,"
                     " open_date_cn text);");
    // The loop below indexes this array with i up to 17, so it needs at least 18 names.
    const char* names[] = {"张三", "李四", "王五", "赵六", "钱七", "孙八", "周九", "吴十", "郑一", "冯二", "陈三",
                           "褚四", "卫五", "蒋六", "沈七", "韩八", "杨九", "朱十"};
    {
        // One transaction covers the 18 inserts, and it is committed before the grid's query reads
        // the table.
        zkw::db::Transaction tx(conn_);
        // Values are computed from i, so they are the same on each run. For i = 3, i % 4 is 3,
        // which gives code 20, account 209 followed by 400123 padded to nine digits
        // (209000400123), and a monthly payment of 320 + 3 * 57.5 = 492.5. State 9907 falls on i =
        // 6 and i = 13, and the month parts return to 01 at i = 12.
        for (int i = 0; i < 18; ++i)
            conn_.exec("insert into staff values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       {i % 4 == 3 ? "20" : "10",
                        QStringLiteral("%1%2").arg(i % 4 == 3 ? "209" : "000").arg(400120 + i, 9, 10, QChar(u'0')),
                        QString::fromUtf8(names[i]), QStringLiteral("4403011985%1%2").arg(1001 + i * 37).arg(i % 10) + "2",
                        i % 7 == 6 ? "9907" : "010", 2666.67 + i * 479.17, 320.0 + i * 57.5, 12000.0 + i * 1733.25,
                        3840.0 + i * 690.0, QString::number(i % 2),
                        QStringLiteral("19%1-%2").arg(70 + i).arg(1 + i % 12, 2, 10, QChar(u'0')),
                        QStringLiteral("2015-%1-01").arg(1 + i % 12, 2, 10, QChar(u'0'))});
        tx.commit();
    }
    // Each field name has to equal a column of the staff table. The label in the first column's
    // footer reads together with the count in the footer next to it. The month_pay values of the
    // 18 rows add up to 14,557.50.
    DBGridEh1->setColumns({
        {.field = "zhlx", .title = "账户类型", .width = 96, .display = CellDisplay::Codes,
         .codes = {{"10", "基本"}, {"20", "补充"}}, .footer = {FooterKind::Text, "总记录数："}},
        {.field = "pri_account", .title = "公积金账号", .width = 104, .footer = {FooterKind::Count, {}}},
        {.field = "name", .title = "姓名", .width = 60},
        {.field = "id_card_num", .title = "身份证号", .width = 150},
        {.field = "hj_state", .title = "账户状态", .width = 64, .display = CellDisplay::Codes,
         .codes = {{"010", "正常"}, {"9907", "封存"}}},
        {.field = "salary", .title = "工资", .width = 84, .alignment = Qt::AlignRight | Qt::AlignVCenter,
         .display = CellDisplay::Money},
        {.field = "month_pay", .title = "月缴存额", .width = 90, .alignment = Qt::AlignRight | Qt::AlignVCenter,
         .display = CellDisplay::Money, .thousands = true, .footer = {FooterKind::Sum, {}}},
        {.field = "surplus_def", .title = "历年余额", .width = 100, .alignment = Qt::AlignRight | Qt::AlignVCenter,
         .display = CellDisplay::Money, .thousands = true, .footer = {FooterKind::Sum, {}}},
        {.field = "surplus_liv", .title = "当年余额", .width = 96, .alignment = Qt::AlignRight | Qt::AlignVCenter,
         .display = CellDisplay::Money, .thousands = true, .footer = {FooterKind::Sum, {}}},
        {.field = "sex", .title = "性别", .width = 44, .alignment = Qt::AlignCenter, .display = CellDisplay::Codes,
         .codes = {{"0", "女"}, {"1", "男"}}},
        {.field = "birth_month_cn", .title = "出生年月", .width = 70},
        {.field = "open_date_cn", .title = "账户设立日期", .width = 100},
    });
    // The extra row is appended to the footer rows read back from the grid, so that
    // setFooterRows() receives the existing ones as well. Its cells are fixed texts, which stay as
    // written whatever the query returns.
    QList<FooterRow> footers = DBGridEh1->footerRows();
    footers << FooterRow{QColor(255, 128, 0),
                         {{"zhlx", {FooterKind::Text, "异常状态人数："}}, {"pri_account", {FooterKind::Text, "2"}},
                          {"month_pay", {FooterKind::Text, "￥1,642.50"}}}};
    DBGridEh1->setFooterRows(footers);
    // The first two columns are zhlx and pri_account, which stay in place during the sideways
    // scroll set up below.
    DBGridEh1->setFrozenColumns(2);
    DBGridEh1->setSortable(true);
    // With this mode several rows can be selected at once, which the two selectRows() calls below
    // rely on.
    DBGridEh1->setSelectionMode(QAbstractItemView::MultiSelection);
    DBGridEh1->setHint(QStringLiteral("提示: \r\n通过鼠标\"单击\"选择行,\r\n通过鼠标\"再次单击\"选择行可消对该行的选择."));
    DBGridEh1->setQuery(&aqZGZH_);
    aqZGZH_.open(QStringLiteral("select * from staff"));
    DBGridEh1->setSortMarks({{2, true}});
    // The current record and the selection refer to rows of the result, so they are set after
    // open().
    aqZGZH_.setRecNo(3);
    aqZGZH_.selectRows(2, 2);
    aqZGZH_.selectRows(5, 5);
    // Scrolled sideways once shown, so that the frozen columns stand out.
    QTimer::singleShot(0, this, [this] { DBGridEh1->view()->horizontalScrollBar()->setValue(150); });

    // The list grid: numbered rows over an in-memory table, with its empty typing row.
    listModel_->setHorizontalHeaderLabels({"", "账户类型", "公积金账号", "姓名", "月缴存额"});
    // The field names repeat the header labels of listModel_ in the same order. The first one is
    // empty because that column shows the row number, which is why addRow() below passes an empty
    // text for it.
    list->setColumns({{.field = "", .title = "", .width = 28, .alignment = Qt::AlignCenter},
                      {.field = "账户类型", .title = "账户类型", .width = 78, .footer = {FooterKind::Text, "合计"}},
                      {.field = "公积金账号", .title = "公积金账号", .width = 104, .footer = {FooterKind::Count, {}}},
                      {.field = "姓名", .title = "姓名", .width = 60},
                      {.field = "月缴存额", .title = "月缴存额", .width = 80, .alignment = Qt::AlignRight | Qt::AlignVCenter,
                       .display = CellDisplay::Money, .footer = {FooterKind::Sum, {}}}});
    list->setNumberColumn(0);
    list->setTrailingEmptyRow(true);
    list->setListModel(listModel_);
    // These three repeat the staff rows for i = 0, 3 and 5, so account, name and payment agree
    // with the data grid. The payments add up to 1,420.
    list->addRow({"", "基本公积金", "000000400120", "张三", "320"});
    list->addRow({"", "补充公积金", "209000400123", "赵六", "492.5"});
    list->addRow({"", "基本公积金", "000000400125", "孙八", "607.5"});

    // The edits.
    CurrencyEdit1->setMaximum(99999999);
    CurrencyEdit1->setThousands(true);
    CurrencyEdit1->setValue(450050);
    // The items come first, as the code set next names one of them.
    ComboBox_ZHLX->setItems({{"10", "基本公积金"}, {"20", "补充公积金"}}, CodeCombo::Leading::All);
    ComboBox_ZHLX->setCode("10");
    MonthEdit1->setMonth(QStringLiteral("202306"));
    // A fixed date, where today's would make the picture differ from day to day.
    DateTimePicker1->setDate(QDate(2024, 7, 1));

    // The navigation bar: two headers, the second open; a hidden button stays reachable by name.
    const QString icons = dir_.path();
    // Set before the buttons, which name their icons relative to this folder. Each iconFile() call
    // runs before the addButton() it is an argument of, so the file has been written by the time
    // the bar gets its name.
    NavigationBar1->setIconFolder(icons);
    NavigationBar1->addHeader(QStringLiteral("mxHeader_XXCX"), QStringLiteral("数据下载及查询"));
    NavigationBar1->addButton(QStringLiteral("mxHeader_XXCX"), QStringLiteral("btnTest"), QStringLiteral("网络测试"),
                              iconFile(icons, QStringLiteral("test"), QColor(70, 130, 200)));
    NavigationBar1->addHeader(QStringLiteral("mxHeader_YDCL"), QStringLiteral("单位业务"));
    NavigationBar1->addButton(QStringLiteral("mxHeader_YDCL"), QStringLiteral("btnOpen"), QStringLiteral("个人账户设立"),
                              iconFile(icons, QStringLiteral("open"), QColor(60, 160, 90)));
    NavigationBar1->addButton(QStringLiteral("mxHeader_YDCL"), QStringLiteral("btnSeal"), QStringLiteral("封存"),
                              iconFile(icons, QStringLiteral("seal"), QColor(200, 120, 40)));
    // This button is added without an icon, and its caption starts with two spaces.
    NavigationBar1->addButton(QStringLiteral("mxHeader_YDCL"), QStringLiteral("btnDraw"), QStringLiteral("  提取"));
    NavigationBar1->setButtonVisible(QStringLiteral("btnDraw"), false);
    NavigationBar1->setHeaderOpen(QStringLiteral("mxHeader_YDCL"), true);

    // The tree: departments with a parent loop in the data, which is left out.
    TreeView1->setRows({{"01", "000", "财务部(01)"},
                        {"0101", "01", "会计科(0101)"},
                        {"0102", "01", "出纳科(0102)"},
                        {"02", "000", "人事部(02)"},
                        {"0201", "02", "招聘组(0201)"},
                        {"08", "09", "循环甲(08)"},
                        {"09", "08", "循环乙(09)"}},
                       QStringLiteral("000"), QStringLiteral("岷安市测试有限公司(000)"));
    // Expanding needs the rows to be there. Departments 08 and 09 name each other as parent, so
    // following parents from either one never reaches the root 000.
    TreeView1->expandAll();
    TreeView1->setCurrentId(QStringLiteral("0101"));

    // The chart: one active series of the year, by date.
    const int basic = Chart1->addSeries(QStringLiteral("基本"), QColor(5, 173, 239));
    // The value returned by addSeries() identifies the series in later calls. This second series
    // is switched off and gets no points.
    const int supp = Chart1->addSeries(QStringLiteral("补充"), QColor(230, 90, 60));
    Chart1->setSeriesActive(supp, false);
    Chart1->setDateAxis(QStringLiteral("yyyy-MM-dd"));
    // The axis spans the whole year although the points end in August, which leaves the last
    // months empty.
    Chart1->setXRange(QDate(2024, 1, 1), QDate(2024, 12, 31));
    // One value per month for the loop below: m = 0 puts 41200 on 2024-01-15 and m = 7 puts 45500
    // on 2024-08-15.
    const int values[] = {41200, 41850, 40900, 43210, 44780, 44100, 46020, 45500};
    for (int m = 0; m < 8; ++m)
        Chart1->addPoint(basic, QDate(2024, m + 1, 15), values[m]);
}

// The factory makes a new gallery without an owner on each call, so the returned pointer alone is
// responsible for deleting it.
ZKW_REGISTER_FORM(TfWidgetGallery, 990, []() -> std::unique_ptr<QWidget> { return std::make_unique<TfWidgetGallery>(); });
