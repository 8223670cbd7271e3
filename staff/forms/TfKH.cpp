/*
 * Takes one account opening from blank fields to submission. Showing the form resets it, after
 * which changes of account type, card type, ID number, salary or ratio adjust the fields that
 * depend on them. Saving gathers the fields into a SingleOpeningInput, checks it, and then either
 * updates the prepared row or fills the global KH and submits. EmptyData reads KH again afterwards
 * to prefill a follow-up supplementary opening. DBFormInfo selects the mode, so it must be filled
 * before the form is shown.
 */
#include "TfKH.h"

#include "AccountData.h"
#include "Amounts.h"
#include "BusinessRecords.h"
#include "CodeLists.h"
#include "DataModule.h"
#include "Edits.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "IdCard.h"
#include "Messages.h"
#include "OpeningForms.h"
#include "OpeningSubmit.h"
#include "RatioCombo.h"
#include "Records.h"
#include "SqlHelpers.h"
#include "TfConf.h"
#include "WidgetHelpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

const QString kChoose = QStringLiteral("请选择");

// Card types offered for a basic opening: resident ID card and foreigner's permanent residence card.
QStringList cardTypes()
{
    // Items keep the order of CodeList216, so the first match there becomes the default that
    // EmptyData selects with index 0.
    QStringList items;
    for (const QString& item : CodeList216)
        if (CodeOf(item) == QLatin1String("01A") || CodeOf(item) == QLatin1String("04M"))
            items << item;
    return items;
}

} // namespace

TfKH::TfKH(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("fKH"));
    setWindowTitle(QStringLiteral("账户设立"));
    ComboBox1 = new zkw::widgets::CodeCombo(this);
    DateTimePicker1 = new zkw::widgets::DateEdit(this);
    Edit3 = new QLineEdit(this);
    card_type_combobox = new zkw::widgets::CodeCombo(this);
    Edit4 = new QLineEdit(this);
    sex_combobox = new QComboBox(this);
    birth_DateTimePicker = new zkw::widgets::DateEdit(this);
    Edit5_12 = new QLineEdit(this);
    CurrencyEdit1 = new zkw::widgets::CurrencyEdit(this);
    ComboBox2 = new QComboBox(this);
    CurrencyEdit2 = new zkw::widgets::CurrencyEdit(this);
    ComboBox3 = new zkw::widgets::CodeCombo(this);
    NameWidgets({{ComboBox1, "ComboBox1"}, {DateTimePicker1, "DateTimePicker1"}, {Edit3, "Edit3"},
                 {card_type_combobox, "card_type_combobox"}, {Edit4, "Edit4"}, {sex_combobox, "sex_combobox"},
                 {birth_DateTimePicker, "birth_DateTimePicker"}, {Edit5_12, "Edit5_12"},
                 {CurrencyEdit1, "CurrencyEdit1"}, {ComboBox2, "ComboBox2"}, {CurrencyEdit2, "CurrencyEdit2"},
                 {ComboBox3, "ComboBox3"}});
    Edit3->setMaxLength(20);
    Edit4->setMaxLength(18);
    Edit5_12->setMaxLength(12);
    CurrencyEdit1->setMaximum(99999999);
    CurrencyEdit2->setMaximum(99999900);
    CurrencyEdit2->setReadOnly(true);
    DateTimePicker1->setEnabled(false);
    // The positions matter: input() reads index 1 as male and 2 as female, and Edit4Exit sets the
    // same indexes. Index 0 means nothing chosen.
    sex_combobox->addItems({kChoose, QStringLiteral("男"), QStringLiteral("女")});
    // Never placed in the grid or shown, but still filled, reset and set by the query.
    ComboBox3->hide();
    // Only characters outside ASCII, typed or pasted; the permanent residence card lifts the rule.
    nonAsciiName_ = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\\x00-\\x7e]*")), this);
    Edit3->setValidator(nonAsciiName_);

    Label1 = MakeLabel(QStringLiteral("Label1"),
                       QStringLiteral("账户设立后职工账户状态将为正常，单位需为职工正常缴存，如暂不需要为职工缴存，请勿操作账户设立。"), this);
    Label1->setWordWrap(true);
    lblHint = MakeLabel(QStringLiteral("lblHint"), QStringLiteral("建议输入的姓名与职工银行卡户名保持一致。"), this);
    lblHint->setStyleSheet(QStringLiteral("color: red"));
    lblCardType = MakeLabel(QStringLiteral("lblCardType"), QStringLiteral("证件类型："), this);
    lblSex = MakeLabel(QStringLiteral("lblSex"), QStringLiteral("性别："), this);
    lblBirth = MakeLabel(QStringLiteral("lblBirth"), QStringLiteral("出生日期："), this);
    lblAccount = MakeLabel(QStringLiteral("lblAccount"), QStringLiteral("基本公积金账号："), this);
    btnQuery = MakeButton(QStringLiteral("btnQuery"), QStringLiteral("查询"), this);
    btnSave = MakeButton(QStringLiteral("btnSave"), QStringLiteral("提交"), this);
    btnExit = MakeButton(QStringLiteral("btnExit"), QStringLiteral("退出"), this);

    auto* grid = new QGridLayout;
    const auto row = [grid](int r, int c, QLabel* label, QWidget* field) { AddGridField(grid, r, c, label, field); };
    const auto label = [this](const char* name, const char* text) {
        return MakeLabel(QString::fromLatin1(name), QString::fromUtf8(text), this);
    };
    row(0, 0, label("lblType", "账户类型："), ComboBox1);
    row(0, 1, label("lblDate", "业务日期："), DateTimePicker1);
    row(1, 0, lblCardType, card_type_combobox);
    row(1, 1, lblAccount, Edit5_12);
    grid->addWidget(btnQuery, 1, 4);
    row(2, 0, label("lblName", "姓名："), Edit3);
    row(2, 1, label("lblId", "证件号码："), Edit4);
    row(3, 0, lblSex, sex_combobox);
    row(3, 1, lblBirth, birth_DateTimePicker);
    row(4, 0, label("lblSalary", "工资收入："), CurrencyEdit1);
    row(4, 1, label("lblRatio", "缴存比例(%)："), ComboBox2);
    row(5, 0, label("lblMoney", "月缴存额："), CurrencyEdit2);
    grid->addWidget(lblHint, 6, 1, 1, 4);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 14);
    layout->addLayout(grid);
    layout->addWidget(Label1);
    layout->addLayout(MakeButtonRow({btnSave, btnExit}));

    // The activated signal comes from user choices, not from code. EmptyData and fillFromEditedRow
    // therefore call ComboBox1Click themselves after setting the type.
    on(ComboBox1, &QComboBox::activated, this, &TfKH::ComboBox1Click);
    on(card_type_combobox, &QComboBox::activated, this, &TfKH::card_type_comboboxChange);
    on(Edit4, &QLineEdit::editingFinished, this, &TfKH::Edit4Exit);
    on(CurrencyEdit1, &QLineEdit::editingFinished, this, &TfKH::CurrencyEdit1Exit);
    on(ComboBox2, &QComboBox::activated, this, &TfKH::ComboBox2Change);
    on(btnQuery, &QPushButton::clicked, this, &TfKH::btnQueryClick);
    on(btnSave, &QPushButton::clicked, this, &TfKH::btnSaveClick);
    on(btnExit, &QPushButton::clicked, this, &TfKH::btnExitClick);
    connect(Edit4, &QLineEdit::returnPressed, CurrencyEdit1, [this] { CurrencyEdit1->setFocus(); });
    for (QLineEdit* e : {static_cast<QLineEdit*>(CurrencyEdit1), static_cast<QLineEdit*>(CurrencyEdit2)})
        connect(e, &QLineEdit::returnPressed, btnSave, [this] { btnSave->setFocus(); });
}

void TfKH::FormActivate()
{
    // Must precede EmptyData, which takes the supplementary prefill path when it finds "1" here. A
    // flag left from an earlier opening would otherwise lock the new form to that person.
    KH.khBbc = QStringLiteral("0");
    setWindowTitle(DBFormInfo.FormCaption + (DBFormInfo.isZL ? QStringLiteral("（直联业务）") : QStringLiteral("（预处理业务）")));
    EmptyData();
    // The row goes in after the reset, since EmptyData would wipe it.
    if (DBFormInfo.IsEdit)
        fillFromEditedRow();
}

bool TfKH::is04M() const { return card_type_combobox->code() == QLatin1String("04M"); }

void TfKH::showForeignerFields(bool show)
{
    for (QWidget* w : std::initializer_list<QWidget*>{lblSex, sex_combobox, lblBirth, birth_DateTimePicker, lblHint})
        w->setVisible(show);
    Edit3->setValidator(show ? nullptr : nonAsciiName_);
}

void TfKH::setRatioMode(bool supplementary)
{
    FillRatioCombo(supplementary ? QStringLiteral("PrivateBL_by_UnitBL_BC") : QStringLiteral("PrivateBL_by_UnitBL_JB"),
                   ComboBox2);
}

void TfKH::EmptyData()
{
    DateTimePicker1->setDate(QDate::currentDate());
    CurrencyEdit2->setReadOnly(true);
    FillCodeCombo(ComboBox1, CodeList103);
    ComboBox1->setCurrentIndex(0);
    TUnitInfoNew unit;
    // The type can be changed only if the unit record loads and holds a non-blank supplementary
    // unit code; otherwise the choice stays on the first entry.
    ComboBox1->setEnabled(LoadUnitInfo(unit) && !unit.unit_BC.unit_code.trimmed().isEmpty());
    FillCodeCombo(ComboBox3, CodeList212, zkw::widgets::CodeCombo::Leading::PleaseChoose);
    FillCodeCombo(card_type_combobox, cardTypes());
    card_type_combobox->setCurrentIndex(0);
    // Needs the type and card lists filled above, because it reads the selected codes of both to
    // decide which fields to show.
    ComboBox1Click();
    birth_DateTimePicker->setDate(QDate::currentDate());
    sex_combobox->setCurrentIndex(0);
    showForeignerFields(false);
    // Ordinary resets end here. The flag was cleared by FormActivate, so "1" can only be seen on
    // the reset that follows a submission.
    if (KH.khBbc != QLatin1String("1"))
        return;
    // The supplementary account of the person just opened, everything but the ratio fixed.
    ComboBox1->setCode(QStringLiteral("20"));
    // This clears the person fields, so it has to run before they are filled from KH below.
    ComboBox1Click();
    ComboBox1->setEnabled(false);
    // The basic account number arrives in FtpParams.ErrorMsg, whatever its name says. Code that
    // writes to that field between the submission and this point would change the account shown.
    Edit5_12->setText(FtpParams.ErrorMsg);
    Edit3->setText(KH.Name);
    Edit4->setText(KH.CardId);
    CurrencyEdit1->setValue(FenOfText(KH.salary));
    for (QLineEdit* e : {Edit5_12, Edit3, Edit4, static_cast<QLineEdit*>(CurrencyEdit1)})
        e->setReadOnly(true);
    btnQuery->hide();
    setRatioMode(true);
    // An enabled ratio list means the user still has to choose, so the deposit starts at 0. A
    // disabled list has its ratio fixed already, and since no change event will follow, the
    // deposit is worked out here.
    CurrencyEdit2->setValue(ComboBox2->isEnabled() ? 0 : OpeningDeposit(QStringLiteral("20"), ChosenRatio(ComboBox2), CurrencyEdit1->value()));
    ComboBox3->setEnabled(false);
}

void TfKH::ComboBox1Click()
{
    const bool supplementary = ComboBox1->code() == QLatin1String("20");
    // True only for a new direct opening while connected with the opening right switched on. An
    // edit or an offline entry leaves the person fields open for typing.
    const bool newOnline = SysInfo.isConn && SysInfo.isKHZL && DBFormInfo.isZL && !DBFormInfo.IsEdit;
    // Changing the type discards whatever was entered, as the two types take their person data
    // from different places.
    Edit5_12->clear();
    Edit3->clear();
    Edit4->clear();
    CurrencyEdit1->setValue(0);
    setRatioMode(supplementary);
    if (supplementary) {
        Edit5_12->setEnabled(true);
        Edit5_12->setReadOnly(false);
        lblAccount->setEnabled(true);
        // Online, the person comes from the basic account ("查询").
        for (QLineEdit* e : {Edit3, Edit4, static_cast<QLineEdit*>(CurrencyEdit1)})
            e->setReadOnly(newOnline);
        ComboBox3->setCurrentIndex(0);
        ComboBox3->setEnabled(!newOnline);
        btnQuery->setVisible(newOnline);
        for (QWidget* w : {static_cast<QWidget*>(lblCardType), static_cast<QWidget*>(card_type_combobox)})
            w->hide();
        showForeignerFields(false);
        // Must follow showForeignerFields(false), which has just put the name validator back; a
        // supplementary name is taken without that rule.
        Edit3->setValidator(nullptr);
    } else {
        Edit5_12->setEnabled(false);
        lblAccount->setEnabled(false);
        for (QLineEdit* e : {Edit3, Edit4, static_cast<QLineEdit*>(CurrencyEdit1)})
            e->setReadOnly(false);
        ComboBox3->setCurrentIndex(0);
        ComboBox3->setEnabled(true);
        btnQuery->hide();
        lblCardType->show();
        card_type_combobox->show();
        showForeignerFields(is04M());
    }
    // The salary was set to 0 above, so this brings the deposit to 0 as well.
    recomputeDeposit(false);
}

void TfKH::card_type_comboboxChange()
{
    // A number typed for one card type is not carried over to another, and the birth date that may
    // have come from it is reset too.
    Edit4->clear();
    birth_DateTimePicker->setDate(QDate::currentDate());
    showForeignerFields(is04M());
}

void TfKH::Edit4Exit()
{
    const QString id = Edit4->text().trimmed();
    // Sex and birth date are derived only from an 18-character number on a 04M card. Other lengths
    // leave both fields for manual entry.
    if (!is04M() || id.size() != 18)
        return;
    const QString sex = Id18SexBit(id);
    const QDate birth = QDate::fromString(IdBirthDateDashed(id), QStringLiteral("yyyy-MM-dd"));
    // Both parts must be readable before either field changes. A number whose date part reads
    // 1990-02-30 gives an invalid QDate, so the user's own entries stay.
    if ((sex != QLatin1String("1") && sex != QLatin1String("0")) || !birth.isValid())
        return;
    sex_combobox->setCurrentIndex(sex == QLatin1String("1") ? 1 : 2);
    birth_DateTimePicker->setDate(birth);
}

void TfKH::recomputeDeposit(bool zeroWithoutRatio)
{
    // A zero salary always gives a zero deposit, and a chosen ratio gives the computed one. With a
    // salary but no ratio the flag decides: ComboBox2Change passes true and clears the old amount,
    // while the other callers pass false and leave it standing.
    const std::optional<int> ratio = ChosenRatio(ComboBox2);
    if (CurrencyEdit1->value() == 0)
        CurrencyEdit2->setValue(0);
    else if (ratio)
        CurrencyEdit2->setValue(OpeningDeposit(ComboBox1->code(), ratio, CurrencyEdit1->value()));
    else if (zeroWithoutRatio)
        CurrencyEdit2->setValue(0);
}

void TfKH::CurrencyEdit1Exit() { recomputeDeposit(false); }

void TfKH::ComboBox2Change() { recomputeDeposit(true); }

void TfKH::btnQueryClick()
{
    if (Edit5_12->text().trimmed().isEmpty()) {
        ShowError(QStringLiteral("请输入基本公积金账号！"));
        Edit5_12->setFocus();
        return;
    }
    const std::optional<BasicAccountRow> basic = FindNormalBasicAccount(Edit5_12->text());
    if (!basic) {
        ShowError(QStringLiteral("未查询到该公积金账户信息，请重新下载职工账户信息后，确认该职工基本公积金账户已在单位内且状态正常！"));
        return;
    }
    Edit3->setText(basic->name);
    Edit4->setText(basic->idNumber);
    CurrencyEdit1->setValue(basic->salaryFen);
    ComboBox3->setCode(basic->permanentResidence);
    // Setting the salary from code does not raise editingFinished, so the deposit is recomputed
    // here. Without a ratio it waits for ComboBox2Change.
    if (ChosenRatio(ComboBox2))
        recomputeDeposit(false);
}

SingleOpeningInput TfKH::input() const
{
    SingleOpeningInput in;
    in.zhlx = ComboBox1->code();
    in.name = Edit3->text();
    // Card type is filled for type "10" only, and sex and birth date only for a 04M card within
    // it. In the other cases they keep their defaults, so values left in hidden widgets do not
    // reach the submission.
    if (in.zhlx == QLatin1String("10")) {
        in.cardType = card_type_combobox->code();
        if (in.cardType == QLatin1String("04M")) {
            // Index 1 becomes "110" and index 2 becomes "220"; an untouched list gives an empty
            // string.
            in.sex = sex_combobox->currentIndex() == 1 ? QStringLiteral("110")
                     : sex_combobox->currentIndex() == 2 ? QStringLiteral("220") : QString();
            in.birthDate = birth_DateTimePicker->date();
        }
    }
    in.idNumber = Edit4->text();
    in.basicAccount = Edit5_12->text();
    in.salaryFen = CurrencyEdit1->value();
    in.ratio = ChosenRatio(ComboBox2);
    in.openingDate = DateTimePicker1->date();
    in.depositFen = CurrencyEdit2->value();
    return in;
}

void TfKH::btnSaveClick()
{
    SingleOpeningInput in = input();
    const CheckResult check = CheckSingleOpening(in);
    // The name is written back even when the check fails, so the field shows the text that was
    // actually checked. The deposit follows only after success.
    Edit3->setText(in.name);
    if (!check.ok) {
        FocusNamed(this, check.field);
        return;
    }
    CurrencyEdit2->setValue(in.depositFen);
    // Only an edit closes the form. After a new opening it stays open, already reset by SaveData
    // for the next person.
    if (SaveData(in) && DBFormInfo.IsEdit)
        accept();
}

bool TfKH::SaveData(const SingleOpeningInput& in)
{
    if (DBFormInfo.IsEdit) {
        zkw::db::Query* rowData = DBFormInfo.Data;
        // The ID and account are read from the row as it was before the edit, because the user may
        // have changed both on the form and the update still has to find the old record.
        const QString oldId = rowData ? rowData->fieldByName(QStringLiteral("id_card_num")).asString() : QString();
        const QString oldAccount = rowData ? rowData->fieldByName(QStringLiteral("pri_account")).asString() : QString();
        UpdatePreparedOpening(in, oldId, oldAccount);
        return true; // the form closes either way
    }
    // Start from a blank record: card type, sex and birth date are assigned only in some cases,
    // and those of the previous person would otherwise remain.
    KH = TKH{};
    KH.Money = FenShortText(in.depositFen);
    KH.salary = FenShortText(in.salaryFen);
    KH.grade = ComboBox2->currentText().trimmed();
    KH.Name = in.name;
    KH.Account = in.basicAccount.trimmed();
    KH.ZHLX = in.zhlx;
    KH.CardId = in.idNumber;
    if (in.zhlx == QLatin1String("10")) {
        KH.cardType = in.cardType;
        if (in.cardType == QLatin1String("04M")) {
            KH.birthDate = in.birthDate.toString(QStringLiteral("yyyy-MM-dd"));
            KH.sex = in.sex;
        }
    }
    // One submission at a time: the buttons stay disabled until the centre has answered.
    btnSave->setEnabled(false);
    btnExit->setEnabled(false);
    // The destructor re-enables both buttons on every way out of the function, including the early
    // return and an exception.
    struct Restore {
        TfKH* f;
        ~Restore()
        {
            f->btnSave->setEnabled(true);
            f->btnExit->setEnabled(true);
        }
    } restore{this};
    const QDate date = in.openingDate;
    // The callback shows the confirmation window and reports the user's answer through KH.khconf.
    // If the submission returns false, the fields stay as typed and can be sent again.
    if (!SubmitSingleOpening([this, date] {
            TfConf conf(this, date);
            RunChild(conf);
            return KH.khconf;
        }))
        return false;
    // Comes after the submission because khBbc may by now be "1", in which case this loads the
    // same person for the supplementary account instead of blanking the form.
    EmptyData();
    return true;
}

void TfKH::fillFromEditedRow()
{
    zkw::db::Query* rowData = DBFormInfo.Data;
    // Without a current row the form simply stays blank.
    if (!rowData || !rowData->active() || rowData->isEmpty())
        return;
    const auto text = [rowData](const char* field) {
        // A column the query does not have reads as empty text instead of being looked up.
        return rowData->hasField(QString::fromLatin1(field)) ? rowData->fieldByName(QString::fromLatin1(field)).asString().trimmed()
                                                          : QString();
    };
    // The type comes first: its handler clears the person fields and loads the matching ratio
    // list, which the search for the row's ratio below depends on.
    if (ComboBox1->setCode(text("zhlx")))
        ComboBox1Click();
    Edit3->setText(text("name"));
    Edit4->setText(text("id_card_num"));
    if (ComboBox1->code() == QLatin1String("20"))
        Edit5_12->setText(text("pri_account"));
    CurrencyEdit1->setValue(FenOfText(text("salary")));
    const int ratio = ComboBox2->findText(text("proportion"));
    // findText returns -1 for a ratio that is not listed; neither that nor the first entry changes
    // the selection.
    if (ratio > 0)
        ComboBox2->setCurrentIndex(ratio);
    recomputeDeposit(false);
}

void TfKH::btnExitClick() { reject(); }

ZKW_REGISTER_FORM(TfKH, 305, []() -> std::unique_ptr<QWidget> {
    OpeningFormshotUnit();
    DBFormInfo.FormCaption = QStringLiteral("账户设立");
    DBFormInfo.isZL = true;
    return std::make_unique<TfKH>(); // reset when shown
});
