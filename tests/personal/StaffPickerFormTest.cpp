// The staff picker driven through its controls, and the roads from the main menu through it.

#include "../staff/OpeningFixture.h"
#include "BatchList.h"
#include "CodeLists.h"
#include "DataGrid.h"
#include "FormRegistry.h"
#include "IdCard.h"
#include "MainMenu.h"
#include "MenuRules.h"
#include "NavigationBar.h"
#include "TemplateDb.h"
#include "TestSupport.h"
#include "TfMain.h"
#include "TfModifyYJCE.h"
#include "TfQFGL.h"
#include "TfParams.h"
#include "TfTJCX.h"
#include "TransferOut.h"
#include "StopParams.h"
#include "StringGrid.h"
#include "Workbook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>

using namespace zkwtest;
using namespace picker;
using zkw::ui::MsgIcon;

namespace {

// The business forms not built yet record the class and the records they were handed, and close as told;
// a built one (TfZC) is recorded by its class the same way.
QStringList g_opened;
// Decides the result code of a dialog run through standIn(); while empty the dialog is accepted. A
// test also uses it to change global records the way the opened form would have done before
// closing.
std::function<int(QDialog*)> g_answer;
// The initialiser runs before main, so both class names are registered before a test can open
// them; the bool exists only to trigger that. The factory makes a plain QDialog whose object name
// is the class name, and the tests tell these dialogs apart by that name.
[[maybe_unused]] const bool kStandIns = [] {
    for (const char* name : {"TfBJCS", "TfBJQC"}) {
        zkw::ui::FormEntry e{QString::fromLatin1(name), 1000, {}};
        // The pointer is captured by value. It points at a string literal, which lives as long as
        // the program, so the registered factory may keep it.
        e.make = [name](QWidget* owner) -> std::unique_ptr<QWidget> {
            auto d = std::make_unique<QDialog>(owner);
            d->setObjectName(QString::fromLatin1(name));
            return d;
        };
        zkw::ui::registerForm(e);
    }
    return true;
}();

// Returns a handler for ScriptedUi::expectModal that adds one line per opened dialog to g_opened.
// A transfer with one person gives "TfZC t_ZCList: 100000033205/10/600", that is account, account
// type and monthly payment; a dialog without a list gives its name alone.
std::function<int(QDialog*)> standIn()
{
    return [](QDialog* d) {
        // TfZC is a real class and is known by its meta-object name. A plain QDialog would report
        // "QDialog" there, so the others are recorded by object name.
        const QString className = QString::fromLatin1(d->metaObject()->className());
        QString seen = className == QLatin1String("TfZC") ? className : d->objectName();
        // The picker hands its people over as a dynamic property, and which of the two names is
        // set tells a transfer out from a pending transfer. Both names are tried, so a wrong or
        // doubled property shows up in the recorded line.
        for (const char* list : {"t_ZCList", "t_DZCTJList"})
            if (d->property(list).isValid()) {
                seen += u' ' + QString::fromLatin1(list) + u':';
                for (const TZHY& z : d->property(list).value<QList<TZHY>>())
                    seen += u' ' + z.Account + u'/' + z.ZHLX + u'/' + z.monthPay;
            }
        g_opened << seen;
        // The recording comes first, so the line holds what the form was handed and not what
        // g_answer changed afterwards.
        return g_answer ? g_answer(d) : int(QDialog::Accepted);
    };
}

// An 18-digit ID of a person born `years` ago today (plus `days`), man or woman.
QString idBornYearsAgo(int years, int days, bool man)
{
    // Counting back from the current date keeps the ages right whenever the tests run. A positive
    // `days` moves the birth later and so makes the person younger: 50 years and 1 day means
    // turning 50 tomorrow.
    const QDate birth = QDate::currentDate().addYears(-years).addDays(days);
    // Six area digits, eight of the birth date and three of sequence make 17, and the check digit
    // is the 18th. The 17th digit carries the sex, odd for a man and even for a woman, hence 001
    // and 002.
    return AddIdCheckDigit(QStringLiteral("110101") + birth.toString(QStringLiteral("yyyyMMdd")) + (man ? "001" : "002"));
}

// Fixture for tests that build a TfTJCX, click its buttons and look at its grid, its list and the
// global hand-over records. It adds three people to the three that OpeningFixture seeds, so an
// unfiltered search finds six. A test calls open() first, then builds the form and calls
// FormShow() itself, and queues the expected boxes on a ScriptedUi before the click that raises
// them.
class PickerForms : public OpeningFixture {
protected:
    void SetUp() override
    {
        OpeningFixture::SetUp();
        LoadCodeListsFrom(dm->aqTemp);
        // Both globals outlive a test. Clearing g_answer also drops a lambda that may hold
        // references to the locals of an earlier test.
        g_opened.clear();
        g_answer = {};
        SysInfo.Account = QStringLiteral("887460931205");
        SysInfo.CompanyName = QStringLiteral("示例单位");
        // The ages sit around the retirement limits used for a pending close, 60 for a man and 50
        // for a woman: one man exactly at his limit, one woman a year below hers and one above it.
        person("10", "100000011205", "周一", idBornYearsAgo(60, 0, true), "1");
        person("10", "100000022205", "吴二", idBornYearsAgo(49, 0, false), "0");
        person("10", "100000033205", "郑三", idBornYearsAgo(55, 0, false), "0");
    }
    // Writes the account row and the personal row that go together; the ID, salary and sex exist
    // only in the second. The account is also stored as its own basic account (pri_account1), so
    // these are all basic accounts in state 010.
    void person(const char* zhlx, const char* account, const char* name, const QString& id, const char* sex)
    {
        exec("insert into tb02_private (zhlx, pri_account, pri_account1, name, hj_state, last_pay_month, month_pay) "
             "values (?, ?, ?, ?, '010', '202405', 600)",
             {QString::fromLatin1(zhlx), QString::fromLatin1(account), QString::fromLatin1(account), QString::fromUtf8(name)});
        exec("insert into tb01_private_basic (pri_account, id_card_num, name, salary, sex) values (?, ?, ?, 5000, ?)",
             {QString::fromLatin1(account), id, QString::fromUtf8(name), QString::fromLatin1(sex)});
    }
    // Sets the record that tells the picker which business it serves. The whole record is emptied
    // first so that no field of the previous business carries over, which matters in tests that
    // open several pickers.
    static void open(const QString& business, bool multi, bool isZL)
    {
        DBFormInfo = {};
        DBFormInfo.FormCaption = business;
        DBFormInfo.Multi = multi;
        DBFormInfo.isZL = isZL;
    }
    // Marks rows one by one, and the marks add up: two accounts leave two rows selected. Accounts
    // that are not in the grid are passed over without a failure.
    static void selectAccounts(TfTJCX& f, const QStringList& accounts)
    {
        zkw::db::Query& q = *f.DBGridEh1->query();
        for (int r = 0; r < q.recordCount(); ++r)
            if (accounts.contains(q.value(r, "pri_account").toString()))
                q.selectRows(r, r);
    }
    static void current(TfTJCX& f, const char* account)
    {
        zkw::db::Query& q = *f.DBGridEh1->query();
        // Rows are read from 0 but record numbers start at 1, hence r + 1 below. If the account is
        // not found, no row is made current here.
        for (int r = 0; r < q.recordCount(); ++r)
            if (q.value(r, "pri_account").toString() == QLatin1String(account))
                q.setRecNo(r + 1);
    }
    // The view's model does not count the header, so one is added. An empty list still has a blank
    // row and gives 2; three people give 5, the header, three rows and the blank one.
    static int modelRows(const TfTJCX& f) { return f.StringGrid1->view()->model()->rowCount() + 1; } // with the header row
};

TEST_F(PickerForms, ShownPerBusiness)
{
    // The row counts follow from the states each business searches. Of the six people nobody is in
    // a state that can be unsealed, which gives 0; a direct sealing wants state 010 and loses one
    // person, which gives 5; the others keep all six.
    const struct {
        QString business;
        bool multi, isZL;
        const char* caption;
        const char* idTitle;
        bool list, imports, notice;
        int rows; // the grid's first search
    } cases[] = {
        {kTransferOut, true, true, "转出（直联业务）", "身份证号", true, true, false, 6},
        {kUnseal, false, true, "启封（直联业务）", "证件号码", false, false, true, 0},
        {kSealing, false, true, "封  存（直联业务）", "证件号码", true, true, false, 5},
        {kSupplementary, false, false, "补缴清册", "身份证号", true, true, false, 6},
        {kWithdraw, false, false, "提取（预处理业务）", "身份证号", false, false, false, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        open(c.business, c.multi, c.isZL);
        TfTJCX f;
        f.FormShow();
        // The form publishes itself in this global on FormShow, and other forms reach the list
        // through it.
        EXPECT_EQ(fTJCX, &f);
        EXPECT_EQ(f.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(f.Label5->text(), QString::fromUtf8(c.idTitle));
        EXPECT_EQ(f.DBGridEh1->columns().value(6).title, QString::fromUtf8(c.idTitle));
        // With a list the people are collected through BitBtn4 and BitBtn2 is hidden; without one
        // it is the reverse. isHidden() is asked because it reports the widget's own flag, while
        // isVisible() is false for a child whose window is not on screen.
        EXPECT_EQ(!f.StringGrid1->isHidden(), c.list);
        EXPECT_EQ(f.BitBtn2->isHidden(), c.list);
        EXPECT_EQ(f.BitBtn4->isHidden(), !c.list);
        EXPECT_EQ(!f.btnImport->isHidden(), c.imports);
        EXPECT_EQ(!f.lblNotice->isHidden(), c.notice);
        EXPECT_TRUE(f.ckbMSelect->isHidden());
        EXPECT_EQ(f.DBGridEh1->dataRowCount(), c.rows);
        EXPECT_EQ(f.DBGridEh1->frozenColumns(), 6);
        // Enter has to start the search from a filter field. Qt makes push buttons in a dialog
        // autoDefault, so a button that had the focus would otherwise take the key; the loop
        // checks that none does.
        EXPECT_TRUE(f.BitBtn1->isDefault());
        for (QPushButton* b : f.findChildren<QPushButton*>())
            EXPECT_FALSE(b->autoDefault() || (b != f.BitBtn1 && b->isDefault())) << b->objectName().toStdString();
        if (c.list) {
            EXPECT_EQ(modelRows(f), 2); // the headers and the empty row
        }
        if (c.business == kSealing) {
            EXPECT_FALSE(f.StringGrid1->isColumnVisible(5));
        }
        // Closing must clear the global, because the form is a local of this loop and the pointer
        // would outlive it.
        f.reject();
        EXPECT_EQ(fTJCX, nullptr);
    }
}

TEST_F(PickerForms, SearchAndFreezing)
{
    open(kWithdraw, false, false);
    TfTJCX f;
    f.FormShow();
    ScriptedUi ui;
    f.Edit2->setText(QStringLiteral("吴"));
    f.BitBtn1->click();
    EXPECT_EQ(f.DBGridEh1->dataRowCount(), 1);
    f.Edit2->setText(QStringLiteral("没有这个人"));
    // The box opens inside click(), so its answer has to be queued beforehand. The same order
    // holds for every box, file dialog and modal form in these tests.
    ui.expectMessage(QStringLiteral("没有查询到符合条件的记录"));
    f.BitBtn1->click();
    EXPECT_EQ(f.DBGridEh1->dataRowCount(), 0);
    // The columns start frozen at six, so the first click on the box releases them.
    f.cbDJ->click();
    EXPECT_EQ(f.DBGridEh1->frozenColumns(), 0);
    // Processing an empty grid.
    ui.expectMessage(QStringLiteral("请选择要处理的信息！"), IDOK, MsgIcon::Error);
    f.BitBtn2->click();
}

TEST_F(PickerForms, ListTakesEachPersonOnceAndEdits)
{
    open(kTransferOut, true, true);
    TfTJCX f;
    f.FormShow();
    ScriptedUi ui;
    ui.expectMessage(QStringLiteral("请先把需要转出的人员存放到下面的列表中！"), IDOK, MsgIcon::Error);
    f.BitBtn5->click();
    ui.expectMessage(QStringLiteral("请选择记录！"));
    f.BitBtn4->click();
    selectAccounts(f, {"100000011205", "100000022205"});
    f.BitBtn4->click();
    // Adding empties the grid selection. Without that the next selection would still contain the
    // people already added.
    EXPECT_TRUE(f.DBGridEh1->query()->selectedBookmarks().isEmpty());
    selectAccounts(f, {"100000022205", "100000033205"});
    // One of these two is already in the list, so two and two make three rows. The earlier entry
    // keeps its place and the new person gets number 3.
    f.BitBtn4->click();
    PickerRows rows = f.listRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1].value(kPkAccount), "100000022205");
    EXPECT_EQ(rows[2].value(kPkNo), "3");
    EXPECT_EQ(modelRows(f), 5);

    // "删除" on the trailing row does nothing; a block goes and the rest is renumbered.
    QTableView* v = f.StringGrid1->view();
    // The model has no header row, so the three people are view rows 0 to 2 and row 3 is the blank
    // one.
    v->selectRow(3);
    // Selecting through the view is no mouse click, so the handler that enables or disables the
    // delete button is called directly.
    f.listClick();
    EXPECT_FALSE(f.BitBtn6->isEnabled());
    // Qt ignores click() on a disabled button, so the list has to stay at three.
    f.BitBtn6->click();
    EXPECT_EQ(f.listRows().size(), 3);
    v->clearSelection();
    // The first two people are taken as one block. The remaining one had number 3 and must come
    // out as number 1.
    v->selectionModel()->select(QItemSelection(v->model()->index(0, 0), v->model()->index(1, 0)),
                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    f.listClick();
    EXPECT_TRUE(f.BitBtn6->isEnabled());
    f.BitBtn6->click();
    rows = f.listRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value(kPkNo), "1");
    EXPECT_EQ(rows[0].value(kPkAccount), "100000033205");

    // "全选", "取消选择", "清空".
    f.BitBtn8->click();
    // These two buttons act on the search grid above; the list below keeps its one person.
    EXPECT_EQ(f.DBGridEh1->query()->selectedBookmarks().size(), f.DBGridEh1->dataRowCount());
    f.BitBtn9->click();
    EXPECT_TRUE(f.DBGridEh1->query()->selectedBookmarks().isEmpty());
    ui.expectMessage(QStringLiteral("清空列表中的所有记录吗？"), IDCANCEL);
    f.BitBtn7->click();
    EXPECT_EQ(f.listRows().size(), 1);
    ui.expectMessage(QStringLiteral("清空列表中的所有记录吗？"), IDOK);
    f.BitBtn7->click();
    EXPECT_EQ(modelRows(f), 2);
}

TEST_F(PickerForms, PendingCloseLeavesOutThoseBelowTheAgeAndExportsThem)
{
    open(kPendingClose, true, true);
    TfTJCX f;
    f.FormShow();
    ScriptedUi ui;
    selectAccounts(f, {"100000011205", "100000022205", "100000033205"});
    const QString file = dir.file(QStringLiteral("名单.xls"));
    // One click raises three dialogs in this order: the question whether to export those left out,
    // the file name, and the success message. OK to the question leads to the export; the people
    // of age are in the list either way, as the rows below show.
    ui.expectMessage(NotRetiredQuestion(), IDOK);
    ui.expectFileDialog({file});
    ui.expectMessage(QStringLiteral("导出成功！"));
    f.BitBtn4->click();
    const PickerRows rows = f.listRows();
    ASSERT_EQ(rows.size(), 2); // the man on his 60th birthday is in
    EXPECT_EQ(rows[0].value(kPkName), "周一");
    EXPECT_EQ(rows[1].value(kPkName), "郑三");
    const auto sheet = zkw::workbook::readWorkbook(file);
    ASSERT_TRUE(sheet);
    // Row 0 holds the titles, so the first person is in row 1, and a last row of 1 means exactly
    // one person was written.
    EXPECT_EQ(sheet->text(1, 0), "吴二");
    EXPECT_EQ(sheet->text(1, 1), "未到退休年龄");
    EXPECT_EQ(sheet->lastRow(), 1);
}

TEST_F(PickerForms, SupplementaryEntryAddsItsRowOnlyOnOk)
{
    open(kSupplementary, false, false);
    TfTJCX f;
    f.FormShow();
    current(f, "100000022205");
    ScriptedUi ui;
    // The entry form answers through the global BJ, not through the dialog. This one fills BJ
    // completely and still returns Rejected, which shows that the result code decides about the
    // row, not the contents of BJ.
    ui.expectModal([](QDialog* d) {
        // Records what the picker had put into BJ before opening the form: account, name, monthly
        // payment and account type of the current row.
        g_opened << d->objectName() + u' ' + BJ.Account + u' ' + BJ.Name + u' ' + BJ.Currency + u' ' + BJ.ZHLX;
        BJ.Course = QStringLiteral("(1)未及时缴存");
        BJ.BJhj = QStringLiteral("3600");
        return int(QDialog::Rejected);
    });
    f.BitBtn4->click();
    EXPECT_TRUE(f.listRows().isEmpty());
    ui.expectModal([](QDialog*) {
        BJ.Course = QStringLiteral("(1)未及时缴存");
        BJ.BJhj = QStringLiteral("3600");
        return int(QDialog::Accepted);
    });
    f.BitBtn4->click();
    // Only the first handler records itself, so one line is expected after two openings.
    EXPECT_EQ(g_opened, QStringList{"TfBJCS 100000022205 吴二 600 10"});
    ASSERT_EQ(f.listRows().size(), 1);
    // Columns 5 and 16 are the reason and the total in the wide list of this business.
    EXPECT_EQ(f.listRows()[0].value(5), "(1)未及时缴存");
    EXPECT_EQ(f.listRows()[0].value(16), "3600");
    // "处理" opens the print, which reads the list through the open picker.
    ui.expectModal([&f](QDialog* d) {
        EXPECT_EQ(fTJCX, static_cast<StaffPickerList*>(&f));
        EXPECT_EQ(fTJCX->listRows().size(), 1);
        g_opened << d->objectName();
        return int(QDialog::Accepted);
    });
    f.FormShow(); // fTJCX again (shown once in a real run)
    f.BitBtn5->click();
    EXPECT_EQ(g_opened.last(), "TfBJQC");
}

// The people whose file the centre accepted leave the list; the others are handed over again, alone.
TEST_F(PickerForms, TransferListHandedOverAndLeftByTheAcceptedOnly)
{
    const struct {
        QStringList accepted;
        QStringList left;
    } rounds[] = {{{}, {"100000011205", "100000033205"}}, {{"100000011205"}, {"100000033205"}}, {{"100000033205"}, {}}};
    // Both businesses run the same rounds; they differ in the success flag the transfer form sets
    // and in the property that carries the people.
    for (const bool pendingTransfer : {false, true}) {
        open(pendingTransfer ? kPendingTransfer : kTransferOut, true, true);
        TfTJCX f;
        f.FormShow();
        selectAccounts(f, {"100000011205", "100000033205"});
        f.BitBtn4->click();
        g_opened.clear();
        // The rounds share one form, so what a round leaves is what the next one hands over: two
        // people, two again because nobody was accepted, then one, then none.
        for (const auto& r : rounds) {
            ScriptedUi ui;
            // Plays the transfer form: it raises the flag when somebody was accepted and adds the
            // accounts to the shared list, both before the dialog returns and the picker looks.
            // Holding `r` by reference works because the click happens in the same round.
            g_answer = [&r, pendingTransfer](QDialog*) {
                (pendingTransfer ? ZY.DZCTJSucceed : ZY.ZCSucceed) = !r.accepted.isEmpty();
                TransferOutAccepted() += r.accepted;
                return int(QDialog::Accepted);
            };
            ui.expectModal(standIn());
            f.BitBtn5->click();
            QStringList left;
            for (const QStringList& row : f.listRows())
                left << row.value(kPkAccount);
            EXPECT_EQ(left, r.left);
        }
        const QString list = pendingTransfer ? QStringLiteral("TfZC t_DZCTJList: ") : QStringLiteral("TfZC t_ZCList: ");
        // g_opened was cleared after the list was filled, so index 0 is the first round of this
        // business and index 2 the third, in which only the remaining person may appear.
        EXPECT_EQ(g_opened.value(0), list + "100000011205/10/600 100000033205/10/600");
        EXPECT_EQ(g_opened.value(2), list + "100000033205/10/600");
        EXPECT_EQ(ZY.zhytype, 2);
    }
}

TEST_F(PickerForms, SingleBusinessesHandTheCurrentRow)
{
    open(kWithdraw, false, false);
    {
        TfTJCX f;
        f.FormShow();
        // These businesses take the current row of the grid and need no selection, so only the
        // record position is set.
        current(f, "100000033205");
        ScriptedUi ui;
        ui.expectModal(standIn());
        f.BitBtn2->click();
        EXPECT_EQ(g_opened, QStringList{"fZQ"});
        EXPECT_EQ(TQ.Account, "100000033205");
        EXPECT_TRUE(TQ.isZkw);
    }
    open(kSalaryStop, false, false);
    {
        TfTJCX f;
        f.FormShow();
        EXPECT_EQ(f.BitBtn2->text(), "停薪停缴");
        current(f, "100000011205");
        ScriptedUi ui;
        ui.expectModal(standIn());
        f.BitBtn2->click();
        EXPECT_EQ(g_opened.last(), "Frm_FCSQ");
        EXPECT_EQ(FC.sEmpAccos, "100000011205");
    }
    // The pre-processing sealing: the question, the form, the list emptied whatever happened there.
    open(kSealing, true, false);
    {
        TfTJCX f;
        f.FormShow();
        selectAccounts(f, {"100000011205"});
        f.BitBtn4->click();
        ScriptedUi ui;
        ui.expectMessage(QStringLiteral("将下方列表中的人员全部封存，确定吗？"), IDOK);
        ui.expectModal([](QDialog* d) {
            g_opened << d->objectName();
            return int(QDialog::Rejected);
        });
        f.BitBtn5->click();
        EXPECT_EQ(g_opened.last(), "Frm_FCRG");
        EXPECT_EQ(FC.sEmpAccos, "100000011205");
        // The form was rejected and the list is empty all the same, while a transfer removes only
        // the accounts that were accepted.
        EXPECT_TRUE(f.listRows().isEmpty());
    }
}

// The stop parameters dialog: each caption and mode, and every way of leaving it.
class StopParamsForm : public PickerForms {
protected:
    void SetUp() override
    {
        PickerForms::SetUp();
        LoadCodeListsFrom(dm->aqTemp);
    }
    static QString today() { return QDate::currentDate().toString(QStringLiteral("yyyyMMdd")); }
};

TEST_F(StopParamsForm, DirectWithPermissionPresetsTheFirstReason)
{
    // With both flags set a direct pending close may be sent, and the dialog then fixes the reason
    // itself.
    SysInfo.isConn = SysInfo.isDXHTJZL = true;
    Out.FrmCap = QStringLiteral("待销户停缴（直联业务）");
    TfParams f;
    f.FormShow();
    EXPECT_EQ(f.windowTitle(), Out.FrmCap);
    // The question takes over the caption without the mode in brackets.
    EXPECT_EQ(f.lblQuestion->text(), "将下方列表中的人员全部待销户停缴，确定吗？");
    EXPECT_EQ(f.ComboBox1->currentText(), "(1)离退休");
    EXPECT_FALSE(f.ComboBox1->isEnabled());
    EXPECT_TRUE(f.btnJB->isHidden());
    EXPECT_TRUE(f.btnBC->isHidden());
    f.btnSubmit->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(Out.Date, today());
    EXPECT_EQ(Out.ZY, "销户");
    // The code is the number in brackets at the front of the chosen entry, "(1)" giving "1".
    EXPECT_EQ(Out.DXHTJReason, "1");
}

TEST_F(StopParamsForm, NoReasonStaysOpenAndAnyOtherCloseLeavesNoDate)
{
    Out.FrmCap = QStringLiteral("待销户停缴（预处理业务）");
    for (const bool byExit : {true, false}) {
        TfParams f;
        f.FormShow();
        EXPECT_EQ(f.ComboBox1->currentText(), "请选择原因");
        EXPECT_TRUE(f.ComboBox1->isEnabled());
        // The prompt is counted too: entry 0 is the prompt and entries 1 to 6 are reasons, which
        // is why choosing index 2 below gives the code "2".
        EXPECT_EQ(f.ComboBox1->count(), 7);
        {
            ScriptedUi ui;
            ui.expectMessage(QStringLiteral("请选择停缴原因！"));
            f.btnSubmit->click();
        }
        // The date is written before the reason is checked, so a refused submit already leaves it
        // in the global record. Leaving the dialog in another way must take it out again.
        EXPECT_EQ(Out.Date, today()); // set, the dialog still open
        if (byExit) {
            f.btnExit->click();
        } else {
            // QDialog turns a close into reject() only while it is visible, so the form is shown
            // first.
            f.show();
            f.close();
        }
        EXPECT_EQ(Out.Date, QString());
    }
    TfParams f;
    f.FormShow();
    f.ComboBox1->setCurrentIndex(2);
    f.btnSubmit->click();
    EXPECT_EQ(Out.DXHTJReason, "2");
    EXPECT_EQ(Out.Date, today());
}

TEST_F(StopParamsForm, OtherCaptionsReturnOnlyTheDate)
{
    for (const char* caption : {"修改时间", "启封"}) {
        Out = {};
        Out.FrmCap = QString::fromUtf8(caption);
        // Both fields start with values the dialog would not give them itself. The first must be
        // reset to "0" on showing, and the second must come through untouched because no reason is
        // asked here.
        Out.issjxg = QStringLiteral("1");
        Out.DXHTJReason = QStringLiteral("09");
        TfParams f;
        f.FormShow();
        EXPECT_EQ(f.height(), 267);
        EXPECT_EQ(Out.issjxg, QStringLiteral("0"));
        EXPECT_TRUE(f.lblQuestion->isHidden());
        EXPECT_TRUE(f.ComboBox1->isHidden());
        EXPECT_TRUE(f.Label2->isHidden());
        f.btnSubmit->click();
        EXPECT_EQ(f.result(), QDialog::Accepted);
        EXPECT_EQ(Out.Date, today());
        EXPECT_EQ(Out.ZY, "销户");
        EXPECT_EQ(Out.DXHTJReason, "09");
    }
}

TEST_F(StopParamsForm, HiddenApplicationButtonsFillTheGridOfOneFund)
{
    // Four parallel lists joined by semicolons; the same position in each belongs to one person.
    // The second person has type 20 and the other two type 10, while the single reason code
    // applies to them all.
    Out.DXH_Names = QStringLiteral("周一;吴二;郑三");
    Out.DXH_Accounts = QStringLiteral("100000011205;209100000012;100000033205");
    Out.DXH_IDNos = QStringLiteral("A;B;C");
    Out.DXH_ZHLX = QStringLiteral("10;20;10");
    Out.DXHTJReason = QStringLiteral("01");
    QStringList printed;
    // A copy of the installed hooks, put back at the end. The replacement refers to the local
    // `printed` and must not stay in the global table after this test.
    const PersonalPrintHooksT program = PersonalPrintHooks();
    ASSERT_TRUE(program.printStopPaymentPendingClose) << "the forms install the application's print";
    PersonalPrintHooks().printStopPaymentPendingClose = [&printed](const QDate& d) {
        // Row 0 of the report grid holds the titles, so people are read from row 1; columns 1 to 4
        // are account, name, ID and reason.
        QStringList rows;
        for (int r = 1; r < RptInfo.RptGrid->RowCount(); ++r)
            rows << RptInfo.RptGrid->cell(1, r) + u'/' + RptInfo.RptGrid->cell(2, r) + u'/' + RptInfo.RptGrid->cell(3, r) +
                        u'/' + RptInfo.RptGrid->cell(4, r);
        printed << d.toString(QStringLiteral("yyyyMMdd")) + u' ' + QString::number(RptInfo.IsJBZkw) + u' ' +
                       QString::number(RptInfo.TotalRecord) + u' ' + QString::number(RptInfo.TotalNum) + u' ' + rows.join(u',');
    };
    Out.FrmCap = QStringLiteral("待销户停缴（直联业务）");
    TfParams f;
    f.FormShow();
    // The buttons are hidden but enabled, and click() works on a hidden button.
    f.btnJB->click();
    f.btnBC->click();
    // The first button prints the two accounts of type 10 with the flag at 1, the second the one
    // account of type 20 with the flag at 0. The middle number is the count of people in that
    // printout.
    EXPECT_EQ(printed, (QStringList{today() + " 1 2 1 100000011205/周一/A/01,100000033205/郑三/C/01",
                                    today() + " 0 1 1 209100000012/吴二/B/01"}));
    EXPECT_EQ(RptInfo.RptGrid->cell(3, 0), "idno");
    // With nobody of type 20 left, the second button has to give a message and print nothing.
    Out.DXH_ZHLX = QStringLiteral("10;10;10");
    ScriptedUi ui;
    ui.expectMessage(QStringLiteral("没有相关记录！不需要打印！"));
    f.btnBC->click();
    PersonalPrintHooks() = program;
}

// The main window with its menu on a database of the template schema, staff seeded.
class PickerEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalRecords();
        g_opened.clear();
        g_answer = {};
        MainSteps() = TMainSteps{};
        MenuHooks() = TMenuHooks{};
        // AppPath ends with a slash and is joined with Mdb, so together they name the template
        // database created two lines below. The file must exist before ConfigDB opens it.
        SysInfo.AppPath = tmp.path() + u'/';
        SysInfo.Mdb = QStringLiteral("Zkw.mdb");
        MakeTemplateDb(tmp.file(QStringLiteral("Zkw.mdb")));
        w = std::make_unique<TfMain>();
        ASSERT_TRUE(DM->ConfigDB());
        // Seeding goes through DM's connection and therefore comes after ConfigDB; the code lists
        // are then read from the same database.
        SeedOpeningUnit(DM->Conn);
        LoadCodeListsFrom(DM->aqTemp);
        SysInfo.Account = QStringLiteral("887460931205");
        SysInfo.isLJ = SysInfo.isConn = true;
        SysInfo.isZCZL = SysInfo.isQFZL = true;
        w->show();
    }
    // The window goes while the temporary folder with its database still exists.
    void TearDown() override { w.reset(); }
    void click(const char* handler) { w->mxOutlookBarPro1->button(QString::fromLatin1(handler))->click(); }

    zkwtest::TempDir tmp;
    std::unique_ptr<TfMain> w;
};

TEST_F(PickerEndToEnd, TransferOutFromTheMenuToTheTransferForm)
{
    ScriptedUi ui;
    ui.expectModal([](QDialog*) { return int(QDialog::Accepted); }); // notice 8
    // Queued dialogs are answered in order, so the notice takes the first handler and the picker
    // this one. What the picker opens in turn is queued from inside, just before the click that
    // opens it.
    ui.expectModal([&ui](QDialog* d) {
        auto* f = qobject_cast<TfTJCX*>(d);
        EXPECT_NE(f, nullptr);
        if (!f)
            return int(QDialog::Rejected);
        // The handler takes the place of running the dialog, so it calls FormShow itself to get
        // the caption and the first search.
        f->FormShow();
        EXPECT_EQ(f->windowTitle(), "转出（直联业务）");
        zkw::db::Query& q = *f->DBGridEh1->query();
        q.selectRows(0, 0);
        f->BitBtn4->click();
        ui.expectModal(standIn());
        f->BitBtn5->click();
        return int(QDialog::Rejected);
    });
    click("ZCExecute");
    // Nothing follows the last slash because this seeded person is handed over without a monthly
    // payment.
    EXPECT_EQ(g_opened, QStringList{"TfZC t_ZCList: 123456789012/10/"});
    EXPECT_EQ(fTJCX, nullptr);
}

TEST_F(PickerEndToEnd, SingleUnsealingFromTheMenuToTheUnsealingForm)
{
    // State 9906 is one of those the unsealing search asks for, so this update is what brings the
    // person, and nobody else, into the picker's grid.
    DM->Conn.exec(QStringLiteral("update tb02_private set hj_state = '9906', last_pay_month = '202405', month_pay = 720 "
                                 "where pri_account = '123456789012'"));
    ScriptedUi ui;
    ui.expectModal([](QDialog*) { return int(QDialog::Accepted); }); // notice 6
    // Three handlers are nested here as the forms are: the chooser opens the picker and the picker
    // opens the unsealing form. Each inner handler is queued before the click that needs it, and
    // each level closes with Rejected once the inner one is back.
    ui.expectModal([&ui](QDialog* d) {
        auto* chooser = qobject_cast<TfQFGL*>(d);
        EXPECT_NE(chooser, nullptr);
        if (!chooser)
            return int(QDialog::Rejected);
        ui.expectModal([&ui](QDialog* p) {
            auto* f = qobject_cast<TfTJCX*>(p);
            EXPECT_NE(f, nullptr);
            if (!f)
                return int(QDialog::Rejected);
            f->FormShow();
            EXPECT_EQ(f->DBGridEh1->dataRowCount(), 1);
            ui.expectModal([](QDialog* u) {
                auto* m = qobject_cast<TfModifyYJCE*>(u);
                EXPECT_NE(m, nullptr);
                if (m) {
                    m->FormShow();
                    g_opened << m->windowTitle() + u' ' + m->Edit1->text() + u' ' + m->Edit2->text();
                }
                return int(QDialog::Rejected);
            });
            // A single unsealing has no list, so the current row goes straight on to the form.
            f->BitBtn2->click();
            return int(QDialog::Rejected);
        });
        chooser->btn1->click();
        return int(QDialog::Rejected);
    });
    click("QFExecute");
    EXPECT_EQ(g_opened, QStringList{"启封（直联业务） 123456789012 张三"});
}

} // namespace
