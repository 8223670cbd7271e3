/*
 * Holds the user at a pledge before a payment and points to payments still pending. RefreshLinks
 * asks for pending remittances and supplementary payments, enables the matching links and shows
 * Panel2 only if there is one. CheckBoxClick then derives the state of BitBtn1 from the boxes and
 * the panel, so it has to run after each change to them. Closing a list opened from a link starts
 * the same refresh again, and the caller reads the user's choice from the accepted or rejected
 * dialog.
 */
#include "TfZLHBJNotice.h"

#include "FormParts.h"
#include "FormRegistry.h"
#include "DataModule.h"
#include "Messages.h"
#include "PayFormshotData.h"
#include "PaymentNotice.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A label whose click runs `action` (the texts toggle their boxes).
class ClickLabel : public QObject {
public:
    // The label becomes the parent and deletes this object, which is why the callers create it
    // with new and keep no pointer.
    ClickLabel(QLabel* label, std::function<void()> action) : QObject(label), action_(std::move(action))
    {
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease)
            zkw::ui::guarded(action_);
        // False passes the event on, so the label still does its own handling of the click.
        return false;
    }

private:
    std::function<void()> action_;
};

} // namespace

TfZLHBJNotice::TfZLHBJNotice(QWidget* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("TfZLHBJNotice"));
    setWindowTitle(QStringLiteral("直联汇补缴"));
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    CheckBox1 = new QCheckBox(Panel1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    Label1 = MakeLabel(QStringLiteral("Label1"),
                       QStringLiteral("按照《住房公积金管理条例》等相关规定，单位应当于每月发放工资之日起5个工作日内办理住房公积金汇缴"
                                      "手续。职工单位变动或单位欠缴原因使单位应为职工缴存但未缴存的，单位应及时为职工进行补缴。本单位"
                                      "承诺按直联资金业务协议要求及公积金业务规定办理，若因本单位未按要求办理业务造成直联资金业务差错，"
                                      "由本单位承担相应责任。 \n"),
                       Panel1);
    Label1->setWordWrap(true);
    auto* p1 = new QHBoxLayout(Panel1);
    p1->addWidget(CheckBox1, 0, Qt::AlignTop);
    p1->addWidget(Label1, 1);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Label2 = MakeLabel(QStringLiteral("Label2"), kPendingTimeoutText, Panel2);
    Label2->setWordWrap(true);
    Label2->setStyleSheet(QStringLiteral("color: red"));
    LinkHJ = MakeLinkLabel(QStringLiteral("Label4"), QStringLiteral("【直联汇缴管理】"), Panel2);
    LinkBJ = MakeLinkLabel(QStringLiteral("Label5"), QStringLiteral("【直联补缴管理】"), Panel2);
    for (QLabel* l : {LinkHJ, LinkBJ}) {
        l->setCursor(Qt::PointingHandCursor);
        // A disabled label gets no mouse input, so its link stays dead until RefreshLinks finds
        // something pending.
        l->setEnabled(false);
    }
    Label3 = MakeLabel(QStringLiteral("Label3"), QStringLiteral("跳过"), Panel2);
    Label3->setStyleSheet(QStringLiteral("color: red"));
    CheckBox2 = new QCheckBox(Panel2);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    auto* p2 = new QVBoxLayout(Panel2);
    p2->addWidget(Label2);
    auto* links = new QHBoxLayout;
    links->addWidget(LinkHJ);
    links->addWidget(LinkBJ);
    links->addStretch(1);
    links->addWidget(Label3);
    links->addWidget(CheckBox2);
    p2->addLayout(links);

    BitBtn1 = MakeButton(QStringLiteral("BitBtn1"), QStringLiteral("继续"), this);
    BitBtn2 = MakeButton(QStringLiteral("BitBtn2"), QStringLiteral("返回"), this);
    BitBtn1->setEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(20);
    layout->addWidget(Panel1);
    layout->addWidget(Panel2);
    layout->addLayout(MakeButtonRow({BitBtn1, BitBtn2}));
    setFixedWidth(560);

    // The signal clicked comes from the user's clicks only; code that calls setChecked must call
    // CheckBoxClick itself, as the toggle below and RefreshLinks do.
    on(CheckBox1, &QCheckBox::clicked, this, &TfZLHBJNotice::CheckBoxClick);
    on(CheckBox2, &QCheckBox::clicked, this, &TfZLHBJNotice::CheckBoxClick);
    const auto toggle = [this](QCheckBox* box) {
        return [this, box] {
            box->setChecked(!box->isChecked());
            CheckBoxClick();
        };
    };
    new ClickLabel(Label1, toggle(CheckBox1));
    new ClickLabel(Label2, toggle(CheckBox1));
    new ClickLabel(Label3, toggle(CheckBox2));
    connect(LinkHJ, &QLabel::linkActivated, this, [this] { zkw::ui::guarded([this] { openList(QStringLiteral("TfZLHJGL_BG")); }); });
    connect(LinkBJ, &QLabel::linkActivated, this, [this] { zkw::ui::guarded([this] { openList(QStringLiteral("TfZLBJGL_BG")); }); });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// Brings the window in line with the pending payments. With a remittance pending and no
// supplementary payment, LinkHJ is enabled, LinkBJ is not, and Panel2 shows, so both boxes are
// needed to continue.
void TfZLHBJNotice::RefreshLinks()
{
    // The pledge has to be given anew after each refresh, also on return from a list.
    CheckBox1->setChecked(false);
    LinkHJ->setEnabled(!NoPendingRemittance());
    LinkBJ->setEnabled(!NoPendingSupplementary());
    Panel2->setVisible(LinkHJ->isEnabled() || LinkBJ->isEnabled());
    // Must follow the change to Panel2, because its visibility is part of the condition.
    CheckBoxClick();
    // The width is fixed, so only the height follows when Panel2 comes or goes.
    adjustSize();
}

void TfZLHBJNotice::CheckBoxClick()
{
    // CheckBox2 counts only while Panel2 is in use. isHidden reads the panel's own flag, whereas
    // isVisible would also be false while the window itself is not on screen.
    BitBtn1->setEnabled(CheckBox1->isChecked() && (Panel2->isHidden() || CheckBox2->isChecked()));
}

// Looks the form up by its registered name, so this code needs no header of the list forms. An
// unknown name and a widget that is no TForm both end in the same message.
void TfZLHBJNotice::openList(const QString& className)
{
    const auto entry = zkw::ui::findForm(className);
    // The pointer owns the list and destroys it when this method returns, after RunChild.
    std::unique_ptr<QWidget> made = entry ? entry->make(this) : nullptr;
    auto* list = qobject_cast<zkw::ui::TForm*>(made.get());
    if (!list) {
        ShowInfo(QStringLiteral("该功能尚未开放。"));
        return;
    }
    RunChild(*list);
}

// The list may have settled a pending payment, so the links and the panel are worked out again.
void TfZLHBJNotice::childClosed(zkw::ui::TForm&, int) { RefreshLinks(); }

// formshots: the pledge alone, and with a timed-out supplementary payment to confirm.
ZKW_REGISTER_FORM(TfZLHBJNotice, 519, []() -> std::unique_ptr<QWidget> {
    QObject* data = MakePayFormshotData();
    // Without these rows the view shows the pledge alone; they must be gone before RefreshLinks
    // runs on showing.
    DM->Conn.exec(QStringLiteral("delete from ZLOperSerial_BJ"));
    auto w = std::make_unique<TfZLHBJNotice>();
    // Ties the sample data's lifetime to the window that displays it.
    data->setParent(w.get());
    return w;
});
ZKW_REGISTER_FORM_VIEW(TfZLHBJNotice_timeout, 519, []() -> std::unique_ptr<QWidget> {
    QObject* data = MakePayFormshotData();
    auto w = std::make_unique<TfZLHBJNotice>();
    data->setParent(w.get());
    return w;
});
