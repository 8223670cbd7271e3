/*
 * Holds the rules of the feedback form and sends its content. TFeedbackTags keeps the selected
 * tags, driven by the kFeedbackTags table, and CheckFeedback names the first thing wrong with an
 * input. SubmitFeedback asks for confirmation, fills the global WTFK record, uploads the
 * attachment and then sends the record. It does not call CheckFeedback, so the caller has to do
 * that first.
 */
#include "Feedback.h"

#include "FileUpload.h"
#include "Messages.h"
#include "OnlineOperations.h"
#include "Records.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

// Indexed by tag number, so the rows must stay in the order of the tag constants. Partners are
// opposites and point at each other: sys_unstable with syst_oper_smooth, process_complicated with
// convenient_process. -1 means no opposite.
const std::array<TFeedbackTagInfo, kFeedbackTagCount> kFeedbackTags = {{
    {"sys_unstable_btn", u"系统不稳定", TFeedbackKind::problem, &TWTFK::sys_unstable, syst_oper_smooth},
    {"process_complicated_btn", u"流程繁琐", TFeedbackKind::problem, &TWTFK::process_complicated, convenient_process},
    {"biz_processing_failed_btn", u"业务办理失败", TFeedbackKind::problem, &TWTFK::biz_processing_failed, -1},
    {"nevg_other_btn", u"其他", TFeedbackKind::problem, &TWTFK::nevg_other, -1},
    {"syst_oper_smooth_btn", u"系统操作流畅", TFeedbackKind::praise, &TWTFK::syst_oper_smooth, sys_unstable},
    {"convenient_process_btn", u"办事流程方便", TFeedbackKind::praise, &TWTFK::convenient_process, process_complicated},
    {"service_guide_place_btn", u"服务引导到位", TFeedbackKind::praise, &TWTFK::service_guide_place, -1},
}};

// One praise tag is selected from the start, so an untouched form already passes the first test of
// CheckFeedback.
TFeedbackTags::TFeedbackTags() { selected_[service_guide_place] = true; }

void TFeedbackTags::toggle(int tag)
{
    selected_[tag] = !selected_[tag];
    const int partner = kFeedbackTags[tag].partner;
    // Only switching a tag on clears its opposite. With convenient_process on, toggling
    // process_complicated leaves just the latter; toggling it again leaves both off.
    if (selected_[tag] && partner >= 0)
        selected_[partner] = false;
}

bool TFeedbackTags::anySelected() const
{
    return std::find(selected_.begin(), selected_.end(), true) != selected_.end();
}

bool TFeedbackTags::anyProblem() const
{
    for (int i = 0; i < kFeedbackTagCount; ++i)
        if (selected_[i] && kFeedbackTags[i].kind == TFeedbackKind::problem)
            return true;
    return false;
}

QString FeedbackCounterText(const QString& memo)
{
    // The count is padded to three places, so 7 appears with two spaces before it. size() counts
    // UTF-16 units: a character outside the basic plane, such as most emoji, counts as two.
    return QStringLiteral("字数：%1/%2").arg(memo.size(), 3).arg(kMaxFeedbackChars);
}

bool FeedbackCounterOverLimit(const QString& memo) { return memo.size() > kMaxFeedbackChars; }

// Returns the first problem found together with the field it belongs to, or nothing when the input
// may be sent. Texts made only of blanks count as empty.
std::optional<TFeedbackProblem> CheckFeedback(const TFeedbackInput& input)
{
    if (!input.tags.anySelected())
        return TFeedbackProblem{QStringLiteral("请选择一项问题标签"), TFeedbackField::tags};
    if (input.tags.selected(nevg_other) && input.other.trimmed().isEmpty())
        return TFeedbackProblem{QStringLiteral("请填写其他评价内容"), TFeedbackField::other};
    if (input.tags.anyProblem() && input.memo.trimmed().isEmpty())
        return TFeedbackProblem{QStringLiteral("请填写具体问题"), TFeedbackField::memo};
    if (input.memo.size() > kMaxFeedbackChars)
        return TFeedbackProblem{QStringLiteral("具体问题不能超过400字"), TFeedbackField::memo};
    // An attachment is optional, but a chosen one must still exist, as it may have been moved or
    // deleted since.
    if (!input.attachment.isEmpty() && !QFileInfo(input.attachment).isFile())
        return TFeedbackProblem{QStringLiteral("截图文件不存在"), TFeedbackField::attachment};
    return std::nullopt;
}

TAttachmentChoice CheckAttachmentFile(const QString& path)
{
    QFile f(path);
    // Missing, empty and unreadable files are all ignored. A file of exactly the maximum size is
    // still taken.
    if (!QFileInfo(path).isFile() || f.size() == 0 || !f.open(QIODevice::ReadOnly))
        return TAttachmentChoice::ignore;
    return f.size() > kMaxFeedbackAttachmentBytes ? TAttachmentChoice::tooLarge : TAttachmentChoice::take;
}

namespace {

// The program's upload window; the server's name of the file is left in FtpParams.RemoteFile, and a
// failure has been told by the window.
TFeedbackUpload uploadThroughWindow(const QString&)
{
    // The path is not needed here, because uploadAttachment has already put it into
    // FtpParams.LocalFile. The error text stays empty so that the caller does not report a second
    // time what the window has told.
    RunFileUpload();
    return {FtpParams.RemoteFile, QString()};
}

} // namespace

FeedbackUploader& FeedbackUpload()
{
    // Returned by reference, so assigning to FeedbackUpload() replaces the way attachments are
    // sent for the rest of the run.
    static FeedbackUploader upload = uploadThroughWindow;
    return upload;
}

namespace {

// The attachment goes up first; the server's name of it, or nothing when the upload failed.
QString uploadAttachment(const QString& path)
{
    SysInfo.Op = QStringLiteral("问题反馈_上传文件");
    // Clears the shared record before the fields below are set; in the other order it would wipe
    // them.
    ClearFtpParams();
    FtpParams.istocompress = false;
    FtpParams.isUP = true;
    FtpParams.accountType = QStringLiteral("1");
    FtpParams.LocalFile = path;
    const QString suffix = QFileInfo(path).suffix();
    // The suffix gets its dot back: shot.png gives ".png", and a name without a suffix gives an
    // empty text and not a lone dot.
    FtpParams.fileExt = suffix.isEmpty() ? QString() : u'.' + suffix;
    // An uploader that was set to an empty function falls back to the program's window.
    const TFeedbackUpload up = FeedbackUpload() ? FeedbackUpload()(path) : uploadThroughWindow(path);
    if (up.remoteFile.isEmpty() && !up.error.isEmpty())
        ShowError(up.error);
    return up.remoteFile;
}

} // namespace

bool SubmitFeedback(const TFeedbackInput& input)
{
    if (AskInfoOkCancel(QStringLiteral("是否确认提交？")) != IDOK)
        return false;
    // Starts from an empty record, so no texts or file name of an earlier submission are sent
    // again.
    WTFK = TWTFK();
    for (int i = 0; i < kFeedbackTagCount; ++i)
        WTFK.*kFeedbackTags[i].field = input.tags.selected(i) ? QStringLiteral("1") : QStringLiteral("0");
    WTFK.other_content = input.other;
    WTFK.question_content = input.memo;
    if (!input.attachment.isEmpty()) {
        WTFK.question_file = uploadAttachment(input.attachment);
        // A failed upload ends here without sending the feedback; uploadAttachment or its window
        // has already told the user.
        if (WTFK.question_file.isEmpty())
            return false;
    }
    if (WebWTFK()) {
        ShowInfo(QStringLiteral("您的信息已提交，感谢您对岷安住房公积金网工作的支持。"));
        return true;
    }
    ShowInfo(QStringLiteral("您的反馈提交失败！"));
    return false;
}
