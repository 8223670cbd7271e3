// The batch transfer-in windows driven through their controls, with the stand-in centre of the rules tests.

#include "BatchList.h"
#include "BatchTransferInFixture.h"
#include "Edits.h"
#include "TfJSTZ_hlp.h"
#include "TfPLZR.h"
#include "TfPLZR_CK.h"
#include "TfZRGL.h"

#include <QDir>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>

using namespace zkwtest;
using zkw::ui::MsgIcon;

namespace {

// Adds to the batch fixture the picture that the help window names by the relative path
// image/plzr.png. The folder is made first because QFile::copy does not create missing
// directories.
class BatchTransferInForms : public BatchTransferInFixture {
protected:
    void SetUp() override
    {
        BatchTransferInFixture::SetUp();
        QDir().mkpath(dir.file("image"));
        QFile::copy(appDir() + "/image/plzr.png", dir.file("image/plzr.png"));
    }
};

// The modal window, which must be a Form, handed to `look`.
template <typename Form>
std::function<int(QDialog*)> modal(std::function<void(Form&)> look)
{
    // The callback is copied into the returned function, because it runs only later, when the
    // window opens. A window of another class fails the test with the expected class name, and the
    // null check keeps the callback from using it.
    return [look](QDialog* d) {
        auto* form = qobject_cast<Form*>(d);
        EXPECT_NE(form, nullptr) << Form::staticMetaObject.className();
        if (form)
            look(*form);
        return d->result();
    };
}

// Scripts the format help that import shows before it asks for a file, so callers must queue this
// ahead of the file dialog.
void expectHelp(ScriptedUi& ui)
{
    ui.expectModal(modal<TfJSTZ_hlp>([](TfJSTZ_hlp& help) {
        EXPECT_EQ(help.windowTitle(), "批量转入格式说明");
        EXPECT_EQ(openinfo.Pic_Name, "image/plzr.png");
        help.BitBtn1->click();
    }));
}

const char* const kLeaveQuestion = "退出后错误名单将丢失，确定不导出直接退出本界面吗？";

} // namespace

TEST_F(BatchTransferInForms, ChooserOpensTheBatchFormByClassName)
{
    TfZRGL chooser;
    chooser.FormShow();
    ScriptedUi ui;
    // The callback runs inside the click at the end, while the batch window is open, so everything
    // about that window has to be checked here.
    ui.expectModal(modal<TfPLZR>([](TfPLZR& f) {
        f.FormActivate();
        EXPECT_EQ(f.windowTitle(), "批量转入（直联业务）");
        EXPECT_EQ(f.ComboBox1->code(), "10");
        EXPECT_EQ(f.ComboBox4->code(), "01A");
        EXPECT_FALSE(f.DateTimePicker1->isEnabled());
        EXPECT_EQ(f.DateTimePicker1->date(), QDate::currentDate());
        EXPECT_TRUE(f.StringGrid1->isEmpty());
    }));
    chooser.btn3->click();
}

// Rows typed in: checked, appended with the type's and the ID type's texts, deleted with renumbering.
TEST_F(BatchTransferInForms, RowsTypedInAddAndDelete)
{
    TfPLZR f;
    f.FormActivate();
    ScriptedUi ui;
    f.Edit3->setText("张三");
    f.Edit4->setText(kId1);
    // A refused row keeps what was typed: after this only the account is filled in, and the same
    // name and ID are then accepted. A successful add clears the name field.
    ui.expectMessage("请输入12位公积金账号！", IDOK, MsgIcon::Error);
    f.BitBtn4->click();
    EXPECT_TRUE(f.StringGrid1->isEmpty());
    f.Edit5->setText("604172955205");
    f.BitBtn4->click();
    EXPECT_TRUE(f.Edit3->text().isEmpty());
    f.ComboBox1->setCode("20");
    f.Edit3->setText("李四");
    f.Edit4->setText(kId2);
    f.Edit5->setText("209604172956");
    f.BitBtn4->click();
    const QString today = QDate::currentDate().toString("yyyyMMdd");
    ASSERT_EQ(f.StringGrid1->rows().size(), 2);
    EXPECT_EQ(f.StringGrid1->rows()[1], QStringList({"2", "李四", kId2, "补充公积金", "209604172956", today, "身份证", ""}));
    // Deleting the first row moves 李四 up, and the number changes from 2 to 1 so that the numbering
    // stays without gaps.
    f.StringGrid1->view()->selectRow(0);
    f.BitBtn5->click();
    ASSERT_EQ(f.StringGrid1->rows().size(), 1);
    EXPECT_EQ(f.StringGrid1->rows()[0].mid(0, 2), QStringList({"1", "李四"}));
    ui.expectMessage("清空列表中的所有记录吗？", IDOK);
    f.btnEmpty->click();
    EXPECT_TRUE(f.StringGrid1->isEmpty());
}

// Import, "提交" refused before "校验", "校验" with a name the centre holds otherwise: the failure list asks
// before closing unexported, exports, then closes; "提交" sends the rows that passed and empties the list.
TEST_F(BatchTransferInForms, ImportVerifyFailureListAndSubmit)
{
    const QString file = book({{"张三", kId1, "基本公积金", "604172955205", "2024-06-15", "身份证"},
                               {"李四", kId2, "补充公积金", "209604172956", "2024-06-15", "身份证"}});
    // The centre accepts this ID but holds another name, so the row fails on the comparison of
    // names and not on a refusal. 张三 is not listed here and is confirmed as typed.
    centre[kId2] = {true, QStringLiteral("李思")};
    TfPLZR f;
    f.FormActivate();
    ScriptedUi ui;
    expectHelp(ui);
    ui.expectFileDialog({file});
    ui.expectMessage("导入成功！", IDOK);
    f.BitBtn1->click();
    EXPECT_EQ(f.StringGrid1->rows().size(), 2);
    EXPECT_EQ(f.ProgressBar1->value(), 0);

    // With a direct connection, submitting is refused until the list has been checked, and nothing
    // may reach the centre before that.
    ui.expectMessage("直联操作，需要先进行校验", IDOK);
    f.btnSave->click();
    EXPECT_TRUE(uploads.isEmpty());

    const QString exported = dir.file("failures.xls");
    int finished = 0;
    ui.expectMessage("校验完成,有1条记录未通过校验，是否查看？", IDYES, MsgIcon::Information);
    ui.expectModal(modal<TfPLZR_CK>([&](TfPLZR_CK& list) {
        // Counts the closings, which tells a window that stayed open after No from one that really
        // finished.
        QObject::connect(&list, &QDialog::finished, [&] { ++finished; });
        // The failure list has its own column order, with type and account ahead of the name, and
        // keeps the row number from the checked list, here 2.
        EXPECT_EQ(list.StringGrid1->rows(), BatchRows({{"2", "补充公积金", "209604172956", "李四", kId2, "身份证",
                                                        "输入姓名不匹配，检测到的姓名为：李思"}}));
        // Scripted from inside the running callback, because these questions come up while the
        // failure list is still open.
        ui.expectMessage(kLeaveQuestion, IDNO, MsgIcon::Information);
        list.Button2->click();
        EXPECT_EQ(finished, 0);
        ui.expectFileDialog({exported}, zkw::ui::FileDialogKind::Save);
        ui.expectMessage("导出成功！", IDOK);
        list.Button1->click();
        list.Button2->click(); // exported: no question
        EXPECT_EQ(finished, 1);
    }));
    f.BitBtn6->click();
    // One failed row does not block the rest: it is taken out of the list, and what remains counts
    // as verified.
    EXPECT_TRUE(f.verified());
    EXPECT_EQ(f.StringGrid1->rows(), BatchRows({listRow("1", "张三", kId1, "基本公积金", "604172955205")}));
    std::optional<zkw::workbook::Sheet> sheet = zkw::workbook::readWorkbook(exported);
    ASSERT_TRUE(sheet);
    // The exported sheet leaves out the row number, so sheet column c holds list column c + 1 and
    // the reason lands in column 5.
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(sheet->text(0, c), TransferInFailureHeaders()[c + 1]);
    EXPECT_EQ(sheet->text(1, 5), "输入姓名不匹配，检测到的姓名为：李思");

    ui.expectMessage(kConfirm, IDYES);
    f.btnSave->click();
    EXPECT_EQ(uploads.size(), 1);
    EXPECT_EQ(results, QStringList{"1/F55"});
    // A completed submission empties the list and drops the verified state, so the next list has
    // to be checked again.
    EXPECT_TRUE(f.StringGrid1->isEmpty());
    EXPECT_FALSE(f.verified());
}

// Closing the failure list without an export: Yes closes it, and the list is gone with it.
TEST_F(BatchTransferInForms, FailureListClosedUnexportedAfterYes)
{
    TfPLZR_CK list({{"3", "基本公积金", "604172957205", "王五", kIdX, "身份证", ""}});
    int finished = 0;
    QObject::connect(&list, &QDialog::finished, [&] { ++finished; });
    ScriptedUi ui;
    ui.expectMessage(kLeaveQuestion, IDYES, MsgIcon::Information);
    // Goes through the same question as the button. With Yes the window finishes exactly once.
    list.reject(); // Esc and the close box come here too
    EXPECT_EQ(finished, 1);
}

// The verification state: kept by rows added, deleted or cleared by hand and by a Cancel at a duplicate;
// reset by a submission answered No and by an import.
TEST_F(BatchTransferInForms, VerificationStateFollowsImportAndSubmissionOnly)
{
    TfPLZR f;
    f.FormActivate();
    f.StringGrid1->setRows({listRow("1", "张三", kId1, "基本公积金", "604172955205"),
                            listRow("2", "李四", kId2, "基本公积金", "604172957205")});
    ScriptedUi ui;
    ui.expectMessage("校验全部通过，可以进行提交。", IDOK, MsgIcon::Information);
    f.BitBtn6->click();
    ASSERT_TRUE(f.verified());

    // Uses the account already in row 1 on purpose. Adding a row does not look for duplicates;
    // they come to light at the next check.
    f.Edit3->setText("王五");
    f.Edit4->setText(kIdX);
    f.Edit5->setText("604172955205");
    f.BitBtn4->click();
    // Removes 李四, so 王五 becomes row 2, which is the number the duplicate message names.
    f.StringGrid1->view()->selectRow(1);
    f.BitBtn5->click();
    EXPECT_TRUE(f.verified());
    ASSERT_EQ(f.StringGrid1->rows().size(), 2);

    // Cancel stops the check without deleting anything and leaves the state as it was before, here
    // verified.
    ui.expectMessage("第2行，姓名：王五，账号：604172955205，在转入列表中有重复记录，是否删除后继续处理其他记录!", IDCANCEL);
    f.BitBtn6->click();
    EXPECT_TRUE(f.verified());
    EXPECT_EQ(f.StringGrid1->rows().size(), 2);
    EXPECT_EQ(f.ProgressBar1->value(), 0);

    // Answering No sends nothing and keeps the rows, but the verified state is lost, so the list
    // must be checked again before another attempt.
    ui.expectMessage(kConfirm, IDNO);
    f.btnSave->click();
    EXPECT_FALSE(f.verified());
    EXPECT_EQ(f.StringGrid1->rows().size(), 2); // kept after No
    EXPECT_TRUE(uploads.isEmpty());

    // OK removes the repeated row and the check goes on with the others, so the remaining row can
    // pass.
    ui.expectMessage("第2行，姓名：王五，账号：604172955205，在转入列表中有重复记录，是否删除后继续处理其他记录!", IDOK);
    ui.expectMessage("校验全部通过，可以进行提交。", IDOK);
    f.BitBtn6->click();
    ASSERT_TRUE(f.verified());
    ui.expectMessage("清空列表中的所有记录吗？", IDOK);
    f.btnEmpty->click();
    EXPECT_TRUE(f.verified());
    // The state is still true although the list was just cleared, so the false below can only come
    // from the import.
    expectHelp(ui);
    ui.expectFileDialog({book({{"赵六", kId3, "基本公积金", "604172959205", "2024-06-15", "身份证"}})});
    ui.expectMessage("导入成功！", IDOK);
    f.BitBtn1->click();
    EXPECT_FALSE(f.verified());
    EXPECT_EQ(f.StringGrid1->rows().size(), 1);
}
