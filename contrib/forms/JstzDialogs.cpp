// The small dialogs of the base-adjustment work list: the staff search, the staff who cannot be adjusted
// and the notice shown when a lowered ratio is chosen.

#include "JstzDialogs.h"

#include "BusinessRecords.h"
#include "CodeLists.h"
#include "DataGrid.h"
#include "DataModule.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "Interaction.h"
#include "Jstz.h"
#include "Records.h"
#include "ServerIni.h"
#include "SqlHelpers.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace zkw::widgets;

// ---- the staff search ----

TfCXYG::TfCXYG(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("fCXYG"));
    setWindowTitle(QStringLiteral("人员查找"));
    // Makes a named field with an upper limit on its length; the limits are counted in characters.
    auto edit = [this](const char* name, int maxLength) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(maxLength);
        return e;
    };
    edEmpId = edit("edEmpId", 6);
    // Nine characters, because btnFindClick adds the three-digit part itself to reach a
    // twelve-digit account.
    edAccount = edit("edAccount", 9);
    edName = edit("edName", 8);
    cbState = new QComboBox(this);
    cbState->setObjectName(QStringLiteral("cbState"));
    // The empty first item means "any state"; btnFindClick tests for an index above 0 for this
    // reason.
    cbState->addItem(QString());
    for (const QString& item : CodeList103)
        if (!CodeOf(item).trimmed().isEmpty())
            cbState->addItem(item);
    btnFind = MakeButton(QStringLiteral("btnFind"), QStringLiteral("查找"), this);
    btnExit = MakeButton(QStringLiteral("btnExit"), QStringLiteral("退出"), this);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("工号"), edEmpId);
    fields->addRow(QStringLiteral("账号"), edAccount);
    fields->addRow(QStringLiteral("[%]姓 名"), edName);
    fields->addRow(QStringLiteral("账户状态"), cbState);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(MakeButtonRow({btnFind, btnExit}));
    on(btnFind, &QPushButton::clicked, this, &TfCXYG::btnFindClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TfCXYG::shown() { edEmpId->setFocus(); }

void TfCXYG::btnFindClick()
{
    // The base statement's own placeholder comes first, so the account type opens the parameter
    // list. From here on, each condition and its values are appended in the same step: the
    // placeholders are matched by position, and a value added out of turn would shift those after
    // it. Empty fields add nothing.
    QString sql = JstzFundSql();
    QVariantList params{JSTZ.strZHLX};
    if (const QString v = edEmpId->text().trimmed(); !v.isEmpty()) {
        sql += QStringLiteral(" and empid = ?");
        params << v;
    }
    if (const QString v = edAccount->text().trimmed(); !v.isEmpty()) {
        // The nine digits may stand at either end of a full account: "887460931" is looked up as
        // "887460931205" and as "209887460931". The brackets keep the "or" from cutting loose the
        // conditions before it.
        sql += QStringLiteral(" and (pri_account = ? or pri_account = ?)");
        params << v + QStringLiteral("205") << QStringLiteral("209") + v;
    }
    if (const QString v = edName->text().trimmed(); !v.isEmpty()) {
        // Unlike the staff number and account, which must match exactly, the name may match in
        // part. In the C++ text '\\' is a single backslash, the escape character named to the
        // database.
        sql += QStringLiteral(" and name like ? escape '\\'");
        params << LikeContains(v);
    }
    if (cbState->currentIndex() > 0) {
        sql += QStringLiteral(" and state = ?");
        params << CodeOf(cbState->currentText()).trimmed();
    }
    // The ordering is passed separately, so sql itself stays free of an "order by".
    OpenJstzFilter(sql, params, QStringLiteral(" order by state"));
    // Keeps the narrowed statement and its values as a pair, so a later sort can run on the same
    // selection; one without the other would not fit the placeholders. An exception while opening
    // leaves the former pair in place and the dialog open.
    SysInfo.SortSql = sql;
    SysInfo.SortParams = params;
    accept();
}

// ---- the staff who cannot be adjusted ----

TFrm_JSTZ_LostPeople::TFrm_JSTZ_LostPeople(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("Frm_JSTZ_LostPeople"));
    setWindowTitle(QStringLiteral("公积金基数调整"));
    auto* note = MakeLabel(QStringLiteral("Label1"),
                           QStringLiteral("本次基数调整的对象为6月份正常汇缴的职工；下列异常状态的职工不能进行基数调整，"
                                          "其月缴存额保持6月份的缴存基数不变。"),
                           this);
    note->setWordWrap(true);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setReadOnly(true);
    // The footer captions work across neighbouring columns: the text under pri_account labels the
    // count shown under name. The three money columns each carry their own sum.
    DBGridEh1->setColumns({
        {.field = "zhlx_cn", .title = "帐户类型", .width = 60},
        {.field = "pri_account", .title = "职工帐号", .width = 100, .footer = {FooterKind::Text, QStringLiteral("异常状态人数：")}},
        {.field = "name", .title = "姓名", .width = 80, .footer = {FooterKind::Count}},
        {.field = "month_pay", .title = "调整前月缴存额", .width = 100, .alignment = right, .display = CellDisplay::Money,
         .footer = {FooterKind::Sum}},
        {.field = "hj_state_cn", .title = "帐户状态", .width = 70},
        {.field = "id_card_num", .title = "身份证号", .width = 150},
        {.field = "gz_afterJSTZ", .title = "缴存基数", .width = 90, .alignment = right, .display = CellDisplay::Money,
         .footer = {FooterKind::Sum}},
        {.field = "month_pay_afterJSTZ", .title = "调整后月缴存额", .width = 100, .alignment = right,
         .display = CellDisplay::Money, .footer = {FooterKind::Sum}},
        {.field = "lost_reason", .title = "原因", .width = 260},
    });
    // The query is attached, not opened, so the rows shown are those the caller has loaded into
    // it. Without a data module the window can still be built, with an empty grid.
    if (DM)
        DBGridEh1->setQuery(&DM->aqJSTZ_LP);
    btnExit = MakeButton(QStringLiteral("btnExit"), QStringLiteral("退出"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addWidget(DBGridEh1, 1);
    layout->addLayout(MakeButtonRow({btnExit}));
    resize(980, 420);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// The query lives in the data module and outlasts the window, so the grid must release it before
// it is destroyed. The form keeps no copy of the rows, and the query itself is left open.
TFrm_JSTZ_LostPeople::~TFrm_JSTZ_LostPeople() { DBGridEh1->setQuery(nullptr); }

// ---- the lowered-ratio notice ----

TfJSTZ_BLmsg2::TfJSTZ_BLmsg2(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("fJSTZ_BLmsg2"));
    setWindowTitle(QStringLiteral("基数调整"));
    auto* l1 = MakeLabel(QStringLiteral("Label1"), QStringLiteral("请根据"), this);
    lblLink = MakeLinkLabel(QStringLiteral("lblLink"),
                            QStringLiteral("《关于2022年度岷安市调整住房公积金缴存基数、比例以及月缴存额上下限的通知》"), this);
    auto* l2 = MakeLabel(QStringLiteral("Label2"), QStringLiteral("再次确认单位的缴存基数、比例、月缴存额。"), this);
    btnOK = MakeButton(QStringLiteral("btnOK"), QStringLiteral("确定"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(l1);
    layout->addWidget(lblLink);
    layout->addWidget(l2);
    layout->addLayout(MakeButtonRow({btnOK}));
    // The label opens nothing by itself; the address comes from the server settings, not from the
    // label's text.
    connect(lblLink, &QLabel::linkActivated, this, [] {
        zkw::ui::guarded([] {
            // Read at each click, so a changed setting takes effect while the window is open.
            const QString url = ReadServerIniValue(QStringLiteral("JstzNoticePage"));
            if (url.startsWith(QLatin1String("https://")))
                zkw::ui::interaction().openUrl(QUrl(url));
        });
    });
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

ZKW_REGISTER_FORM(TfCXYG, 407, []() -> std::unique_ptr<QWidget> { return std::make_unique<TfCXYG>(); });
ZKW_REGISTER_FORM(TFrm_JSTZ_LostPeople, 408,
                  []() -> std::unique_ptr<QWidget> { return std::make_unique<TFrm_JSTZ_LostPeople>(); });
ZKW_REGISTER_FORM(TfJSTZ_BLmsg2, 409, []() -> std::unique_ptr<QWidget> { return std::make_unique<TfJSTZ_BLmsg2>(); });
