#pragma once

// Interaction for tests: every question the code asks must have been queued, in order, with its answer.
// Anything unexpected is recorded as a failure and answered with a refusal.

#include "Interaction.h"

#include <QList>
#include <deque>

namespace zkw::ui {

class ScriptedInteraction : public Interaction {
public:
    struct ShownReport {
        QString templateName;
        QVariantMap variables;
        QMap<QString, QList<QVariantMap>> dataSources;
        int pageCount = 0;
    };

    // A message whose text equals `text` (an empty text matches any), answered with `answer`.
    ScriptedInteraction& expectMessage(const QString& text, int answer = IDOK,
                                       std::optional<MsgIcon> icon = {}, std::optional<MsgButtons> buttons = {});
    ScriptedInteraction& expectInput(std::optional<QString> answer, const QString& prompt = {});
    ScriptedInteraction& expectFileDialog(QStringList answer, std::optional<FileDialogKind> kind = {});
    ScriptedInteraction& expectOpenUrl(bool answer = true);
    ScriptedInteraction& expectModal(std::function<int(QDialog*)> handler);
    ScriptedInteraction& expectReport(const QString& templateName, bool printed = false);
    // Progress windows are allowed without being queued; cancel makes wasCanceled() true at once.
    void setCancelProgress(bool cancel) { cancelProgress_ = cancel; }

    int message(const MessageRequest& request) override;
    std::optional<QString> inputText(const InputRequest& request) override;
    QStringList fileDialog(const FileDialogRequest& request) override;
    bool openUrl(const QUrl& url) override;
    std::unique_ptr<Progress> beginProgress(const QString& caption, const QString& text, int maximum) override;
    int runModal(QDialog* dialog) override;
    bool previewReport(ReportPreview& report) override;
    void setBusy(bool busy) override { busyDepth_ += busy ? 1 : -1; }
    // Hourglass calls not yet balanced.
    int busyDepth() const { return busyDepth_; }

    // What was shown, in order.
    const QList<MessageRequest>& messages() const { return messages_; }
    const QList<InputRequest>& inputs() const { return inputs_; }
    const QList<QUrl>& openedUrls() const { return urls_; }
    const QList<ShownReport>& reports() const { return reports_; }
    const QStringList& progressTexts() const { return progressTexts_; }

    // Unexpected calls and expectations left unmet.
    QStringList failures() const;
    bool allConsumed() const { return queue_.empty(); }

private:
    enum class Kind { Message, Input, File, Url, Modal, Report };
    struct Step {
        Kind kind = Kind::Message;
        QString text{};
        int answer = 0;
        std::optional<MsgIcon> icon{};
        std::optional<MsgButtons> buttons{};
        std::optional<QString> input{};
        QStringList files{};
        std::optional<FileDialogKind> fileKind{};
        std::function<int(QDialog*)> modal{};
    };
    std::optional<Step> take(Kind kind, const QString& what);

    std::deque<Step> queue_;
    QStringList failures_;
    QList<MessageRequest> messages_;
    QList<InputRequest> inputs_;
    QList<QUrl> urls_;
    QList<ShownReport> reports_;
    QStringList progressTexts_;
    bool cancelProgress_ = false;
    int busyDepth_ = 0;
};

} // namespace zkw::ui
