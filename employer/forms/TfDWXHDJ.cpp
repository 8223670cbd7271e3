/*
 * Collects the details of a closing account in one dialog and hands them to the printing code. The
 * constructor builds the grid and fills it from DefaultClosingRegistration. From then on the
 * widgets are the form's only record. A click on the print button reads them back through input(),
 * passes the result to FillClosingRegistration and then prints, so what the user has edited is
 * what gets printed.
 */
#include "TfDWXHDJ.h"

#include "Edits.h"
#include "EmployerFormsFixture.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "RegistrationPrints.h"
#include "UnitRegistrations.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfDWXHDJ::TfDWXHDJ(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(u"fDWXHDJ"_s);
    setWindowTitle(u"单位账户销户登记"_s);
    auto* grid = new QGridLayout;
    int row = 0;
    // Adds the next grid row. name + 3 drops the three-letter prefix, so "edtZip" gets a label
    // named "lblZip"; a field name therefore needs a prefix of exactly three letters.
    const auto place = [&](const char* name, const char* caption, QWidget* field) {
        field->setObjectName(QString::fromLatin1(name));
        AddGridField(grid, row++, 0, MakeLabel(u"lbl"_s + QString::fromLatin1(name + 3), QString::fromUtf8(caption), this),
                     field);
    };
    const auto edit = [&](const char* name, const char* caption, int maxLength, bool readOnly = false) {
        auto* e = new QLineEdit(this);
        e->setMaxLength(maxLength);
        e->setReadOnly(readOnly);
        place(name, caption, e);
        return e;
    };
    edtCompany = edit("edtCompany", "单位名称", 100, true);
    edtAccount = edit("edtAccount", "公积金帐号", 20, true);
    edtSuppAccount = edit("edtSuppAccount", "补充公积金帐号", 20, true);
    edtOrgCode = edit("edtOrgCode", "组织机构代码", 9);
    edtAddress = edit("edtAddress", "单位地址", 20);
    edtZip = edit("edtZip", "邮政编码", 6);
    edtContactMan = edit("edtContactMan", "联系人", 8);
    edtTelephone = edit("edtTelephone", "联系电话", 13);
    edtReason = edit("edtReason", "销户原因", 12);
    dtpWithdrawDay = new zkw::widgets::DateEdit(this);
    place("dtpWithdrawDay", "单位撤销日", dtpWithdrawDay);
    grid->setColumnMinimumWidth(1, 260);

    btnPrint = MakeButton(u"btnPrint"_s, u"登记表"_s, this);
    btnExit = MakeButton(u"btnExit"_s, u"退出"_s, this);
    // An auto-default button in a dialog is pressed by Enter, which would print while the user is
    // only moving between fields.
    for (QPushButton* b : {btnPrint, btnExit})
        b->setAutoDefault(false);
    const QList<QLineEdit*> order = {edtOrgCode, edtAddress, edtZip, edtContactMan, edtTelephone, edtReason};
    // Stops one short of the end: six fields give five links, and the last field leads to the date
    // below.
    for (int i = 0; i + 1 < order.size(); ++i)
        connect(order[i], &QLineEdit::returnPressed, order[i + 1], [next = order[i + 1]] { next->setFocus(); });
    connect(edtReason, &QLineEdit::returnPressed, dtpWithdrawDay, [this] { dtpWithdrawDay->setFocus(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 14);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(MakeButtonRow({btnPrint, btnExit}));

    on(btnPrint, &QPushButton::clicked, this, &TfDWXHDJ::btnPrintClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);

    zkw::ui::guarded([this] {
        // The closing reason is not filled in and starts blank. setText cuts a text at the field's
        // maxLength, so a 25-character address shows its first 20 characters.
        const ClosingRegistration r = DefaultClosingRegistration();
        edtCompany->setText(r.company);
        edtAccount->setText(r.account);
        edtSuppAccount->setText(r.suppAccount);
        dtpWithdrawDay->setDate(r.withdrawDay);
        edtAddress->setText(r.address);
        edtOrgCode->setText(r.orgCode);
        edtContactMan->setText(r.linkMan);
        edtTelephone->setText(r.telephone);
        edtZip->setText(r.postCode);
    });
    edtOrgCode->setFocus();
}

ClosingRegistration TfDWXHDJ::input() const
{
    ClosingRegistration r;
    r.company = edtCompany->text();
    r.account = edtAccount->text();
    r.suppAccount = edtSuppAccount->text();
    r.orgCode = edtOrgCode->text();
    r.address = edtAddress->text();
    r.postCode = edtZip->text();
    r.linkMan = edtContactMan->text();
    r.telephone = edtTelephone->text();
    r.reason = edtReason->text();
    r.withdrawDay = dtpWithdrawDay->date();
    return r;
}

void TfDWXHDJ::btnPrintClick()
{
    // Has to come first, as the print call takes no data of its own.
    FillClosingRegistration(input());
    PrintAccountClosingRegistration();
}

// The fixture runs before the form is made because the constructor already loads the defaults.
ZKW_REGISTER_FORM(TfDWXHDJ, 613, []() -> std::unique_ptr<QWidget> {
    EmployerFormsFixture();
    return std::make_unique<TfDWXHDJ>();
});
