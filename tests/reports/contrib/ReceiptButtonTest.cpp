// The log window's "回执单" prints the receipt of the rows it lists, in the grid's order.

#include "CodeLists.h"
#include "DirectConnectLog.h"
#include "DirectConnectPrints.h"
#include "PrintsFixture.h"
#include "TfZLGL.h"

#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace zkwtest;

namespace {

// The rows go in as T1, T2, T3 but are dated 12, 14 and 11 March, so insertion order and date
// order (T3, T1, T2) differ. A receipt that follows one while the log follows the other is
// therefore told apart.
class ReceiptButton : public PrintsFixture {
protected:
    void SetUp() override
    {
        PrintsFixture::SetUp();
        LoadCodeListsFrom(dm->aqDo);
        exec("insert into tb07_unit (zhlx, unit_code) values ('10', '123456789205')");
        const QList<QStringList> rows = {{"T1", "20260312", "F05", "100000003205", "李华"},
                                         {"T2", "20260314", "A0T", "100000004205", "赵强"},
                                         {"T3", "20260311", "F55", "100000005205", "王芳"}};
        for (const QStringList& r : rows)
            exec("insert into ZLOperSerial (operid, workdate, ywlx, pri_account, name, result, zhlx, id_card_num, "
                 "month_pay) values (?, ?, ?, ?, ?, '1', '10', '', 100)",
                 {r[0], r[1], r[2], r[3], r[4]});
        // The hook lives in the shared ZLGLHooks() object, not in the fixture, so TearDown has to
        // clear it or it would still be set for later tests.
        InstallDirectConnectReceiptPrint();
    }
    void TearDown() override
    {
        ZLGLHooks().printDirectConnectReceipt = nullptr;
        PrintsFixture::TearDown();
    }
};

} // namespace

TEST_F(ReceiptButton, PrintsOneReceiptOfTheListedRowsInTheGridsOrder)
{
    PreviewUi ui;
    TfZLGL log;
    log.show();
    QApplication::processEvents();
    QStringList listed;
    // Reading the ids walks the log's own data set, which leaves its cursor past the last row
    // before the button is clicked.
    for (DM->aqZL.first(); !DM->aqZL.eof(); DM->aqZL.next())
        listed << DM->aqZL.fieldByName("operid").asString();
    // Without this count, an empty log and an empty receipt would compare equal and the test would
    // pass.
    ASSERT_EQ(listed.size(), 3);
    ui.expectReport("直联业务回执单.xml");
    log.btnReceipt->click();
    ASSERT_EQ(ui.reports().size(), 1);
    QStringList printed;
    for (const QVariantMap& r : ui.reports()[0].dataSources.value("RMDBDataSet_ZLHZD"))
        printed << r.value("fOpid").toString();
    EXPECT_EQ(printed, listed);
}
