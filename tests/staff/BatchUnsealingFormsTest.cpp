// The unsealing chooser and the batch unsealing window driven through their controls.

#include "BatchList.h"
#include "BatchUnsealingFixture.h"
#include "CodeLists.h"
#include "DataGrid.h"
#include "DateRules.h"
#include "FormRegistry.h"
#include "TfPLQF.h"
#include "TfQFGL.h"
#include "Workbook.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

using namespace zkwtest;
using zkw::ui::MsgIcon;

namespace {

// The staff picker and the unsealing dialog hand over by class name; until they land, stand-ins record
// what they were given, and the dialog answers as the test says.
QStringList g_opened;
std::function<void()> g_dialogAnswer;
// The lambda runs during static initialisation, so both forms are registered before the first test
// starts. Only that side effect counts; the bool exists to give the lambda something to
// initialise.
[[maybe_unused]] const bool kStandIns = [] {
    for (const char* name : {"TfTJCX", "TfModifyYJCE"}) {
        zkw::ui::FormEntry e{QString::fromLatin1(name), 1000, {}};
        // The lambda outlives the loop, so it copies the pointer, which refers to a string literal
        // and stays valid. The object name set here is what standIn() later reads to tell the two
        // forms apart.
        e.make = [name](QWidget* owner) -> std::unique_ptr<QWidget> {
            auto d = std::make_unique<QDialog>(owner);
            d->setObjectName(QString::fromLatin1(name));
            return d;
        };
        zkw::ui::registerForm(e);
    }
    return true;
}();

// Gives a handler for expectModal that appends one line to g_opened: form, caption, mode, account,
// salary, batch flag. Empty fields keep their separating blanks, so the picker, opened without a
// person, leaves "TfTJCX 启封 直联" followed by three spaces.
std::function<int(QDialog*)> standIn()
{
    return [](QDialog* d) {
        // Recorded before g_dialogAnswer runs, so the line shows what the form handed over and not
        // what the dialog wrote back.
        g_opened << d->objectName() + u' ' + DBFormInfo.FormCaption + u' ' + (DBFormInfo.isZL ? "直联" : "预处理") + u' ' +
                        QF_INFO.Account + u' ' + QF_INFO.salary + u' ' + (QF_INFO.isPLQF ? "批量" : "");
        if (d->objectName() == "TfModifyYJCE" && g_dialogAnswer)
            g_dialogAnswer();
        return int(QDialog::Accepted);
    };
}

class BatchUnsealingForms : public BatchUnsealingFixture {
protected:
    // The base SetUp has to come first because the code lists are read through its dm. The globals
    // outlive a test, so each one is put back here; the cleared DBFormInfo is also why the dialog
    // test records "预处理".
    void SetUp() override
    {
        BatchUnsealingFixture::SetUp();
        LoadCodeListsFrom(dm->aqTemp);
        g_opened.clear();
        g_dialogAnswer = {};
        SysInfo.isConn = SysInfo.isQFZL = SysInfo.isPLZL = true;
        SysInfo.CompanyName = QStringLiteral("示例单位");
        DBFormInfo = {};
        DBFormInfo.FormCaption = QStringLiteral("批量启封");
        // 01 lies below the root 000 and 0101 below 01. 吴二 is linked to 0101 and 郑三 to the root
        // itself, so a search in 01 must reach down to 吴二 and must not return 郑三.
        exec("insert into department (masterid, deptid, deptname) values ('000', '01', '一部'), ('01', '0101', '一组')");
        exec("insert into employee (empid, pri_account, alias) values ('E1', '100000022205', ''), ('E2', '100000033205', '')");
        exec("insert into deptemp (deptid, empid, orderid) values ('0101', 'E1', 1), ('000', 'E2', 2)");
    }
    static QString footer(const TfPLQF& f, const char* field)
    {
        return f.DBGridEh1->footerText(0, f.DBGridEh1->columnOf(QString::fromLatin1(field)));
    }
    // Moves the grid's current record to the account, as a user's click would. value() counts rows
    // from 0 and setRecNo() from 1, hence r + 1. An unknown account leaves the current record
    // where it was.
    static void select(TfPLQF& f, const char* account)
    {
        zkw::db::Query& q = *f.DBGridEh1->query();
        for (int r = 0; r < q.recordCount(); ++r)
            if (q.value(r, "pri_account").toString() == QLatin1String(account))
                q.setRecNo(r + 1);
    }
};

} // namespace

TEST_F(BatchUnsealingForms, ChooserHandsOverToThePickerOrOpensTheBatch)
{
    for (bool plzl : {true, false}) {
        SysInfo.isPLZL = plzl;
        TfQFGL chooser;
        chooser.FormShow();
        EXPECT_EQ(chooser.lbl1->text(), plzl ? "直联批量启封业务已开通" : "直联批量启封业务未开通");
        EXPECT_EQ(chooser.btn3->isEnabled(), plzl);
    }
    SysInfo.isPLZL = true;
    TfQFGL chooser;
    ScriptedUi ui;
    ui.expectModal(standIn());
    // Set to true beforehand so that the later check proves the click itself clears it.
    DBFormInfo.Multi = true;
    chooser.btn1->click();
    EXPECT_EQ(g_opened, QStringList{"TfTJCX 启封 直联   "});
    EXPECT_FALSE(DBFormInfo.Multi);
    EXPECT_EQ(DBFormInfo.Data, &dm->aqTemp);
    // ASSERT macros cannot be used in a lambda that returns int, so a wrong dialog type is
    // reported by EXPECT and the if keeps the null pointer from being used.
    ui.expectModal([](QDialog* d) {
        auto* f = qobject_cast<TfPLQF*>(d);
        EXPECT_NE(f, nullptr);
        if (f) {
            EXPECT_EQ(f->windowTitle(), "批量启封（直联业务）");
            EXPECT_EQ(f->DBGridEh1->dataRowCount(), 7);
        }
        return 0;
    });
    chooser.btn3->click();
}

// The candidates: sealed accounts only, six frozen columns, the footers and the codes as texts.
TEST_F(BatchUnsealingForms, CandidateGridAndQuery)
{
    // Constructing the window is enough to load the grid; nothing here shows it or calls a show
    // handler. Of the nine accounts in the fixture, two are in state 010 and are left out, which
    // gives the seven rows.
    TfPLQF f;
    EXPECT_EQ(f.DBGridEh1->frozenColumns(), 6);
    EXPECT_EQ(footer(f, "zhlx"), "总记录数:");
    EXPECT_EQ(footer(f, "pri_account"), "7");
    // The sum covers the listed rows only: 260 + 720 + 300 + 576 + 360 + 420 + 0 = 2636. The 624
    // of 周一's basic account is absent because that account is not sealed.
    EXPECT_EQ(footer(f, "month_pay"), "2636.00");
    select(f, "209100000012");
    const int row = f.DBGridEh1->query()->recNo() - 1;
    EXPECT_EQ(f.DBGridEh1->cellText(row, f.DBGridEh1->columnOf("zhlx")), TextOfCode(CodeList103, "20"));
    EXPECT_EQ(f.DBGridEh1->cellText(row, f.DBGridEh1->columnOf("hj_state")), TextOfCode(CodeList201, "9906"));
    EXPECT_EQ(f.ComboBox2->itemText(0), "(000)示例单位");
    EXPECT_EQ(f.ComboBox1->itemText(0), "全部");

    ScriptedUi ui;
    f.ComboBox1->setCurrentIndex(f.ComboBox1->findText(TextOfCode(CodeList103, "20")));
    f.BitBtn4->click();
    EXPECT_EQ(f.DBGridEh1->dataRowCount(), 3);
    f.ComboBox1->setCurrentIndex(f.ComboBox1->findText(TextOfCode(CodeList103, "10")));
    f.ComboBox2->setCurrentIndex(f.ComboBox2->findText("(01)一部"));
    f.BitBtn4->click();
    EXPECT_EQ(f.DBGridEh1->dataRowCount(), 1); // 吴二, in the group below
    // The type and department chosen above still apply, since the search fields narrow the result
    // together.
    f.Edit2->setText("没有这个人");
    ui.expectMessage("没有查询到符合条件的记录");
    f.BitBtn4->click();
    EXPECT_EQ(f.DBGridEh1->dataRowCount(), 0);
    ui.expectMessage("没有可以启封的职工！");
    f.BitBtn1->click();
    // Resets the search fields, without which the next query would again find nobody.
    f.EmptyData();
    f.BitBtn4->click();
    EXPECT_EQ(f.DBGridEh1->dataRowCount(), 7);
    // A title click orders the candidates by that field; a second click turns the order round.
    const int account = f.DBGridEh1->columnOf("pri_account");
    f.DBGridEh1->clickTitle(account);
    EXPECT_EQ(f.DBGridEh1->query()->value(0, "pri_account").toString(), "100000022205");
    f.DBGridEh1->clickTitle(account);
    EXPECT_EQ(f.DBGridEh1->query()->value(0, "pri_account").toString(), "209100000067");
    EXPECT_TRUE(f.DBGridEh1->query()->params().positional.isEmpty());
    // The shown year-month and date columns order by what they show (the view holds no raw field).
    exec("update tb01_private_basic set birth_month = case pri_account when '100000033205' then '197505' else '198808' end");
    // Both updates happen after the grid was loaded, so the title clicks below have to run the
    // query again to order by the new values.
    exec("update tb02_private set open_date = case pri_account when '100000044205' then '20100301' else '20200615' end");
    const struct {
        const char* field;
        const char* first;
    } orders[] = {{"last_pay_month_cn", "100000044205"}, {"birth_month_cn", "100000033205"}, {"open_date_cn", "100000044205"}};
    for (const auto& o : orders) {
        SCOPED_TRACE(o.field);
        f.DBGridEh1->clickTitle(f.DBGridEh1->columnOf(QString::fromLatin1(o.field)));
        // A field the query cannot order by would leave it closed, and reading its first row would
        // then mean nothing, so the case ends here.
        ASSERT_TRUE(f.DBGridEh1->query()->active());
        EXPECT_EQ(f.DBGridEh1->dataRowCount(), 7);
        EXPECT_EQ(f.DBGridEh1->query()->value(0, "pri_account").toString(), QString::fromLatin1(o.first));
    }
}

// "存入列表": the dialog gets QF_INFO in batch mode; only a person it confirmed joins the list.
TEST_F(BatchUnsealingForms, PutIntoListThroughTheDialog)
{
    TfPLQF f;
    select(f, "209100000012");
    ScriptedUi ui;
    ui.expectModal(standIn());
    f.BitBtn6->click(); // not confirmed
    EXPECT_TRUE(f.StringGrid1->isEmpty());
    g_dialogAnswer = [] {
        QF_INFO.id = QStringLiteral("11010119800101103X");
        QF_INFO.salary = QStringLiteral("5200");
        QF_INFO.proportion = QStringLiteral("5");
        QF_INFO.yjce = QStringLiteral("520");
        QF_INFO.workdate = QStringLiteral("20240615");
        QF_INFO.isPLSubmit = true;
    };
    ui.expectModal(standIn());
    f.BitBtn6->click();
    EXPECT_EQ(g_opened, QStringList({"TfModifyYJCE 批量启封 预处理 209100000012 5200 批量",
                                     "TfModifyYJCE 批量启封 预处理 209100000012 5200 批量"}));
    EXPECT_EQ(f.StringGrid1->rows(), UnsealRows({{"1", "补充公积金", "209100000012", "周一", kIdX, "5200", "5", "520", "20240615"}}));
    // No modal is scripted for this third click, because the duplicate account is refused before
    // the dialog opens.
    ui.expectMessage("该公积金账号在列表中已存在!");
    f.BitBtn6->click();
}

// The list as the user builds it: imported, exported, sent; the list and the fields reset after sending.
TEST_F(BatchUnsealingForms, ImportExportAndSubmit)
{
    TfPLQF f;
    zkw::workbook::Sheet sheet;
    // The basic row leaves its ratio blank and the supplementary row its salary: the first is
    // filled from the unit's ratio during the import, the second has to wait for "获取工资". Blank
    // cells are not written to the sheet at all.
    const QStringList rowsIn[] = {{"账户类型", "公积金账号", "姓名", "身份证号", "工资基数", "缴存比例", "填表日期"},
                                  {"基本", "100000022205", "吴二", kId4, "6000", "", "2024-06-15"},
                                  {"补充", "209100000012", "周一", kIdX, "", "5", "2024-06-15"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 7; ++c)
            if (!rowsIn[r][c].isEmpty())
                sheet.setText(r, c, rowsIn[r][c]);
    const QString in = dir.file("in.xlsx");
    ASSERT_TRUE(zkw::workbook::writeWorkbook(sheet, in));
    ScriptedUi ui;
    ui.expectMessage("该格式说明图片已经不存在!", IDOK, MsgIcon::Error); // the format help first; no picture here
    ui.expectFileDialog({in});
    ui.expectMessage("导入成功！");
    f.BitBtn1->click();
    EXPECT_EQ(f.StringGrid1->rows().size(), 2);
    EXPECT_EQ(f.ProgressBar1->value(), 0);

    // Submitting stops at the supplementary row, whose salary is still blank. Fetching then takes
    // 5200 from 周一's basic account and so clears the way for the submission further down.
    ui.expectMessage("第2行请先获取工资！", IDOK, MsgIcon::Error);
    f.btnSave->click();
    ui.expectMessage("获取工资完成，共更新了1条补充启封记录，请核对！");
    f.BitBtn7->click();
    EXPECT_EQ(f.StringGrid1->rows()[1][kUnSalary], "5200");

    const QString out = dir.file("out.xls");
    ui.expectFileDialog({out});
    ui.expectMessage("保存成功!");
    f.btnOut->click();
    const std::optional<zkw::workbook::Sheet> back = zkw::workbook::readWorkbook(out);
    ASSERT_TRUE(back);
    QStringList texts;
    for (int r = 0; r <= back->lastRow(); ++r) {
        QStringList cells;
        for (int c = 0; c < 7; ++c)
            cells << back->text(r, c);
        texts << cells.join(u'|');
    }
    const QString sep(DateSeparator());
    // The list now holds 5200 for 周一, but the export leaves that cell blank, as the import refuses
    // a supplementary row with a salary. The ratio 12 is the one the import filled in, and the
    // type is shortened to the form the import reads.
    EXPECT_EQ(texts, QStringList({"账户类型|公积金账号|姓名|身份证号|工资基数|缴存比例|填表日期",
                                  "基本|100000022205|吴二|" + kId4 + "|6000|12|2024" + sep + "06" + sep + "15",
                                  "补充|209100000012|周一|" + kIdX + "||5|2024" + sep + "06" + sep + "15"}));
    // The candidates' export is a workbook ready for the import.
    const QString candidates = dir.file("candidates.xlsx");
    ui.expectFileDialog({candidates});
    ui.expectMessage("保存成功!");
    f.BitBtn8->click();
    const std::optional<zkw::workbook::Sheet> list = zkw::workbook::readWorkbook(candidates);
    ASSERT_TRUE(list);
    // Rows count from 0 and the header is row 0, so seven candidates end at row 7.
    EXPECT_EQ(list->lastRow(), 7);
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    for (int r = 1; r <= 7; ++r) {
        if (list->text(r, 1) == "100000022205") {
            // The ratio cell says 7 although the list export above gave 12 for the same person.
            // The import ignores the ratio of a basic row, so either workbook can be read back.
            EXPECT_EQ(QStringList({list->text(r, 0), list->text(r, 4), list->text(r, 5), list->text(r, 6)}),
                      QStringList({"基本", "6000", "7", today}));
        }
        if (list->text(r, 1) == "209100000012") {
            EXPECT_EQ(QStringList({list->text(r, 0), list->text(r, 2), list->text(r, 3), list->text(r, 4), list->text(r, 5)}),
                      QStringList({"补充", "周一", kIdX, "", ""}));
        }
    }

    // Text in a search field, so that the reset after sending can be seen. The "No" in between
    // must leave the list as it is.
    f.Edit2->setText("吴");
    ui.expectMessage({}, IDOK, MsgIcon::Information);
    ui.expectMessage("直联业务，提交正式受理，您是否确认提交？", IDNO);
    f.btnSave->click();
    EXPECT_EQ(f.StringGrid1->rows().size(), 2); // No keeps the list
    ui.expectMessage({}, IDOK, MsgIcon::Information);
    ui.expectMessage("直联业务，提交正式受理，您是否确认提交？", IDYES);
    f.btnSave->click();
    // Each entry gives the type and then the number of people, basic file first. Both files are
    // accepted, so no row remains in the list.
    EXPECT_EQ(uploads, QStringList({"启封 1 1", "启封 2 1"}));
    EXPECT_EQ(boxes, QStringList({"1/A00", "1/A00"}));
    EXPECT_TRUE(f.StringGrid1->isEmpty());
    EXPECT_TRUE(f.Edit2->text().isEmpty());

    ui.expectMessage("没有记录，不能导出!");
    f.btnOut->click();
}

TEST_F(BatchUnsealingForms, ClearAsksBeforeEmptyingTheList)
{
    TfPLQF f;
    f.StringGrid1->setRows({UnsealRow("基本公积金", "100000022205", "吴二", kId4, "6000", "12", "1440")});
    f.Edit1->setText("1000");
    f.cbHjState->setCurrentIndex(1);
    ScriptedUi ui;
    ui.expectMessage("清空列表中的所有记录吗？", IDCANCEL);
    f.btnEmpty->click();
    // The search fields are cleared even when the question is answered with Cancel; the answer
    // decides only about the list.
    EXPECT_TRUE(f.Edit1->text().isEmpty());
    EXPECT_EQ(f.cbHjState->currentIndex(), 0);
    EXPECT_FALSE(f.StringGrid1->isEmpty());
    ui.expectMessage("清空列表中的所有记录吗？", IDOK);
    f.btnEmpty->click();
    EXPECT_TRUE(f.StringGrid1->isEmpty());
}
