#include "Interaction.h"

#include <QDebug>

namespace zkw::ui {

namespace {

// Until the program or a test installs one, every question is refused and logged: nothing may pass
// silently as an answer nobody gave.
class RefusingInteraction : public Interaction {
public:
    int message(const MessageRequest& r) override
    {
        qWarning().noquote() << "unanswered message:" << r.text;
        return r.buttons == MsgButtons::YesNo ? IDNO : (r.buttons == MsgButtons::Ok ? IDOK : IDCANCEL);
    }
    std::optional<QString> inputText(const InputRequest&) override { return std::nullopt; }
    QStringList fileDialog(const FileDialogRequest&) override { return {}; }
    bool openUrl(const QUrl&) override { return false; }
    std::unique_ptr<Progress> beginProgress(const QString&, const QString&, int) override { return nullptr; }
    int runModal(QDialog*) override { return 0; }
    bool previewReport(ReportPreview&) override { return false; }
};

RefusingInteraction refusing;
Interaction* current = &refusing;

} // namespace

Interaction& interaction() { return *current; }

Interaction* setInteraction(Interaction* impl)
{
    Interaction* previous = current;
    current = impl ? impl : &refusing;
    return previous;
}

} // namespace zkw::ui
