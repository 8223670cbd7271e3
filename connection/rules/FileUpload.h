#pragma once

// Batch businesses send their file: the business writes it into upload/, sets FtpParams (LocalFile,
// istocompress, accountType, Num, fileExt) and SysInfo.Op, and runs the upload. The progress window
// compresses the file when asked, posts it to the business host's upload servlet and hands the centre's
// name of the stored file to the after-upload operation of SysInfo.Op, on the transport the settings
// choose. The outcome is in FtpParams (isSuccess, operid, ErrorMsg, ErrorMsgRecordInfo) and the records
// the operation names.

#include "Catalogue.h"

#include <QStringList>

#include <functional>
#include <span>

// The key "type" of the upload servlet for the after-upload operation; empty for a name without one.
QString UploadTypeOf(const QString& op);
// The upload servlet's address for FtpParams and SysInfo.Op, values escaped as in a query.
QString UploadUrl();

// What the upload shows while it runs: the progress window's panel and its "完成" button.
class TUploadWindow {
public:
    virtual ~TUploadWindow() = default;
    virtual void setPanelText(const QString& text) = 0;
    virtual void showDoneButton() = 0;
};

// Names the window of the upload that runs, for the readers that write into it, for its lifetime.
class TUploadWindowScope {
public:
    explicit TUploadWindowScope(TUploadWindow& window);
    ~TUploadWindowScope();
    TUploadWindowScope(const TUploadWindowScope&) = delete;
    TUploadWindowScope& operator=(const TUploadWindowScope&) = delete;

private:
    TUploadWindow* previous_;
};

// The base-adjustment upload result window (fUploadQry, TfUploadQry of the base-adjustment screens) as
// the base-adjustment reader writes into it. The screens set fUploadQry while their upload runs.
class TUploadQryWindow {
public:
    virtual ~TUploadQryWindow() = default;
    // Memo1 cleared and given the lines; made visible when `show`.
    virtual void setMemoLines(const QStringList& lines, bool show) = 0;
    // btnSave disabled after an accepted upload.
    virtual void disableSave() = 0;
    // "隔天" when isWT, else "在" + a time "hh:mm" + "后" (an hour after the centre's next batch).
    virtual QString predictResultTime(bool isWT) const = 0;
};
extern TUploadQryWindow* fUploadQry;

// The progress window's work: the upload and the after-upload operation. True when the window is to stay
// open with the reader's outcome until the user presses "完成"; false when it closes at once.
bool RunUploadStep(TUploadWindow& window);

// What a business runs once its file and FtpParams are ready: the progress window when the program
// installed it, else the step alone.
void RunFileUpload();
// Shows the progress window, whose timer runs RunUploadStep; returns when it has closed.
std::function<void()>& UploadWindowHook();

// The after-upload operation already named in SysInfo.Op; "问题反馈_上传文件" sends nothing (false).
bool WebAfterUpload();
std::span<const TOperation> AfterUploadOperations();

// The readers of the after-upload operations ("月缴存额上限调整2" reads as wbRCJSTZ).
// Sealing, unsealing, transfer and the two stop businesses: the outcome in FtpParams, always false.
bool wbAfterUpload(const TransportReply& reply, Transport via);
// Base adjustment: the outcome on the progress window and fUploadQry, the trace number in JSTZ; true
// unless the centre was busy.
bool wbJSTZUpload(const TransportReply& reply, Transport via);
// Supplementary-payment assessment: head count, amount and voucher in ZLHBJInfo, always false.
bool wbBJHDUpload(const TransportReply& reply, Transport via);
