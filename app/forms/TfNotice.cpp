/*
 * Shows the terms of a business as a scrollable picture and lets the user continue only after
 * ticking the box. ShowBusinessNotice sets NoticeID and runs the form modally; showing it calls
 * LoadNotice, which takes caption and picture from one table. Wheel events over the picture and
 * over the rest of the form end in the same one-step scroll.
 */
#include "TfNotice.h"

#include "FormParts.h"
#include "FormRegistry.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// The row position is the notice id minus one: id 5 reads kNotices[4], 账户设立. Inserting or
// reordering rows would shift the ids that callers pass, so a new notice belongs at the end.
const struct {
    const char16_t* caption;
    const char* picture;
} kNotices[] = {
    {u"待转出停缴", "image/dzctjcom.jpg"},
    {u"待销户停缴", "image/dxhtjcom.jpg"},
    {u"停薪停缴", "image/txtjcom.jpg"},
    {u"封存", "image/fccom.jpg"},
    {u"账户设立", "image/khcom.jpg"},
    {u"启封", "image/qfcom.jpg"},
    {u"转入", "image/zrcom.jpg"},
    {u"转出", "image/zccom.jpg"},
    {u"基数调整", "image/jstzcom.jpg"},
    {u"单位信息变更", "image/dwxxbgcom.jpg"},
    {u"单位缴存网点变更", "image/dwjcwdbgcom.jpg"},
    {u"单位住房公积金账户注销", "image/dwxhcom.jpg"},
    {u"单位补充住房公积金账户设立", "image/dwbckhcom.jpg"},
    {u"单位基本信息修改", "image/dwjbxxxgcom.jpg"},
    {u"单位联系信息修改", "image/dwlxxxxgcom.jpg"},
    {u"委托扣款申请", "image/wtkksqcom.jpg"},
    {u"缴存比例变更", "image/bltzcom.jpg"},
    {u"委托扣款联系信息修改", "image/wtkkxgcom.jpg"},
    {u"委托扣款终止", "image/wtkkjycom.jpg"},
};
constexpr int kNoticeCount = int(std::size(kNotices));

} // namespace

TfNotice::TfNotice(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("fNotice"));
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Image1 = MakeLabel(QStringLiteral("Image1"), QString(), ScrollBox1);
    ScrollBox1->setWidget(Image1);
    // The label keeps its own size, so a picture larger than the viewport scrolls instead of being
    // fitted to it.
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->viewport()->installEventFilter(this);
    CheckBox1 = new QCheckBox(QStringLiteral("以上条款本单位已知晓并接受"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    Button1 = MakeButton(QStringLiteral("Button1"), QStringLiteral("继续"), this);
    Button2 = MakeButton(QStringLiteral("Button2"), QStringLiteral("返回"), this);
    Button1->setEnabled(false);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(CheckBox1);
    bottom->addStretch();
    bottom->addWidget(Button1);
    bottom->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ScrollBox1, 1);
    layout->addLayout(bottom);
    resize(820, 620);

    // The tick box alone drives Button1: unticking disables it again, and it starts disabled
    // because the box starts unticked.
    connect(CheckBox1, &QCheckBox::toggled, Button1, &QPushButton::setEnabled);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

QString TfNotice::BusinessName(int noticeId)
{
    return noticeId >= 1 && noticeId <= kNoticeCount ? QString::fromUtf16(kNotices[noticeId - 1].caption) : QString();
}

void TfNotice::LoadNotice()
{
    setWindowTitle(BusinessName(NoticeID));
    // Cleared first so that an id outside the table leaves an empty picture, not the one from an
    // earlier call.
    Image1->clear();
    if (NoticeID >= 1 && NoticeID <= kNoticeCount)
        LoadAppPicture(Image1, QString::fromLatin1(kNotices[NoticeID - 1].picture));
    // The scroll area does not resize the label, so the label has to take the size of the new
    // picture itself.
    Image1->adjustSize();
    Image1->update();
}

void TfNotice::scrollOneLine(int delta)
{
    QScrollBar* bar = ScrollBox1->verticalScrollBar();
    // The sign of delta picks the direction and its size is ignored: -120 and -240 both move the
    // bar down by one single step.
    bar->triggerAction(delta < 0 ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
}

void TfNotice::wheelEvent(QWheelEvent* event)
{
    scrollOneLine(event->angleDelta().y());
    event->accept();
}

bool TfNotice::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ScrollBox1->viewport() && event->type() == QEvent::Wheel) {
        scrollOneLine(static_cast<QWheelEvent*>(event)->angleDelta().y());
        // Returning true keeps the event from the scroll area, which would otherwise scroll a
        // second time by its own step.
        return true;
    }
    return zkw::ui::TForm::eventFilter(watched, event);
}

bool ShowBusinessNotice(int noticeId)
{
    TfNotice notice;
    // Must be set before ShowModal, since the picture is loaded from NoticeID when the form is
    // shown.
    notice.NoticeID = noticeId;
    return notice.ShowModal() == QDialog::Accepted;
}

// formshots: the account-opening notice with its (placeholder) terms.
ZKW_REGISTER_FORM(TfNotice, 143, []() -> std::unique_ptr<QWidget> {
    auto f = std::make_unique<TfNotice>();
    f->NoticeID = 5;
    f->LoadNotice();
    return f;
});
