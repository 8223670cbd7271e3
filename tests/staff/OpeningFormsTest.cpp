// The opening windows driven through their controls, with the stand-in centre of the rules tests.

#include "BatchList.h"
#include "CodeLists.h"
#include "ConnectionWindows.h"
#include "DirectConnectLog.h"
#include "Edits.h"
#include "ImportRunner.h"
#include "OpeningFixture.h"
#include "TfConf.h"
#include "TfGRKH.h"
#include "TfKH.h"
#include "TfKHGL.h"
#include "TfJSTZ_hlp.h"
#include "TfPLDR_notice.h"
#include "TfZLresult.h"
#include "Workbook.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace zkwtest;
using zkw::ui::MsgIcon;

namespace {

// These tests need no network: the submission calls the hook set by OpeningFixture, which takes
// the next entry of `replies` and notes the call in `calls`. One opening uses two replies, first
// for the check and then for the opening, and a call without a reply left fails the test. Windows
// and messages are answered by a ScriptedUi in the order they were queued.
class OpeningForms : public OpeningFixture {
protected:
    void SetUp() override
    {
        OpeningFixture::SetUp();
        LoadCodeListsFrom(dm->aqTemp);
        exec("insert into tb06_unit_basic (unit_code, unit_name) values ('887460931205', '示例科技有限公司')");
        SysInfo.isConn = SysInfo.isKHZL = SysInfo.isPLZL = true;
        // The hand-over the chooser would make for a single direct-connect opening. The batch
        // tests replace the caption before they build their form.
        DBFormInfo.FormCaption = QStringLiteral("账户设立");
        DBFormInfo.isZL = true;
        // The import's format help names its picture as image/plkh.png, so it is put under the
        // test's own folder. The folder is made first because QFile::copy creates none.
        QDir().mkpath(dir.file("image"));
        QFile::copy(appDir() + "/image/plkh.png", dir.file("image/plkh.png"));
    }
};

// Presses a button of the modal window of class Form.
template <typename Form>
std::function<int(QDialog*)> press(const char* button, std::function<void(Form&)> look = {})
{
    // Button and look are captured by value, as the handler runs after press has returned. The
    // look comes before the click, while the window still shows what the user would see.
    return [button, look](QDialog* d) {
        auto* form = qobject_cast<Form*>(d);
        EXPECT_NE(form, nullptr);
        if (!form)
            return 0;
        if (look)
            look(*form);
        // The button is found by its object name. `template` is needed because the type of form
        // depends on the template parameter.
        form->template findChild<QPushButton*>(QString::fromLatin1(button))->click();
        // What the click left as the dialog's result is handed back as the answer of the modal
        // call, so the caller goes on as after a real click.
        return form->result();
    };
}

// The format help that opens each import, closed with "确定".
void expectHelp(ScriptedUi& ui)
{
    ui.expectModal(press<TfJSTZ_hlp>("BitBtn1", [](TfJSTZ_hlp& help) {
        EXPECT_EQ(help.windowTitle(), "批量账户设立格式说明");
        EXPECT_EQ(openinfo.Pic_Name, "image/plkh.png");
    }));
}

} // namespace

TEST_F(OpeningForms, ChooserFollowsTheBatchPermission)
{
    // Both states are tried on a fresh chooser, since the permission is read when the window
    // shows.
    for (bool plzl : {true, false}) {
        SysInfo.isPLZL = plzl;
        TfKHGL chooser;
        chooser.FormShow();
        EXPECT_EQ(chooser.btn3->isEnabled(), plzl);
        EXPECT_EQ(chooser.Label1->text(), plzl ? "直联批量账户设立业务已开通" : "直联批量账户设立业务未开通");
    }
    // The single opening gets the direct-connect hand-over.
    TfKHGL chooser;
    ScriptedUi ui;
    // The handler just looks at the hand-over and returns 0, so no opening is started.
    ui.expectModal([](QDialog* d) {
        EXPECT_TRUE(qobject_cast<TfKH*>(d));
        EXPECT_EQ(DBFormInfo.FormCaption, "账户设立");
        EXPECT_TRUE(DBFormInfo.isZL);
        EXPECT_FALSE(DBFormInfo.IsEdit);
        EXPECT_EQ(DBFormInfo.Data, &DM->aqTemp);
        return 0;
    });
    chooser.btn1Click();
}

TEST_F(OpeningForms, SingleOpeningLayouts)
{
    TfKH form;
    form.FormActivate();
    EXPECT_EQ(form.windowTitle(), "账户设立（直联业务）");
    EXPECT_TRUE(form.ComboBox1->isEnabled());
    EXPECT_EQ(form.ComboBox1->code(), "10");
    EXPECT_FALSE(form.Edit5_12->isEnabled());
    // The name takes no ASCII, typed or pasted, unless the card is a permanent residence card.
    form.Edit3->setFocus();
    // Typed keys and insert() reach the field by different ways; both must be refused, and Chinese
    // text must still get in.
    QTest::keyClicks(form.Edit3, "Tom");
    form.Edit3->insert("Tom");
    EXPECT_EQ(form.Edit3->text(), "");
    form.Edit3->insert("赵六");
    EXPECT_EQ(form.Edit3->text(), "赵六");
    form.card_type_combobox->setCode("04M");
    // The card type is set from code, so its change handler is called directly. It lifts the limit
    // on the name and brings up the sex field.
    form.card_type_comboboxChange();
    form.Edit3->insert("Tom");
    EXPECT_EQ(form.Edit3->text(), "赵六Tom");
    EXPECT_TRUE(form.sex_combobox->isVisibleTo(&form));
    form.Edit4->setText(kId4);
    // Sex and birth date are read from the ID number: in 440305199202291231 digits 7 to 14 are
    // 19920229, and the 17th digit, 3, is odd, which means male. The date is a leap day, so a
    // sloppy date conversion would show.
    form.Edit4Exit();
    EXPECT_EQ(form.sex_combobox->currentText(), "男");
    EXPECT_EQ(form.birth_DateTimePicker->date(), QDate(1992, 2, 29));

    // Supplementary online: the person comes from the basic account; with "请选择" the deposit stays.
    exec("update tb07_unit set wt_flag = '1' where zhlx = '20'");
    form.ComboBox1->setCode("20");
    form.ComboBox1Click();
    EXPECT_TRUE(form.Edit3->isReadOnly());
    EXPECT_TRUE(form.Edit4->isReadOnly());
    EXPECT_TRUE(form.CurrencyEdit1->isReadOnly());
    EXPECT_TRUE(form.btnQuery->isVisibleTo(&form));
    EXPECT_FALSE(form.card_type_combobox->isVisibleTo(&form));
    EXPECT_EQ(form.ComboBox2->currentIndex(), 0);
    // 12.00 stands in for a deposit entered before the query. With no rate chosen there is nothing
    // to calculate from, so the query fills the person and the salary and leaves this value alone.
    form.CurrencyEdit2->setValue(1200);
    form.Edit5_12->setText("123456789012");
    form.btnQueryClick();
    EXPECT_EQ(form.Edit3->text(), "张三");
    EXPECT_EQ(form.Edit4->text(), kId1);
    EXPECT_EQ(form.CurrencyEdit1->value(), 600000);
    EXPECT_EQ(form.CurrencyEdit2->value(), 1200);
    // The first real rate is 5 %, from the seeded "5|3|1": twice 5 % of 6000 is 600, or 60000 in
    // hundredths.
    form.ComboBox2->setCurrentIndex(1);
    form.ComboBox2Change();
    EXPECT_EQ(form.CurrencyEdit2->value(), 60000);

    // A unit without a supplementary account keeps the basic type.
    exec("delete from tb07_unit where zhlx = '20'");
    // A new form is used because the account types of the unit are looked up on activation.
    TfKH basicOnly;
    ScriptedUi ui;
    basicOnly.FormActivate();
    EXPECT_FALSE(basicOnly.ComboBox1->isEnabled());
}

TEST_F(OpeningForms, BasicOpeningThenTheOfferedSupplementaryOne)
{
    TfKH form;
    form.FormActivate();
    form.Edit3->setText("赵六");
    form.Edit4->setText(kId4);
    form.CurrencyEdit1->setValue(600050);
    form.CurrencyEdit1Exit();
    EXPECT_EQ(form.CurrencyEdit2->value(), 144000);
    // On success errorMsg carries the new account, which the form later offers as the basic
    // account of the supplementary opening.
    replies = {{true, "", ""}, {true, "123456789099", "T0001"}};
    ScriptedUi ui;
    ui.expectMessage("贵单位汇缴至2024年05月，该员工账户设立后将参与06月份汇缴，是否账户设立？", IDOK);
    // The account does not exist yet, so a text stands in its place. Amounts lose their trailing
    // zeros, and the date shown is the computer's, not the seeded 20240615.
    ui.expectModal(press<TfConf>("btnSave", [](TfConf& c) {
        EXPECT_EQ(c.lblAccount->text(), "提交后生成");
        EXPECT_EQ(c.lblSalary->text(), "6000.5");
        EXPECT_EQ(c.lblGrade->text(), "12%");
        EXPECT_EQ(c.lblMoney->text(), "1440");
        EXPECT_EQ(c.lblDate->text(), QDate::currentDate().toString("yyyy-MM-dd"));
    }));
    ui.expectMessage("", IDYES); // the supplementary offer
    form.btnSave->click();
    EXPECT_EQ(results, QStringList{"1/A05"});
    // After the yes the same form is turned into the supplementary opening, with type, account,
    // person and salary locked, since they must match the basic account just opened.
    EXPECT_EQ(form.ComboBox1->code(), "20");
    EXPECT_FALSE(form.ComboBox1->isEnabled());
    EXPECT_EQ(form.Edit5_12->text(), "123456789099");
    EXPECT_EQ(form.Edit3->text(), "赵六");
    EXPECT_EQ(form.CurrencyEdit1->value(), 600050);
    EXPECT_TRUE(form.Edit5_12->isReadOnly() && form.Edit3->isReadOnly() && form.CurrencyEdit1->isReadOnly());
    EXPECT_EQ(form.CurrencyEdit2->value(), 60000); // 6000.5 at the fixed 5 %
    EXPECT_TRUE(form.btnSave->isEnabled());

    // The supplementary opening goes out with the basic account; no offer follows.
    replies = {{true, "", ""}, {true, "209123456780", "T0002"}};
    // The months now come from the supplementary account, last paid for 202404, so April and May
    // take the place of May and June.
    ui.expectMessage("贵单位汇缴至2024年04月，该员工账户设立后将参与05月份汇缴，是否账户设立？", IDOK);
    ui.expectModal(press<TfConf>("btnSave", [](TfConf& c) { EXPECT_EQ(c.lblAccount->text(), "123456789099"); }));
    form.btnSave->click();
    // A call is noted as operation, name and type, so the last one proves that type 20 was sent.
    // The form then returns to an unlocked basic opening.
    EXPECT_EQ(calls.last(), "账户设立:赵六:20");
    EXPECT_EQ(form.ComboBox1->code(), "10");
    EXPECT_TRUE(form.ComboBox1->isEnabled());
}

TEST_F(OpeningForms, CancelledConfirmationKeepsTheInput)
{
    TfKH form;
    form.FormActivate();
    form.Edit3->setText("赵六");
    form.Edit4->setText(kId4);
    form.CurrencyEdit1->setValue(600000);
    // One reply is enough: the check runs before the confirmation, and cancelling there must keep
    // the opening from being sent. A second call would find no reply and fail the test.
    replies = {{true, "", ""}};
    ScriptedUi ui;
    ui.expectMessage("", IDOK);
    ui.expectModal(press<TfConf>("btnExit"));
    form.btnSave->click();
    EXPECT_EQ(calls.size(), 1);
    EXPECT_EQ(form.Edit3->text(), "赵六");
    EXPECT_EQ(form.Edit4->text(), kId4);
}

TEST_F(OpeningForms, EditModeOnAPreparedRow)
{
    exec("insert into RPT_BG (operid, workdate, zhlx, pri_account, name, id_card_num, yjce, ywlx, salary, proportion) "
         "values ('1', '20240503', '10', '00007', '赵六', ?, 1440, '1', 6000, 12)", {kId4});
    // The form edits the row this query stands on, so the query is opened before the form is
    // activated.
    dm->aqBG.open(QStringLiteral("select a.pri_account, id_card_num, name, zhlx, salary, proportion from RPT_BG a"));
    DBFormInfo.Data = &dm->aqBG;
    DBFormInfo.IsEdit = true;
    // Without the direct-connect flag the same form works on prepared rows: the title changes, and
    // saving updates RPT_BG without calling the centre.
    DBFormInfo.isZL = false;
    TfKH form;
    form.FormActivate();
    EXPECT_EQ(form.windowTitle(), "账户设立（预处理业务）");
    EXPECT_EQ(form.Edit3->text(), "赵六");
    form.Edit3->setText("赵六六");
    ScriptedUi ui;
    ui.expectMessage("修改成功！", IDOK);
    form.btnSave->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The name changes while the provisional number 00007 stays.
    EXPECT_EQ(rows("select name || ' ' || pri_account from RPT_BG"), QStringList{"赵六六 00007"});
    EXPECT_TRUE(calls.isEmpty());
    // Data points to a query of this test's data module, so the hand-over is cleared before that
    // module goes.
    DBFormInfo = TDBFormInfo{};
}

TEST_F(OpeningForms, BatchListAddDeleteAndImportNotice)
{
    DBFormInfo.FormCaption = QStringLiteral("批量账户设立");
    TfGRKH form;
    form.FormActivate();
    EXPECT_EQ(form.windowTitle(), "批量账户设立（直联业务）");
    form.Edit1->setText("赵六");
    form.Edit2->setText(kId4);
    form.CurrencyEdit1->setValue(600000);
    form.CurrencyEdit1Exit();
    form.BitBtn4->click();
    form.ComboBox1->setCode("20");
    form.ComboBox1Change();
    // The salary of a supplementary row is fetched from the basic account, not typed, so the row
    // enters the list with salary 0.
    EXPECT_FALSE(form.CurrencyEdit1->isEnabled());
    form.Edit1->setText("张三");
    form.Edit2->setText(kId1);
    form.Edit3->setText("123456789012");
    form.BitBtn4->click();
    ASSERT_EQ(form.StringGrid1->rows().size(), 2);
    EXPECT_EQ(form.StringGrid1->rows()[0],
              QStringList({"1", "赵六", kId4, "基本", "", "12", "6000", "1440", QDate::currentDate().toString("yyyyMMdd"), ""}));
    EXPECT_EQ(form.StringGrid1->rows()[1][kColSalary], "0");
    // Not submittable before the salaries are fetched.
    {
        ScriptedUi ui;
        ui.expectMessage("第2行工资不能为0！", IDOK, MsgIcon::Error);
        // The zero salary is found before the centre is called, so the valid first row is not sent
        // either.
        form.btnSave->click();
        EXPECT_TRUE(calls.isEmpty());
    }
    form.StringGrid1->view()->selectRow(0);
    form.BitBtn5Click();
    ASSERT_EQ(form.StringGrid1->rows().size(), 1);
    // The remaining row was number 2 and moves up to 1, because the numbers follow the position in
    // the list.
    EXPECT_EQ(form.StringGrid1->rows()[0][kColNo], "1");

    // The three answers of the import notice, through the core's window.
    zkw::workbook::Sheet sheet;
    sheet.setText(0, 0, "姓名");
    // The columns are name, ID number, type, basic account, supplementary rate, salary and date.
    // Rows are read by position, so a single header cell is enough.
    const QStringList row{"孙七", kIdX, "基本", "", "", "5000", "2024-06-15"};
    for (int c = 0; c < row.size(); ++c)
        sheet.setText(1, c, row[c]);
    const QString file = dir.file("one.xls");
    ASSERT_TRUE(zkw::workbook::writeWorkbook(sheet, file));
    // The cases build on each other, and the notice appears because the list is not empty. It
    // starts with one row: Button2 appends and gives 2, Button1 replaces and gives 1, Button3
    // gives up and leaves that 1 without a closing message. The last name is therefore the same in
    // the three cases.
    const struct {
        const char* button;
        int rowsAfter;
        bool done;
    } answers[] = {{"Button2", 2, true}, {"Button1", 1, true}, {"Button3", 1, false}};
    for (const auto& a : answers) {
        SCOPED_TRACE(a.button);
        ScriptedUi ui;
        expectHelp(ui);
        ui.expectFileDialog({file});
        ui.expectModal(press<TfPLDR_notice>(a.button));
        if (a.done)
            ui.expectMessage("导入完毕！", IDOK);
        form.BitBtn1->click();
        EXPECT_EQ(form.StringGrid1->rows().size(), a.rowsAfter);
        EXPECT_EQ(form.StringGrid1->rows().last()[kColName], "孙七");
    }
}

// A salary beyond the money type refuses its row with the limit's message; the bar goes back to 0.
TEST_F(OpeningForms, OversizedSalaryRefusesTheRowAndResetsTheBar)
{
    DBFormInfo.FormCaption = QStringLiteral("批量账户设立");
    TfGRKH form;
    form.FormActivate();
    zkw::workbook::Sheet sheet;
    sheet.setText(0, 0, "姓名");
    const QStringList rows[] = {{"孙七", kIdX, "基本", "", "", "5000", "2024-06-15"},
                                {"赵六", kId4, "基本", "", "", "1e20", "2024-06-15"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            sheet.setText(r + 1, c, rows[r][c]);
    const QString file = dir.file("big.xls");
    ASSERT_TRUE(zkw::workbook::writeWorkbook(sheet, file));
    ScriptedUi ui;
    expectHelp(ui);
    ui.expectFileDialog({file});
    // Row and column count from 1 with the header included: the second person is in sheet row 3,
    // and the salary at index 5 is column 6. The list was empty, so no notice comes before the
    // message.
    ui.expectMessage("导入失败!第3行第6列的工资超过最大上限！", IDOK);
    form.BitBtn1->click();
    // The import stops at the bad row but keeps the good one read before it.
    EXPECT_EQ(form.StringGrid1->rows().size(), 1);
    EXPECT_EQ(form.ProgressBar1->value(), 0);
}

TEST_F(OpeningForms, SubmitButtonsLockedWhileTheCentreWorks)
{
    TfKH form;
    form.FormActivate();
    form.Edit3->setText("赵六");
    form.Edit4->setText(kId4);
    form.CurrencyEdit1->setValue(600000);
    QList<bool> enabled;
    // The fixture's hook is kept and called from the wrapper, so the replies work as before while
    // the buttons are sampled in the middle of the call. TearDown puts the program's hooks back.
    const auto run = OpeningCentreHooks().run;
    OpeningCentreHooks().run = [&](const QString& op) {
        enabled << form.btnSave->isEnabled() << form.btnExit->isEnabled();
        return run(op);
    };
    // A failed check ends the submission after one call, which gives exactly one pair of samples.
    // The buttons must be free again after a failure too.
    replies = {{false, "", ""}};
    ScriptedUi ui;
    ui.expectMessage("", IDOK);
    form.btnSave->click();
    EXPECT_EQ(enabled, QList<bool>({false, false}));
    EXPECT_TRUE(form.btnSave->isEnabled());
}

TEST_F(OpeningForms, BatchExportReimportsUntilAFetchedSupplementarySalary)
{
    DBFormInfo.FormCaption = QStringLiteral("批量账户设立");
    TfGRKH form;
    form.FormActivate();
    // The basic account takes digits only, typed or pasted.
    form.ComboBox1->setCode("20");
    form.ComboBox1Change();
    // One letter makes the field refuse the whole pasted text, not just the letter.
    form.Edit3->insert("12345678901x");
    EXPECT_EQ(form.Edit3->text(), "");
    const QDate day(2024, 6, 15);
    // The second row has a wrong name and no salary on purpose: the fetch goes by the basic
    // account and must correct both. The basic row is not counted in the message.
    form.StringGrid1->setRows({MakeBatchRow("赵六", kId4, "10", "", "12", "6000", "1440", day),
                               MakeBatchRow("错名", kId1, "20", "123456789012", "5", "0", "0", day)});
    {
        ScriptedUi ui;
        ui.expectMessage("获取工资完成，共更新了1条补充账户设立记录，请核对！", IDOK);
        form.BitBtn6->click();
    }
    EXPECT_EQ(form.StringGrid1->rows()[1][kColName], "张三");
    const QString file = dir.file("out.xls");
    {
        ScriptedUi ui;
        ui.expectFileDialog({file}, zkw::ui::FileDialogKind::Save);
        ui.expectMessage("保存成功!", IDOK, MsgIcon::Information);
        form.btnOut->click();
    }
    const std::optional<zkw::workbook::Sheet> sheet = zkw::workbook::readWorkbook(file);
    ASSERT_TRUE(sheet);
    // Row 0 is the header, so the second person is at index 2. The export writes the date with
    // dashes, as the import expects it, while the list holds it as yyyyMMdd.
    EXPECT_EQ(sheet->text(0, 4), "补充比例");
    EXPECT_EQ(sheet->text(2, 5), "6000");
    EXPECT_EQ(sheet->text(2, 6), "2024-06-15");
    // Overwrite asked; then the import stops at the supplementary row with its fetched salary.
    {
        ScriptedUi ui;
        ui.expectFileDialog({file});
        ui.expectMessage("是否覆盖该文件？", IDCANCEL);
        form.btnOut->click();
    }
    ScriptedUi ui;
    ui.expectMessage("清空列表中的所有记录吗？", IDOK);
    form.btnEmpty->click();
    EXPECT_TRUE(form.StringGrid1->isEmpty());
    expectHelp(ui);
    ui.expectFileDialog({file});
    // The exported 6000 is what stops the import: a supplementary row may not bring its own
    // salary. The basic row before it has already been taken in.
    ui.expectMessage("导入失败!第3行第6列的补充工资由系统自动获取！", IDOK);
    form.BitBtn1->click();
    EXPECT_EQ(form.StringGrid1->rows().size(), 1);
}

TEST_F(OpeningForms, BatchResultBoxSaysFailureUnlessEveryRowWasOpened)
{
    InstallConnectionWindows();
    // The fixture's hook merely notes the result; here the program's own function takes its place
    // so that the real box opens.
    OpeningCentreHooks().showResult = ShowDirectConnectResult;
    DBFormInfo.FormCaption = QStringLiteral("批量账户设立");
    TfGRKH form;
    form.FormActivate();
    const QDate day(2024, 6, 15);
    form.StringGrid1->setRows({MakeBatchRow("赵六", kId4, "10", "", "12", "6000", "1440", day),
                               MakeBatchRow("孙七", kIdX, "10", "", "12", "5000", "1200", day)});
    // Two replies per row: the first person passes check and opening, the second passes the check
    // and is refused at the opening, with the centre's raw answer as the text.
    replies = {{true, "", ""}, {true, "123456789101", "T1"}, {true, "", ""}, {false, "0; T2; 证件号码已存在。", "T2"}};
    ScriptedUi ui;
    ui.expectMessage("", IDOK);  // remittance month
    ui.expectMessage("直联业务，提交正式受理，您是否确认提交？", IDYES);
    ui.expectMessage("0; T2; 证件号码已存在。", IDOK, MsgIcon::Error);
    ui.expectModal(press<TfZLresult>("btnExit", [](TfZLresult& box) {
        box.FormShow(); // what showing it does
        EXPECT_EQ(box.lblTitle->text(), "批量账户设立业务提交失败");
        // The message during the batch shows the raw answer, while the box keeps just the reason:
        // code, trace number and the closing full stop are cut off.
        EXPECT_EQ(box.lblMsg->text(), "证件号码已存在");
    }));
    form.btnSave->click();
    // One refused row makes the whole batch a failure, though the first account was opened. Both
    // rows are still logged in ZLOperSerial.
    EXPECT_EQ(ZLRetFlag, "0");
    EXPECT_EQ(ZLRetYwlx, "A05");
    EXPECT_TRUE(form.StringGrid1->isEmpty());
    EXPECT_EQ(rows("select count(*) from ZLOperSerial"), QStringList{"2"});
    // The fixture's TearDown restores the centre hooks but not these windows, so the test clears
    // them itself.
    DirectConnectWindows() = {};
}
