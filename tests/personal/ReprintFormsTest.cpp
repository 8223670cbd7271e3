// The print dialogs of a submitted transfer or stop: what each shows for the records its opener left, the
// prints their buttons record, and the road from the direct-connect log.

#include "PrintsFixture.h"

#include "CodeLists.h"
#include "ConnectionWindows.h"
#include "DirectConnectLog.h"
#include "PersonalReprints.h"
#include "TfRptDXHTJ.h"
#include "TfRptZC.h"
#include "TfZLGL.h"

#include "Edits.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace zkwtest;
using zkw::ui::IDOK;

namespace {

// Report names as the print code hands them to the preview. The two stop applications differ only
// in the words in brackets, so a mix-up between transfer and close shows up as a wrong report
// name.
const QString kNotice = QStringLiteral("岷安市公积金转移通知书.xml");
const QString kPendingTransfer = QStringLiteral("岷安市住房公积金账户停缴申请表(待转出基本_补充).xml");
const QString kPendingClose = QStringLiteral("岷安市住房公积金账户停缴申请表(待销户基本_补充).xml");
const QString kPartialList = QStringLiteral("岷安市基本公积金部分转移清单.xml");
const QString kNobody = QStringLiteral("没有相关记录！不需要打印！");

// n persons of the given funds ("10"/"20", repeated to n), transferred out of the unit.
void transferOut(int n, const QStringList& funds, bool stop)
{
    // Start from an empty record, so that nothing set by an earlier case of a table-driven test
    // carries over. Tests that want leftovers set them after this call.
    ZY = {};
    ZY.zhytype = 2;
    ZY.isDZC = stop;
    ZY.TJDeadline = stop ? QStringLiteral("3") : QString();
    QStringList names, accounts, ids, types, units;
    for (int i = 0; i < n; ++i) {
        // The funds repeat by remainder: three persons with {"10", "20"} get 10, 20, 10. The list
        // must not be empty, or the remainder divides by zero.
        const QString fund = funds.at(i % funds.size());
        names << QStringLiteral("职工%1").arg(i + 1);
        // Both forms give 12 digits: i = 0 in fund 10 is 100000010205, i = 1 in fund 20 is
        // 209100000011. The basic number is concatenated because a template ending in %1205 would
        // be read by arg() as place marker %12 followed by 05. Starting at 10 keeps the middle
        // part at two digits for up to 90 persons.
        accounts << (fund == "10" ? QStringLiteral("1000000") + QString::number(i + 10) + QStringLiteral("205") : QStringLiteral("2091000000%1").arg(i + 10, 2));
        ids << QStringLiteral("1101011990010100%1").arg(i + 10, 2);
        types << fund;
        units << (fund == "10" ? SysInfo.Account : QStringLiteral("209123456780"));
    }
    // The five strings are parallel lists: the entry at one position in each belongs to the same
    // person, so they must have the same length and order.
    ZY.Names = names.join(u';');
    ZY.Accounts = accounts.join(u';');
    ZY.CardIDs = ids.join(u';');
    ZY.ZHLX = types.join(u';');
    ZY.DWZHs = units.join(u';');
    ZY.Num = QString::number(n);
    ZY.CName = QStringLiteral("岷安市转入有限公司");
    ZY.CAccount = QStringLiteral("987654321205");
}

QStringList visibleButtons(QWidget& f)
{
    // isVisible() is true only once the window itself is shown, so the form has to be shown before
    // its buttons are asked. The texts come in child order, not in screen order.
    f.show();
    QApplication::processEvents();
    QStringList out;
    for (QPushButton* b : f.findChildren<QPushButton*>())
        if (b->isVisible())
            out << b->text();
    return out;
}

QStringList gridRows()
{
    QStringList out;
    // Row 0 holds the column headers, so records run from 1 to TotalRecord inclusive. The grid is
    // shared state and shows what the latest print or Ready call put there; with no records the
    // result is an empty list.
    for (int r = 1; r <= RptInfo.TotalRecord; ++r) {
        QStringList cells;
        for (int c = 0; c < RptInfo.RptGrid->ColCount(); ++c)
            cells << RptInfo.RptGrid->cell(c, r);
        out << cells.join(u'/');
    }
    return out;
}

class ReprintForms : public PrintsFixture {};

} // namespace

TEST_F(ReprintForms, CaptionAndButtonsFollowTheBusiness)
{
    // The two application buttons appear only when a transfer out carries the stop flag, and they
    // make the form 40 pixels taller. The last case sets the flag on a transfer in, where it must
    // change nothing.
    const struct {
        const char* label;
        int zhytype;
        bool stop;
        const char* caption;
        QStringList buttons;
        int height;
    } cases[] = {
        {"transfer out", 2, false, "转出报表", {"通知单", "退出"}, 120},
        {"pending-transfer stop", 2, true, "转出报表", {"通知单", "基本停缴申请表", "补充停缴申请表", "退出"}, 160},
        {"transfer in", 1, false, "转入报表", {"通知单", "退出"}, 120},
        {"transfer in with the stop flag", 1, true, "转入报表", {"通知单", "退出"}, 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        transferOut(2, {"10"}, c.stop);
        // Overrides the 2 set by transferOut. It has to happen before the form is constructed,
        // because the caption is checked straight after construction.
        ZY.zhytype = c.zhytype;
        TfRptZC f;
        EXPECT_EQ(f.windowTitle(), QString::fromUtf8(c.caption));
        QStringList shown = visibleButtons(f);
        // Both lists are sorted so that the comparison is about which buttons show, not about the
        // order in which the form created them.
        std::sort(shown.begin(), shown.end());
        QStringList expected = c.buttons;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(f.height(), c.height);
        EXPECT_EQ(f.DateTimePicker1->date(), QDate::currentDate());
        // A transfer in has its notice in the first place.
        EXPECT_EQ(f.btnTZD->x() < f.btnExit->x(), true);
        if (c.zhytype == 1) {
            EXPECT_LT(f.btnTZD->x(), f.width() / 2);
        }
    }
}

TEST_F(ReprintForms, NoticePrintsEveryPersonFromTheFirst)
{
    transferOut(3, {"10", "20"}, false);
    // Leftovers on purpose: position 5 lies beyond the three persons and isPrint asks for the
    // other mode. The button must reset both, otherwise the notice would not start with the first
    // person.
    ZY.Ptr = 5;
    ZY.isPrint = true;
    TfRptZC f;
    f.DateTimePicker1->setDate(QDate(2024, 3, 15));
    PreviewUi ui;
    ui.expectMessage(kCutNotice).expectReport(kNotice);
    f.btnTZD->click();
    EXPECT_EQ(ZY.Ptr, 0);
    EXPECT_TRUE(ZY.isShow);
    EXPECT_FALSE(ZY.isPrint);
    ASSERT_EQ(ui.reports().size(), 1);
    // The date comes from the picker, not from today.
    EXPECT_EQ(ui.reports()[0].variables.value("sDate").toDate(), QDate(2024, 3, 15));
    // The notice does not split by fund: the persons of funds 10, 20 and 10 are all in the one
    // data set.
    EXPECT_EQ(ui.reports()[0].dataSources.value("RMDBDataSet_ZYTZ").size(), 3);
}

TEST_F(ReprintForms, StopApplicationsTakeThePersonsOfOneFund)
{
    // A page takes ten persons: 10 rows fit on one page, 11 need two, and no rows mean no page and
    // a message instead of a report. In the mixed case five persons get the funds 10, 20, 10, 20,
    // 10, which leaves two for the supplementary form.
    const struct {
        const char* label;
        int persons;
        QStringList funds;
        bool basic;
        int rows, pages;
    } cases[] = {
        {"all supplementary, basic", 3, {"20"}, true, 0, 0},
        {"all supplementary, supplementary", 3, {"20"}, false, 3, 1},
        {"ten basic", 10, {"10"}, true, 10, 1},
        {"eleven basic", 11, {"10"}, true, 11, 2},
        {"mixed, supplementary", 5, {"10", "20"}, false, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        transferOut(c.persons, c.funds, true);
        TfRptZC f;
        PreviewUi ui;
        if (c.rows == 0)
            ui.expectMessage(kNobody);
        else
            ui.expectReport(kPendingTransfer);
        (c.basic ? f.btnJBSQ : f.btnBCSQ)->click();
        EXPECT_EQ(RptInfo.TotalRecord, c.rows);
        EXPECT_EQ(RptInfo.TotalNum, c.pages);
        EXPECT_EQ(RptInfo.IsJBZkw, c.basic);
        if (c.rows > 0) {
            ASSERT_EQ(ui.reports().size(), 1);
            const QList<QVariantMap> printed = ui.reports()[0].dataSources.value("RMDBDataSet_DZCTJSQB");
            ASSERT_EQ(printed.size(), c.rows);
            EXPECT_EQ(printed[0].value("id").toString(), "1");
            EXPECT_EQ(ui.reports()[0].variables.value("BG_Y").toString(), QDate::currentDate().toString("yyyy"));
        }
    }
    // The grid's headers and one row as the print reads them.
    transferOut(3, {"10", "20"}, true);
    // Fills the grid without a dialog; false selects the supplementary fund. The person printed is
    // the second of three in ZY, yet the row starts with 1, because numbering counts the selected
    // persons only.
    ASSERT_TRUE(ReadyPendingTransferApplication(false));
    EXPECT_EQ(RptInfo.RptGrid->cell(4, 0), "IDNo");
    EXPECT_EQ(gridRows(), QStringList{"1/1/209100000011/职工2/110101199001010011"});
}

TEST_F(ReprintForms, HiddenListsPrintTheAccountsOfOneFund)
{
    transferOut(3, {"10", "20"}, false);
    ZY.ZHLX = QStringLiteral("20;20;20"); // left over from an earlier business: the accounts decide
    TfRptZC f;
    // isHidden() tells a button that was explicitly hidden. The form has not been shown here, so
    // isVisible() would be false for every button and prove nothing.
    EXPECT_TRUE(f.btnJBQD->isHidden());
    EXPECT_TRUE(f.btnBCQD->isHidden());
    PreviewUi ui;
    ui.expectReport(kPartialList);
    // click() works on a hidden button as long as it is enabled, so the handler can still be run.
    f.btnJBQD->click();
    // The first and third persons have basic accounts and are renumbered 1 and 2. The empty cell
    // at the end is the beizhu column checked below.
    EXPECT_EQ(gridRows(), (QStringList{"1/100000010205/职工1/", "2/100000012205/职工3/"}));
    ASSERT_EQ(ui.reports().size(), 1);
    EXPECT_EQ(ui.reports()[0].dataSources.value("RMDBDataSet_BFZYQD").size(), 2);
    EXPECT_EQ(RptInfo.RptGrid->cell(3, 0), "beizhu");
    // The records change while the same dialog exists, so the button has to read ZY at the click
    // and not keep a copy from construction.
    transferOut(2, {"10"}, false);
    ui.expectMessage(kNobody);
    f.btnBCQD->click();
}

TEST_F(ReprintForms, PendingCloseApplicationsCarryTheReason)
{
    // Parallel lists again, one position per person. The supplementary person sits in the middle,
    // so the basic form has to skip an entry and still keep the right account with the right row.
    Out.DXH_Names = QStringLiteral("周一;吴二;郑三");
    Out.DXH_Accounts = QStringLiteral("100000011205;209100000012;100000033205");
    Out.DXH_IDNos = QStringLiteral("110101199001010011;110101199001010022;110101199001010033");
    Out.DXH_ZHLX = QStringLiteral("10;20;10");
    Out.DXHTJReason = QStringLiteral("01");
    TfRptDXHTJ f;
    EXPECT_EQ(f.windowTitle(), "报表打印");
    EXPECT_EQ(visibleButtons(f), (QStringList{"基本停缴申请表", "补充停缴申请表", "退出"}));
    PreviewUi ui;
    // Both funds print under the same report name; only the rows tell them apart.
    ui.expectReport(kPendingClose).expectReport(kPendingClose);
    f.btnJBSQ->click();
    ASSERT_EQ(ui.reports().size(), 1);
    const QList<QVariantMap> basic = ui.reports()[0].dataSources.value("RMDBDataSet_DXHTJSQB");
    ASSERT_EQ(basic.size(), 2);
    // The second printed row is the third person of the list, as the second one belongs to fund
    // 20.
    EXPECT_EQ(basic[1].value("fEmpAcco").toString(), "100000033205");
    // The reason is one value for the whole business and is repeated in the rows.
    EXPECT_EQ(basic[1].value("fReason").toString(), "01");
    f.btnBCSQ->click();
    ASSERT_EQ(ui.reports().size(), 2);
    EXPECT_EQ(ui.reports()[1].dataSources.value("RMDBDataSet_DXHTJSQB").size(), 1);
    Out.DXH_ZHLX = QStringLiteral("10;10;10");
    ui.expectMessage(kNobody);
    f.btnBCSQ->click();
}

// Enter in the date presses nothing; Esc leaves.
TEST_F(ReprintForms, EnterInTheDatePrintsNothingAndEscapeCloses)
{
    // Both sets of records are filled before the forms are constructed, since the loop below runs
    // the same keys through both dialogs.
    transferOut(2, {"10"}, true);
    Out.DXH_Names = QStringLiteral("周一");
    Out.DXH_Accounts = QStringLiteral("100000011205");
    Out.DXH_ZHLX = QStringLiteral("10");
    TfRptZC zc;
    TfRptDXHTJ dxh;
    for (zkw::ui::TForm* f : {static_cast<zkw::ui::TForm*>(&zc), static_cast<zkw::ui::TForm*>(&dxh)}) {
        SCOPED_TRACE(f->objectName().toStdString());
        PreviewUi ui;
        f->show();
        QApplication::processEvents();
        QWidget* date = f->findChild<QWidget*>("DateTimePicker1");
        date->setFocus();
        QTest::keyClicks(date, "2024");
        // In a QDialog, Return normally presses the default button, which here could start a
        // print. The date field has to keep the key from getting that far.
        QTest::keyClick(date, Qt::Key_Return);
        EXPECT_TRUE(ui.reports().isEmpty());
        EXPECT_TRUE(f->isVisible());
        QTest::keyClick(date, Qt::Key_Escape);
        EXPECT_FALSE(f->isVisible());
        EXPECT_EQ(f->result(), QDialog::Rejected);
    }
}

// The direct-connect log opens the dialogs by class name with the records of the chosen trace number.
TEST_F(ReprintForms, TheLogOpensTheDialogsOfItsRows)
{
    LoadCodeListsFrom(dm->aqTemp);
    InstallConnectionWindows();
    exec("insert into tb07_unit (zhlx, unit_code) values ('10', ?), ('20', '209123456780')", {SysInfo.Account});
    const QString today = QDate::currentDate().toString("yyyyMMdd");
    // The columns are operid, ywlx, zhlx, pri_account, name and TJDeadline; today's date is put in
    // as the second value of the insert. Only T2 has a deadline.
    const QList<QStringList> rows = {
        {"T1", "F05", "10", "100000011205", "周一", ""},
        {"T2", "A21", "20", "209100000012", "吴二", "3"},
        {"T3", "A23", "10", "100000033205", "郑三", ""},
    };
    for (const QStringList& r : rows)
        exec("insert into ZLOperSerial (operid, workdate, ywlx, zhlx, pri_account, name, id_card_num, result, "
             "month_pay, TJDeadline, out_unit_code, out_unit_name, DXHTJReason) values (?, ?, ?, ?, ?, ?, '110101199001010011', "
             "'1', 100, ?, '987654321205', '岷安市转入有限公司', '01')",
             {r[0], today, r[1], r[2], r[3], r[4], r[5]});
    TfZLGL log;
    log.show();
    QApplication::processEvents();
    auto rowOf = [](const char* operid) {
        // value() counts rows from 0 and setRecNo() from 1, hence the + 1. An unknown operid
        // leaves the cursor where it was.
        for (int r = 0; r < DM->aqZL.recordCount(); ++r)
            if (DM->aqZL.value(r, "operid").toString() == QLatin1String(operid))
                DM->aqZL.setRecNo(r + 1);
    };
    PreviewUi ui;
    QStringList opened;
    // Runs in place of the dialog's own event loop. It notes class and caption, and for a transfer
    // dialog it also prints the notice, which shows that the log filled the records before opening
    // it.
    const auto open = [&](QDialog* d) {
        opened << QString::fromLatin1(d->metaObject()->className()) + u' ' + d->windowTitle();
        if (auto* zc = qobject_cast<TfRptZC*>(d)) {
            ui.expectMessage(kCutNotice).expectReport(kNotice);
            zc->btnTZD->click();
        }
        return int(QDialog::Rejected);
    };
    rowOf("T1");
    ui.expectModal(open);
    log.btnZYTZS->click();
    // T2 and T3 go through the same button but open different dialogs: the A21 row with a deadline
    // leads to TfRptZC, the A23 row without one to TfRptDXHTJ.
    rowOf("T2");
    ui.expectModal(open);
    log.btnTJBB->click();
    rowOf("T3");
    ui.expectModal(open);
    log.btnTJBB->click();
    EXPECT_EQ(opened, (QStringList{"TfRptZC 转出报表", "TfRptZC 转出报表", "TfRptDXHTJ 报表打印"}));
    // One notice each for T1 and T2; the callback prints nothing for TfRptDXHTJ.
    EXPECT_EQ(ui.reports().size(), 2);
    // The window table outlives the test, so it is emptied for the tests that follow.
    DirectConnectWindows() = {};
}
