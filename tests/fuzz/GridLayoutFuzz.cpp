// A saved grid layout of any text restored into a grid: every column stays in the grid once, each width
// stays usable, and the layout the grid then saves restores without a refused item.

#include "DataGrid.h"
#include "FuzzSupport.h"

#include <QApplication>
#include <QTableView>

#include <algorithm>

using namespace zkw::widgets;

namespace {

DataGrid& grid()
{
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz_grid_layout";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    (void)app;
    static DataGrid* g = new DataGrid;
    return *g;
}

} // namespace

// The font library keeps its caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DataGrid& g = grid();
    g.setColumns({{.field = "zhlx", .title = "账户类型"}, {.field = "pri_account", .title = "个人账户"},
                  {.field = "name", .title = "姓名"}, {.field = "a.month_pay", .title = "月缴存额"},
                  {.field = "open_date_cn", .title = "账户设立日期"}});
    (void)g.restoreLayout(QString::fromUtf8(zkwfuzz::bytes(data, size)));
    QList<int> order = g.columnOrder();
    std::sort(order.begin(), order.end());
    zkwfuzz::check(order == (QList<int>{0, 1, 2, 3, 4}));
    for (int c = 0; c < 5; ++c)
        zkwfuzz::check(g.view()->columnWidth(c) >= 0 && g.view()->columnWidth(c) <= 2000);
    const QString saved = g.saveLayout();
    zkwfuzz::check(g.restoreLayout(saved).isEmpty());
    zkwfuzz::check(g.saveLayout() == saved);
    return 0;
}
