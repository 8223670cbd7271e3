// The ID correction and withdrawal windows driven through their controls, from the windows that open them.

#include "PrintsFixture.h"
#include "../staff/OpeningFixture.h"

#include "CodeLists.h"
#include "DataGrid.h"
#include "StopParams.h"
#include "TfModifyYJCE.h"
#include "TfParams.h"
#include "TfTJCX.h"
#include "TfXGSFZ.h"
#include "TfZQ.h"

#include "Edits.h"

#include <QApplication>
#include <QPushButton>
#include <QComboBox>
#include <QGroupBox>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace zkwtest;

namespace {

const QString kWrongId = QStringLiteral("所修改的身份证号中有错误!");
// The three file names below are what the preview script compares with the report a button opens.
const QString kInfoChange = QStringLiteral("个人公积金帐户信息修改申请表.xml");
const QString kCertificate = QStringLiteral("岷安市住房公积金提取证明.xml");
const QString kApplication = QStringLiteral("岷安市公积金提取申请书.xml");

// Fixture for tests that press the real buttons, keys and grid cells of the windows. It builds on
// the printing fixture because some buttons open report previews, and adds the unit's staff and
// the code lists that the windows read. Expected messages, previews and modal windows are queued
// before the click that raises them.
class PersonalForms : public PrintsFixture {
protected:
    void SetUp() override
    {
        PrintsFixture::SetUp();
        // The staff are seeded before a window is created, since the correction window takes its
        // rows from them.
        SeedOpeningUnit(dm->Conn);
        LoadCodeListsFrom(dm->aqTemp);
    }
    void TearDown() override
    {
        // JCJSRows is a global and outlives the test, so it is emptied here to keep its rows out
        // of the next one.
        JCJSRows.clear();
        PrintsFixture::TearDown();
    }
};

// The grid's cell of the row of `account` under `field`.
QModelIndex cellOf(TfXGSFZ& f, const char* account, const char* field)
{
    // Looks the account up in the query and uses the record number as the view row, which holds
    // while the grid shows the records in query order. Sorting, deleting or reloading moves rows,
    // so callers look the cell up afresh. An unknown account gives an invalid index.
    zkw::db::Query& q = *f.DBGridEh1->query();
    for (int r = 0; r < q.recordCount(); ++r)
        if (q.value(r, "pri_account").toString() == QLatin1String(account))
            return f.DBGridEh1->view()->model()->index(r, f.DBGridEh1->columnOf(QString::fromLatin1(field)));
    return {};
}

void typeInto(TfXGSFZ& f, const char* account, const char* field, const QString& text)
{
    const QModelIndex cell = cellOf(f, account, field);
    ASSERT_TRUE(cell.isValid());
    // Writes through the model under the edit role, the way a cell editor commits its text. A
    // failed ASSERT here leaves just this helper, and the calling test runs on.
    ASSERT_TRUE(f.DBGridEh1->view()->model()->setData(cell, text, Qt::EditRole));
}

bool red(TfXGSFZ& f, const char* account)
{
    // The colour is read from the name cell although the tests change the ID, which shows that the
    // mark covers more than the edited cell.
    const QModelIndex cell = cellOf(f, account, "name");
    return f.DBGridEh1->cellColors(cell.row(), cell.column()).background == QColor(Qt::red);
}

QStringList accountsShown(TfXGSFZ& f)
{
    // Column 0 holds the account, so the result is the display order from top to bottom.
    QStringList out;
    for (int r = 0; r < f.DBGridEh1->dataRowCount(); ++r)
        out << f.DBGridEh1->cellText(r, 0);
    return out;
}

} // namespace

TEST_F(PersonalForms, UnsealingOpensTheCorrectionOfEveryStaffAccount)
{
    // One account is selected for unsealing, yet the window opened from here must list the three
    // staff accounts.
    QF_INFO.Account = QStringLiteral("123456789012");
    QF_INFO.ZHLX = QStringLiteral("10");
    TfModifyYJCE unseal;
    EXPECT_TRUE(unseal.btnModify->isHidden());
    ScriptedUi ui;
    QStringList seen;
    // The click below does not return until the modal window closes, so what is to be done inside
    // that window has to be queued first.
    ui.expectModal([&seen](QDialog* d) {
        auto* f = qobject_cast<TfXGSFZ*>(d);
        EXPECT_NE(f, nullptr);
        // The int conversion keeps the lambda's return types equal, since result() is an int.
        if (!f)
            return int(QDialog::Rejected);
        f->show();
        QApplication::processEvents();
        seen = accountsShown(*f);
        seen << f->windowTitle() << f->DBGridEh1->footerText(0, 0);
        f->btnExit->click();
        return f->result();
    });
    // click() also works on a hidden button, as it tests just whether the button is enabled.
    unseal.btnModify->click();
    EXPECT_EQ(seen, (QStringList{"123456789012", "123456789024", "123456789036", "个人基本信息变更", "总记录数:3"}));
}

TEST_F(PersonalForms, AWrongCorrectionTurnsItsRowRedAndBlocksBothButtons)
{
    TfXGSFZ f;
    f.show();
    QApplication::processEvents();
    EXPECT_FALSE(red(f, "123456789024"));
    // The first 17 digits give a weighted sum of 166, which leaves 1 when divided by 11 and calls
    // for check character 0, the recorded one. The final 1 typed here is therefore wrong.
    typeInto(f, "123456789024", "id_card_num1", QStringLiteral("110101198512121231"));
    EXPECT_TRUE(red(f, "123456789024"));
    EXPECT_FALSE(red(f, "123456789012"));
    {
        ScriptedUi ui;
        // One message for each of the two buttons. The block ends this script before the next one
        // is set up.
        ui.expectMessage(kWrongId).expectMessage(kWrongId);
        f.btnSave->click();
        f.btnApply->click();
        EXPECT_TRUE(ui.reports().isEmpty());
    }
    EXPECT_EQ(rows("select count(*) from RPT_JCBG"), QStringList{"0"});
    typeInto(f, "123456789024", "id_card_num1", QStringLiteral("11010119800101103X"));
    EXPECT_FALSE(red(f, "123456789024"));
    typeInto(f, "123456789036", "name1", QStringLiteral("王武"));
    {
        PreviewUi ui;
        // Queued in the order of the clicks: the preview of the application first, then the
        // message of the save.
        ui.expectReport(kInfoChange).expectMessage(QStringLiteral("保存成功!"));
        f.btnApply->click();
        f.btnSave->click();
        ASSERT_EQ(ui.reports().size(), 1);
        // The changed ID and the changed name belong to different persons, and both are in the
        // printed data.
        EXPECT_EQ(ui.reports()[0].dataSources.value("RMDBDataSet_GRZHXGSQ").size(), 2);
    }
    // The name was printed, not stored.
    EXPECT_EQ(rows("select pri_account || ' ' || id_card_num from RPT_JCBG"), QStringList{"123456789024 11010119800101103X"});
    // Opened again, the corrections are gone.
    f.FormShow();
    EXPECT_TRUE(f.DBGridEh1->cellText(cellOf(f, "123456789024", "id_card_num1").row(), 4).isEmpty());
}

TEST_F(PersonalForms, SortingACorrectedColumnOrdersByTheRecordedOne)
{
    TfXGSFZ f;
    f.show();
    QApplication::processEvents();
    // Corrections in another order than the recorded numbers: the recorded ones decide.
    typeInto(f, "123456789012", "id_card_num1", QStringLiteral("440305199202291231"));
    typeInto(f, "123456789036", "id_card_num1", QStringLiteral("110101199003070011"));
    f.DBGridEh1->clickTitle(f.DBGridEh1->columnOf("id_card_num1"));
    EXPECT_TRUE(DM->aqMaster.sql().endsWith(" ORDER BY id_card_num")) << DM->aqMaster.sql().toStdString();
    EXPECT_EQ(accountsShown(f), (QStringList{"123456789024", "123456789012", "123456789036"}));
    // A second click on the same title reverses the order.
    f.DBGridEh1->clickTitle(f.DBGridEh1->columnOf("id_card_num1"));
    EXPECT_EQ(accountsShown(f), (QStringList{"123456789036", "123456789012", "123456789024"}));
    // With Ctrl the clicked column is added as a further sort key behind the existing one, and
    // name1 is again replaced by its recorded column.
    f.DBGridEh1->clickTitle(f.DBGridEh1->columnOf("name1"), Qt::ControlModifier);
    EXPECT_TRUE(DM->aqMaster.sql().endsWith(" ORDER BY id_card_num DESC , name")) << DM->aqMaster.sql().toStdString();
    // The corrections stayed through the sorts.
    EXPECT_EQ(rows("select count(*) from RPT_JCBG_tmp where id_card_num1 <> ''"), QStringList{"2"});
}

// Typing in the grid and Enter press no button; Ctrl+Del drops a row; Esc closes.
TEST_F(PersonalForms, CorrectionKeys)
{
    TfXGSFZ f;
    f.show();
    QApplication::processEvents();
    QTableView* view = f.DBGridEh1->view();
    ScriptedUi ui;
    const QModelIndex cell = cellOf(f, "123456789024", "id_card_num1");
    view->setFocus();
    view->setCurrentIndex(cell);
    view->edit(cell);
    // indexWidget() returns the editor that edit() has just opened; null would mean the cell
    // cannot be edited.
    QWidget* editor = view->indexWidget(cell);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "110101198512121231");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    // The typed number is wrong, so an Enter that reached either button would have raised the
    // error message.
    EXPECT_TRUE(ui.messages().isEmpty());
    // The edit goes to the work table at once, even with a wrong number; refusing it is left to
    // the buttons.
    EXPECT_EQ(rows("select id_card_num1 from RPT_JCBG_tmp where pri_account = '123456789024'"),
              QStringList{"110101198512121231"});
    EXPECT_TRUE(f.isVisible());
    // Ctrl+Del works on the current row, so the row to drop is made current first.
    view->setCurrentIndex(cellOf(f, "123456789012", "name"));
    QTest::keyClick(view, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(accountsShown(f), (QStringList{"123456789024", "123456789036"}));
    EXPECT_EQ(f.DBGridEh1->footerText(0, 0), "总记录数:2");
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Rejected);
}

TEST_F(PersonalForms, WithdrawalChecksTheReasonBeforeSavingOrPrinting)
{
    // The window takes its caption and its person from these globals, so they are set before it is
    // created.
    DBFormInfo.FormCaption = QStringLiteral("提取");
    TQ.Name = QStringLiteral("张三");
    TQ.Account = QStringLiteral("123456789012");
    TQ.CardId = QStringLiteral("110101199003070011");
    TQ.isZkw = true;
    TfZQ f;
    f.show();
    QApplication::processEvents();
    EXPECT_EQ(f.windowTitle(), "提取（预处理业务）");
    EXPECT_EQ(f.DateTimePicker1->date(), QDate::currentDate());
    EXPECT_EQ(f.ComboBox1->itemText(0), "");
    EXPECT_TRUE(f.btnApplication->isHidden());
    {
        ScriptedUi ui;
        ui.expectMessage(QStringLiteral("请选择提取原因！")).expectMessage(QStringLiteral("请选择提取原因！"));
        f.btnSave->click();
        f.btnCertificate->click();
        // The refusal also puts the cursor on the control to be filled in.
        EXPECT_EQ(QApplication::focusWidget(), f.ComboBox1);
    }
    EXPECT_EQ(rows("select count(*) from RPT_TQ"), QStringList{"0"});
    // The text must match an item exactly: findText() gives -1 otherwise, which would clear the
    // choice and have it refused again.
    f.ComboBox1->setCurrentIndex(f.ComboBox1->findText("(50)死亡"));
    f.DateTimePicker1->setDate(QDate(2024, 3, 15));
    {
        PreviewUi ui;
        // The notice comes before the certificate preview, and the calls are queued in that order.
        ui.expectMessage(kCutNotice).expectReport(kCertificate);
        ui.expectReport(kApplication);
        ui.expectMessage(QStringLiteral("保存成功！")).expectMessage(QStringLiteral("保存成功！"));
        f.btnCertificate->click();
        f.btnApplication->click();
        f.btnSave->click();
        f.btnSave->click();
        ASSERT_EQ(ui.reports().size(), 2);
        // The reason code 50 ticks the box of the same number on the certificate.
        EXPECT_EQ(ui.reports()[0].variables.value("Chk50").toString(), "1");
        // The amount is printed as words for the full balance, not as the "0" that the check puts
        // into TQ.JE.
        EXPECT_EQ(ui.reports()[1].variables.value("sSumInChs").toString(), "全额提取");
        EXPECT_EQ(ui.reports()[1].variables.value("sDate").toDate(), QDate(2024, 3, 15));
    }
    EXPECT_EQ(rows("select workdate || ' ' || zhlx || ' ' || tqyy from RPT_TQ"), (QStringList{"20240315 10 50", "20240315 10 50"}));
    EXPECT_EQ(rows("select count(distinct operid) from OperSerial"), QStringList{"2"});
}

TEST_F(PersonalForms, WithdrawalKeys)
{
    DBFormInfo.FormCaption = QStringLiteral("提取");
    TfZQ f;
    f.show();
    QApplication::processEvents();
    ScriptedUi ui;
    f.DateTimePicker1->setFocus();
    QTest::keyClicks(f.DateTimePicker1, "2024");
    QTest::keyClick(f.DateTimePicker1, Qt::Key_Return);
    QTest::keyClick(f.ComboBox1, Qt::Key_Return);
    // No reason is chosen, so an Enter that pressed save or certificate would have shown the
    // message asking for one.
    EXPECT_TRUE(ui.messages().isEmpty());
    EXPECT_TRUE(f.isVisible());
    QTest::keyClick(f.DateTimePicker1, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
}

// The picker's "处理" of a prepared pending-close stop asks the stop dialog, stores the list and empties it.
TEST_F(PersonalForms, PickerPreparesThePendingCloseStopThroughTheStopDialog)
{
    DBFormInfo = {};
    DBFormInfo.FormCaption = QStringLiteral("待销户停缴");
    DBFormInfo.Multi = true;
    TfTJCX picker;
    // FormShow is called directly, so the picker is prepared without being shown.
    picker.FormShow();
    picker.setListRows({{QString(), QStringLiteral("基本公积金"), SysInfo.Account, QStringLiteral("123456789012"),
                         QStringLiteral("张三"), QStringLiteral("110101199003070011"), QString(), QStringLiteral("男"),
                         QStringLiteral("600")}});
    ScriptedUi ui;
    QString caption;
    ui.expectModal([&caption](QDialog* d) {
        auto* params = qobject_cast<TfParams*>(d);
        EXPECT_NE(params, nullptr);
        if (!params)
            return int(QDialog::Rejected);
        params->show();
        QApplication::processEvents();
        caption = params->windowTitle();
        // Item 1 is chosen because its code is what the stored row is compared with at the end;
        // the box and StopReasonItems() have to share one order.
        params->ComboBox1->setCurrentIndex(1);
        params->btnSubmit->click();
        return params->result();
    });
    ui.expectMessage(QStringLiteral("提交成功！"));
    picker.BitBtn5->click();
    EXPECT_EQ(caption, "待销户停缴（预处理业务）");
    // After a successful submission the list is emptied, so the same people are not submitted
    // again by a second click.
    EXPECT_TRUE(picker.listRows().isEmpty());
    EXPECT_EQ(rows("select pri_account || ' ' || isZL || ' ' || DXHTJReason from RPT_BG"),
              QStringList{"123456789012 0 " + CodeOf(StopReasonItems().value(1))});
}
