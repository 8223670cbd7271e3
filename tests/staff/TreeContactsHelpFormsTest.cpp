// The department tree, stop-payment contact and format help windows, driven through their controls.

#include "../core/helpers/QtPrinters.h"
#include "BusinessRecords.h"
#include "CodeLists.h"
#include "DataModuleFixture.h"
#include "DataTree.h"
#include "FormRegistry.h"
#include "MainMenu.h"
#include "Records.h"
#include "ScriptedUi.h"
#include "TestSupport.h"
#include "TfBMTree.h"
#include "TfJSTZ_hlp.h"
#include "TfTJXZ.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

using zkw::ui::IDCANCEL;
using zkw::ui::IDOK;
using zkw::ui::MsgIcon;

namespace {

// Each test starts with a form already opened on 01 and 02 under the unit and 0101 under 01. 01
// also has an employee row and an account row, so it cannot simply be deleted, and a new number
// for it has to reach other tables.
class BMTreeForm : public zkwtest::DataModuleOnTemplate {
protected:
    void SetUp() override
    {
        // The base goes first because the script needs its dm->Conn. CompanyName and the rows must
        // both be in place before FormShow, which builds the heading, the tree and the parent
        // list.
        DataModuleOnTemplate::SetUp();
        SysInfo.CompanyName = QString::fromUtf8("示例公司");
        dm->Conn.execScript("insert into department (masterid, deptid, deptname, dmemo) values"
                            " ('000', '01', '综合部', ' 行政 '), ('01', '0101', '人事科', ''), ('000', '02', '财务部', '');"
                            "insert into deptemp (deptid, empid, orderid) values ('01', 'E1', 1);"
                            "insert into tb_anolog (anolog_account, deptid) values ('A0001', '01');");
        form.FormShow();
    }
    QStringList topTexts()
    {
        QStringList texts;
        for (int i = 0; i < form.TreeView1->topLevelItemCount(); ++i)
            texts << form.TreeView1->topLevelItem(i)->text(0);
        return texts;
    }
    // Parent, number, name and memo as shown. "-" stands for no parent selected, so that state
    // cannot be mistaken for an item's text.
    QStringList fields()
    {
        return {form.ComboBox1->currentIndex() < 0 ? QStringLiteral("-") : form.ComboBox1->currentText(), form.Edit1->text(),
                form.Edit2->text(), form.Edit3->text()};
    }
    // The parent is an index into ComboBox1: 0 is the unit, 1 is 01, 2 is 02, 3 is 0101, and -1
    // selects none. This only fills the controls; nothing is stored until a button is clicked.
    void type(int parent, const char* id, const char* name, const char* memo = "")
    {
        form.ComboBox1->setCurrentIndex(parent);
        form.Edit1->setText(QString::fromUtf8(id));
        form.Edit2->setText(QString::fromUtf8(name));
        form.Edit3->setText(QString::fromUtf8(memo));
    }

    // Constructed together with the fixture, so before SetUp has inserted any row; the data
    // reaches it through FormShow.
    TfBMTree form;
};

TEST_F(BMTreeForm, OpensWithTheHeadingTheTreeAndTheFirstDepartment)
{
    EXPECT_EQ(form.Label1->text(), QString::fromUtf8("单位名称：示例公司(000)"));
    EXPECT_EQ(topTexts(), QStringList({QString::fromUtf8("综合部(01)"), QString::fromUtf8("财务部(02)")}));
    ASSERT_EQ(form.TreeView1->topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(form.TreeView1->topLevelItem(0)->child(0)->text(0), QString::fromUtf8("人事科(0101)"));
    QStringList items;
    for (int i = 0; i < form.ComboBox1->count(); ++i)
        items << form.ComboBox1->itemText(i);
    // The list runs by parent number, unlike the tree: both children of 000 come first, so 0101
    // follows 02 although it hangs under 01.
    EXPECT_EQ(items, QStringList({QString::fromUtf8("(000)示例公司"), QString::fromUtf8("(01)综合部"), QString::fromUtf8("(02)财务部"),
                                  QString::fromUtf8("(0101)人事科")}));
    // A top-level department shows the unit as its parent; the values trimmed.
    EXPECT_EQ(fields(), QStringList({QString::fromUtf8("(000)示例公司"), "01", QString::fromUtf8("综合部"), QString::fromUtf8("行政")}));
    EXPECT_EQ(form.selectedId(), "01");

    // A node chosen by the user loads its department.
    form.TreeView1->setCurrentId("0101");
    EXPECT_EQ(fields(), QStringList({QString::fromUtf8("(01)综合部"), "0101", QString::fromUtf8("人事科"), ""}));
    EXPECT_EQ(form.loadedId(), "0101");
}

TEST_F(BMTreeForm, AddAsksThenStoresTrimmedAndLoadsTheNewDepartment)
{
    // Answers are queued before each click, because the button's handler asks and acts before
    // click() returns.
    zkwtest::ScriptedUi ui;
    type(1, " 0102 ", " 行政科 ", " 二楼 ");
    ui.expectMessage("添加该部门吗？", IDCANCEL);
    form.BitBtn1->click();
    // SetUp inserts three rows and 4 are expected, so the table already held one. A row stored
    // despite the cancel would make 5.
    EXPECT_EQ(rows("select count(*) from department"), QStringList({"4"}));

    ui.expectMessage("添加该部门吗？", IDOK);
    form.BitBtn1->click();
    // The row is found by the highest rowid, not by its number, so a number stored with its spaces
    // would show up here as a difference.
    EXPECT_EQ(rows("select masterid || '|' || deptid || '|' || deptname || '|' || dmemo from department where rowid = "
                   "(select max(rowid) from department)"),
              QStringList({QString::fromUtf8("01|0102|行政科|二楼")}));
    EXPECT_EQ(form.loadedId(), "0102");
    EXPECT_EQ(form.selectedId(), "0102");
    EXPECT_EQ(form.TreeView1->currentItem()->text(0), QString::fromUtf8("行政科(0102)"));
    // Four entries at opening plus the new one. The new department can then be chosen as a parent
    // at once, and the global DeptList has it too.
    EXPECT_EQ(form.ComboBox1->count(), 5);
    EXPECT_TRUE(DeptList.contains(QString::fromUtf8("(0102)行政科")));

    // A refusal shows its text and puts the focus on its field.
    type(1, "0102", "重复");
    ui.expectMessage("您输入的部门编号已经存在，请重新输入！", IDOK, MsgIcon::Error);
    form.BitBtn1->click();
    // 09 is not in use, so the missing parent is the only reason left to refuse.
    type(-1, "09", "无上级");
    ui.expectMessage("请选择上级部门！", IDOK, MsgIcon::Error);
    form.BitBtn1->click();
    // The four rows from before and the one accepted add; neither refusal stored anything.
    EXPECT_EQ(rows("select count(*) from department"), QStringList({"5"}));
}

TEST_F(BMTreeForm, EditRenumbersThroughTheFormAndReportsAFailure)
{
    zkwtest::ScriptedUi ui;
    // FormShow has loaded 01, so these values are an edit of 01: new number 05, new name, same
    // parent.
    type(0, "05", "综合管理部");
    ui.expectMessage("确认修改吗？", IDCANCEL);
    form.BitBtn2->click();
    EXPECT_EQ(rows("select deptid from department where deptname = '综合部'"), QStringList({"01"}));

    // Raising abort undoes only the failing statement, so changes made earlier in the same save
    // stay unless the form rolls them back. The two checks after the click look at other tables
    // that carry the number and expect the old 01 in both.
    dm->Conn.exec("create trigger fail before update on tb_anolog begin select raise(abort, 'injected'); end");
    ui.expectMessage("确认修改吗？", IDOK).expectMessage("保存失败！", IDOK, MsgIcon::Information);
    form.BitBtn2->click();
    EXPECT_EQ(rows("select deptid from deptemp"), QStringList({"01"}));
    EXPECT_EQ(rows("select masterid from department where deptid = '0101'"), QStringList({"01"}));
    // 01 must stay the loaded department while the fields still hold 05: the retry below clicks
    // again without retyping, and it is 01 that has to be renumbered.
    EXPECT_EQ(form.loadedId(), "01");

    dm->Conn.exec("drop trigger fail");
    ui.expectMessage("确认修改吗？", IDOK);
    form.BitBtn2->click();
    // One renumbering has to reach the employee link, the account link and the parent number of
    // 0101; otherwise these rows would point at a department that no longer exists.
    EXPECT_EQ(rows("select deptid from deptemp"), QStringList({"05"}));
    EXPECT_EQ(rows("select deptid from tb_anolog"), QStringList({"05"}));
    EXPECT_EQ(rows("select masterid from department where deptid = '0101'"), QStringList({"05"}));
    EXPECT_EQ(form.loadedId(), "05");
    EXPECT_EQ(topTexts().first(), QString::fromUtf8("综合管理部(05)"));
}

TEST_F(BMTreeForm, DeleteRefusesThenRemovesAndLoadsTheNextDepartment)
{
    zkwtest::ScriptedUi ui;
    // 01 is loaded and has an employee row, so the refusal comes in place of the question.
    ui.expectMessage("该部门及其下属单位有员工信息,不能删除!", IDOK, MsgIcon::Error);
    form.BitBtn3->click();

    form.TreeView1->setCurrentId("02");
    ui.expectMessage("确定删除吗？", IDCANCEL);
    form.BitBtn3->click();
    ui.expectMessage("确定删除吗？", IDOK);
    form.BitBtn3->click();
    EXPECT_EQ(rows("select count(*) from department where deptid = '02'"), QStringList({"0"}));
    // The department after it in the window's order (by parent number) takes its place.
    EXPECT_EQ(form.loadedId(), "0101");
    EXPECT_EQ(form.selectedId(), "0101");
    EXPECT_EQ(topTexts(), QStringList({QString::fromUtf8("综合部(01)")}));
    // The last one in that order: the one before it.
    ui.expectMessage("确定删除吗？", IDOK);
    form.BitBtn3->click();
    EXPECT_EQ(form.loadedId(), "01");
    EXPECT_EQ(form.TreeView1->topLevelItem(0)->childCount(), 0);

    // 01 is loaded and still has its employee, yet the message asks for a department: an empty
    // number field is noticed before the employees are looked at.
    form.Edit1->clear();
    ui.expectMessage("请选择要删除的部门！", IDOK, MsgIcon::Error);
    form.BitBtn3->click();
}

TEST_F(BMTreeForm, EnterMovesThroughTheFieldsToAdd)
{
    form.show();
    // focusWidget() is null unless a window of the program is active, so the focus checks need
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.ComboBox1->setFocus();
    const QWidget* order[] = {form.Edit1, form.Edit2, form.Edit3, form.BitBtn1};
    QWidget* from = form.ComboBox1;
    // Each key goes to the widget that really got the focus, so the chain is followed as a user
    // would walk it, ending on the add button.
    for (const QWidget* next : order) {
        QTest::keyClick(from, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
        from = QApplication::focusWidget();
    }
}

// Gives the form a temporary program folder with its own SvrInf.ini and a filled TJJBXX, so a test
// can compare the file and the record in memory after each button.
class TJXZForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SysInfo and TJJBXX are globals shared by the tests in this process, so they are reset
        // here and again in TearDown.
        ResetGlobalRecords();
        SysInfo.AppPath = dir.path() + u'/';
        QFile f(dir.file("SvrInf.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kFile);
        f.close();
        // The record is filled directly, with more values than the file holds, and before
        // FormShow, which copies it into the edits.
        TJJBXX = {QString::fromUtf8("无"), QString::fromUtf8("人民路100号"), "100010", QString::fromUtf8("王明"), "66001234"};
        form.FormShow();
    }
    void TearDown() override { ResetGlobalRecords(); }
    // A file that cannot be opened gives an empty array, which fails the comparisons with kFile
    // instead of passing unnoticed.
    QByteArray fileBytes()
    {
        QFile f(dir.file("SvrInf.ini"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Both the starting content and the bytes expected when nothing may be saved. It has no
    // Contacter line, so finding one later proves a write.
    static constexpr char kFile[] = "[SvrInf]\nParentUnit=无\nAddress=人民路100号\n";
    zkwtest::TempDir dir;
    TfTJXZ form;
};

TEST_F(TJXZForm, ShowsTheBlockAndSavesItOnOk)
{
    EXPECT_EQ(form.Edit2->text(), QString::fromUtf8("人民路100号"));
    EXPECT_EQ(form.Edit5->text(), "66001234");
    EXPECT_EQ(form.Edit3->maxLength(), 6);
    form.Edit4->setText(QString::fromUtf8("李华"));
    form.Button1->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(TJJBXX.Contacter, QString::fromUtf8("李华"));
    EXPECT_TRUE(fileBytes().contains(QString::fromUtf8("Contacter=李华\n").toUtf8()));
}

TEST_F(TJXZForm, ARefusalKeepsTheFormOpenOnTheField)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    zkwtest::ScriptedUi ui;
    // Seven digits are refused, whereas the eight of 66001234 were accepted in the test above.
    form.Edit5->setText("1234567");
    ui.expectMessage("联系电话信息不符合规范，请及时通过修改信息更正！", IDOK, MsgIcon::Information);
    form.Button1->click();
    // QDialog::Rejected is 0 as well, so it takes the visibility check below to tell a form still
    // open from a cancelled one.
    EXPECT_EQ(form.result(), 0);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), form.Edit5);
    EXPECT_EQ(fileBytes(), QByteArray(kFile));
}

TEST_F(TJXZForm, APastedLineBreakIsNotSaved)
{
    zkwtest::ScriptedUi ui;
    // Written as it stands, the text after the break would become a line of its own in the ini
    // file, setting a key the user never saw.
    form.Edit1->setText(QString::fromUtf8("无\r\nIP=10.0.0.1"));
    ui.expectMessage("保存失败！", IDOK, MsgIcon::Error);
    form.Button1->click();
    EXPECT_EQ(form.result(), 0);
    EXPECT_EQ(fileBytes(), QByteArray(kFile));
    // The record in memory keeps its old value too, so it does not run ahead of a file that was
    // not written.
    EXPECT_EQ(TJJBXX.ParentUnit, QString::fromUtf8("无"));
}

TEST_F(TJXZForm, CancelChangesNothing)
{
    form.Edit1->setText(QString::fromUtf8("示例集团"));
    form.Button2->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(fileBytes(), QByteArray(kFile));
    EXPECT_EQ(TJJBXX.ParentUnit, QString::fromUtf8("无"));
}

// Provides a temporary program folder with an empty image directory. Each test adds the pictures
// it needs, so a missing picture is the starting state.
class HelpForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalRecords();
        SysInfo.AppPath = dir.path() + u'/';
        ASSERT_TRUE(QDir(dir.path()).mkpath("image"));
    }
    void TearDown() override { ResetGlobalRecords(); }
    // The name is relative to the program folder and its suffix decides the file format.
    // ASSERT_TRUE leaves only this helper: the test itself goes on after a failed save, with the
    // failure recorded.
    void picture(const char* name, int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::white);
        ASSERT_TRUE(image.save(dir.file(QString::fromLatin1(name))));
    }
    // The window is fitted to the picture: 520 wide gives a scroll box of 560 and a window of 600,
    // with the button centred. No picture counts as width 0, giving 40 and 80.
    static void expectSizes(const TfJSTZ_hlp& f, int pictureWidth)
    {
        EXPECT_EQ(f.width(), pictureWidth + 80);
        EXPECT_EQ(f.ScrollBox1->width(), pictureWidth + 40);
        EXPECT_EQ(f.ScrollBox1->x(), f.Label1->x());
        EXPECT_EQ(f.BitBtn1->x(), qRound((f.width() - f.BitBtn1->width()) / 2.0));
    }

    zkwtest::TempDir dir;
};

TEST_F(HelpForm, ShowsTheKindsTextPictureAndCaption)
{
    picture("image/plkh.png", 520, 110);
    zkwtest::ScriptedUi ui;
    // Runs while the help window is open modally, so the checks must happen here, before the click
    // closes it. The lambda returns an int, which rules out ASSERT macros; hence the EXPECT
    // followed by an explicit null check.
    ui.expectModal([](QDialog* d) {
        auto* f = qobject_cast<TfJSTZ_hlp*>(d);
        EXPECT_NE(f, nullptr);
        if (!f)
            return int(QDialog::Rejected);
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8("批量账户设立格式说明"));
        EXPECT_TRUE(f->Label1->text().startsWith(QString::fromUtf8("批量账户设立说明：\n1. 直联业务")));
        EXPECT_EQ(f->Image1->pixmap().size(), QSize(520, 110));
        expectSizes(*f, 520);
        f->BitBtn1->click();
        return f->result();
    });
    ShowFormatHelp(nullptr, QString::fromUtf8("批量账户设立"));
    // The caller passed only the kind; the picture's name was worked out from it and left in
    // openinfo for the window to read.
    EXPECT_EQ(openinfo.Pic_Name, "image/plkh.png");
}

TEST_F(HelpForm, AMissingPictureGivesTheMessageAndTheWindowIsNotShown)
{
    zkwtest::ScriptedUi ui;
    ui.expectMessage("该格式说明图片已经不存在!", IDOK, MsgIcon::Error);
    ShowFormatHelp(nullptr, QString::fromUtf8("批量账户设立"));

    // Opened by class name, as the menu does: the same, and the caller goes on as after a close.
    openinfo.Pic_Kind = QString::fromUtf8("批量启封");
    // OpenForm takes only a class name, so kind and picture have to be in openinfo beforehand.
    openinfo.Pic_Name = "image/plqf.png";
    ui.expectMessage("该格式说明图片已经不存在!", IDOK, MsgIcon::Error);
    EXPECT_EQ(OpenForm("TfJSTZ_hlp", nullptr), QDialog::Rejected);
    // A file that is no picture counts as missing.
    QFile bad(dir.file("image/plqf.png"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    ui.expectMessage("该格式说明图片已经不存在!", IDOK, MsgIcon::Error);
    EXPECT_EQ(OpenForm("TfJSTZ_hlp", nullptr), QDialog::Rejected);
}

TEST_F(HelpForm, AnUnknownKindGetsOnlyTheCaption)
{
    // The picture exists, so the empty image below is due to the unknown kind and not to a missing
    // file.
    picture("image/plkh.png", 300, 60);
    openinfo.Pic_Kind = QString::fromUtf8("批量开户");
    openinfo.Pic_Name = "image/plkh.png";
    TfJSTZ_hlp f;
    ASSERT_TRUE(f.FormShow());
    EXPECT_EQ(f.windowTitle(), QString::fromUtf8("批量开户格式说明"));
    EXPECT_TRUE(f.Label1->text().isEmpty());
    EXPECT_TRUE(f.Image1->pixmap().isNull());
    expectSizes(f, 0);
}

TEST_F(HelpForm, DirectConnectSupplementaryPaymentAlwaysShowsItsOwnPicture)
{
    picture("image/plzlbj.jpg", 400, 90);
    // Both files exist and differ in size, so the size of the loaded pixmap tells which was used:
    // 400 by 90 is the kind's own, 250 by 50 the one named in openinfo.
    picture("image/other.png", 250, 50);
    openinfo.Pic_Kind = QString::fromUtf8("批量直联补缴");
    openinfo.Pic_Name = "image/other.png";
    TfJSTZ_hlp f;
    ASSERT_TRUE(f.FormShow());
    EXPECT_EQ(f.Image1->pixmap().size(), QSize(400, 90));
    expectSizes(f, 400);
}

TEST(StaffForms, RegisteredForTheMenu)
{
    for (const char* name : {"TfBMTree", "TfTJXZ", "TfJSTZ_hlp"}) {
        const auto entry = zkw::ui::findForm(QString::fromLatin1(name));
        // An assertion, because the next line dereferences the entry.
        ASSERT_TRUE(entry.has_value()) << name;
        EXPECT_TRUE(bool(entry->make)) << name;
    }
    // The help window also registers an initInfo function. Dereferencing without a check relies on
    // the loop above having found the name.
    EXPECT_TRUE(bool(zkw::ui::findForm("TfJSTZ_hlp")->initInfo));
}

} // namespace
