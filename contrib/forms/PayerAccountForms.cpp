/*
 * Lets the user enter a new payer account and choose which stored account it replaces. In the
 * entry window, picking a bank fills in the clearing number, and confirming passes the typed row
 * to CheckPayerInput; the window is accepted only when no fault comes back. The replacement window
 * offers up to three stored accounts and leaves the choice in account, which stays empty on
 * cancel. It is installed at program start as the ChoosePayerAccountToReplace callback, so code
 * that stores an account can ask for it without knowing the window.
 */
#include "PayerAccountForms.h"

#include "AccountData.h"
#include "CodeLists.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "Interaction.h"
#include "DataModule.h"
#include "Messages.h"
#include "PayFormshotData.h"
#include "ServerIni.h"
#include "TextUtils.h"
#include "WebUtils.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The centre's page on the debit agreement, a setting of SvrInf.ini.
QString debitAgreementUrl() { return ReadServerIniValue(QStringLiteral("DebitAgreementUrl")); }

} // namespace

TfHBJZHXX::TfHBJZHXX(QWidget* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("TfHBJZHXX"));
    setWindowTitle(QStringLiteral("新增支付银行信息"));
    Edit1 = new QLineEdit(this);
    Edit1->setMaxLength(32);
    ComboBox1 = new QComboBox(this);
    Edit2 = new QLineEdit(this);
    // Filled from the chosen bank through ClearingNumberOfBank, never typed.
    Edit2->setReadOnly(true);
    Edit3 = new QLineEdit(this);
    Edit3->setMaxLength(50);
    Edit3->setToolTip(QStringLiteral("请填写与付款账号对应的户名。"));
    Edit4 = new QLineEdit(this);
    Edit4->setMaxLength(9);
    // CheckInput passes the field name of a fault to FocusNamed, so these names have to match the
    // ones CheckPayerInput returns.
    NameWidgets({{Edit1, "Edit1"}, {ComboBox1, "ComboBox1"}, {Edit2, "Edit2"}, {Edit3, "Edit3"}, {Edit4, "Edit4"}});
    LabelBoc = MakeLabel(QStringLiteral("LabelBoc"),
                         QStringLiteral("2020年8月15日前与中国银行签订网上代扣协议的单位，付款账号前需加5个0；"
                                        "该日起签订的单位无需加0。"),
                         this);
    LabelBoc->setWordWrap(true);
    LabelBoc->setStyleSheet(QStringLiteral("color: red"));
    LabelBoc->setVisible(false);
    LabelLink = MakeLinkLabel(QStringLiteral("LabelLink"), QStringLiteral("详细流程请查看"), this);
    BitBtn1 = MakeButton(QStringLiteral("BitBtn1"), QStringLiteral("确定"), this);
    BitBtn2 = MakeButton(QStringLiteral("BitBtn2"), QStringLiteral("取消"), this);
    BitBtn1->setDefault(true);

    auto* form = new QFormLayout;
    // Puts the field and its optional hint on one line; the stretch of 1 gives the spare width to
    // the field.
    const auto row = [&](const QString& label, QWidget* field, const QString& hint) {
        auto* line = new QHBoxLayout;
        line->addWidget(field, 1);
        if (!hint.isEmpty())
            line->addWidget(new QLabel(hint, this));
        form->addRow(label, line);
    };
    row(QStringLiteral("付款账号"), Edit1, QStringLiteral("请与签约银行留存信息保持一致"));
    row(QStringLiteral("付款银行名称"), ComboBox1, QStringLiteral("无需选择到支行"));
    row(QStringLiteral("开户行清算行号"), Edit2, {});
    row(QStringLiteral("付款方户名"), Edit3, QStringLiteral("请填写与付款账号对应的户名"));
    row(QStringLiteral("组织机构代码"), Edit4, {});
    auto* notes = new QLabel(
        QStringLiteral("    单位需填妥《全国综合业务服务平台委托付款授权书(岷安公积金专用)》到开户行申请代扣登记，方能成功网上支付。\n"
                       "    单位填写的付款方户名需与在资金账户开户行的名称保持一致，单位名称中含有括号、字母等特殊字符的单位尤其要注意"
                       "与银行确认括号全半角、字体等情况，如填写不一致，可能会因账户名称不匹配而造成缴存失败。 \n"
                       "    单位填写的付款账号如有空格，可能会造成业务失败。"),
        this);
    notes->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(notes);
    layout->addWidget(LabelLink);
    layout->addLayout(form);
    layout->addWidget(LabelBoc);
    layout->addLayout(MakeButtonRow({BitBtn1, BitBtn2}));
    resize(560, 380);

    // activated fires only on a choice by the user, so setting the index in code does not run
    // ComboBox1Change.
    on(ComboBox1, &QComboBox::activated, this, &TfHBJZHXX::ComboBox1Change);
    on(BitBtn1, &QPushButton::clicked, this, &TfHBJZHXX::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // The address is read from the settings at the click, not when the window is built.
    connect(LabelLink, &QLabel::linkActivated, this,
            [] { zkw::ui::guarded([] { OpenCentreLink(debitAgreementUrl()); }); });
    // Comes last because it fills and focuses widgets created above.
    FormShow();
}

void TfHBJZHXX::FormShow()
{
    ComboBox1->clear();
    ComboBox1->addItems(PayerBankNames());
    // Adding items to an empty box selects the first one; -1 undoes that, so that the user has to
    // pick a bank.
    ComboBox1->setCurrentIndex(-1);
    Edit1->setFocus();
}

void TfHBJZHXX::ComboBox1Change()
{
    Edit2->setText(ClearingNumberOfBank(ComboBox1->currentText()));
    // Matches the name anywhere in the entry; "中国建设银行" does not match, as the four characters are
    // not adjacent there.
    LabelBoc->setVisible(ComboBox1->currentText().contains(QStringLiteral("中国银行")));
}

// The values go in by position: the holder's name in Edit3 comes before the clearing number in
// Edit2, the reverse of the rows on screen. The last member stays empty.
PayerRow TfHBJZHXX::typed() const
{
    return {Edit1->text(), ComboBox1->currentText(), Edit3->text(), Edit2->text(), Edit4->text(), {}};
}

// An empty result from CheckPayerInput means the row is fine. Otherwise the message is shown, the
// bank is dropped if the fault asks for it, and the cursor goes to the field at fault.
bool TfHBJZHXX::CheckInput()
{
    const auto fault = CheckPayerInput(typed());
    if (!fault)
        return true;
    ShowError(fault->message);
    if (fault->clearBank) {
        // Resetting the index does not run ComboBox1Change, so the clearing number of the dropped
        // bank has to be cleared separately.
        ComboBox1->setCurrentIndex(-1);
        Edit2->clear();
    }
    FocusNamed(this, fault->field);
    return false;
}

void TfHBJZHXX::BitBtn1Click()
{
    // Looks the number up once more if it is still empty, before the row is checked; a number
    // already there is kept.
    if (Edit2->text().isEmpty())
        Edit2->setText(ClearingNumberOfBank(ComboBox1->currentText()));
    if (CheckInput())
        accept();
}

TfDeleteHBJInfo::TfDeleteHBJInfo(QWidget* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("TfDeleteHBJInfo"));
    setWindowTitle(QStringLiteral("汇补缴账户管理"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeLabel(QStringLiteral("Label1"),
                                QStringLiteral("请在下列账号中选择1个进行替换。\n点击[返回]将放弃保存本次交易的支付账号信息。"), this));
    for (int i = 0; i < 3; ++i) {
        // All three share this window as parent, so Qt lets only one be checked.
        RadioButtons[i] = new QRadioButton(this);
        RadioButtons[i]->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
        layout->addWidget(RadioButtons[i]);
    }
    BitBtn1 = MakeButton(QStringLiteral("BitBtn1"), QStringLiteral("替换"), this);
    BitBtn2 = MakeButton(QStringLiteral("BitBtn2"), QStringLiteral("取消"), this);
    layout->addLayout(MakeButtonRow({BitBtn1, BitBtn2}));
    on(BitBtn1, &QPushButton::clicked, this, &TfDeleteHBJInfo::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // Without a database there is no account list to read; the window is then built with
    // unlabelled buttons.
    if (DM)
        FormShow();
}

void TfDeleteHBJInfo::FormShow()
{
    account.clear();
    const QStringList accounts = PayerAccountList();
    for (int i = 0; i < 3; ++i) {
        // value(i) gives an empty text past the end of the list. With two accounts, i = 2 gets no
        // text and is hidden; accounts beyond the third are not offered.
        RadioButtons[i]->setText(accounts.value(i));
        RadioButtons[i]->setVisible(i < accounts.size());
    }
}

// With no button checked, account keeps the empty string from FormShow, the same result as
// cancelling.
void TfDeleteHBJInfo::BitBtn1Click()
{
    for (QRadioButton* r : RadioButtons)
        if (r->isChecked())
            account = r->text();
    accept();
}

// The replacement dialog of SavePayerAccount, whichever screen stores a payment's account.
static const bool g_replacementInstalled = [] {
    // Each call builds a new dialog, whose constructor reads the current accounts. An empty return
    // means that none was chosen.
    ChoosePayerAccountToReplace = [] {
        TfDeleteHBJInfo dialog;
        dialog.ShowModal();
        return dialog.account;
    };
    return true;
}();

ZKW_REGISTER_FORM(TfHBJZHXX, 522, []() -> std::unique_ptr<QWidget> { return std::make_unique<TfHBJZHXX>(); });
ZKW_REGISTER_FORM(TfDeleteHBJInfo, 523, []() -> std::unique_ptr<QWidget> {
    // Made before the window, because the window's constructor lists the accounts only if DM is
    // set.
    QObject* data = MakePayFormshotData();
    // Together with the account the fixture inserts, these two give three, enough to show all
    // three buttons.
    DM->Conn.exec(QStringLiteral("insert into EX_HBJZFZH (account, bankname) values ('6222020200112233', '中国工商银行'), "
                                 "('00000123456789', '中国银行')"));
    auto w = std::make_unique<TfDeleteHBJInfo>();
    // From here on the window owns the fixture and takes it along when it is destroyed.
    data->setParent(w.get());
    return w;
});
