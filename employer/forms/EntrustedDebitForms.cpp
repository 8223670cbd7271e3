/*
 * Builds the windows for applying for, changing, ending and viewing an entrusted debit, and for
 * listing logged submissions. Where a form has initInfo, it must succeed before the form is shown:
 * it reads the unit row into unit_ and, except in the application form, looks up the agreement
 * that FormShow then takes from the global WTKKCX. Submit passes the input on to the submit
 * functions, and an answered application opens a result window that reads the global WTKKSQ. The
 * formshots at the end fill these globals with samples, so the forms draw without going online.
 */
#include "EntrustedDebitForms.h"

#include "BusinessRecords.h"
#include "DataGrid.h"
#include "DataModule.h"
#include "EmployerFormsFixture.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "Records.h"
#include "SqlHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace zkw::widgets;

namespace {

// The length limit also applies to text set by code: QLineEdit cuts a longer string in setText. A
// field that shows stored data and then submits it therefore sends at most maxLength characters.
QLineEdit* lineEdit(QWidget* parent, const QString& name, bool readOnly, int maxLength = 100)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(readOnly);
    e->setMaxLength(maxLength);
    return e;
}

// Rows of (caption, field) in a two-column grid.
QGridLayout* fieldGrid(QWidget* parent, std::initializer_list<std::pair<const char*, QWidget*>> rows)
{
    // The fields must already have their object names, because each label is named after its
    // field: edtFKZHMC as object name gives lbl_edtFKZHMC. Captions are narrow UTF-8 literals,
    // hence fromUtf8.
    auto* grid = new QGridLayout;
    int row = 0;
    for (const auto& [caption, field] : rows) {
        AddGridField(grid, row, 0, MakeLabel(u"lbl_"_s + field->objectName(), QString::fromUtf8(caption), parent),
                     field);
        ++row;
    }
    grid->setColumnMinimumWidth(1, 300);
    return grid;
}

// The notes under a form, one label of fixed lines.
QLabel* notes(QWidget* parent, const QString& name, std::initializer_list<const char*> lines)
{
    // The lines are joined with line breaks and word wrap is not switched on here, so the text
    // breaks where the caller splits it. A sentence may run over several entries, as in the
    // application form's note.
    QStringList text;
    for (const char* l : lines)
        text << QString::fromUtf8(l);
    auto* label = MakeLabel(name, text.join(u'\n'), parent);
    label->setStyleSheet(u"color: #c00000"_s);
    return label;
}

// Enter moves from field to field; no button is pressed by it.
void chainEnter(const QList<QLineEdit*>& order, QWidget* last)
{
    // Each field is linked to the one after it and the final field to last. With {edtLXR, edtLXDH}
    // and btnSubmit, Enter goes from contact to phone, then puts the focus on the button without
    // clicking it. An empty list connects nothing.
    for (int i = 0; i < order.size(); ++i) {
        QWidget* next = i + 1 < order.size() ? order[i + 1] : last;
        // The target is also the context object of the connection, so Qt drops the connection when
        // the target is destroyed and the captured pointer is not used afterwards.
        QObject::connect(order[i], &QLineEdit::returnPressed, next, [next] { next->setFocus(); });
    }
}

// Push buttons in a dialog are auto-default unless told otherwise, and Enter in a line edit would
// then click one of them. Switching this off is what lets chainEnter use Enter for moving on; a
// new button on these forms needs the same treatment.
void noAutoDefault(std::initializer_list<QPushButton*> buttons)
{
    for (QPushButton* b : buttons)
        b->setAutoDefault(false);
}

// Copies the part of the agreement that the change and termination forms have in common. It reads
// the global WTKKCX as it stands, so the look-up in initInfo has to come first. Address and
// postcode are left to the change form, which alone of the two has fields for them.
void fillAgreement(QLineEdit* fkzh, QLineEdit* fkzhmc, QLineEdit* lxr, QLineEdit* lxdh)
{
    fkzh->setText(WTKKCX.fkyhzh);
    fkzhmc->setText(WTKKCX.fkyhzhmc);
    lxr->setText(WTKKCX.lxr);
    lxdh->setText(WTKKCX.lxdh);
}

// Formshots: the unit and an agreement as the centre answers it.
void DebitFormsFixture()
{
    EmployerFormsFixture();
    // The global outlives each formshot, so it is emptied before the sample values go in.
    // EmployerFormsFixture runs earlier because the unit code and the account name below are taken
    // from SysInfo.
    WTKKCX = {};
    WTKKCX.bSucceed = true;
    WTKKCX.unit_code = SysInfo.Account;
    WTKKCX.fkyhzh = u"35001880000052500123"_s;
    WTKKCX.fkyhzhmc = SysInfo.CompanyName;
    WTKKCX.lxr = u"刘经办"_s;
    WTKKCX.lxdh = u"13800138000"_s;
    WTKKCX.qxxx = u"2"_s;
    WTKKCX.dwdz = u"岷安市文一路1号"_s;
    WTKKCX.dwyb = u"310012"_s;
    WTKKCX.hdfs = u"短信"_s;
    WTKKCX.qyrq = u"2024-06-12"_s;
}

} // namespace

// ---- TfSSWTKK

TfSSWTKK::TfSSWTKK(QWidget* owner) : zkw::ui::TForm(owner)
{
    // Builds the widgets only. The unit labels and the option list stay empty until FormShow,
    // since unit_ is not filled at this point.
    setObjectName(u"fSSWTKK"_s);
    setWindowTitle(u"委托扣款申请"_s);
    lblUnitCode = MakeLabel(u"lblUnitCode"_s, {}, this);
    lblUnitName = MakeLabel(u"lblUnitName"_s, {}, this);
    // The editable fields take their object names from debit_field, because a refused check
    // reports a field by name and btnSubmitClick finds the widget to focus through it. Renaming
    // one side alone would lose the focus jump.
    edtFKZH = lineEdit(this, debit_field::PayerAccount, false, 30);
    cbbQYXX = new QComboBox(this);
    cbbQYXX->setObjectName(debit_field::Option);
    edtLXR = lineEdit(this, debit_field::Contact, false, 30);
    edtLXDH = lineEdit(this, debit_field::Phone, false, 20);

    auto* grid = new QGridLayout;
    // Does the work of fieldGrid with label names of its own choosing, so it can also place plain
    // labels as values. Object names are plain ASCII and go through fromLatin1; captions need
    // fromUtf8.
    const auto row = [&](int r, const char* name, const char* caption, QWidget* field) {
        AddGridField(grid, r, 0, MakeLabel(QString::fromLatin1(name), QString::fromUtf8(caption), this), field);
    };
    row(0, "lblCaptionUnitCode", "单位公积金账号：", lblUnitCode);
    row(1, "lblCaptionUnitName", "单位名称：", lblUnitName);
    row(2, "lblCaptionFKZH", "付款单位建行\n对公账号", edtFKZH);
    row(3, "lblCaptionQYXX", "签约选项：", cbbQYXX);
    // The receipt method and the account type are fixed labels. They are not among the values
    // btnSubmitClick passes on.
    row(4, "lblCaptionHDFS", "回单方式：", MakeLabel(u"lblHDFS"_s, u"短信"_s, this));
    row(5, "lblCaptionZHLX", "银行账户类型：", MakeLabel(u"lblZHLX"_s, u"对公"_s, this));
    row(6, "lblCaptionLXR", "联系人：", edtLXR);
    row(7, "lblCaptionLXDH", "联系电话：", edtLXDH);
    grid->setColumnMinimumWidth(1, 300);

    auto* note = notes(this, u"lblNote"_s,
                       {"注：此处为单位在公积金中心留存的单位名称，如与单位建行账户户名不一致，可在本系统业务菜单中",
                        "选择“单位信息修改”进行修改。如无法修改或者修改后仍不能办理的，请至建行柜面办理委托扣款业",
                        "务。"});
    lblGuide = MakeLinkLabel(u"lblGuide"_s, u"详细请点击"_s, this);
    connect(lblGuide, &QLabel::linkActivated, this, [] { zkw::ui::guarded(OpenDebitGuidePage); });
    auto* rules = MakeLabel(
        u"lblRules"_s,
        QStringList{u"1、指定扣款日为每月10日（遇法定节假日顺延）。若10日（遇法定节假日顺延）扣款不成功的，则于"_s,
                    u"   当月20日（遇法定节假日顺延）再次进行扣款。"_s,
                    u"2、单位须在约定扣款的银行账户内留存足够余额，以确保按时、足额缴存住房公积金。住房公积金（"_s,
                    u"   含补充住房公积金）采用足额扣款方式。"_s,
                    u"3、单位发生汇缴人数和金额变更时，在每月指定扣款日（每月10日，遇法定节假日顺延）前3个工作日"_s,
                    u"   办理汇缴变更业务，再通过委托扣款方式缴存住房公积金。"_s,
                    u"4、单位若需变更约定扣款的银行账户信息的，先办理终止委托扣款方式，再重新申请委托扣款业务。"_s}
            .join(u'\n'),
        this);

    btnSubmit = MakeButton(u"btnSubmit"_s, u"提交"_s, this);
    btnClear = MakeButton(u"btnClear"_s, u"清空"_s, this);
    btnExit = MakeButton(u"btnExit"_s, u"退出"_s, this);
    noAutoDefault({btnSubmit, btnClear, btnExit});
    // A combo box has no returnPressed signal, so the Enter chain is in two pieces: the account
    // leads to the options here, and the contact leads to the phone and the button below. From the
    // options the user moves on by Tab or mouse.
    edtFKZH->connect(edtFKZH, &QLineEdit::returnPressed, cbbQYXX, [this] { cbbQYXX->setFocus(); });
    chainEnter({edtLXR, edtLXDH}, btnSubmit);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 14);
    layout->addLayout(grid);
    layout->addWidget(note);
    layout->addWidget(lblGuide);
    layout->addWidget(rules);
    layout->addLayout(MakeButtonRow({btnSubmit, btnClear, btnExit}));

    on(btnSubmit, &QPushButton::clicked, this, &TfSSWTKK::btnSubmitClick);
    on(btnClear, &QPushButton::clicked, this, &TfSSWTKK::Clear);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// No agreement is looked up here, unlike in the other forms with an initInfo: this form applies
// for one. On false, unit_ must not be relied on.
bool TfSSWTKK::initInfo() { return LoadDebitUnit(unit_); }

// Serves both the clear button and FormShow. It resets only what the user enters; the unit labels
// keep their text.
void TfSSWTKK::Clear()
{
    edtFKZH->clear();
    // The items are emptied before being added again, otherwise each call would append a second
    // set. The submission sends the index and not the text, so the order of DebitOptionItems must
    // be kept in the combo box.
    cbbQYXX->clear();
    cbbQYXX->addItems(DebitOptionItems());
    cbbQYXX->setCurrentIndex(0);
    edtLXR->clear();
    edtLXDH->clear();
}

// Runs through shown(), so input left from an earlier showing is dropped and the focus starts on
// the first field to fill in.
void TfSSWTKK::FormShow()
{
    Clear();
    lblUnitCode->setText(unit_.unitCode);
    lblUnitName->setText(unit_.unitName);
    edtFKZH->setFocus();
}

// Sends the input and reacts to two separate results: a refused check moves the focus to the field
// at fault, and an answered submission opens the result window. With neither, the form just stays
// open with its input.
void TfSSWTKK::btnSubmitClick()
{
    // The lock is held by a local object, so it lasts until the method returns, including the time
    // the result window is open. This keeps a second click from sending the application twice.
    const ButtonsLocked locked({btnSubmit});
    CheckResult refusal;
    // The braces fill a structure by position: account, option index, contact, phone. Contact and
    // phone are both strings, so swapping them would still compile.
    const DebitSubmit outcome = SubmitDebitApplication(
        unit_, {edtFKZH->text(), cbbQYXX->currentIndex(), edtLXR->text(), edtLXDH->text()}, &refusal);
    if (!refusal.ok)
        FocusNamed(this, refusal.field);
    if (outcome == DebitSubmit::Answered) {
        // Answered covers acceptance and refusal alike; the window tells them apart by
        // WTKKSQ.bSucceed. It lives on the stack and is destroyed at the end of this block, before
        // its parent could delete it.
        TfWTKKSQ_Msg result(this);
        RunChild(result);
    }
}

// ---- TfWTKKSQ_Msg

TfWTKKSQ_Msg::TfWTKKSQ_Msg(QWidget* owner) : zkw::ui::TForm(owner)
{
    // The icon, the text and the receipt button depend on the answer and are set in FormShow; here
    // they are only laid out.
    setObjectName(u"fWTKKSQ_Msg"_s);
    setWindowTitle(u"委托扣款申请"_s);
    Image1 = MakeLabel(u"Image1"_s, {}, this);
    Image1->setFixedSize(48, 48);
    lblMsg = MakeLabel(u"lblMsg"_s, {}, this);
    // A wrapping label can shrink to a very narrow column, so the minimum width keeps a long
    // refusal text readable.
    lblMsg->setWordWrap(true);
    lblMsg->setMinimumWidth(320);
    btnReceipt = MakeButton(u"btnReceipt"_s, u"回执单"_s, this);
    btnExit = MakeButton(u"btnExit"_s, u"退出"_s, this);
    noAutoDefault({btnReceipt, btnExit});
    auto* top = new QHBoxLayout;
    top->addWidget(Image1, 0, Qt::AlignTop);
    top->addWidget(lblMsg, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 14);
    layout->addLayout(top);
    layout->addLayout(MakeButtonRow({btnReceipt, btnExit}));
    connect(btnReceipt, &QPushButton::clicked, this, [] { zkw::ui::guarded(DownloadWTKKSHB); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// Reads the outcome from WTKKSQ when the window is shown, not when it is built. An accepted
// application gets the information icon and the receipt button; a refused one gets the critical
// icon and no receipt to download.
void TfWTKKSQ_Msg::FormShow()
{
    const bool ok = WTKKSQ.bSucceed;
    lblMsg->setText(DebitApplicationResultText());
    const QStyle::StandardPixmap icon = ok ? QStyle::SP_MessageBoxInformation : QStyle::SP_MessageBoxCritical;
    Image1->setPixmap(style()->standardIcon(icon).pixmap(48, 48));
    btnReceipt->setVisible(ok);
}

// ---- TfWTKKXG

TfWTKKXG::TfWTKKXG(QWidget* owner) : zkw::ui::TForm(owner)
{
    // The unit and the paying account are read-only, since a change of account means ending the
    // agreement and applying again, as the second note tells the user. Only contact, address,
    // postcode and phone can be edited.
    setObjectName(u"fWTKKXG"_s);
    setWindowTitle(u"委托扣款联系信息修改"_s);
    edtUnitCode = lineEdit(this, u"edtUnitCode"_s, true);
    edtUnitName = lineEdit(this, u"edtUnitName"_s, true);
    edtFKZH = lineEdit(this, debit_field::PayerAccount, true);
    edtFKZHMC = lineEdit(this, u"edtFKZHMC"_s, true);
    edtLXR = lineEdit(this, debit_field::Contact, false, 30);
    edtDWDZ = lineEdit(this, debit_field::Address, false);
    // The postcode takes six characters, which the sample value 310012 fills exactly.
    edtDWYB = lineEdit(this, debit_field::PostCode, false, 6);
    edtLXDH = lineEdit(this, debit_field::Phone, false, 20);
    auto* grid = fieldGrid(this, {{"单位公积金账号", edtUnitCode},
                                  {"单位名称", edtUnitName},
                                  {"付款单位建行对公账号", edtFKZH},
                                  {"付款单位建行对公账户名称", edtFKZHMC},
                                  {"联系人", edtLXR},
                                  {"联系地址", edtDWDZ},
                                  {"邮政编码", edtDWYB},
                                  {"联系电话", edtLXDH}});
    auto* note = notes(this, u"lblNote"_s,
                       {"1、此业务的联系信息修改仅限于委托扣款业务，不与单位公积金账户信息修改联动。",
                        "2、委托扣款单位的付款银行账户名称、付款银行账号等影响扣款和缴存住房公积金的",
                        "信息发生变更时，应当由单位办理终止委托扣款业务，再由单位重新申请委托扣款业务。",
                        "3、若单位联系信息未及时变更，将会导致无法及时收到扣款信息。",
                        "4、提交成功后，您可以通过委托扣款信息查询查看最新联系信息。"});
    btnSubmit = MakeButton(u"btnSubmit"_s, u"提交"_s, this);
    btnExit = MakeButton(u"btnExit"_s, u"退出"_s, this);
    noAutoDefault({btnSubmit, btnExit});
    chainEnter({edtLXR, edtDWDZ, edtDWYB, edtLXDH}, btnSubmit);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 14);
    layout->addLayout(grid);
    layout->addWidget(note);
    layout->addLayout(MakeButtonRow({btnSubmit, btnExit}));
    on(btnSubmit, &QPushButton::clicked, this, &TfWTKKXG::btnSubmitClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// The && matters: the agreement is looked up only once the unit row has been read, and a failure
// of either makes the whole call false.
bool TfWTKKXG::initInfo() { return LoadDebitUnit(unit_) && LookUpDebitAgreement(u"查询信息失败："_s); }

// The editable fields start with the values now in force, so the user changes just what differs
// and the rest is submitted as it was.
void TfWTKKXG::FormShow()
{
    edtUnitCode->setText(unit_.unitCode);
    edtUnitName->setText(unit_.unitName);
    fillAgreement(edtFKZH, edtFKZHMC, edtLXR, edtLXDH);
    edtDWDZ->setText(WTKKCX.dwdz);
    edtDWYB->setText(WTKKCX.dwyb);
    edtLXR->setFocus();
}

void TfWTKKXG::btnSubmitClick()
{
    const ButtonsLocked locked({btnSubmit});
    CheckResult refusal;
    // The order is address, postcode, contact, phone, which is not quite the order on the screen.
    // All four are strings, so the compiler would not notice a mix-up. No result window follows,
    // and the form stays open afterwards.
    SubmitDebitChange(unit_, {edtDWDZ->text(), edtDWYB->text(), edtLXR->text(), edtLXDH->text()}, &refusal);
    if (!refusal.ok)
        FocusNamed(this, refusal.field);
}

// ---- TFWTKKJY

TFWTKKJY::TFWTKKJY(QWidget* owner) : zkw::ui::TForm(owner)
{
    // Everything here is read-only: the user checks which agreement is about to end and confirms
    // with the button. For that reason there is no Enter chain and no field to focus.
    setObjectName(u"FWTKKJY"_s);
    setWindowTitle(u"委托扣款终止"_s);
    edtUnitCode = lineEdit(this, u"edtUnitCode"_s, true);
    edtUnitName = lineEdit(this, u"edtUnitName"_s, true);
    edtLastPayMonth = lineEdit(this, u"edtLastPayMonth"_s, true);
    edtFKZH = lineEdit(this, debit_field::PayerAccount, true);
    edtFKZHMC = lineEdit(this, u"edtFKZHMC"_s, true);
    edtLXR = lineEdit(this, debit_field::Contact, true);
    edtLXDH = lineEdit(this, debit_field::Phone, true);
    auto* grid = fieldGrid(this, {{"单位公积金账号", edtUnitCode},
                                  {"单位名称", edtUnitName},
                                  {"末次汇缴月份", edtLastPayMonth},
                                  {"付款单位建行对公账号", edtFKZH},
                                  {"付款单位建行对公账户名称", edtFKZHMC},
                                  {"联系人", edtLXR},
                                  {"联系电话", edtLXDH}});
    auto* note = notes(this, u"lblNote"_s,
                       {"1、单位办理单位公积金账户注销后，委托扣款业务自动终止。",
                        "2、若单位在指定扣款日前未及时办理终止，可能会导致资金错扣情况发生。"});
    btnSubmit = MakeButton(u"btnSubmit"_s, u"提交"_s, this);
    btnExit = MakeButton(u"btnExit"_s, u"退出"_s, this);
    noAutoDefault({btnSubmit, btnExit});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 14);
    layout->addLayout(grid);
    layout->addWidget(note);
    layout->addLayout(MakeButtonRow({btnSubmit, btnExit}));
    on(btnSubmit, &QPushButton::clicked, this, &TFWTKKJY::btnSubmitClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// Passes true to LoadDebitUnit, which the other initInfo methods leave out. This is also the one
// form that shows unit_.lastPayMonth.
bool TFWTKKJY::initInfo() { return LoadDebitUnit(unit_, true) && LookUpDebitAgreement(u"查询失败："_s); }

void TFWTKKJY::FormShow()
{
    edtUnitCode->setText(unit_.unitCode);
    edtUnitName->setText(unit_.unitName);
    edtLastPayMonth->setText(unit_.lastPayMonth);
    fillAgreement(edtFKZH, edtFKZHMC, edtLXR, edtLXDH);
}

void TFWTKKJY::btnSubmitClick()
{
    const ButtonsLocked locked({btnSubmit});
    // Nothing from the form is passed on, so what the fields show has no influence on the
    // termination.
    SubmitDebitTermination();
}

// ---- TfWTKKCX

TfWTKKCX::TfWTKKCX(QWidget* owner) : zkw::ui::TForm(owner)
{
    // The field names are written out as literals because no check refers to them: this window has
    // no submission.
    setObjectName(u"fWTKKCX"_s);
    setWindowTitle(u"委托扣款信息查询"_s);
    edtUnitCode = lineEdit(this, u"edtUnitCode"_s, true);
    edtFKZH = lineEdit(this, u"edtFKZH"_s, true);
    edtFKZHMC = lineEdit(this, u"edtFKZHMC"_s, true);
    edtLXR = lineEdit(this, u"edtLXR"_s, true);
    edtLXDH = lineEdit(this, u"edtLXDH"_s, true);
    edtDWDZ = lineEdit(this, u"edtDWDZ"_s, true);
    edtDWYB = lineEdit(this, u"edtDWYB"_s, true);
    edtQYXX = lineEdit(this, u"edtQYXX"_s, true);
    edtHDFS = lineEdit(this, u"edtHDFS"_s, true);
    edtQYRQ = lineEdit(this, u"edtQYRQ"_s, true);
    auto* grid = fieldGrid(this, {{"单位公积金账号", edtUnitCode},
                                  {"付款单位建行对公账号", edtFKZH},
                                  {"付款单位建行对公账户名称", edtFKZHMC},
                                  {"联系人", edtLXR},
                                  {"联系电话", edtLXDH},
                                  {"单位地址", edtDWDZ},
                                  {"单位邮编", edtDWYB},
                                  {"签约选项", edtQYXX},
                                  {"回单方式", edtHDFS},
                                  {"签约日期", edtQYRQ}});
    btnExit = MakeButton(u"btnExit"_s, u"退出"_s, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 14);
    layout->addLayout(grid);
    layout->addLayout(MakeButtonRow({btnExit}));
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// The unit row is needed as a first step only; FormShow takes what it displays, the unit code
// included, from the agreement.
bool TfWTKKCX::initInfo() { return LoadDebitUnit(unit_) && LookUpDebitAgreement(u"查询失败："_s); }

void TfWTKKCX::FormShow()
{
    const TWTKKCX& w = WTKKCX;
    // A table of field and value pairs, so a further line needs its widget in the constructor and
    // one entry here. Values are shown as the answer holds them: the option appears as its code,
    // such as 2 in the sample, not as the text of the application's list.
    const std::pair<QLineEdit*, QString> shown[] = {
        {edtUnitCode, w.unit_code}, {edtFKZH, w.fkyhzh}, {edtFKZHMC, w.fkyhzhmc}, {edtLXR, w.lxr},
        {edtLXDH, w.lxdh},          {edtDWDZ, w.dwdz},   {edtDWYB, w.dwyb},       {edtQYXX, w.qxxx},
        {edtHDFS, w.hdfs},          {edtQYRQ, w.qyrq}};
    for (const auto& [edit, value] : shown)
        edit->setText(value);
}

// ---- TfWTCXGL

TfWTCXGL::TfWTCXGL(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(u"fWTCXGL"_s);
    setWindowTitle(u"委托扣款查询审核"_s);
    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setObjectName(u"DBGridEh1"_s);
    DBGridEh1->setReadOnly(true);
    // The titles set their marks; the list keeps the table's order.
    DBGridEh1->setSortable(true);
    DBGridEh1->setSortMode(DataGrid::SortMode::ByQuery);
    btnDownload = MakeButton(u"btnDownload"_s, u"审核单下载"_s, this);
    btnExit = MakeButton(u"btnExit"_s, u"退出"_s, this);
    noAutoDefault({btnDownload, btnExit});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGridEh1, 1);
    layout->addLayout(MakeButtonRow({btnDownload, btnExit}));
    connect(btnDownload, &QPushButton::clicked, this, [] { zkw::ui::guarded(DownloadWTKKSHB); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    resize(1160, 480);
}

// The query belongs to the data module and outlives the form, so it is closed here. The grid is
// detached first, because it still exists at this point and would otherwise be attached to a query
// being closed. DM may already be gone, in which case neither step is taken.
TfWTCXGL::~TfWTCXGL()
{
    if (DM) {
        DBGridEh1->setQuery(nullptr);
        DM->aqHJBCX.close();
    }
}

// The columns are set before the check of DM, so without a data module the window still shows its
// headings over an empty list.
void TfWTCXGL::FormShow()
{
    // The row total is spread over two footers: the caption stands under the account column and
    // the count under the next one. Type and result are stored as codes, such as 010 and True, and
    // the Codes display turns them into texts through the two tables.
    DBGridEh1->setColumns({
        {.field = u"operid"_s, .title = u"业务流水号"_s, .width = 170},
        {.field = u"unit_code"_s, .title = u"单位账号"_s, .width = 100, .footer = {FooterKind::Text, u"总记录数："_s}},
        {.field = u"fkyhzh"_s, .title = u"付款单位建行对公账号"_s, .width = 160, .footer = {FooterKind::Count, {}}},
        {.field = u"lxdh"_s, .title = u"移动电话"_s, .width = 100},
        {.field = u"lxr"_s, .title = u"联系人"_s, .width = 70},
        {.field = u"qyrq"_s, .title = u"操作日期"_s, .width = 140},
        {.field = u"type"_s, .title = u"业务类型"_s, .width = 110, .display = CellDisplay::Codes,
         .codes = DebitLogTypeTexts()},
        {.field = u"result"_s, .title = u"处理结果"_s, .width = 70, .display = CellDisplay::Codes,
         .codes = DebitLogResultTexts()},
        {.field = u"bz"_s, .title = u"备注"_s, .width = 200},
    });
    if (!DM)
        return;
    // The query is opened before the grid is attached to it. Opening it again at each showing
    // picks up submissions logged since the last one.
    OpenSql(DM->aqHJBCX, DebitLogListSql());
    DBGridEh1->setQuery(&DM->aqHJBCX);
}

// Formshots: the forms as they open, the unit from the fixture's database and the agreement from its
// answer (nothing is asked online).
template <typename Form>
std::unique_ptr<QWidget> withUnit()
{
    // The fixture must run before the unit is read, as LoadDebitUnit takes the row from its
    // database. initInfo is bypassed because it would look up the agreement; calling LoadDebitUnit
    // from outside the class is why unit_ has to be public.
    DebitFormsFixture();
    auto f = std::make_unique<Form>();
    LoadDebitUnit(f->unit_, true);
    return f;
}

ZKW_REGISTER_FORM(TfSSWTKK, 620, withUnit<TfSSWTKK>);
ZKW_REGISTER_FORM(TfWTKKSQ_Msg, 621, []() -> std::unique_ptr<QWidget> {
    DebitFormsFixture();
    // WTKKSQ is shared with the refused view below, so each of the two resets it before setting
    // its own outcome.
    WTKKSQ = {};
    WTKKSQ.bSucceed = true;
    return std::make_unique<TfWTKKSQ_Msg>();
});
ZKW_REGISTER_FORM_VIEW(TfWTKKSQ_Msg_refused, 622, []() -> std::unique_ptr<QWidget> {
    DebitFormsFixture();
    // After the reset bSucceed is false, so giving a message is enough to get the refusal layout:
    // critical icon, reason and no receipt button.
    WTKKSQ = {};
    WTKKSQ.retMsg = u"付款账户户名与单位名称不一致"_s;
    return std::make_unique<TfWTKKSQ_Msg>();
});
ZKW_REGISTER_FORM(TfWTKKXG, 623, withUnit<TfWTKKXG>);
ZKW_REGISTER_FORM(TFWTKKJY, 624, withUnit<TFWTKKJY>);
ZKW_REGISTER_FORM(TfWTKKCX, 625, withUnit<TfWTKKCX>);
ZKW_REGISTER_FORM(TfWTCXGL, 626, []() -> std::unique_ptr<QWidget> {
    DebitFormsFixture();
    // The flag lasts for the whole process, so drawing this formshot again does not insert the
    // rows a second time. The two rows differ in type, result and remark, which exercises both
    // code columns and an empty remark.
    static bool seeded = false;
    if (!seeded) {
        seeded = true;
        DM->Conn.exec(u"insert into WTKKCX_SHDCX (operid, unit_code, fkyhzh, lxdh, lxr, qyrq, type, result, bz) values "
                      "('20240612090000000001', '887460931205', '35001880000052500123', '13800138000', '刘经办', "
                      "'2024-06-12 09:00:00', '010', 'True', ''), "
                      "('20240701100000000001', '887460931205', '35001880000052500123', '13900139000', '王会计', "
                      "'2024-07-01 10:00:00', '020', 'False', '联系人有误')"_s);
    }
    return std::make_unique<TfWTCXGL>();
});
