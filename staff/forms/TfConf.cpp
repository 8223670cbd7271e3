/*
 * Shows the data held in the global KH for a last check and records the user's answer in
 * KH.khconf. The constructor builds the labels, then FormCreate copies KH into them, so KH must be
 * filled before the window is created; later changes to it don't appear. The confirm button sets
 * khconf to true and accepts, the cancel button sets it to false and rejects.
 */
#include "TfConf.h"

#include "BusinessRecords.h"
#include "CodeLists.h"
#include "FormParts.h"
#include "FormRegistry.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

TfConf::TfConf(QWidget* owner, const QDate& openingDate) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("fConf"));
    setWindowTitle(QStringLiteral("核对信息"));
    auto* grid = new QGridLayout;
    // Each row holds the address of a label member, so the loop below creates the label and stores
    // it in that member. A new row needs nothing more than an entry here.
    const struct {
        QLabel** value;
        const char* name;
        const char* caption;
    } rows[] = {{&lblZHLX, "lblZHLX", "账户类型："},  {&lblDate, "lblDate", "业务日期："},
                {&lblName, "lblName", "姓名："},      {&lblCardId, "lblCardId", "身份证号："},
                {&lblAccount, "lblAccount", "公积金账号："}, {&lblSalary, "lblSalary", "工资收入："},
                {&lblGrade, "lblGrade", "缴存比例："}, {&lblMoney, "lblMoney", "月缴存额："},
                {&lblHuji, "lblHuji", "户籍："}};
    int r = 0;
    for (const auto& row : rows) {
        // The "_cap" suffix gives the caption a name of its own; the lookup of lblHuji_cap further
        // down depends on it.
        QLabel* caption = MakeLabel(QString::fromLatin1(row.name) + QStringLiteral("_cap"), QString::fromUtf8(row.caption), this);
        *row.value = MakeLabel(QString::fromLatin1(row.name), QString(), this);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(caption, r, 0);
        grid->addWidget(*row.value, r, 1);
        ++r;
    }
    // The household code is not collected by this system.
    lblHuji->hide();
    // The caption has no member, so it is found by name. Both parts are hidden, or a caption
    // without a value would remain.
    findChild<QLabel*>(QStringLiteral("lblHuji_cap"))->hide();
    Label9 = MakeLabel(QStringLiteral("Label9"), QStringLiteral("直联业务，提交正式受理，请仔细核对以上信息，您是否确认提交？"), this);
    Label9->setStyleSheet(QStringLiteral("color: red"));
    btnSave = MakeButton(QStringLiteral("btnSave"), QStringLiteral("确认"), this);
    btnExit = MakeButton(QStringLiteral("btnExit"), QStringLiteral("取消"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnExit);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(30, 20, 30, 16);
    layout->addLayout(grid);
    layout->addSpacing(10);
    layout->addWidget(Label9);
    layout->addLayout(buttons);
    on(btnSave, &QPushButton::clicked, this, &TfConf::btnSaveClick);
    on(btnExit, &QPushButton::clicked, this, &TfConf::btnExitClick);
    // Runs last because it writes to labels that exist only after the loop above.
    FormCreate(openingDate);
}

void TfConf::FormCreate(const QDate& openingDate)
{
    // Starts as not confirmed, so a window closed by any way other than the confirm button can't
    // leave an earlier true behind.
    KH.khconf = false;
    lblZHLX->setText(TextOfCode(CodeList103, KH.ZHLX));
    lblDate->setText(openingDate.toString(QStringLiteral("yyyy-MM-dd")));
    lblName->setText(KH.Name);
    lblCardId->setText(KH.CardId);
    // Only type "20" already has an account number to show; for other types the text says that it
    // is generated after submission.
    lblAccount->setText(KH.ZHLX == QLatin1String("20") ? KH.Account : QStringLiteral("提交后生成"));
    lblSalary->setText(KH.salary);
    // Salary and amount appear exactly as stored in KH, while the ratio gets a percent sign: "12"
    // becomes "12%".
    lblGrade->setText(KH.grade + u'%');
    lblMoney->setText(KH.Money);
    lblHuji->setText(KH.huji);
}

void TfConf::btnSaveClick()
{
    // Set before accept() so that the answer is in place when the dialog's finishing signals reach
    // their receivers.
    KH.khconf = true;
    accept();
}

// Esc ends here too (QDialog::reject).
void TfConf::btnExitClick()
{
    KH.khconf = false;
    reject();
}

ZKW_REGISTER_FORM(TfConf, 310, []() -> std::unique_ptr<QWidget> {
    // Starts from an empty record so that nothing from another form's sample shows here, and is
    // filled before the constructor reads it.
    KH = TKH{};
    KH.ZHLX = QStringLiteral("10");
    KH.Name = QStringLiteral("赵六");
    KH.CardId = QStringLiteral("440305199202291231");
    KH.salary = QStringLiteral("6000.5");
    KH.grade = QStringLiteral("12");
    KH.Money = QStringLiteral("1440");
    return std::make_unique<TfConf>(nullptr, QDate(2024, 6, 15));
});
