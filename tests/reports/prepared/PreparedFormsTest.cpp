// The managers of prepared business and their dialogs driven through their controls: what each hands
// over to the forms it opens (stand-ins here), its messages, and the menu rows that reach them.

#include "Amounts.h"
#include "BusinessRecords.h"
#include "Clock.h"
#include "DataGrid.h"
#include "Edits.h"
#include "FormRegistry.h"
#include "NavigationBar.h"
#include "PreparedFixture.h"
#include "PreparedForms.h"
#include "ReportFolder.h"
#include "TfBGCG.h"
#include "TfMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

using namespace zkwtest;
using namespace Qt::StringLiterals;
using zkw::ui::IDCANCEL;
using zkw::ui::IDOK;
using zkw::ui::MsgIcon;

namespace {

// What the stand-ins saw when they were created, in order.
QStringList g_opened;
// What the date dialog's stand-in answers.
QString g_newDate;

// Flattens the globals through which a caller passes data to a form into one text joined by bars:
// form name, caption, edit flag, read flag, query name or "-", and isZL, followed by extra fields
// for some forms. Tests compare whole strings, so changing the order or adding a field means
// changing the expected texts.
QString handOver(const QString& name)
{
    QStringList parts{name, DBFormInfo.FormCaption, QString::number(DBFormInfo.IsEdit), QString::number(DBFormInfo.IsRead),
                      DBFormInfo.Data ? DBFormInfo.Data->name() : u"-"_s, QString::number(DBFormInfo.isZL)};
    // The transfer forms also read ZY, so its nine fields follow for these two. For other forms
    // they would only show what an earlier caller left there.
    if (name == u"TfZC" || name == u"TfRptZC")
        parts << ZY.Names << ZY.Accounts << ZY.DWZHs << ZY.CName << ZY.CAccount << QString::number(ZY.isDZC)
              << QString::number(ZY.isUpdate) << QString::number(ZY.zhytype) << ZY.Num;
    if (name == u"TfParams")
        parts << Out.FrmCap << Out.issjxg << Out.Date;
    return parts.join(u'|');
}

class StandIn : public zkw::ui::TForm {
public:
    StandIn(const QString& name, QWidget* owner) : TForm(owner) { setObjectName(name); }
};

void registerStandIns()
{
    // The registry lasts for the whole process, so the flag keeps a repeated suite setup from
    // registering the forms again.
    static bool done = false;
    if (done)
        return;
    done = true;
    for (const char* name : {"TfKH", "TfZR", "TfZC", "TfParams", "TfRptZC", "TfRptDXHTJ", "TfRPTNBFC", "TfRptFCRG",
                             "TfBJGL", "TfBGCG", "TfTQCX", "TfTQBB", "TfOutExcel_FCRG"}) {
        const QString n = QString::fromLatin1(name);
        zkw::ui::FormEntry e{n, 2000, {}};
        // The name is captured by value, since the factory is called long after the loop's
        // variable is gone.
        e.make = [n](QWidget* owner) -> std::unique_ptr<QWidget> {
            // The snapshot is taken while the form is being created, when the caller has filled
            // the globals and nothing has changed them yet.
            g_opened << handOver(n) + u"|owner="_s + (owner ? owner->objectName() : u"none"_s);
            // Answers the date dialog at creation. The modal is later closed with Cancel, so the
            // tests rely on the manager looking at Out.Date and not at the dialog's result.
            if (n == u"TfParams")
                Out.Date = g_newDate;
            return std::make_unique<StandIn>(n, owner);
        };
        zkw::ui::registerForm(e);
    }
}

class PreparedForms : public PreparedFixture {
protected:
    static void SetUpTestSuite()
    {
        PreparedFixture::SetUpTestSuite();
        registerStandIns();
    }
    void SetUp() override
    {
        PreparedFixture::SetUp();
        // Both are globals, and entries left by an earlier test would break the checks on how many
        // forms were opened.
        g_opened.clear();
        g_newDate.clear();
    }
    // Every modal form answered with Cancel.
    static void closeModals(ScriptedUi& ui, int count)
    {
        // Each expectation answers one modal form, so count has to equal the number of forms the
        // next step opens; zero means that none may open.
        for (int i = 0; i < count; ++i)
            ui.expectModal([](QDialog*) { return int(QDialog::Rejected); });
    }
    // Makes the row with this operid current. Rows are read from 0 but record numbers start at 1,
    // hence the + 1. If no row matches, the current row stays where it was.
    static void current(zkw::db::Query& q, const QString& operid)
    {
        for (int r = 0; r < q.recordCount(); ++r)
            if (q.value(r, u"operid"_s).toString() == operid)
                q.setRecNo(r + 1);
    }
    // Reads by row index and so leaves the current row alone, which the button tests depend on.
    static QStringList listed(zkw::db::Query& q)
    {
        QStringList out;
        for (int r = 0; r < q.recordCount(); ++r)
            out << q.value(r, u"operid"_s).toString();
        return out;
    }
    // Six changes whose positions 0 to 5 the colour checks use directly. z1 and z2 share business
    // type 5 but differ in account type, zy and deadline, which makes z2 the pending transfer out.
    void seedChanges()
    {
        change("k1", "20240301", "10", "12345", "张三", "110101199003070011", 720, "1");
        change("r1", "20240302", "10", "123456788205", "李四", "110101198805050022", 650, "2");
        change("z1", "20240303", "10", "123456787205", "王五", "110101197701010033", 500, "5", "", "0", "");
        change("z2", "20240304", "20", "209123456786", "赵六", "110101196612120044", 400, "5", "1", "0", "6");
        change("s1", "20240305", "10", "123456785205", "钱七", "110101195511110055", 300, "6", "34");
        change("q1", "20240306", "10", "123456784205", "孙八", "110101194410100066", 200, "3");
        // Only z1 has a record of the receiving unit; z2 has none, so its unit name and account
        // are handed over empty.
        exec("insert into RPT_ZY (operid, pri_account, out_unit_name, out_unit_code) values "
             "('z1', '123456787205', '新单位', '888777666205')");
        exec("insert into RPT_FC (operid, pri_account, fcyy) values ('s1', '123456785205', '34')");
    }
};

TEST_F(PreparedForms, ChangeManagerHandsEachBusinessToItsInputForm)
{
    // The seeded rows are dated March 2024. The clock is set to the same month before the form is
    // built, so the test does not depend on the day it runs.
    ScopedClock clock(QDate(2024, 3, 20));
    seedChanges();
    TfBGCG f;
    f.setObjectName(u"fBGCG"_s);
    f.FormActivate();
    EXPECT_EQ(listed(DM->aqBG), (QStringList{"k1", "r1", "z1", "z2", "s1", "q1"}));
    EXPECT_EQ(f.cbYWLX->itemText(1), u"(1)账户设立"_s);
    EXPECT_EQ(f.cbDept->itemText(0), u"(000)示例单位"_s);
    EXPECT_EQ(f.DBGridEh1->frozenColumns(), 6);
    EXPECT_EQ(f.DBGridEh1->footerText(0, 0), u"总记录数"_s);
    EXPECT_EQ(f.DBGridEh1->footerText(0, 1), u"6"_s);
    // Row colours: openings and transfers in blue, transfers out and sealings green.
    EXPECT_EQ(f.DBGridEh1->cellColors(0, 0).background, QColor(166, 202, 240));
    EXPECT_EQ(f.DBGridEh1->cellColors(1, 0).background, QColor(166, 202, 240));
    EXPECT_EQ(f.DBGridEh1->cellColors(2, 0).background, QColor(192, 220, 192));
    EXPECT_EQ(f.DBGridEh1->cellColors(4, 0).background, QColor(192, 220, 192));
    // Row 5 has business type 3, which gets no colour of its own; an invalid QColor says so.
    EXPECT_FALSE(f.DBGridEh1->cellColors(5, 0).background.isValid());

    // Each text is what handOver writes, followed by the owner. For z1 the part after the name and
    // account reads: unit account, receiving unit and its account, not pending (0), update (1),
    // type 2, one person. For z2 the receiving unit is empty and the pending flag is 1.
    const struct {
        const char* operid;
        const char* opened; // empty: nothing opens
    } cases[] = {
        {"k1", "TfKH|账户设立|1|0|aqBG|0|owner=fBGCG"},
        {"r1", "TfZR|转入|1|0|aqBG|0|owner=fBGCG"},
        {"z1", "TfZC|转出|1|0|aqBG|0|王五|123456787205|123456789205|新单位|888777666205|0|1|2|1|owner=fBGCG"},
        {"z2", "TfZC|待转出停缴|1|0|aqBG|0|赵六|209123456786|" "%SUPP%" "|||1|1|2|1|owner=fBGCG"},
        {"s1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operid);
        // Activating again reloads the list and goes back to its first row, so the wanted row must
        // be chosen after this call.
        f.FormActivate();
        current(DM->aqBG, QString::fromLatin1(c.operid));
        g_opened.clear();
        ScriptedUi ui;
        // A case with an empty text scripts no modal, so the sealing s1 must open nothing.
        closeModals(ui, QString::fromUtf8(c.opened).isEmpty() ? 0 : 1);
        f.btnEdit->setEnabled(true); // the button's own state is checked elsewhere
        f.btnEdit->click();
        // z2 is a supplementary account, so its unit account is worked out from the unit's basic
        // one by the same function the program has, instead of being written into the table.
        const QString expected = QString::fromUtf8(c.opened).replace(u"%SUPP%"_s, SuppAccountOf(SysInfo.Account));
        EXPECT_EQ(g_opened, expected.isEmpty() ? QStringList{} : QStringList{expected});
    }
}

TEST_F(PreparedForms, ChangeManagerButtonsFollowTheRowThatWasCurrentWhenLastComputed)
{
    ScopedClock clock(QDate(2024, 3, 20));
    seedChanges();
    TfBGCG f;
    f.FormActivate();
    // The order is edit, delete, reprint, re-date; the lists compared below follow it.
    const auto state = [&] {
        return QList<bool>{f.btnEdit->isEnabled(), f.btnDelete->isEnabled(), f.btnReport->isEnabled(),
                           f.btnRedate->isEnabled()};
    };
    // At activation the first row (an opening) is current.
    EXPECT_EQ(state(), (QList<bool>{false, true, false, true}));
    current(DM->aqBG, u"z1"_s);
    EXPECT_EQ(state(), (QList<bool>{false, true, false, true})); // not recomputed by moving alone
    f.EnableButton();
    // Once recomputed for z1, a transfer out with its receiving unit on file, edit and reprint
    // become available as well.
    EXPECT_EQ(state(), (QList<bool>{true, true, true, true}));
    // A key released in the grid computes them again.
    current(DM->aqBG, u"z2"_s);
    // Only the release is sent, and it goes to the inner table view that receives the grid's keys.
    // sendEvent returns after the handlers have run, so the state can be read at once. For the
    // pending transfer z2, edit goes off again while reprint stays on.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(f.DBGridEh1->view(), &release);
    EXPECT_EQ(state(), (QList<bool>{false, true, true, true}));
}

TEST_F(PreparedForms, ChangeManagerReprintsOpenTheirDialogs)
{
    ScopedClock clock(QDate(2024, 3, 20));
    seedChanges();
    TfBGCG f;
    f.setObjectName(u"fBGCG"_s);
    f.FormActivate();
    const struct {
        // Transfers out, transfers in and type 3 share one report dialog; the sealing has its own.
        const char* operid;
        const char* form;
    } cases[] = {{"z1", "TfRptZC"}, {"r1", "TfRptZC"}, {"q1", "TfRptZC"}, {"s1", "TfRptFCRG"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operid);
        current(DM->aqBG, QString::fromLatin1(c.operid));
        g_opened.clear();
        ScriptedUi ui;
        closeModals(ui, 1);
        // Choosing a row in code does not recompute the buttons, so the button is enabled by hand
        // to reach the click handler.
        f.btnReport->setEnabled(true);
        f.btnReport->click();
        // Stops here if nothing was opened, because the next lines index the first entry.
        ASSERT_EQ(g_opened.size(), 1);
        EXPECT_TRUE(g_opened[0].startsWith(QString::fromLatin1(c.form) + u'|')) << g_opened[0].toStdString();
        EXPECT_TRUE(g_opened[0].endsWith(u"owner=fBGCG"_s));
    }
    current(DM->aqBG, u"k1"_s);
    ScriptedUi ui;
    // The button is normally off for an opening. Forced on, the handler still refuses with a
    // message and opens no dialog.
    ui.expectMessage(u"\"账户设立\"信息不能出报表!"_s, IDOK, MsgIcon::Information);
    f.btnReport->setEnabled(true);
    f.btnReport->click();
}

TEST_F(PreparedForms, ChangeManagerDeletesRedatesAndSearches)
{
    ScopedClock clock(QDate(2024, 3, 20));
    seedChanges();
    TfBGCG f;
    f.FormActivate();
    current(DM->aqBG, u"z1"_s);
    {
        ScriptedUi ui;
        ui.expectMessage(u"是否确认删除?"_s, IDCANCEL);
        f.btnDelete->click();
    }
    EXPECT_EQ(DM->aqBG.recordCount(), 6);
    {
        ScriptedUi ui;
        ui.expectMessage(u"是否确认删除?"_s, IDOK);
        f.btnDelete->click();
    }
    EXPECT_EQ(listed(DM->aqBG), (QStringList{"k1", "r1", "z2", "s1", "q1"}));
    // Deleting z1 must also take its record of the receiving unit, which was the only row in that
    // table.
    EXPECT_TRUE(col("select operid from RPT_ZY").isEmpty());

    // Several rows: the selected ones only; none selected deletes nothing.
    f.ckbdelselect->click();
    {
        ScriptedUi ui;
        // The question comes even with nothing selected; confirming it then leaves all five rows,
        // and the current row is not deleted in place of a selection.
        ui.expectMessage(u"是否确认删除?"_s, IDOK);
        f.btnDelete->click();
    }
    EXPECT_EQ(DM->aqBG.recordCount(), 5);
    // With z1 gone, positions 0 and 1 are k1 and r1.
    DM->aqBG.selectRows(0, 1);
    {
        ScriptedUi ui;
        ui.expectMessage(u"是否确认删除?"_s, IDOK);
        f.btnDelete->click();
    }
    EXPECT_EQ(listed(DM->aqBG), (QStringList{"z2", "s1", "q1"}));
    // The bookmarks of deleted rows must not stay selected, or the next delete would start from a
    // stale selection.
    EXPECT_TRUE(DM->aqBG.selectedBookmarks().isEmpty());
    f.ckbdelselect->click();

    // Re-dating: the dialog left without a date changes nothing; a failure is told.
    current(DM->aqBG, u"s1"_s);
    {
        ScriptedUi ui;
        // g_newDate is still empty, so the dialog returns no date. No message is scripted, as the
        // manager has to stop silently.
        closeModals(ui, 1);
        f.btnRedate->click();
    }
    ASSERT_FALSE(g_opened.isEmpty());
    EXPECT_TRUE(g_opened.last().startsWith(u"TfParams|"_s));
    // The tail reads as the dialog's caption, the flag 1, an empty date and the owner; the empty
    // date shows that no earlier value is passed along.
    EXPECT_TRUE(g_opened.last().endsWith(u"|修改时间|1||owner=fBGCG"_s)) << g_opened.last().toStdString();
    g_newDate = u"20240318"_s;
    {
        ScriptedUi ui;
        closeModals(ui, 1);
        ui.expectMessage(u"修改成功！"_s, IDOK, MsgIcon::Information);
        f.btnRedate->click();
    }
    EXPECT_EQ(col("select workdate from RPT_BG where operid = 's1'"), QStringList{"20240318"});
    // The trigger makes any update of the table abort, which drives the re-dating into its failure
    // branch. It is dropped right after so that it affects nothing later.
    exec("create trigger fail before update on RPT_BG begin select raise(abort, 'injected'); end");
    {
        ScriptedUi ui;
        closeModals(ui, 1);
        ui.expectMessage(u"修改失败！"_s, IDOK, MsgIcon::Information);
        f.btnRedate->click();
    }
    exec("drop trigger fail");

    // A search without rows says so; an empty list refuses the buttons and the export.
    f.edtName->setText(u"无此人"_s);
    {
        ScriptedUi ui;
        ui.expectMessage(u"没有查询到符合条件的记录"_s, IDOK, MsgIcon::Information);
        f.btnQuery->click();
    }
    for (QPushButton* b : {f.btnEdit, f.btnDelete, f.btnReport, f.btnRedate}) {
        // Enabled by hand so that the click reaches the handler's own check for an empty list.
        b->setEnabled(true);
        ScriptedUi ui;
        ui.expectMessage(u"没有记录!不能操作!"_s, IDOK, MsgIcon::Error);
        b->click();
    }
    ScriptedUi ui;
    // The refusal comes before any file is asked for; no file dialog is scripted here.
    ui.expectMessage(u"没有记录，不能导出"_s, IDOK, MsgIcon::Information);
    f.btnExport->click();
}

TEST_F(PreparedForms, ChangeManagerSortsWithinTheSearchAndExports)
{
    ScopedClock clock(QDate(2024, 3, 20));
    seedChanges();
    TfBGCG f;
    f.FormActivate();
    // The entry is looked up by its data, so the test does not depend on its position in the list.
    f.cbZHLX->setCurrentIndex(f.cbZHLX->findData(u"10"_s));
    f.btnQuery->click();
    EXPECT_EQ(listed(DM->aqBG), (QStringList{"k1", "r1", "z1", "s1", "q1"}));
    // Accounts sort upwards on the first click, so 12345 comes first and the one ending in 788205
    // last; the second click reverses them. z2 stays away both times, since sorting must keep the
    // search's filter.
    f.DBGridEh1->clickTitle(2); // 个人帐号
    EXPECT_EQ(listed(DM->aqBG), (QStringList{"k1", "q1", "s1", "z1", "r1"}));
    f.DBGridEh1->clickTitle(2);
    EXPECT_EQ(listed(DM->aqBG), (QStringList{"r1", "z1", "s1", "q1", "k1"}));

    const QString file = dir.file(u"changes.xls"_s);
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    {
        ScriptedUi ui;
        ui.expectFileDialog({file});
        // Declining leaves the existing file as it was, and no success message may follow.
        ui.expectMessage(u"是否覆盖该文件？"_s, IDCANCEL);
        f.btnExport->click();
    }
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
    const QString fresh = dir.file(u"fresh.xls"_s);
    ScriptedUi ui;
    // A path that does not exist yet brings no question about overwriting, only the message after
    // saving.
    ui.expectFileDialog({fresh});
    ui.expectMessage(u"保存成功!"_s, IDOK, MsgIcon::Information);
    f.btnExport->click();
    EXPECT_TRUE(QFileInfo::exists(fresh));
}

// The roster's grid is what the paper change list prints: increases on the left, decreases on the right.
TEST_F(PreparedForms, ChangeRosterPrintsTheMonthsRows)
{
    FillReportFolder(SysInfo.RptPath);
    ScopedClock clock(QDate(2024, 3, 20));
    change("k1", "20240301", "10", "123456789205", "张三", "110101199003070011", 720, "1");
    change("z1", "20240302", "10", "123456788205", "李四", "110101198805050022", 650, "5");
    TfBGQC f;
    ScriptedUi ui;
    ui.expectReport(u"岷安市公积金汇缴变更清册.xml"_s);
    f.BitBtn1->click();
    ASSERT_EQ(ui.reports().size(), 1);
    const auto& r = ui.reports()[0];
    EXPECT_EQ(r.variables.value(u"sYear"_s).toString(), u"2024"_s);
    EXPECT_EQ(r.variables.value(u"sMon"_s).toString(), u"03"_s);
    // The suffix _n marks the increases and _o the decreases: one opening is counted on the left,
    // and the 650 of the transfer out is summed on the right with two decimals.
    EXPECT_EQ(r.variables.value(u"sTotalCount_n"_s).toString(), u"1"_s);
    EXPECT_EQ(r.variables.value(u"sTotalSum_o"_s).toString(), u"650.00"_s);
    const QList<QVariantMap> rows = r.dataSources.value(u"RMDBDataSet_HJBGQC"_s);
    // The two changes do not share a line: the increase fills the _n fields of the first row and
    // the decrease the _o fields of the second.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value(u"fName_n"_s).toString(), u"张三"_s);
    // The list prints the first nine digits of the account, so 123456789205 becomes 123456789.
    EXPECT_EQ(rows[0].value(u"fAcco_n"_s).toString(), u"123456789"_s);
    EXPECT_EQ(rows[1].value(u"fName_o"_s).toString(), u"李四"_s);
    EXPECT_EQ(rows[1].value(u"fAcco_o"_s).toString(), u"123456788"_s);
}

TEST_F(PreparedForms, WithdrawalManager)
{
    // The rows differ in their target account: t1 has none and t2 has 62220001, which is how the
    // print step below shows whose data was handed over.
    exec("insert into RPT_TQ (operid, workdate, zhlx, pri_account, name, id_card_num, wtr_id, tqbj, tqyy, zrzh) values "
         "('t1', '20240301', '10', 'A1', '甲', 'I1', '', 0, '01', ''), "
         "('t2', '20240302', '20', 'A2', '乙', 'I2', '', 1500, '02', '62220001')");
    TfTQCX f;
    f.setObjectName(u"fTQCX"_s);
    f.FormActivate();
    EXPECT_EQ(listed(DM->aqTQCX), (QStringList{"t1", "t2"}));
    EXPECT_EQ(f.ckbdelselect->text(), u"选择多行删除"_s);
    f.ckbdelselect->click();
    {
        ScriptedUi ui;
        ui.expectMessage(u"是否确认删除?"_s, IDOK);
        ui.expectMessage(u"删除成功！"_s, IDOK, MsgIcon::Information);
        f.BitBtn2->click();
    }
    EXPECT_EQ(col("select count(*) from RPT_TQ"), QStringList{"2"});
    f.ckbdelselect->click();
    current(DM->aqTQCX, u"t2"_s);
    {
        ScriptedUi ui;
        closeModals(ui, 1);
        f.BtnPrint->click();
    }
    // The list has not been cleared since setup, so a size of one also proves that the steps
    // before opened no form.
    EXPECT_EQ(g_opened.size(), 1);
    EXPECT_TRUE(g_opened.value(0).startsWith(u"TfTQBB|"_s));
    // Taken from zrzh of the current row t2; the certificate dialog reads it from the global TQ.
    EXPECT_EQ(TQ.zAccount, u"62220001"_s);
    {
        ScriptedUi ui;
        ui.expectMessage(u"是否确认删除?"_s, IDOK);
        ui.expectMessage(u"删除成功！"_s, IDOK, MsgIcon::Information);
        f.BitBtn2->click();
    }
    EXPECT_EQ(listed(DM->aqTQCX), QStringList{"t1"});
    // No row matches this text, so the list becomes empty, and both print and export must then
    // refuse without opening a form or a file dialog.
    f.Edit2->setText(u"无"_s);
    {
        ScriptedUi ui;
        ui.expectMessage(u"没有查询到符合条件的记录"_s, IDOK, MsgIcon::Information);
        f.BitBtn4->click();
    }
    {
        ScriptedUi ui;
        ui.expectMessage(u"数据表中没有记录！"_s, IDOK, MsgIcon::Error);
        f.BtnPrint->click();
    }
    ScriptedUi ui;
    ui.expectMessage(u"没有记录,不能导出!"_s, IDOK, MsgIcon::Information);
    f.BitBtn3->click();
}

TEST_F(PreparedForms, SealingRosterDialogAsksForTheBranchFirst)
{
    // FC is a global that the dialog reads, so what an earlier user left in it is cleared before
    // the counts are set.
    FC = {};
    FC.RecCount = 1;
    FC.BcCount = 1;
    TfRptFCRG f;
    f.setObjectName(u"fRptFCRG"_s);
    f.FormShow();
    // No sealing is stored yet, so there is no earlier branch to propose, and the four buttons
    // below must each ask for one before doing anything else.
    EXPECT_TRUE(f.edtJCWD->text().isEmpty());
    for (QPushButton* b : {f.BitBtn1, f.BitBtn2, f.BitBtn6, f.BitBtn7}) {
        ScriptedUi ui;
        ui.expectMessage(u"请输入缴存网点!"_s, IDOK, MsgIcon::Information);
        b->click();
    }
    // Two stored branches, the second with the later date, so showing the form again must propose
    // that one.
    exec("insert into RPT_FC (operid, workdate, pri_account, huijiaowangdian) values ('a', '20240301', 'A', '旧网点'), "
         "('b', '20240302', 'B', '新网点')");
    f.FormShow();
    EXPECT_EQ(f.edtJCWD->text(), u"新网点"_s);
    {
        ScriptedUi ui;
        ui.expectMessage(u"没有基本记录！"_s, IDOK, MsgIcon::Error);
        f.BitBtn1->click();
    }
    {
        ScriptedUi ui;
        closeModals(ui, 1);
        f.BitBtn8->click();
    }
    EXPECT_EQ(g_opened.size(), 1);
    // With no supplementary count the same button that opened a form a moment ago must refuse.
    FC.BcCount = 0;
    ScriptedUi ui;
    ui.expectMessage(u"没有记录！"_s, IDOK, MsgIcon::Error);
    f.BitBtn8->click();
}

TEST_F(PreparedForms, HubRosterAndPrintDialogs)
{
    TfZHGL hub;
    hub.setObjectName(u"fZHGL"_s);
    // Each hub button is paired with the form it must open, with the hub itself as owner.
    for (auto [button, form] : {std::pair{hub.BitBtn1, "TfBGCG"}, std::pair{hub.BitBtn2, "TfBJGL"},
                                std::pair{hub.BitBtn3, "TfTQCX"}}) {
        g_opened.clear();
        ScriptedUi ui;
        closeModals(ui, 1);
        button->click();
        ASSERT_EQ(g_opened.size(), 1);
        EXPECT_TRUE(g_opened[0].startsWith(QString::fromLatin1(form) + u'|'));
        EXPECT_TRUE(g_opened[0].endsWith(u"owner=fZHGL"_s));
    }
    // Set before the dialogs are built, because they fill their date fields on construction; no
    // show or activate call follows.
    ScopedClock clock(QDate(2024, 3, 20));
    TfBGQC roster;
    EXPECT_EQ(roster.DateTimePicker1->date(), QDate(2024, 3, 20));
    {
        ScriptedUi ui;
        // Nothing is seeded in this test, so the roster is empty and the button must refuse
        // instead of printing a blank list.
        ui.expectMessage(u"没有数据!不能出报表!"_s, IDOK, MsgIcon::Error);
        roster.BitBtn2->click();
    }
    TfTQBB certificate;
    // The dialog is not shown, so isVisible would be false for any control. isVisibleTo asks
    // whether the button would appear if the dialog did.
    EXPECT_FALSE(certificate.BtnApply->isVisibleTo(&certificate));
    EXPECT_EQ(certificate.DateTimePicker1->date(), QDate(2024, 3, 20));
    TfRPTNBFC stop;
    EXPECT_EQ(stop.DateTimePicker1->date(), QDate(2024, 3, 20));
}

// The hidden hub row and the roster's action reach their windows.
TEST_F(PreparedForms, MenuRowsReachTheHubAndTheRoster)
{
    TfMain w;
    // Saves the global DM and restores it on leaving, even when an ASSERT returns early. It is
    // declared after the main window and so destroyed first, which means the window is torn down
    // with its former module in place.
    struct OwnDataModule {
        TDM* main;
        ~OwnDataModule() { DM = main; }
    } restore{DM};
    DM = dm.get();
    SysInfo.isLJ = false;
    QToolButton* hub = w.mxOutlookBarPro1->button(u"BGCGExecute"_s);
    ASSERT_NE(hub, nullptr);
    // The row exists but is hidden, and a click made from code still reaches its handler.
    EXPECT_FALSE(hub->isVisibleTo(&w));
    const auto opened = [](const std::function<void()>& act) {
        ScriptedUi ui;
        QString name;
        ui.expectModal([&](QDialog* d) {
            name = QString::fromLatin1(d->metaObject()->className());
            return int(QDialog::Rejected);
        });
        act();
        return name;
    };
    EXPECT_EQ(opened([&] { hub->click(); }), u"TfZHGL"_s);
    // Only direct children of the action list are searched, so an object of the same name deeper
    // in the window cannot be picked up by mistake.
    QAction* roster = w.ActionList1->findChild<QAction*>(u"RptBGQC"_s, Qt::FindDirectChildrenOnly);
    ASSERT_NE(roster, nullptr);
    EXPECT_EQ(opened([&] { roster->trigger(); }), u"TfBGQC"_s);
}

} // namespace
