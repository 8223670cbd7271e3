// The stop with salary stop, the centralised sealing and its disk driven through their controls.

#include "PrintsFixture.h"
#include "../staff/OpeningFixture.h"

#include "CodeLists.h"
#include "Edits.h"
#include "GridExport.h"
#include "TFrm_FCRG.h"
#include "TFrm_FCSQ.h"
#include "TfOutExcel_FCRG.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace zkwtest;

namespace {

// Each test fills the global records FC and FC2 with one person, opens a form on them and works
// its real buttons and boxes. The answers to message boxes, file dialogs, previews and modal
// dialogs are scripted beforehand, and the results are read back from the widgets, the globals and
// the RPT_ tables. The records must be filled before a form is built, because the form shows what
// they hold. The last two tests follow the disk: its own form, then the checks that come before it
// opens.
const QString kStopApplication = QStringLiteral("岷安市住房公积金账户停缴申请表(停薪停缴基本_补充).xml");
const QString kSealedList = QStringLiteral("岷安市住房公积金(补充公积金)封存户集中管理入管清册.xml");
// Asked by the print buttons of both forms. The disk button has its own wording, spelled out where
// it is tested.
const QString kUnsaved = QStringLiteral("您此次操作记录尚未保存，是否直接打印表单？");

class SealingForms : public PrintsFixture {
protected:
    // The base set-up comes first because the seeding and the code lists below use its dm
    // connection. DBFormInfo is emptied so that a caption from an earlier test cannot end up in a
    // window title.
    void SetUp() override
    {
        PrintsFixture::SetUp();
        SeedOpeningUnit(dm->Conn);
        LoadCodeListsFrom(dm->aqTemp);
        SysInfo.AppPath = appDir();
        DBFormInfo = {};
    }
    void TearDown() override
    {
        // These rows do not belong to the fixture, so anything a form left in them would still be
        // there for the next test.
        JCJSRows.clear();
        PrintsFixture::TearDown();
    }
    // FC takes the basic account and FC2 the supplementary one. Both are emptied first, so a fund
    // that is not asked for looks like one the person does not have.
    static void salaryStopOf(bool basic, bool supplementary)
    {
        FC = {};
        FC2 = {};
        if (basic) {
            FC.sEmpNames = QStringLiteral("张三");
            FC.sEmpAccos = QStringLiteral("123456789012");
            FC.sIDNos = kId1;
            FC.CAccount = QStringLiteral("887460931205");
            FC.ZkwTypes = QStringLiteral("10");
            FC.Moneys = QStringLiteral("720");
        }
        if (supplementary) {
            FC2.sEmpNames = QStringLiteral("张三");
            FC2.sEmpAccos = QStringLiteral("209123456780");
            FC2.sIDNos = kId1;
            FC2.CAccount = QStringLiteral("209887460931");
            FC2.ZkwTypes = QStringLiteral("20");
            FC2.Moneys = QStringLiteral("300");
        }
        DBFormInfo.FormCaption = QStringLiteral("停薪停缴（原内部封存）");
    }
    // A sealing of one person in one fund. The person goes into the shared lists and again into
    // the fund's own Jb or Bc lists, and the other fund's count stays 0 from the reset, which is
    // what the "no records" refusals rely on.
    static void sealingOf(bool basic)
    {
        FC = {};
        FC.RecCount = 1;
        (basic ? FC.JbCount : FC.BcCount) = 1;
        FC.sEmpNames = QStringLiteral("张三");
        FC.sEmpAccos = basic ? QStringLiteral("123456789012") : QStringLiteral("209123456780");
        FC.sIDNos = kId1;
        FC.ZkwTypes = basic ? QStringLiteral("10") : QStringLiteral("20");
        FC.Moneys = QStringLiteral("720");
        FC.sBirthdays = QStringLiteral("900307");
        FC.sSexs = QStringLiteral("1");
        (basic ? FC.sEmpAccosJb : FC.sEmpAccosBc) = FC.sEmpAccos;
        (basic ? FC.sIDNosJb : FC.sIDNosBc) = kId1;
        (basic ? FC.sEmpNamesJb : FC.sEmpNamesBc) = FC.sEmpNames;
        DBFormInfo.FormCaption = QStringLiteral("封  存");
    }
};

// The save dialog's request, kept; answered with one file.
class DiskUi : public PreviewUi {
public:
    QStringList fileDialog(const zkw::ui::FileDialogRequest& request) override
    {
        // Recorded before the answer is known, so a cancelled dialog leaves its proposed name here
        // too.
        proposed << request.fileName;
        return PreviewUi::fileDialog(request);
    }
    QStringList proposed;
};

TEST_F(SealingForms, TheSalaryStopShowsItsAccountsAndTheCheckBoxDecidesTheSupplementaryOne)
{
    salaryStopOf(true, true);
    TFrm_FCSQ f;
    f.show();
    QApplication::processEvents();
    EXPECT_EQ(f.windowTitle(), "停薪停缴（原内部封存）（预处理业务）");
    EXPECT_EQ(f.edtName->text(), "张三");
    EXPECT_EQ(f.edtAccount->text(), "123456789012");
    EXPECT_EQ(f.edtBcAccount->text(), "209123456780");
    EXPECT_TRUE(f.CheckBox1->isEnabled());
    EXPECT_TRUE(f.CheckBox1->isChecked());
    EXPECT_EQ(f.ComboBox1->currentText(), "(1)参军");
    EXPECT_EQ(f.ComboBox2->currentText(), "请选择");
    EXPECT_TRUE(FC2.TXTJ_With_bc);
    // The click reaches FC2 at once, without waiting for the save, and greys out the supplementary
    // account.
    f.CheckBox1->click();
    EXPECT_FALSE(FC2.TXTJ_With_bc);
    EXPECT_FALSE(f.edtBcAccount->isEnabled());
    ScriptedUi ui;
    // Two saves are scripted in order: the first is refused for the missing term, the second goes
    // through.
    ui.expectMessage(QStringLiteral("请选择停缴期限！")).expectMessage(QStringLiteral("保存成功！"));
    f.btnSave->click();
    EXPECT_EQ(QApplication::focusWidget(), f.ComboBox2);
    // Entry 0 is the prompt, so the index equals the number of months: index 6 is stored as
    // TXTJDeadline 6.
    f.ComboBox2->setCurrentIndex(6);
    f.btnSave->click();
    EXPECT_FALSE(f.btnSave->isEnabled());
    // One row, not two, because the supplementary account was unticked before the save.
    EXPECT_EQ(rows("select zhlx || ' ' || pri_account || ' ' || TXTJDeadline from RPT_FC"),
              QStringList{"10 123456789012 6"});
}

TEST_F(SealingForms, ASupplementaryAccountAloneIsStoppedEvenAfterAnEarlierStopTookItOut)
{
    FC2.TXTJ_With_bc = false; // left so by an earlier opening
    salaryStopOf(false, true);
    TFrm_FCSQ f;
    f.show();
    QApplication::processEvents();
    EXPECT_FALSE(f.edtAccount->isEnabled());
    // With no basic account there is nothing to choose between, so the box is locked. Name and id
    // number then come from FC2.
    EXPECT_FALSE(f.CheckBox1->isEnabled());
    EXPECT_TRUE(f.edtBcAccount->isEnabled());
    EXPECT_EQ(f.edtName->text(), "张三");
    EXPECT_EQ(f.edtIdNo->text(), kId1);
    f.ComboBox2->setCurrentIndex(1);
    ScriptedUi ui;
    ui.expectMessage(QStringLiteral("保存成功！"));
    f.btnSave->click();
    EXPECT_EQ(rows("select zhlx || ' ' || pri_account from RPT_BG"), QStringList{"20 209123456780"});
}

TEST_F(SealingForms, TheApplicationAsksBeforeTheSaveOnly)
{
    salaryStopOf(true, true);
    TFrm_FCSQ f;
    f.show();
    QApplication::processEvents();
    f.ComboBox2->setCurrentIndex(3);
    PreviewUi ui;
    // The first click is answered no and prints nothing, the second yes and prints. After the save
    // the third click prints without a question, which makes two reports for three clicks.
    ui.expectMessage(kUnsaved, IDNO).expectMessage(kUnsaved, IDYES).expectReport(kStopApplication);
    f.btnPrint->click();
    f.btnPrint->click();
    ui.expectMessage(QStringLiteral("保存成功！")).expectReport(kStopApplication);
    f.btnSave->click();
    f.btnPrint->click();
    ASSERT_EQ(ui.reports().size(), 2);
    EXPECT_EQ(ui.reports()[1].variables.value("sEmpAccos_bc").toString(), "209123456780");
}

TEST_F(SealingForms, TheSealingFormSavesPrintsAndOpensItsDisk)
{
    sealingOf(true);
    TFrm_FCRG f;
    f.show();
    QApplication::processEvents();
    EXPECT_EQ(f.windowTitle(), "封  存（预处理业务）");
    EXPECT_EQ(f.ComboBox1->currentText(), "请选择封存原因");
    EXPECT_EQ(f.cbNames->currentText(), "张三");
    EXPECT_EQ(f.edtAccount->text(), "123456789012");
    PreviewUi ui;
    ui.expectMessage(QStringLiteral("请选择封存原因！"));
    f.btnSave->click();
    EXPECT_EQ(QApplication::focusWidget(), f.ComboBox1);
    // Here the first entry is a real reason and the prompt stands further down, unlike the term
    // box of the salary stop.
    f.ComboBox1->setCurrentIndex(0);
    ui.expectMessage(QStringLiteral("请输入缴存网点！"));
    f.btnSave->click();
    EXPECT_EQ(QApplication::focusWidget(), f.edtJCWD);
    f.edtJCWD->setText(QStringLiteral("岷安中心网点"));
    QTest::keyClick(f.edtJCWD, Qt::Key_Return); // presses no button
    // BcCount is 0, so the missing records are reported and the question about unsaved data is not
    // reached.
    ui.expectMessage(QStringLiteral("没有补充记录！"));
    f.btnBc->click();
    ui.expectMessage(kUnsaved, IDNO);
    f.btnJb->click();
    ui.expectMessage(QStringLiteral("保存成功！"));
    f.btnSave->click();
    EXPECT_FALSE(f.btnSave->isEnabled());
    // Both buttons print the same template. The month's register finds the person because the save
    // has just stored it.
    ui.expectReport(kSealedList).expectReport(kSealedList);
    f.btnJb->click();
    f.btnJbMonth->click();
    ASSERT_EQ(ui.reports().size(), 2);
    for (const auto& r : ui.reports()) {
        EXPECT_EQ(r.variables.value("jcwd").toString(), "岷安中心网点");
        ASSERT_EQ(r.dataSources.value("RMDBDataSet_RGQC").size(), 1);
        EXPECT_EQ(r.dataSources.value("RMDBDataSet_RGQC")[0].value("fEmpAcco").toString(), "123456789012");
    }
    ui.expectModal([](QDialog* d) {
        // The cast gives null if some other dialog was opened.
        auto* disk = qobject_cast<TfOutExcel_FCRG*>(d);
        EXPECT_NE(disk, nullptr);
        return int(QDialog::Rejected);
    });
    f.btnDisk->click();
    EXPECT_EQ(FC.sReasons, "(1)终止劳动关系");
    EXPECT_EQ(rows("select count(*) from RPT_FC"), QStringList{"1"});
}

TEST_F(SealingForms, TheDiskFormChecksTheContactProposesTheFileAndKeepsTheContact)
{
    sealingOf(false);
    FC.sReasons = QStringLiteral("(2)合并");
    FC.manager = QStringLiteral("王小明");
    TempDir dir;
    const QString file = dir.file(QStringLiteral("盘片.xls"));
    {
        TfOutExcel_FCRG f;
        f.show();
        QApplication::processEvents();
        EXPECT_EQ(f.edtContact->text(), "王小明");
        DiskUi ui;
        // The three-character name taken over from FC is refused before a file dialog appears.
        ui.expectMessage(QStringLiteral("联系人信息不符合规范，请修改！"));
        f.btnBc->click();
        f.edtContact->setText(QStringLiteral(" 王小明经理 "));
        f.edtPhone->setText(QStringLiteral("0571-8888"));
        // The empty answer cancels the first dialog, so two clicks end in a single success
        // message.
        ui.expectFileDialog({}).expectFileDialog({file}).expectMessage(QStringLiteral("导出盘片成功！"));
        f.btnBc->click(); // cancelled
        f.btnBc->click();
        EXPECT_EQ(ui.proposed, (QStringList{"封存盘片（补充）.xls", "封存盘片（补充）.xls"}));
        EXPECT_TRUE(QFile::exists(file));
        // The file exists from the export above. Declining to overwrite it ends the export with no
        // success message.
        ui.expectFileDialog({file}).expectMessage(QStringLiteral("是否覆盖该文件？"), IDCANCEL);
        f.btnJb->click();
        EXPECT_EQ(ui.proposed.last(), "封存盘片（基本）.xls");
        f.reject();
    }
    // Read after the form is gone: the contact survives in FC without its surrounding spaces,
    // although the form was closed by reject.
    EXPECT_EQ(FC.manager, "王小明经理");
    EXPECT_EQ(FC.Telephone, "0571-8888");
}

TEST_F(SealingForms, TheDiskButtonChecksBeforeItOpensTheExport)
{
    sealingOf(true);
    // RecCount is still 1, so it is the count per fund that decides whether there are records.
    FC.JbCount = 0;
    TFrm_FCRG f;
    f.show();
    QApplication::processEvents();
    ScriptedUi ui;
    ui.expectMessage(QStringLiteral("没有记录！"));
    f.btnDisk->click();
    FC.JbCount = 1;
    ui.expectMessage(QStringLiteral("请选择封存原因！"));
    f.btnDisk->click();
    EXPECT_EQ(QApplication::focusWidget(), f.ComboBox1);
    f.ComboBox1->setCurrentIndex(1);
    // Answering no opens no dialog; yes, in the next step, opens the export without saving.
    ui.expectMessage(QStringLiteral("您此次操作记录尚未保存，是否直接导出盘片？"), IDNO);
    f.btnDisk->click();
    ui.expectMessage(QStringLiteral("您此次操作记录尚未保存，是否直接导出盘片？"), IDYES);
    ui.expectModal([](QDialog* d) { return qobject_cast<TfOutExcel_FCRG*>(d) ? int(QDialog::Accepted) : -1; });
    f.btnDisk->click();
    EXPECT_EQ(FC.sReasons, "(2)合并");
    // Going on to the export does not save the sealing on the way.
    EXPECT_EQ(rows("select count(*) from RPT_FC"), QStringList{"0"});
}

} // namespace
