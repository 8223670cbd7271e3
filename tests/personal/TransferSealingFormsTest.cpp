// The transfer form and the sealing dialog on screen: a refused check focuses its field, digits only in
// the account and month, the hidden print buttons, the update of a prepared transfer; the dialog's date
// shown only once clicked and the known mobile number.

#include "PrintsFixture.h"

#include "Amounts.h"
#include "CodeLists.h"
#include "Edits.h"
#include "TfZC.h"
#include "TfZLFCBL.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace zkwtest;

namespace {

// Drives the transfer form and the sealing dialog through their own widgets and checks what they
// show, store or print. Both take their input from globals (ZY, DBFormInfo, FC_One), so a test
// fills these before it builds the window. Messages and reports are queued on the scripted UI
// ahead of the click that raises them. Outcomes are then read from the widgets, from ZY and
// RptInfo, or from the database rows.
class TransferSealingForms : public PrintsFixture {
protected:
    void SetUp() override
    {
        PrintsFixture::SetUp();
        LoadCodeListsFrom(dm->aqTemp);
        // These globals outlive a test. Without the reset, an isDZC or isUpdate left by one test
        // would open the next one's form in the wrong mode.
        ZY = {};
        DBFormInfo = {};
        DBFormInfo.FormCaption = QStringLiteral("转出");
        DBFormInfo.isZL = true;
    }
    std::unique_ptr<TfZC> open(const QList<TZHY>& list = {})
    {
        auto f = std::make_unique<TfZC>();
        // ZY.isDZC picks the property that carries the list, so it must be set before open() is
        // called.
        f->setProperty(ZY.isDZC ? "t_DZCTJList" : "t_ZCList", QVariant::fromValue(list));
        f->show();
        f->activateWindow();
        QApplication::processEvents();
        return f;
    }
};

// The account comes first here but the name comes first in TZHY. ID number and "1440" are fixed,
// so two calls with the same name give one person holding two accounts.
TZHY person(const char* account, const char* name, const char* zhlx)
{
    return {QString::fromUtf8(name), QString::fromLatin1(account), QStringLiteral("110101199003070011"), QStringLiteral("1440"),
            QString::fromLatin1(zhlx), {}, {}, {}};
}

} // namespace

TEST_F(TransferSealingForms, RefusalFocusesItsFieldAndDigitsOnly)
{
    auto f = open();
    EXPECT_EQ(f->windowTitle(), "转出（直联业务）");
    // Sent as key presses so that the field's input filtering takes part: the letter and the blank
    // drop out, leaving nine digits.
    QTest::keyClicks(f->Edit2, QStringLiteral("88a746 0555"));
    EXPECT_EQ(f->Edit2->text(), "887460555");
    f->Edit1->setText(QStringLiteral("甲"));
    f->Edit3->setText(QStringLiteral("202405"));
    ScriptedUi ui;
    // The nine digits typed above trip the length check, while name and month are already filled
    // acceptably.
    ui.expectMessage(QStringLiteral("单位账号必须12位！"));
    f->btnSubmit->click();
    EXPECT_EQ(f->focusWidget(), f->Edit2);
    f->Edit2->setText(QStringLiteral("887460555205"));
    // Six digits long, but with month 13, so the value itself is refused and not its length.
    f->Edit3->setText(QStringLiteral("202413"));
    ui.expectMessage(QStringLiteral("输入月份错误，请重新输入"));
    f->btnSubmit->click();
    EXPECT_EQ(f->focusWidget(), f->Edit3);
    // Enter in an edit presses no button.
    QTest::keyClick(f->Edit1, Qt::Key_Return);
    EXPECT_TRUE(f->isVisible());
}

TEST_F(TransferSealingForms, PendingTransferShowsItsTermAndQuestion)
{
    ZY.isDZC = true;
    DBFormInfo.FormCaption = QStringLiteral("待转出停缴");
    auto f = open({person("123456789012", "张三", "10"), person("209123456780", "张三", "20")});
    EXPECT_TRUE(f->cboTJDeadline->isVisible());
    EXPECT_TRUE(f->lblQuestion->isVisible());
    EXPECT_EQ(f->lblQuestion->text(), "将下方列表中的人员全部待转出停缴，确定吗？");
    EXPECT_FALSE(f->Edit1->isVisible());
    EXPECT_FALSE(f->lblHint->isVisible());
    ScriptedUi ui;
    ui.expectMessage(QStringLiteral("请选择停缴期限！"));
    f->btnSubmit->click();
    EXPECT_EQ(f->focusWidget(), f->cboTJDeadline);
    // The hidden applications print the persons of one fund after the check.
    f->cboTJDeadline->setCurrentIndex(2);
    PreviewUi preview;
    preview.expectReport(QStringLiteral("岷安市住房公积金账户停缴申请表(待转出基本_补充).xml"));
    f->btnBCSQ->click();
    // Two persons were handed over; only the one with type "20" belongs on the supplementary
    // application.
    EXPECT_EQ(RptInfo.TotalRecord, 1);
    EXPECT_EQ(RptInfo.RptGrid->cell(2, 1), "209123456780");
}

TEST_F(TransferSealingForms, HiddenNoticePrintsTheHandedOverPersons)
{
    auto f = open({person("123456789012", "张三", "10"), person("209123456780", "张三", "20")});
    for (QPushButton* b : {f->btnTZD, f->btnJBQD, f->btnBCQD, f->btnJBSQ, f->btnBCSQ})
        EXPECT_FALSE(b->isVisible());
    f->Edit1->setText(QStringLiteral("岷安示例贸易"));
    f->Edit2->setText(QStringLiteral("887460555205"));
    f->Edit3->setText(QStringLiteral("202405"));
    PreviewUi ui;
    ui.expectMessage(kCutNotice).expectReport(QStringLiteral("岷安市公积金转移通知书.xml"));
    // QPushButton::click() works on a hidden button as long as it is enabled, so no showing is
    // needed first.
    f->btnTZD->click();
    EXPECT_EQ(ZY.Names, "张三;张三");
    // One unit account per person, in list order and joined by semicolons; the second is the
    // supplementary account derived from the basic one.
    EXPECT_EQ(ZY.DWZHs, "123456789205;" + SuppAccountOf(QStringLiteral("123456789205")));
    EXPECT_EQ(ZY.CName, "岷安示例贸易");
    ui.expectReport(QStringLiteral("岷安市基本公积金部分转移清单.xml"));
    f->btnJBQD->click();
    EXPECT_EQ(RptInfo.TotalRecord, 1);
}

// Opened by the change management for a prepared transfer: the target shown, "提交" stores date and target.
TEST_F(TransferSealingForms, UpdateOfAPreparedTransfer)
{
    // The old date in both tables makes the later change to today's date visible.
    exec(QStringLiteral("insert into RPT_BG (operid, workdate, pri_account, ywlx, zy) values ('P1', '20240601', '123456789012', '2', '0')"));
    exec(QStringLiteral("insert into RPT_ZY (operid, workdate, pri_account, zylx, out_unit_code, out_unit_name) "
                        "values ('P1', '20240601', '123456789012', '20', '887460555205', '旧单位')"));
    ZY.isUpdate = true;
    ZY.CName = QStringLiteral("旧单位");
    ZY.CAccount = QStringLiteral("887460555205");
    ZY.Accounts = QStringLiteral("123456789012");
    DBFormInfo.isZL = false;
    auto f = open();
    EXPECT_EQ(f->windowTitle(), "转出（预处理业务）");
    EXPECT_EQ(f->Edit1->text(), "旧单位");
    f->Edit1->setText(QStringLiteral("新单位"));
    f->Edit3->setText(QStringLiteral("202405"));
    ScriptedUi ui;
    ui.expectMessage(QStringLiteral("修改成功！"));
    f->btnSubmit->click();
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    // Comparing with a one-element list also proves that the row was changed in place and no
    // second one added.
    EXPECT_EQ(column(dm->Conn, "select workdate || ' ' || out_unit_name from RPT_ZY"), QStringList{today + " 新单位"});
    EXPECT_EQ(column(dm->Conn, "select workdate from RPT_BG"), QStringList{today});
}

TEST_F(TransferSealingForms, SealingDialog)
{
    // SetUp does not reset FC_One, so the test starts it afresh.
    FC_One = TFC_One{};
    FC_One.sZHLX = QStringLiteral("10");
    FC_One.sName = QStringLiteral("张三");
    FC_One.sIDNo = QStringLiteral("110101199003070011");
    FC_One.sReason = QStringLiteral("11");
    FC_One.sMobile = QStringLiteral("13800000000");
    TfZLFCBL f;
    f.show();
    QApplication::processEvents();
    EXPECT_EQ(f.edReason->text(), "终止劳动关系");
    // With a mobile number already in FC_One, the field shows a fixed text instead of the number
    // and is locked.
    EXPECT_EQ(f.Edit1->text(), "已有实名认证手机号");
    EXPECT_FALSE(f.Edit1->isEnabled());
    EXPECT_FALSE(f.lblOptional->isVisible());
    EXPECT_EQ(f.DateTimePicker2->text().trimmed(), "");
    ScriptedUi ui;
    ui.expectMessage(QStringLiteral("身份证号未输入!"));
    f.Button1->click();
    EXPECT_EQ(f.focusWidget(), f.Edit2);
    // A matching ID number gets past the first check, so the next click reaches the missing date.
    f.Edit2->setText(FC_One.sIDNo);
    ui.expectMessage(QStringLiteral("退工日期未选择!"));
    f.Button1->click();
    // The click lands near the left edge at mid-height, in the text part and away from the
    // drop-down arrow; it alone turns the blank into today's date.
    QTest::mouseClick(f.DateTimePicker2, Qt::LeftButton, {}, QPoint(4, f.DateTimePicker2->height() / 2));
    EXPECT_TRUE(f.datePicked());
    EXPECT_EQ(f.DateTimePicker2->date(), QDate::currentDate());
    EXPECT_FALSE(f.DateTimePicker2->text().trimmed().isEmpty());
}
