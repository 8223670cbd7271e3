#pragma once

// Problem feedback: the rating tags and their rules, the checks before sending, the attachment's upload
// and the operation "问题反馈" with the record WTFK.

#include "BusinessRecords.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

enum class TFeedbackKind { problem, praise };

struct TFeedbackTagInfo {
    const char* button;     // the tag button's name
    const char16_t* caption;
    TFeedbackKind kind;
    QString TWTFK::*field;
    int partner;            // the tag that selecting this one clears, or -1
};

// In the order of the form: the four problems, then the three praises.
enum TFeedbackTag {
    sys_unstable,
    process_complicated,
    biz_processing_failed,
    nevg_other,
    syst_oper_smooth,
    convenient_process,
    service_guide_place,
    kFeedbackTagCount
};
extern const std::array<TFeedbackTagInfo, kFeedbackTagCount> kFeedbackTags;

// Which tags are selected; "服务引导到位" is when the form opens.
class TFeedbackTags {
public:
    TFeedbackTags();
    // A click: toggles the tag; selecting one of an exclusive pair clears the other.
    void toggle(int tag);
    bool selected(int tag) const { return selected_[tag]; }
    bool anySelected() const;
    // The problem description is asked for exactly while a problem is selected.
    bool anyProblem() const;

private:
    std::array<bool, kFeedbackTagCount> selected_{};
};

constexpr int kMaxFeedbackChars = 400;
constexpr qint64 kMaxFeedbackAttachmentBytes = 4LL * 1024 * 1024;

// The counter under the description: "字数：%3d/400", red above the limit.
QString FeedbackCounterText(const QString& memo);
bool FeedbackCounterOverLimit(const QString& memo);

// What the user entered.
struct TFeedbackInput {
    TFeedbackTags tags;
    QString other;      // otherPbEdt
    QString memo;       // concrete_pbm_memo
    QString attachment; // compressedFileEdt: a full path or empty
};

enum class TFeedbackField { none, tags, other, memo, attachment };
struct TFeedbackProblem {
    QString message;
    TFeedbackField field;
};
// The checks of "提交" in their order; nothing when all pass.
std::optional<TFeedbackProblem> CheckFeedback(const TFeedbackInput& input);

// A file chosen for the attachment: taken, refused with "文件大小不超过4MB", or ignored (empty or
// unreadable).
enum class TAttachmentChoice { take, tooLarge, ignore };
TAttachmentChoice CheckAttachmentFile(const QString& path);

// What uploading the attachment gave: the server's name of the file, or empty with the reason. An empty
// reason means the upload window has already told the user.
struct TFeedbackUpload {
    QString remoteFile;
    QString error;
};
// Uploads the attachment `file` (upload type 997). SysInfo.Op ("问题反馈_上传文件") and FtpParams are set
// for it before the call, as the upload window expects them. The default runs the program's upload window;
// tests put a stand-in here.
using FeedbackUploader = std::function<TFeedbackUpload(const QString& file)>;
FeedbackUploader& FeedbackUpload();

// After the checks: the question, WTFK filled, the attachment uploaded, "问题反馈" sent and its outcome
// told. True when the centre took the feedback.
bool SubmitFeedback(const TFeedbackInput& input);
