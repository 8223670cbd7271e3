// The registration windows, the registration list and the account view driven through their controls,
// and the menu rows that open them.

#include "BusinessRecords.h"
#include "Clock.h"
#include "CodeLists.h"
#include "DataGrid.h"
#include "DataModuleFixture.h"
#include "Edits.h"
#include "FormRegistry.h"
#include "LogQuery.h"
#include "MainMenu.h"
#include "MenuRules.h"
#include "NavigationBar.h"
#include "ScriptedUi.h"
#include "TfDWXHDJ.h"
#include "TfDWZH.h"
#include "TfMain.h"
#include "TfZHBGCX.h"
#include "TfZHBGDJ.h"
#include "UnitRegistrations.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace zkwtest;
using zkw::ui::IDCANCEL;
using zkw::ui::IDOK;
using zkw::ui::MsgIcon;

namespace {

// Each template name does two jobs: SetUp copies the file under it into this test's report folder,
// and the print steps give the same string to expectReport.
const QString kBranchChange = QStringLiteral("岷安市实行住房公积金单位缴存支行变更登记表.xml");
const QString kAccountClosing = QStringLiteral("岷安市住房公积金缴存户销户登记表.xml");

// Gives each test a signed-in unit with one basic account (zhlx '10'), the code lists and the two
// report templates. The account in SysInfo and the unit_code in both tables must stay the same
// string, because the windows look their unit up by it.
class RegistrationForms : public DataModuleOnTemplate {
protected:
    void SetUp() override
    {
        // The base goes first: the lines below already use dm and SysInfo.AppPath.
        DataModuleOnTemplate::SetUp();
        SysInfo.RptPath = SysInfo.AppPath + "Reports/";
        QDir().mkpath(SysInfo.RptPath);
        // QFile::copy returns false when the source is missing or the target already exists. A
        // failed ASSERT in SetUp makes GoogleTest skip the test body, so a missing template shows
        // here and not as a puzzling print failure.
        for (const QString& t : {kBranchChange, kAccountClosing})
            ASSERT_TRUE(QFile::copy(sourceDir() + "/resources/Reports/" + t, SysInfo.RptPath + t));
        LoadCodeListsFrom(dm->aqTemp);
        SysInfo.CompanyName = "岷安市测试有限公司";
        SysInfo.Account = "123456789205";
        // The expected texts in the window tests are these column values. A test that needs the
        // unit to be missing deletes this row again.
        exec("insert into tb06_unit_basic (unit_code, unit_name, org_code, Address, Connector, Telephone, post_code) "
             "values ('123456789205', '岷安市测试有限公司', 'MA2B3C4D5', '岷安市文一路1号', '刘经办', '0571-88886666', '310012')");
        exec("insert into tb07_unit (zhlx, unit_code, wt_flag) values ('10', '123456789205', '1')");
    }
    void exec(const QString& sql, const zkw::db::Params& params = {}) { dm->Conn.exec(sql, params); }
    // Shown as its opener shows it, with its show hook run.
    template <typename Form>
    static std::unique_ptr<Form> open()
    {
        // The caller owns the window, and it goes when the test ends. Messages raised while it is
        // being shown need their expectation set before this call.
        auto f = std::make_unique<Form>();
        f->show();
        QApplication::processEvents();
        return f;
    }
    // Sends text through the edit's own key handling, so characters it does not accept are dropped
    // as they would be for a user: "a310012" typed into the post code leaves "310012". Whatever
    // the field held before is cleared first.
    static void typeInto(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->clear();
        // Keys for what a keyboard types directly; Chinese comes through the input method as a whole.
        for (const QChar c : text) {
            // Below 0x80 a character fits one Latin-1 byte unchanged, which is what keyClick
            // takes; toLatin1 would lose a Chinese character.
            if (c.unicode() < 0x80)
                QTest::keyClick(edit, c.toLatin1());
            else
                edit->insert(QString(c));
        }
    }
};

} // namespace

TEST_F(RegistrationForms, BranchChangeIsTypedWithEnterMovingOnAndRefusalsFocusTheirField)
{
    // One window goes through the whole test, so each block starts from the field contents the
    // block before it left behind.
    auto f = open<TfZHBGDJ>();
    EXPECT_EQ(f->windowTitle(), "缴存网点变更登记");
    EXPECT_EQ(f->edtCorpName->text(), "岷安市测试有限公司");
    EXPECT_EQ(f->edtCorpAcco->text(), "123456789205");
    EXPECT_EQ(f->edtOrgCode->text(), "MA2B3C4D5");
    EXPECT_TRUE(f->edtCorpName->isReadOnly());
    EXPECT_EQ(QApplication::focusWidget(), f->edtOrgCode);

    // Enter goes from field to field and presses nothing.
    const QList<QLineEdit*> order = {f->edtOrgCode, f->edtFormerPayBank, f->edtNewlyPayBank, f->edtAddr,
                                     f->edtPostCode, f->edtLinkMan, f->edtTel};
    // The post code is one digit short on purpose. Enter has to accept it and move on, and the
    // refusal comes at save and print in the next block.
    const QStringList texts = {"MA2B3C4D5", "工行文一支行", "建行文二支行", "岷安市文一路1号", "31001", "刘经办", "0571-88886666"};
    {
        ScriptedUi ui;
        for (int i = 0; i < order.size(); ++i) {
            typeInto(order[i], texts[i]);
            QTest::keyClick(order[i], Qt::Key_Return);
            // The telephone is the last field and has no next one to check. That Enter pressed no
            // button there shows in the empty message list after the loop.
            if (i + 1 < order.size())
                EXPECT_EQ(QApplication::focusWidget(), order[i + 1]) << i;
        }
        EXPECT_TRUE(ui.messages().isEmpty());
    }
    EXPECT_EQ(f->edtPostCode->text(), "31001");

    // A short post code is refused at save and print, with the focus on it; nothing is stored.
    {
        ScriptedUi ui;
        ui.expectMessage("邮政编码输入错误！", IDOK, MsgIcon::Error);
        // Focus is parked on the telephone so that finding it on the post code afterwards can come
        // only from the refusal.
        f->edtTel->setFocus();
        f->btnSave->click();
        EXPECT_EQ(QApplication::focusWidget(), f->edtPostCode);
        // Each expectation answers one message, so the print click needs its own although the text
        // is the same.
        ui.expectMessage("邮政编码输入错误！", IDOK, MsgIcon::Error);
        f->btnPrint->click();
        EXPECT_TRUE(ui.reports().isEmpty());
    }
    EXPECT_TRUE(rows("select operid from RPT_ZHBG").isEmpty());
    typeInto(f->edtPostCode, "a310012"); // digits only
    EXPECT_EQ(f->edtPostCode->text(), "310012");
    {
        ScriptedUi ui;
        ui.expectMessage("请填写'变更后缴存支行'！", IDOK, MsgIcon::Error);
        // The post code is valid by now, so the emptied field is the one reason left to refuse.
        f->edtNewlyPayBank->clear();
        f->btnSave->click();
        EXPECT_EQ(QApplication::focusWidget(), f->edtNewlyPayBank);
    }
    typeInto(f->edtNewlyPayBank, "建行文二支行");
    {
        ScriptedUi ui;
        // Nothing has been stored yet at this point, so the printed values come from the fields
        // and the loaded unit, not from a saved row.
        ui.expectReport(kBranchChange);
        f->btnPrint->click();
        ASSERT_EQ(ui.reports().size(), 1);
        EXPECT_EQ(ui.reports()[0].variables.value("sNewPayBank").toString(), "建行文二支行");
        EXPECT_EQ(ui.reports()[0].variables.value("sZipCode").toString(), "310012");
        EXPECT_EQ(ui.reports()[0].variables.value("sCmpAcco").toString(), "123456789205");
        ui.expectMessage("保存成功！", IDOK, MsgIcon::Information);
        f->btnSave->click();
    }
    // A new registration also stores the organisation code as its department, hence MA2B3C4D5 in
    // deptname. The single row shows that the refused saves and the print stored nothing.
    EXPECT_EQ(rows("select branch_code_new || '|' || post_code || '|' || deptname from RPT_ZHBG"),
              QStringList{"建行文二支行|310012|MA2B3C4D5"});
    // Esc closes the window.
    QTest::keyClick(f->edtTel, Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
}

// The registration's audit row carries the code of its printed form: the log query selects it by that
// type and shows the form's name.
TEST_F(RegistrationForms, ASavedRegistrationIsFoundInTheLogByItsType)
{
    // The save stamps its audit row with this time, which puts it inside the one-day range queried
    // below.
    ScopedClock clock(QDateTime(QDate(2024, 6, 12), QTime(9, 30)));
    // A row of the same day with another type: the query has to leave it out, or the count below
    // would be 2.
    exec("insert into OperSerial (operid, operdate, opertype, opermemo) values ('X', '2024-06-12 08:00:00', '41', '')");
    // The seven values passed to the save hold neither unit name nor account, so the unit is
    // loaded into ZHBG beforehand.
    ASSERT_TRUE(LoadBranchChangeUnit());
    {
        ScriptedUi ui;
        ui.expectMessage("保存成功！", IDOK, MsgIcon::Information);
        ASSERT_TRUE(SaveBranchChange({"MA2B3C4D5", "工行文一支行", "建行文二支行", "岷安市文一路1号", "310012", "刘经办",
                                      "0571-88886666"}));
    }
    // The type is looked up by the form's text and not written as a number, so the test follows
    // the code list. Without a code there would be nothing to select by, so the test stops here.
    const QString type = CodeOfText(CodeList104, kFormBranchChangeText);
    ASSERT_FALSE(type.isEmpty());
    // First and last day are the same, and the row of 09:30 is still found: the range includes the
    // whole last day.
    EXPECT_TRUE(RunLogQuery(dm->aqRZ, QDate(2024, 6, 12), QDate(2024, 6, 12), type).ran);
    ASSERT_EQ(dm->aqRZ.recordCount(), 1);
    EXPECT_EQ(dm->aqRZ.fieldByName("opertype").asString(), type);
    EXPECT_EQ(dm->aqRZ.fieldByName("opertype_cn").asString(), kFormBranchChangeText);
}

TEST_F(RegistrationForms, BranchChangeWithoutUnitDataSaysSoAndStopsAtTheOrganisationCode)
{
    exec("delete from tb06_unit_basic");
    // Must exist before the window opens, because the missing unit is reported while the window is
    // being shown.
    ScriptedUi ui;
    ui.expectMessage("无法获得单位基本信息！", IDOK, MsgIcon::Error);
    auto f = open<TfZHBGDJ>();
    EXPECT_TRUE(f->edtCorpName->text().isEmpty());
    EXPECT_TRUE(f->edtOrgCode->text().isEmpty());
    // The organisation code is the first field checked, so it is the one named when the unit gave
    // no data at all.
    ui.expectMessage("请输入'组织机构代码'！", IDOK, MsgIcon::Error);
    f->btnSave->click();
    EXPECT_EQ(QApplication::focusWidget(), f->edtOrgCode);
}

TEST_F(RegistrationForms, ListEditsDeletesAndPrintsItsRegistrations)
{
    // Both rows have an organisation code that differs from the unit's own, and A has a department
    // while B has none. That lets the edit below show which of the stored values survive.
    exec("insert into RPT_ZHBG (operid, workdate, zhlx, unit_code, unit_name, Address, post_code, Connector, Telephone, "
         "branch_code, branch_code_new, org_code, deptname) values "
         "('A', '20240301', '10', '123456789205', '岷安市测试有限公司', '旧地址', '310000', '旧联系人', '0571-1', '旧支行', "
         "'新支行', 'OLDORG', '财务部'),"
         "('B', '20240612', '10', '123456789205', '岷安市测试有限公司', '地址二', '310013', '王会计', '0571-2', '建行', '农行', "
         "'OLDORG', '')");
    auto f = open<TfZHBGCX>();
    EXPECT_EQ(f->windowTitle(), "缴存网点变更查询");
    ASSERT_EQ(f->DBGridEh1->dataRowCount(), 2);
    // The stored type is '10'; the grid shows its text.
    EXPECT_EQ(f->DBGridEh1->cellText(0, 1), "基本公积金");
    EXPECT_EQ(f->DBGridEh1->footerText(0, 0), "总记录数：");
    EXPECT_EQ(f->DBGridEh1->footerText(0, 1), "2");

    // Sorting by the account type re-runs the list by its code.
    f->DBGridEh1->clickTitle(1);
    // After two clicks on the same title the order is descending. The sort uses the stored code
    // column zhlx, not the text shown in the cell.
    f->DBGridEh1->clickTitle(1);
    EXPECT_TRUE(dm->aqZHBGCX.sql().contains(" ORDER BY zhlx DESC")) << dm->aqZHBGCX.sql().toStdString();

    // 修改 opens the registration on the first row: the stored department shows until the unit's code replaces it.
    OpenBranchChangeList(dm->aqZHBGCX);
    {
        ScriptedUi ui;
        // The callback plays the user inside the modal window, and its return value is the
        // window's result.
        ui.expectModal([](QDialog* d) {
            auto* r = qobject_cast<TfZHBGDJ*>(d);
            EXPECT_NE(r, nullptr);
            // The show hook is called by hand so that the fields are filled before they are read.
            r->FormShow();
            EXPECT_EQ(r->edtFormerPayBank->text(), "旧支行");
            EXPECT_EQ(r->edtOrgCode->text(), "MA2B3C4D5");
            r->edtAddr->setText("新地址");
            r->btnSave->click();
            // The result is Rejected although the row was saved, since saving does not close the
            // window. The list therefore cannot rely on the result to decide whether to read its
            // rows again.
            return int(QDialog::Rejected);
        });
        // Set before the click on 修改: the message comes up while that click is still inside the
        // modal callback.
        ui.expectMessage("保存成功！", IDOK, MsgIcon::Information);
        f->btnModify->click();
    }
    EXPECT_TRUE(DWZHBG.isUpdate);
    // The window showed MA2B3C4D5 when it was saved, yet the row keeps OLDORG and its department.
    // An edit changes the address but not these two columns.
    EXPECT_EQ(rows("select Address || '|' || org_code || '|' || deptname from RPT_ZHBG where operid = 'A'"),
              QStringList{"新地址|OLDORG|财务部"});
    EXPECT_EQ(f->DBGridEh1->dataRowCount(), 2); // re-opened

    // 删除 answered Cancel keeps the row and re-opens the list all the same.
    exec("insert into RPT_ZHBG (operid, workdate) values ('C', '20240701')");
    {
        ScriptedUi ui;
        ui.expectMessage("是否确认删除?", IDCANCEL);
        f->btnDelete->click();
    }
    // C was inserted after the list was last opened, so a count of 3 is possible only if the list
    // was read again.
    EXPECT_EQ(f->DBGridEh1->dataRowCount(), 3);
    // The edit dated A today: B comes first now.
    dm->aqZHBGCX.first();
    QApplication::processEvents(); // the grid follows the list
    {
        ScriptedUi ui;
        ui.expectMessage("是否确认删除?", IDOK);
        f->btnDelete->click();
    }
    EXPECT_EQ(f->DBGridEh1->dataRowCount(), 2);
    // B went because it was the current row after first(); the delete acts on the list's position,
    // not on a fixed id.
    EXPECT_EQ(rows("select operid from RPT_ZHBG order by operid"), (QStringList{"A", "C"}));

    // The edit moved A to the day of the run, which is later than C's 20240701, so A is the last
    // row.
    dm->aqZHBGCX.last();
    QApplication::processEvents();
    {
        ScriptedUi ui;
        ui.expectReport(kBranchChange);
        f->btnReport->click();
        ASSERT_EQ(ui.reports().size(), 1);
        // The report is filled from the stored row: the former bank as first inserted, the address
        // as changed by the edit.
        EXPECT_EQ(ui.reports()[0].variables.value("sFormerPayBank").toString(), "旧支行");
        EXPECT_EQ(ui.reports()[0].variables.value("sAddr").toString(), "新地址");
    }
    // The list has to be opened again after the direct delete; until then it would still hold its
    // old rows.
    exec("delete from RPT_ZHBG");
    OpenBranchChangeList(dm->aqZHBGCX);
    ScriptedUi ui;
    // Report and modify word the empty list differently, so the two messages are not
    // interchangeable.
    ui.expectMessage("数据表中没有记录！", IDOK, MsgIcon::Error);
    f->btnReport->click();
    ui.expectMessage("没有记录!不能操作!", IDOK, MsgIcon::Error);
    f->btnModify->click();
}

TEST_F(RegistrationForms, ClosingRegistrationPrintsWhatIsTyped)
{
    auto f = open<TfDWXHDJ>();
    EXPECT_EQ(f->windowTitle(), "单位账户销户登记");
    // The supplementary account shown here is also what the form prints as sDistrict and what
    // lands in XH.Szqx, as checked further down.
    EXPECT_EQ(f->edtSuppAccount->text(), "209123456780");
    EXPECT_EQ(f->edtAddress->text(), "岷安市文一路1号");
    EXPECT_EQ(f->edtOrgCode->maxLength(), 9);
    typeInto(f->edtReason, "单位注销");
    QTest::keyClick(f->edtReason, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->dtpWithdrawDay);
    f->dtpWithdrawDay->setDate(QDate(2024, 6, 30));
    // An empty telephone does not hold up this print, unlike the branch change, which refuses to
    // save without one. It goes to the report as an empty text.
    f->edtTelephone->clear();
    ScriptedUi ui;
    ui.expectReport(kAccountClosing);
    f->btnPrint->click();
    ASSERT_EQ(ui.reports().size(), 1);
    const QVariantMap v = ui.reports()[0].variables;
    EXPECT_EQ(v.value("sDistrict").toString(), "209123456780");
    EXPECT_EQ(v.value("sReason").toString(), "单位注销");
    EXPECT_EQ(v.value("sWithdrawDay").toString(), "2024-06-30");
    EXPECT_EQ(v.value("sCmpTel").toString(), "");
    // Printing copies the typed values into the global XH and leaves them there.
    EXPECT_EQ(XH.Szqx, "209123456780");
    // Printing a closing registration writes no audit row, whereas saving a branch change writes
    // one.
    EXPECT_TRUE(rows("select operid from OperSerial").isEmpty());
    QTest::keyClick(f->edtReason, Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
}

TEST_F(RegistrationForms, AccountViewShowsTheFineTuneRowByTheFlag)
{
    // Flags "0" and "2" hide the row, "1" shows it as 是, and a code without a text of its own,
    // here "9", shows as it is.
    struct Case {
        const char* flag;
        bool shown;
        const char* text;
    } cases[] = {{"2", false, ""}, {"0", false, ""}, {"1", true, "是"}, {"9", true, "9"}};
    for (const Case& c : cases) {
        // No where clause is needed, since SetUp stored a single account. The window is opened
        // anew for each flag because it reads the flag when it opens.
        exec("update tb07_unit set wt_flag = ?", {QString::fromLatin1(c.flag)});
        auto f = open<TfDWZH>();
        EXPECT_EQ(f->PageControl1->tabText(1), "住房公积金账户信息");
        EXPECT_EQ(f->fundPage.values[0]->text(), "123456789205") << c.flag;
        // isHidden tells whether the row itself was hidden. isVisible would also be false for a
        // shown row on a tab that is not in front.
        EXPECT_EQ(!f->fundPage.adjust->isHidden(), c.shown) << c.flag;
        EXPECT_EQ(!f->fundPage.adjustLabel->isHidden(), c.shown) << c.flag;
        EXPECT_EQ(f->fundPage.adjust->text(), QString::fromUtf8(c.text)) << c.flag;
        // No supplementary account: its page stays empty.
        EXPECT_TRUE(f->suppPage.values[0]->text().isEmpty());
        EXPECT_TRUE(f->suppPage.adjust->isHidden());
    }
}

// The hidden rows under "账册打印" open the windows without the network test; the registration entry
// starts a new registration.
TEST_F(RegistrationForms, HiddenMenuRowsOpenTheWindows)
{
    // The main window has to exist before DM is pointed at this test's module, and the old pointer
    // is kept to be put back.
    TfMain w;
    // The windows read this test's database; the main window frees its own data module.
    struct OwnDataModule {
        // Putting DM back in a destructor covers the early return of a failed ASSERT too. The
        // guard is declared after w, so it runs before w is destroyed and w finds its own module
        // in DM again.
        TDM* main;
        ~OwnDataModule() { DM = main; }
    } restore{DM};
    DM = dm.get();
    SysInfo.isLJ = false; // the network test would fail, were it asked
    const struct {
        const char* handler;
        const char* form;
    } cases[] = {{"ZHBGDJExecute", "TfZHBGDJ"}, {"ZHBGCXExecute", "TfZHBGCX"}, {"DWXHDJExecute", "TfDWXHDJ"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.handler);
        QToolButton* b = w.mxOutlookBarPro1->button(QString::fromLatin1(c.handler));
        ASSERT_NE(b, nullptr);
        // Asked relative to w, because w itself is not shown here and isVisible would be false for
        // any button in it.
        EXPECT_FALSE(b->isVisibleTo(&w));
        // Starts from an edit in progress, so that a reset by the menu entry can be seen.
        DWZHBG = {"X", true};
        ScriptedUi ui;
        QString opened;
        ui.expectModal([&](QDialog* d) {
            opened = QString::fromLatin1(d->metaObject()->className());
            EXPECT_EQ(d->parentWidget(), &w);
            return int(QDialog::Rejected);
        });
        b->click();
        EXPECT_EQ(opened, QString::fromLatin1(c.form));
        // The registration entry alone clears the edit flag; the list and the closing form leave
        // it true.
        EXPECT_EQ(DWZHBG.isUpdate, QLatin1String(c.handler) != "ZHBGDJExecute");
    }
}

// "单位账户信息" shows the view after the unit data were refreshed, filled from them.
TEST_F(RegistrationForms, AccountViewEntryShowsTheRefreshedUnit)
{
    TfMain w;
    struct OwnDataModule {
        TDM* main;
        ~OwnDataModule()
        {
            // Both globals are put back: a hook left behind would capture a test object that no
            // longer exists.
            DM = main;
            MenuHooks() = TMenuHooks{};
        }
    } restore{DM};
    DM = dm.get();
    SysInfo.isLJ = SysInfo.isConn = true;
    // Takes the place of the download and writes a month that SetUp does not store. Finding 202406
    // in the view shows that the hook ran before the view read its data.
    MenuHooks().downLoadUnitInfo = [this] {
        exec("update tb07_unit set last_pay_month = '202406'");
        return true;
    };
    ScriptedUi ui;
    QString opened, lastMonth;
    ui.expectModal([&](QDialog* d) {
        opened = QString::fromLatin1(d->metaObject()->className());
        // If another window opened, the cast gives null, lastMonth stays empty and the checks
        // below fail without a crash.
        if (auto* view = qobject_cast<TfDWZH*>(d)) {
            view->GetData();
            lastMonth = view->fundPage.values[4]->text();
        }
        return int(QDialog::Rejected);
    });
    w.mxOutlookBarPro1->button("DWZHExecute")->click();
    EXPECT_EQ(opened, "TfDWZH");
    EXPECT_EQ(lastMonth, "202406");
}
