/*
 * Collects feedback: tags for problems and ratings, a description and one attached file. The
 * member tags holds the selection; a click changes it there, and showTags then brings the buttons,
 * the extra text box, the description panel and the window height in line with it. Submitting
 * gathers all fields into one TFeedbackInput, which is checked before it is sent.
 */
#include "TfPbQuickFeedback.h"

#include "FormParts.h"
#include "FormRegistry.h"
#include "Interaction.h"
#include "Messages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The selector matches the dynamic property "tag", which the constructor sets on the tag buttons,
// so the upload, submit and exit buttons keep their normal look although the sheet is set on the
// whole form.
const QString kTagStyle = QStringLiteral(
    "QPushButton[tag=\"true\"] { border: 1px solid #c5d3e3; border-radius: 13px; background: #ffffff; color: #44505f;"
    " padding: 4px 14px; min-height: 18px; }"
    "QPushButton[tag=\"true\"]:checked { border-color: #3d77f6; background: #3d77f6; color: #ffffff; }");

QWidget* panel(const QString& name, int height, QWidget* parent)
{
    auto* p = new QWidget(parent);
    p->setObjectName(name);
    // fitHeight adds up these heights, also before the form is first shown, so they must not
    // depend on the layout having run.
    p->setFixedHeight(height);
    return p;
}

} // namespace

TfPbQuickFeedback::TfPbQuickFeedback(QWidget* owner) : TForm(owner)
{
    setObjectName(QStringLiteral("fPbQuickFeedback"));
    setWindowTitle(QStringLiteral("问题反馈"));
    setStyleSheet(kTagStyle);

    Panel1 = panel(QStringLiteral("Panel1"), 124, this);
    auto* tagGrid = new QGridLayout(Panel1);
    tagGrid->setContentsMargins(20, 10, 20, 6);
    tagGrid->addWidget(MakeLabel(QStringLiteral("Label1"), QStringLiteral("遇到的问题："), Panel1), 0, 0);
    tagGrid->addWidget(MakeLabel(QStringLiteral("Label2"), QStringLiteral("系统评价："), Panel1), 2, 0);
    for (int i = 0; i < kFeedbackTagCount; ++i) {
        const TFeedbackTagInfo& t = kFeedbackTags[i];
        auto* b = new QPushButton(QString::fromUtf16(t.caption), Panel1);
        b->setObjectName(QString::fromLatin1(t.button));
        b->setProperty("tag", true);
        b->setCheckable(true);
        // A mouse click on a tag does not take the keyboard focus, so the cursor stays in the text
        // field being edited.
        b->setFocusPolicy(Qt::TabFocus);
        tagButtons[i] = b;
        const bool problem = t.kind == TFeedbackKind::problem;
        // Problem tags go to row 0 and ratings to row 2; row 1 is kept for the text box of the
        // "other" tag. Subtracting syst_oper_smooth makes the ratings start over at column 1, so
        // the kinds must stay grouped in kFeedbackTags, with syst_oper_smooth as the first rating.
        tagGrid->addWidget(b, problem ? 0 : 2, 1 + (problem ? i : i - syst_oper_smooth));
        // Uses clicked, not toggled: showTags calls setChecked, which emits toggled and would lead
        // back into TagClick.
        connect(b, &QPushButton::clicked, this, [this, i] { zkw::ui::guarded([&] { TagClick(i); }); });
    }
    // The named members point to the same buttons as the array, so either can be used to reach a
    // tag.
    sys_unstable_btn = tagButtons[sys_unstable];
    process_complicated_btn = tagButtons[process_complicated];
    biz_processing_failed_btn = tagButtons[biz_processing_failed];
    nevg_other_btn = tagButtons[nevg_other];
    syst_oper_smooth_btn = tagButtons[syst_oper_smooth];
    convenient_process_btn = tagButtons[convenient_process];
    service_guide_place_btn = tagButtons[service_guide_place];
    otherPbEdt = new QLineEdit(Panel1);
    otherPbEdt->setObjectName(QStringLiteral("otherPbEdt"));
    otherPbEdt->setToolTip(QStringLiteral("其它:自定义"));
    otherPbEdt->setPlaceholderText(QStringLiteral("  请填写其他内容"));
    tagGrid->addWidget(otherPbEdt, 1, 1, 1, 4);
    // The empty column 5 takes the spare width, which keeps the tags together on the left.
    tagGrid->setColumnStretch(5, 1);

    Panel2 = panel(QStringLiteral("Panel2"), 190, this);
    auto* describe = new QVBoxLayout(Panel2);
    describe->setContentsMargins(20, 4, 20, 4);
    describe->addWidget(MakeLabel(QStringLiteral("Label3"), QStringLiteral("具体问题"), Panel2));
    concrete_pbm_memo = new QPlainTextEdit(Panel2);
    concrete_pbm_memo->setObjectName(QStringLiteral("concrete_pbm_memo"));
    concrete_pbm_memo->setToolTip(QStringLiteral("最多不超过400字"));
    describe->addWidget(concrete_pbm_memo, 1);
    Label4 = MakeLabel(QStringLiteral("Label4"), QString(), Panel2);
    describe->addWidget(Label4, 0, Qt::AlignRight);

    Panel3 = panel(QStringLiteral("Panel3"), 104, this);
    auto* attach = new QGridLayout(Panel3);
    attach->setContentsMargins(20, 6, 20, 8);
    compressedFileEdt = new QLineEdit(Panel3);
    compressedFileEdt->setObjectName(QStringLiteral("compressedFileEdt"));
    compressedFileEdt->setReadOnly(true);
    btnUpload = MakeButton(QStringLiteral("btnUpload"), QStringLiteral("上传附件"), Panel3);
    attach->addWidget(compressedFileEdt, 0, 0, 1, 3);
    attach->addWidget(btnUpload, 0, 3);
    auto* note = MakeLabel(QStringLiteral("Label5"), QStringLiteral("支持格式: png,jpg,rar 最多一个文件，大小不超过4MB"), Panel3);
    note->setStyleSheet(QStringLiteral("color: #8a94a3;"));
    attach->addWidget(note, 1, 0, 1, 4);
    btnSubmit = MakeButton(QStringLiteral("btnSubmit"), QStringLiteral("提交"), Panel3);
    btnSubmit->setDefault(true);
    btnExit = MakeButton(QStringLiteral("btnExit"), QStringLiteral("退出"), Panel3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSubmit);
    buttons->addWidget(btnExit);
    attach->addLayout(buttons, 2, 0, 1, 4);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 10, 0, 10);
    layout->setSpacing(0);
    // The window height is set by fitHeight alone; the layout must not force a size of its own
    // when panels appear or disappear.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(Panel1);
    layout->addWidget(Panel2);
    layout->addWidget(Panel3);
    layout->addStretch();

    on(concrete_pbm_memo, &QPlainTextEdit::textChanged, this, &TfPbQuickFeedback::MemoChange);
    on(btnUpload, &QPushButton::clicked, this, &TfPbQuickFeedback::UploadClick);
    on(btnSubmit, &QPushButton::clicked, this, &TfPbQuickFeedback::SubmitClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);

    setFixedWidth(600);
    // These two calls need the finished widgets: the first fills the counter for the empty text,
    // the second hides what the starting selection does not need and sets the first height.
    MemoChange();
    showTags();
}

void TfPbQuickFeedback::TagClick(int tag)
{
    tags.toggle(tag);
    // A checkable button has already flipped itself when clicked arrives. Setting all buttons from
    // tags makes the selection the one source, also where a toggle affects more than the clicked
    // tag.
    showTags();
}

void TfPbQuickFeedback::showTags()
{
    for (int i = 0; i < kFeedbackTagCount; ++i)
        tagButtons[i]->setChecked(tags.selected(i));
    const bool other = tags.selected(nevg_other);
    // Hiding the box does not clear it, so its text is back when the tag is selected again.
    otherPbEdt->setVisible(other);
    otherPbEdt->setEnabled(other);
    Panel2->setVisible(tags.anyProblem());
    fitHeight();
}

void TfPbQuickFeedback::fitHeight()
{
    // Starts with the layout's top and bottom margins, 10 each. Without the description the form
    // is 20 + 124 + 104 = 248 high, with it 20 + 124 + 190 + 104 = 438.
    int h = 20;
    // The test is isHidden, not isVisible: the constructor gets here before the form is shown,
    // when isVisible is false for every panel and the height would come out as 20.
    for (QWidget* p : {Panel1, Panel2, Panel3})
        if (!p->isHidden())
            h += p->height();
    setFixedHeight(h);
}

void TfPbQuickFeedback::MemoChange()
{
    const QString memo = concrete_pbm_memo->toPlainText();
    // The limit is shown, not enforced, while typing: a text that is too long stays in the memo
    // and turns the counter red.
    Label4->setText(FeedbackCounterText(memo));
    Label4->setStyleSheet(FeedbackCounterOverLimit(memo) ? QStringLiteral("color: red;")
                                                         : QStringLiteral("color: grey;"));
}

void TfPbQuickFeedback::UploadClick()
{
    zkw::ui::FileDialogRequest request;
    request.caption = QStringLiteral("请选择问题截图");
    request.filter = QStringLiteral("压缩文件(*.jpg *.png *.rar)");
    const QStringList files = zkw::ui::interaction().fileDialog(request);
    if (files.isEmpty())
        return;
    // Only the first file counts. Just the take case changes the field, so after a refused choice
    // an earlier attachment remains.
    switch (CheckAttachmentFile(files.first())) {
    case TAttachmentChoice::take:
        compressedFileEdt->setText(files.first());
        break;
    case TAttachmentChoice::tooLarge:
        ShowError(QStringLiteral("文件大小不超过4MB"));
        break;
    case TAttachmentChoice::ignore:
        break;
    }
}

void TfPbQuickFeedback::SubmitClick()
{
    // The fields are read whether visible or not, so text typed under a tag since deselected is
    // still passed on; the selection goes along with it.
    const TFeedbackInput input{tags, otherPbEdt->text(), concrete_pbm_memo->toPlainText(), compressedFileEdt->text()};
    if (const auto problem = CheckFeedback(input)) {
        ShowError(problem->message);
        if (problem->field == TFeedbackField::other)
            otherPbEdt->setFocus();
        else if (problem->field == TFeedbackField::memo)
            concrete_pbm_memo->setFocus();
        // Nothing is sent and the form stays as filled in, with the cursor in the field at fault
        // if that is the extra text box or the memo.
        return;
    }
    SubmitFeedback(input);
}

// formshots: a problem being described, with a screenshot attached.
ZKW_REGISTER_FORM(TfPbQuickFeedback, 149, []() -> std::unique_ptr<QWidget> {
    auto f = std::make_unique<TfPbQuickFeedback>();
    // Goes through TagClick instead of setting tags, so the panel and the text box appear as they
    // would for a user.
    f->TagClick(biz_processing_failed);
    f->TagClick(nevg_other);
    f->otherPbEdt->setText(QStringLiteral("打印的缴存证明偶尔缺少印章"));
    f->concrete_pbm_memo->setPlainText(QStringLiteral("提交汇缴后页面提示“网络连接失败”，但查询时业务已办理成功，"
                                                      "不确定是否需要重新提交。"));
    f->compressedFileEdt->setText(QStringLiteral("/home/unit/图片/汇缴提示截图.png"));
    return f;
});
