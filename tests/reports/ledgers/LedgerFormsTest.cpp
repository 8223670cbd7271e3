// The log query, the label form, the download choosers and the unit postings window driven through their
// controls, and the menu rows that open them.

#include "Clock.h"
#include "CodeLists.h"
#include "DataGrid.h"
#include "Edits.h"
#include "MainMenu.h"
#include "NavigationBar.h"
#include "PostingChoosers.h"
#include "PrintsFixture.h"
#include "ServerIni.h"
#include "TfDraw.h"
#include "TfJYMX.h"
#include "TfLogQuery.h"
#include "TfMain.h"
#include "TfZhangCe.h"
#include "StatementForms.h"
#include "Catalogue.h"
#include "Statements.h"
#include "LedgerFixture.h"
#include "Workbook.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace zkwtest;
using zkw::ui::FileDialogKind;
using zkw::ui::IDCANCEL;
using zkw::ui::IDOK;
using zkw::ui::MsgIcon;

namespace {

// Opens the forms with show() instead of a modal loop, works their controls and checks what
// results: rows in the data module's queries, SysInfo.Params, messages, reports or workbooks.
// Forms and tests share dm, so rows inserted through exec are what the forms find. A ScriptedUi
// with its answers queued must be alive when a click raises a message, dialog or report. Where
// dates matter, a ScopedClock is set before the form opens, because the pickers take their
// defaults from it. The main window and hook tests also replace global state and put it back
// through small guard objects.
class LedgerForms : public PrintsFixture {
protected:
    void SetUp() override
    {
        PrintsFixture::SetUp();
        // Combo boxes and code texts come from these lists, so they must be loaded before a form
        // is opened. The base set-up runs first because dm is used here.
        LoadCodeListsFrom(dm->aqTemp);
    }
    void exec(const QString& sql, const zkw::db::Params& params = {}) { dm->Conn.exec(sql, params); }
    // Shows the form without blocking, so the test keeps control, and lets pending events run
    // before the controls are used. The caller owns the form, which is destroyed at the end of its
    // scope.
    template <typename Form>
    static std::unique_ptr<Form> open()
    {
        auto f = std::make_unique<Form>();
        f->show();
        QApplication::processEvents();
        return f;
    }
    // Reads the query in its current order, so it also checks sorting. It moves the cursor and
    // leaves it at the end.
    static QStringList column(zkw::db::Query& q, const QString& field)
    {
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.fieldByName(field).asString();
        return out;
    }
};

} // namespace

TEST_F(LedgerForms, TheLogQueryFindsTheDaySortsTypesByCodeAndKeepsRowsOnARefusal)
{
    ScopedClock clock(QDate(2024, 3, 1));
    // 58 转移通知书 and 61 个人公积金信息修改申请表: their texts sort the other way round.
    exec("insert into OperSerial (operid, operdate, opertype, opermemo) values ('1', '2024-03-01 08:00:00', '61', ''), "
         "('2', '2024-03-01 09:00:00', '58', ''), ('3', '2024-03-02 00:00:00', '61', 'next day'), "
         "('4', '2024-03-02 00:00:01', '58', '')");
    auto f = open<TfLogQuery>();
    EXPECT_EQ(f->windowTitle(), "日志查询");
    // The first entry is a single blank, meaning no filter by type; entries of the list without a
    // code are left out.
    QStringList items{" "};
    for (const QString& item : CodeList104)
        if (!CodeOf(item).isEmpty())
            items << item;
    ASSERT_EQ(f->ComboBox1->count(), items.size());
    for (int i = 0; i < items.size(); ++i)
        EXPECT_EQ(f->ComboBox1->itemText(i), items[i]);
    EXPECT_EQ(f->ComboBox1->currentText(), " ");
    EXPECT_EQ(f->DateTimePicker1->date(), QDate(2024, 3, 1));
    // Opening the window doesn't search yet.
    EXPECT_EQ(dm->aqRZ.recordCount(), 0);

    f->BitBtn1->click();
    // Row 3 stands exactly at midnight of 2 March and is still found; row 4, one second later,
    // isn't.
    EXPECT_EQ(column(dm->aqRZ, "operid"), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(column(dm->aqRZ, "opertype_cn"), (QStringList{kFormIdCorrectionText, kFormTransferNoticeText, kFormIdCorrectionText}));
    f->DBGridEh1->clickTitle(2); // 操作类型: by the stored code, not its text
    EXPECT_EQ(column(dm->aqRZ, "opertype"), (QStringList{"58", "61", "61"}));
    // A second click on the same title reverses the order.
    f->DBGridEh1->clickTitle(2);
    EXPECT_EQ(column(dm->aqRZ, "opertype"), (QStringList{"61", "61", "58"}));

    f->ComboBox1->setCurrentIndex(f->ComboBox1->findText("(58)" + kFormTransferNoticeText));
    f->BitBtn1->click();
    EXPECT_EQ(column(dm->aqRZ, "operid"), (QStringList{"2"}));
    {
        ScriptedUi ui;
        ui.expectMessage("起始日期必须小于结束日期！", IDOK, MsgIcon::Error);
        // Puts the end before the start of 1 March. The refusal must come before the query is
        // touched, so the row of the previous search stays.
        f->DateTimePicker2->setDate(QDate(2024, 2, 29));
        f->BitBtn1->click();
    }
    EXPECT_EQ(column(dm->aqRZ, "operid"), (QStringList{"2"}));
}

TEST_F(LedgerForms, TheLogExportRefusesAnXlsOverItsRowLimitAndWritesAnXlsx)
{
    ScopedClock clock(QDate(2024, 3, 1));
    auto f = open<TfLogQuery>();
    {
        ScriptedUi ui;
        ui.expectMessage("没有记录,不能导出！", IDOK, MsgIcon::Information);
        // Nothing has been searched yet, so there is nothing to export and no file dialog may come
        // up.
        f->BitBtn3->click();
    }
    // 65,535 rows with the title and the footer make 65,537 sheet rows, one more than an .xls holds.
    exec("with recursive n(i) as (select 0 union all select i + 1 from n where i < 65534) insert into OperSerial "
         "(operid, operdate, opertype, opermemo) select 100000 + i, '2024-03-01 10:00:00', '55', '' from n");
    f->BitBtn1->click();
    // Fatal on purpose: the limit checks below mean nothing with another row count.
    ASSERT_EQ(dm->aqRZ.recordCount(), 65535);
    const QString xls = dir.file("log.xls"), xlsx = dir.file("log.xlsx");
    {
        ScriptedUi ui;
        ui.expectFileDialog({xls}, FileDialogKind::Save);
        // The wording is left open here; the recorded message is checked below for the row count.
        ui.expectMessage({}, IDOK, MsgIcon::Error);
        ui.expectMessage("保存失败!", IDOK, MsgIcon::Error);
        f->BitBtn3->click();
        ASSERT_FALSE(ui.messages().isEmpty());
        EXPECT_TRUE(ui.messages()[0].text.contains("65537"));
    }
    // The refusal must leave no partial file behind.
    EXPECT_FALSE(QFileInfo::exists(xls));
    {
        ScriptedUi ui;
        ui.expectFileDialog({xlsx}, FileDialogKind::Save);
        ui.expectMessage("保存成功!", IDOK, MsgIcon::Information);
        f->BitBtn3->click();
    }
    auto sheet = zkw::workbook::readWorkbook(xlsx);
    ASSERT_TRUE(sheet);
    // One title row, 65,535 records and one footer row. Rows count from 0 in text(), so the footer
    // is row 65536.
    EXPECT_EQ(sheet->usedRowCount(), 65537);
    EXPECT_EQ(sheet->text(0, 0), "操作流水号");
    EXPECT_EQ(sheet->text(65536, 0), "总记录数：");
}

TEST_F(LedgerForms, TheLabelFormChecksTheMonthThenPrintsOrSaysThereIsNoData)
{
    // A single F03 posting in July 2023: the month 202307 has one label, and August has none.
    exec("insert into tb03_pri_detail (pri_account, ctime, summary) values ('000000000001', '20230715', 'F03')");
    auto f = open<TfDraw>();
    EXPECT_EQ(f->windowTitle(), "冲还贷标签打印");
    EXPECT_EQ(f->Edit1->maxLength(), 6);
    // "2023 7" has six characters, so it passes the length check and fails only when no data is
    // found for it.
    const struct {
        const char* text;
        const char* message;
    } refusals[] = {{"", "请输入打印年月！"}, {"20237", "请输入6位打印年月！"}, {"2023 7", "没有该月份的数据，请先下载"},
                    {"202308", "没有该月份的数据，请先下载"}};
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.text);
        ScriptedUi ui;
        ui.expectMessage(QString::fromUtf8(r.message), IDOK, MsgIcon::Information);
        f->Edit1->setText(QString::fromUtf8(r.text));
        // Moves the focus away first, so finding it in Edit1 afterwards proves that the form put
        // it there.
        f->BitBtn2->setFocus();
        f->BitBtn1->click();
        // Only the two input errors send the user back to the field; for the no-data message the
        // focus isn't checked.
        if (QString::fromUtf8(r.message).startsWith("请输入"))
            EXPECT_EQ(QApplication::focusWidget(), f->Edit1);
        EXPECT_TRUE(ui.reports().isEmpty());
    }
    ScriptedUi ui;
    ui.expectReport("冲还贷标签.xml");
    f->Edit1->setText("202307");
    f->BitBtn1->click();
    ASSERT_EQ(ui.reports().size(), 1);
    // One posting in the month gives one row in the report's data.
    EXPECT_EQ(ui.reports()[0].dataSources.value("RMDBD_draw").size(), 1);
}

TEST_F(LedgerForms, ChoosersGiveTheRangeQueryOrNothing)
{
    // The defaults run from the first day of the previous month to today, here 1 July to 31
    // August.
    ScopedClock clock(QDate(2023, 8, 31));
    {
        auto f = open<TfDWJYMX>();
        EXPECT_EQ(f->windowTitle(), "单位账户明细信息");
        EXPECT_EQ(f->DateTimePicker1->date(), QDate(2023, 7, 1));
        EXPECT_EQ(f->DateTimePicker2->date(), QDate(2023, 8, 31));
        EXPECT_EQ(f->DateTimePicker1->displayFormat(), "yyyy年MM月dd日");
        // Cleared so that a refused range can be seen to leave no parameters behind.
        SysInfo.Params.clear();
        {
            ScriptedUi ui; // the defaults on the 31st of August span 61 days
            ui.expectMessage("一次最多下载两个月的数据!", IDOK, MsgIcon::Information);
            f->BitBtn1->click();
            EXPECT_EQ(QApplication::focusWidget(), f->DateTimePicker1);
        }
        EXPECT_TRUE(SysInfo.Params.isEmpty());
        {
            ScriptedUi ui;
            ui.expectMessage("结束时间不允许大于当前日期!", IDOK, MsgIcon::Information);
            // 1 July to 1 September is also too long, at 62 days, so this message shows that the
            // check against today comes before the check of the span.
            f->DateTimePicker2->setDate(QDate(2023, 9, 1));
            f->BitBtn1->click();
            EXPECT_EQ(QApplication::focusWidget(), f->DateTimePicker2);
        }
        // 60 days is accepted, where the 61 days of the defaults were not.
        f->DateTimePicker2->setDate(QDate(2023, 8, 30));
        f->BitBtn1->click();
        // Start and end are joined as two eight-digit dates without a separator.
        EXPECT_EQ(SysInfo.Params, "2023070120230830");
        EXPECT_EQ(f->result(), QDialog::Accepted);
    }
    {
        auto f = open<TfZGJYMX>();
        EXPECT_EQ(f->GroupBox1->title(), "时间范围:");
        SysInfo.Params.clear();
        f->BitBtn2->click();
        // BitBtn2 leaves the parameters empty, which tells the caller that nothing was chosen.
        EXPECT_TRUE(SysInfo.Params.isEmpty());
        f->BitBtn3->click();
        EXPECT_EQ(SysInfo.Params, "query");
    }
    {
        // This chooser passes back a word for the chosen action, not a date range. The test owns
        // the form, so its buttons can be clicked one after another on the same instance.
        auto f = open<TfDownloadQry>();
        SysInfo.Params.clear();
        f->BitBtn2->click();
        EXPECT_TRUE(SysInfo.Params.isEmpty());
        f->BitBtn1->click();
        EXPECT_EQ(SysInfo.Params, "download");
        f->BitBtn3->click();
        EXPECT_EQ(SysInfo.Params, "query");
    }
}

TEST_F(LedgerForms, TheUnitPostingsWindowFiltersAndSaysWhenThereIsNothingToExport)
{
    {
        auto f = open<TfJYMX>();
        EXPECT_EQ(f->cbZhlx->count(), 3);
        // Index 1 or higher: the entry exists and isn't the first one.
        EXPECT_GE(f->cbYwlx->findText("(F01)单位汇缴"), 1);
        ScriptedUi ui;
        ui.expectMessage("没有记录，不能导出！", IDOK, MsgIcon::Information);
        f->BitBtn3->click();
    }
    exec("insert into tb09_unit_detail0 (zhlx, unit_code, pay_date, ywlx, pay_amount, abstract) values "
         "('10', '123456789205', '20240316', 'F01', 100, ''), ('20', '123456789205', '20240301', 'F01', 20, ''), "
         "('10', '123456789205', '20240101', 'F02', 3.5, '')");
    // A new window is opened after the insert because the rows are loaded on opening; no search is
    // clicked before the next check, which also shows the order by date.
    auto f = open<TfJYMX>();
    EXPECT_EQ(column(dm->aqDWMX, "pay_date"), (QStringList{"20240101", "20240301", "20240316"}));
    // The centre's posting codes show as the shipped texts.
    EXPECT_EQ(f->DBGridEh1->cellText(0, 0), kFundBasicText);
    // Row 0 is the January posting with code F02, and row 2 the March one with F01.
    EXPECT_EQ(f->DBGridEh1->cellText(0, 4), "补缴");
    EXPECT_EQ(f->DBGridEh1->cellText(2, 4), "单位汇缴");
    f->cbZhlx->setCurrentIndex(f->cbZhlx->findText(kFundBasicText));
    f->cbYwlx->setCurrentIndex(f->cbYwlx->findText("(F01)单位汇缴"));
    f->BitBtn4->click();
    // Both filters apply together: the posting of 1 March has the right code but type 20, and the
    // one of 1 January has type 10 but code F02.
    EXPECT_EQ(column(dm->aqDWMX, "pay_date"), (QStringList{"20240316"}));
}

// The hidden rows under "账册打印" and the action without a button reach their windows and prints.
TEST_F(LedgerForms, HiddenMenuRowsReachTheLabelsAndThePostings)
{
    TfMain w;
    // Remembers the DM in force after the main window was built and puts it back on leaving. It is
    // declared after w, so it is destroyed first, and w is taken down with that pointer in place
    // again.
    struct OwnDataModule {
        TDM* main;
        ~OwnDataModule() { DM = main; }
    } restore{DM};
    // Points the menu handlers at the fixture's database, where this test inserts its rows.
    DM = dm.get();
    SysInfo.isLJ = false;
    const struct {
        const char* handler;
        const char* form;
    } rows[] = {{"DrawExecute", "TfDraw"}, {"ZhangCeExecute", "TfZhangCe"}, {"JCDExecute", "TfJCD"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.handler);
        QToolButton* b = w.mxOutlookBarPro1->button(r.handler);
        ASSERT_NE(b, nullptr);
        // The main window is never shown, so isVisible() would be false for all its buttons.
        // isVisibleTo() asks whether the button would show if the window did.
        EXPECT_FALSE(b->isVisibleTo(&w));
        ScriptedUi ui;
        QString opened;
        // Records the class of the dialog and closes it at once as rejected, so the click returns
        // without running the form.
        ui.expectModal([&](QDialog* d) {
            opened = QString::fromLatin1(d->metaObject()->className());
            return int(QDialog::Rejected);
        });
        b->click();
        EXPECT_EQ(opened, r.form);
    }
    QToolButton* labels = w.mxOutlookBarPro1->button("BalanceLabelsExecute");
    ASSERT_NE(labels, nullptr);
    EXPECT_FALSE(labels->isVisibleTo(&w));
    {
        ScriptedUi ui;
        // With no people in the table the button gives a message instead of a report; after the
        // insert below the same button prints.
        ui.expectMessage("数据库中没有员工信息，请先下载数据！", IDOK, MsgIcon::Information);
        labels->click();
    }
    exec("insert into tb02_private (zhlx, pri_account, name, hj_state) values ('10', '000000000001', '张三', '021')");
    {
        ScriptedUi ui;
        ui.expectReport("结存单标签.xml");
        labels->click();
        EXPECT_EQ(ui.reports().size(), 1);
    }
    // This action has no button, so it is looked up among the list's direct children and triggered
    // itself.
    QAction* postings = w.ActionList1->findChild<QAction*>("TJ_DWJYMX", Qt::FindDirectChildrenOnly);
    ASSERT_NE(postings, nullptr);
    {
        ScriptedUi ui;
        QString opened;
        ui.expectModal([&](QDialog* d) {
            opened = QString::fromLatin1(d->metaObject()->className());
            return int(QDialog::Rejected);
        });
        postings->trigger();
        EXPECT_EQ(opened, "TfJYMX");
    }
}

TEST_F(LedgerForms, TheLedgerBookPrintsFreshRowsWithoutDownloadingAndRefusesWhatItShould)
{
    // The real current time is used because the rows carry a logtime of now and must count as
    // fresh.
    ScopedClock clock(QDateTime::currentDateTime());
    const QString year = QString::number(Today().year());
    exec("insert into tb10_day_flow (zhlx, happen_date, summary, dfje, balance, logtime) values ('10', ?, 'F01', 5, 5, ?)",
         {year + "0105", QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss")});
    int downloads = 0;
    // Stands in for the server: it counts the calls and reports failure, so a download that
    // shouldn't happen shows in the count.
    ConnectionHooks().ftpDownloadFile = [&](const QString&, const QString&, const QString&) {
        ++downloads;
        FtpParams.isSuccess = 0;
    };
    // The import would succeed, so the failure further down can only come from the download.
    StatementHooks().importYearStatement = [](const QString&, const QString&) { return true; };
    SysInfo.isLJ = SysInfo.isConn = true;
    // The hooks are global and one captures the local counter by reference; left in place, they
    // would reach into a dead variable in later tests. The guard also resets them when an
    // assertion ends the test early.
    struct Reset {
        ~Reset()
        {
            ConnectionHooks() = TConnectionHooks{};
            StatementHooks() = TStatementHooks{};
        }
    } reset;
    auto f = open<TfZhangCe>();
    EXPECT_EQ(f->windowTitle(), "帐册打印");
    EXPECT_FALSE(f->rbHZ->isVisible());
    f->edtStart->setText(year + "01");
    f->edtEnd->setText(year + "01");
    {
        ScriptedUi ui;
        ui.expectReport("单位公积金帐帐页A4.xml");
        f->BitBtn1->click();
        ASSERT_EQ(ui.reports().size(), 1);
        EXPECT_EQ(ui.reports()[0].dataSources.value("RMDBDataSet3").size(), 1);
    }
    // The row was logged just now, so printing uses it as it stands.
    EXPECT_EQ(downloads, 0);
    f->rbA3->setChecked(true);
    {
        ScriptedUi ui;
        ui.expectReport("单位公积金帐帐页.xml");
        f->BitBtn1->click();
    }
    {
        ScriptedUi ui;
        ui.expectMessage("截止年月不能小于起始年月！", IDOK, MsgIcon::Error);
        // December of last year lies before the start month, January of this year.
        f->edtEnd->setText(QString::number(Today().year() - 1) + "12");
        f->BitBtn1->click();
        EXPECT_EQ(QApplication::focusWidget(), f->edtStart);
    }
    // The option is hidden from users but can still be set from code, and must answer with a
    // message.
    f->rbHZ->setChecked(true);
    {
        ScriptedUi ui;
        ui.expectMessage("暂时无此功能！", IDOK, MsgIcon::Information);
        f->BitBtn1->click();
    }
    // A statement year without fresh rows downloads, and a failed download prints nothing.
    f->rbJCD->setChecked(true);
    // No statement rows were inserted for last year, so the form has to download.
    f->edtYear->setText(QString::number(Today().year() - 1));
    {
        ScriptedUi ui;
        f->BitBtn1->click();
        EXPECT_TRUE(ui.reports().isEmpty());
    }
    // One attempt in the whole test: the ledger prints caused none, and the failure isn't retried.
    EXPECT_EQ(downloads, 1);
    EXPECT_EQ(f->lblStatus->text(), "下载数据失败，请重试。");
    // The form must return to its idle state after a failure, so it can be used again.
    EXPECT_EQ(f->State, "off");
    {
        ScriptedUi ui;
        ui.expectMessage("所填年度不允许大于当前年度!", IDOK, MsgIcon::Information);
        f->edtYear->setText(QString::number(Today().year() + 1));
        f->BitBtn1->click();
    }
}

TEST_F(LedgerForms, TheAnnualStatementFormPrintsFreshRowsAndChecksTheAccount)
{
    ScopedClock clock(QDate(2024, 3, 1));
    SysInfo.isLJ = SysInfo.isConn = true;
    exec("insert into tb07_unit (zhlx, unit_code) values ('10', '123456789205')");
    exec("insert into TB20_ZKWJCD (empid, name, pri_account, niandu, logtime) values ('E1', '张三', '000000001205', "
         "'2023', ?)",
         {QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss")});
    auto f = open<TfZKW_JCD>();
    f->Edit1->setText("2023");
    // Eight digits: neither of the accepted lengths, 9 and 12.
    f->Edit2->setText("00000000");
    {
        ScriptedUi ui;
        ui.expectMessage("如果需要指定职工,请输入9位或12位基本账号", IDOK, MsgIcon::Information);
        f->BitBtn1->click();
        EXPECT_EQ(QApplication::focusWidget(), f->Edit2);
    }
    // Nine digits select the person by the start of the account: 000000001 finds 000000001205.
    f->Edit2->setText("000000001");
    ScriptedUi ui;
    ui.expectReport("年度结存单.xml");
    f->BitBtn1->click();
    ASSERT_EQ(ui.reports().size(), 1);
    EXPECT_EQ(ui.reports()[0].dataSources.value("RMDBDataSet1").size(), 1);
}

TEST_F(LedgerForms, TheStatementChooserOpensPagesAndItsHiddenButtonTheAnnualStatements)
{
    // The links take their host from this setting, so the test stops here if it can't be written.
    ASSERT_TRUE(WriteServerIniValue("MemberSystemHost", "hy.example.cn"));
    ScriptedUi ui;
    auto f = open<TfJCD>();
    EXPECT_FALSE(f->Button2->isVisible());
    // Catches the page the form opens, so no browser is started.
    ui.expectOpenUrl();
    f->Button1->click();
    ui.expectOpenUrl();
    f->Button3->click();
    const QList<QUrl>& links = ui.openedUrls();
    ASSERT_EQ(links.size(), 2);
    EXPECT_EQ(links[0].toString(), "https://hy.example.cn/units/UnitZKWQueryServlet?qolmaction=personbasicdetailquery&jf=cs");
    EXPECT_EQ(links[1].toString(), "https://hy.example.cn/units/unitjcdquery?jf=cs");
    QString opened;
    ui.expectModal([&](QDialog* d) {
        opened = QString::fromLatin1(d->metaObject()->className());
        return int(QDialog::Rejected);
    });
    // A hidden button still reacts to click(), which is how the annual statements are reached
    // here.
    f->Button2->click();
    EXPECT_EQ(opened, "TfZKW_JCD");
}

TEST_F(LedgerForms, TheLedgerBookExportsBothDocumentsToTheChosenWorkbook)
{
    ScopedClock clock(QDateTime::currentDateTime());
    // This class doesn't copy the templates in SetUp, unlike the export tests, so the test does it
    // itself.
    CopyLedgerSheetTemplates(SysInfo.AppPath);
    const QString year = QString::number(Today().year());
    const QString now = QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss");
    // Both rows carry a logtime of now, so the exports can use them without a download; no
    // download hook is set here.
    exec("insert into tb10_day_flow (zhlx, happen_date, summary, dfje, balance, logtime) values ('10', ?, 'F01', 5, 5, ?)",
         {year + "0105", now});
    exec("insert into TB20_ZKWJCD (niandu, pri_account, name, logtime) values (?, '000000001205', '张三', ?)",
         {QString::number(Today().year() - 1), now});
    auto f = open<TfZhangCe>();
    f->edtStart->setText(year + "01");
    f->edtEnd->setText(year + "01");
    const QString ledger = dir.file("ledger.xlsx"), statement = dir.file("statement.xls");
    {
        ScriptedUi ui;
        ui.expectFileDialog({ledger}, FileDialogKind::Save);
        f->BitBtn3->click();
    }
    auto sheet = zkw::workbook::readWorkbook(ledger);
    ASSERT_TRUE(sheet);
    // Rows and columns count from 0: row 3 and column 4 are cell E4, the credit of the single
    // posting. The total follows directly in row 5.
    EXPECT_EQ(sheet->text(3, 0), year);
    EXPECT_EQ(sheet->text(3, 4), "5");
    EXPECT_EQ(sheet->text(4, 0), "总计:");
    EXPECT_EQ(f->State, "off");
    f->rbJCD->setChecked(true);
    f->edtYear->setText(QString::number(Today().year() - 1));
    {
        ScriptedUi ui;
        ui.expectFileDialog({statement}, FileDialogKind::Save);
        f->BitBtn3->click();
        // The export button writes the workbook and must not print as well.
        EXPECT_TRUE(ui.reports().isEmpty());
    }
    sheet = zkw::workbook::readWorkbook(statement);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->text(5, 0), "000000001205");
    EXPECT_EQ(sheet->text(6, 0), "张三");
}
