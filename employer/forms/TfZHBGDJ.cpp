/*
 * Registers a change of deposit branch, either as a new entry or as an edit of a stored one. When
 * the form is shown, FormShow reads the globals DWZHBG and ZHBG to fill the fields. Both printing
 * and saving then take the fields through input() and go on only if CheckData passes. Callers have
 * to set the globals before the form is shown.
 */
#include "TfZHBGDJ.h"

#include "BusinessRecords.h"
#include "EmployerFormsFixture.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "RegistrationPrints.h"
#include "UnitRegistrations.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfZHBGDJ::TfZHBGDJ(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(u"fZHBGDJ"_s);
    setWindowTitle(u"缴存网点变更登记"_s);
    namespace f = branch_change_field;
    auto* grid = new QGridLayout;
    int row = 0;
    // name.mid(3) drops the "edt" prefix, so edtCorpName gets the label lblCorpName.
    const auto edit = [&](const QString& name, const char* caption, int maxLength, bool readOnly = false) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setMaxLength(maxLength);
        e->setReadOnly(readOnly);
        AddGridField(grid, row++, 0, MakeLabel(u"lbl"_s + name.mid(3), QString::fromUtf8(caption), this), e);
        return e;
    };
    edtCorpName = edit(u"edtCorpName"_s, "单  位  名  称：", 40, true);
    edtCorpAcco = edit(u"edtCorpAcco"_s, "单位公积金帐号：", 20, true);
    // From here on the object names come from shared constants: CheckData passes the name of a
    // failing field to FocusNamed, so these names must match those the check reports.
    edtOrgCode = edit(f::OrgCode, "组织机构代码：", 20);
    edtFormerPayBank = edit(f::FormerBank, "变更前缴存支行：", 20);
    edtNewlyPayBank = edit(f::NewBank, "变更后缴存支行：", 20);
    edtAddr = edit(f::Address, "联  系  地  址：", 40);
    edtPostCode = edit(f::PostCode, "邮  政  编  码：", 6);
    edtLinkMan = edit(f::LinkMan, "联   系   人  ：", 8);
    edtTel = edit(f::Telephone, "电          话：", 20);
    grid->setColumnMinimumWidth(1, 300);
    SetDigitsOnly(edtPostCode);

    btnPrint = MakeButton(u"btnPrint"_s, u"登记表"_s, this);
    btnSave = MakeButton(u"btnSave"_s, u"保存"_s, this);
    btnExit = MakeButton(u"btnExit"_s, u"退出"_s, this);
    // Enter moves on through the fields; it presses no button.
    for (QPushButton* b : {btnPrint, btnSave, btnExit})
        b->setAutoDefault(false);
    const QList<QLineEdit*> order = {edtOrgCode, edtFormerPayBank, edtNewlyPayBank, edtAddr, edtPostCode, edtLinkMan, edtTel};
    // Seven fields give six links; Enter in the last one, the telephone, leads nowhere.
    for (int i = 0; i + 1 < order.size(); ++i)
        connect(order[i], &QLineEdit::returnPressed, order[i + 1], [next = order[i + 1]] { next->setFocus(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 14);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(MakeButtonRow({btnPrint, btnSave, btnExit}));

    on(btnPrint, &QPushButton::clicked, this, &TfZHBGDJ::btnPrintClick);
    on(btnSave, &QPushButton::clicked, this, &TfZHBGDJ::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

BranchChangeInput TfZHBGDJ::input() const
{
    // The values are matched by position. They are all text, so a swapped pair would compile and
    // end up in the wrong field.
    return {edtOrgCode->text(), edtFormerPayBank->text(), edtNewlyPayBank->text(), edtAddr->text(),
            edtPostCode->text(), edtLinkMan->text(), edtTel->text()};
}

void TfZHBGDJ::FormShow()
{
    // A new entry skips this, and its fields start blank.
    if (DWZHBG.isUpdate) {
        const BranchChangeInput stored = BranchChangeOfRecord();
        edtFormerPayBank->setText(stored.formerBank);
        edtNewlyPayBank->setText(stored.newBank);
        edtPostCode->setText(stored.postCode);
        edtAddr->setText(stored.address);
        edtOrgCode->setText(stored.orgCode);
        edtLinkMan->setText(stored.linkMan);
        edtTel->setText(stored.telephone);
    }
    // On failure the unit's name and account stay blank, while stored values set above remain. On
    // success the organisation code from ZHBG replaces the stored one, so the order of the two
    // steps decides which code is shown.
    if (!LoadBranchChangeUnit())
        return;
    edtCorpName->setText(ZHBG.CorpName);
    edtCorpAcco->setText(ZHBG.CorpAcco);
    edtOrgCode->setText(ZHBG.OrgCode);
    edtOrgCode->setFocus();
}

// Moves the focus to the field that failed, so callers need only stop on false.
bool TfZHBGDJ::CheckData()
{
    const CheckResult r = CheckBranchChange(input());
    if (!r.ok)
        FocusNamed(this, r.field);
    return r.ok;
}

void TfZHBGDJ::btnPrintClick()
{
    // The order matters: FillBranchChange runs only on checked input, and the print call, which
    // takes no arguments, runs only once the filling has succeeded.
    if (!CheckData() || !FillBranchChange(input()))
        return;
    PrintBranchChangeRegistration();
}

void TfZHBGDJ::btnSaveClick()
{
    if (!CheckData())
        return;
    SaveBranchChange(input());
}

ZKW_REGISTER_FORM(TfZHBGDJ, 610, []() -> std::unique_ptr<QWidget> {
    EmployerFormsFixture();
    // Clears what an earlier edit may have left, so that the form opens as a new entry.
    DWZHBG = {};
    return std::make_unique<TfZHBGDJ>(); // filled when shown
});
ZKW_REGISTER_FORM_VIEW(TfZHBGDJ_edit, 611, []() -> std::unique_ptr<QWidget> {
    EmployerFormsFixture();
    // Emptied first, so that members not set below hold no values from an earlier form. DWZHBG is
    // then marked as an update, which sends FormShow down its edit path.
    ZHBG = {};
    ZHBG.FormerPayBank = u"工行文一支行"_s;
    ZHBG.NewlyPayBank = u"建行文二支行"_s;
    ZHBG.PostCode = u"310012"_s;
    ZHBG.Addr = u"岷安市文一路1号"_s;
    ZHBG.Dept = u"财务部"_s;
    ZHBG.LinkMan = u"刘经办"_s;
    ZHBG.L_Tel = u"0571-88886666"_s;
    DWZHBG = {u"20240301101500000001"_s, true};
    return std::make_unique<TfZHBGDJ>();
});
