#pragma once

// What the reader drivers share: an interaction that answers every message at once and never shows a
// window, and the input as text.

#include "Interaction.h"

#include <QString>

#include <cstddef>
#include <cstdint>

class SilentInteraction : public zkw::ui::Interaction {
public:
    int message(const zkw::ui::MessageRequest&) override { return zkw::ui::IDOK; }
    std::optional<QString> inputText(const zkw::ui::InputRequest&) override { return std::nullopt; }
    QStringList fileDialog(const zkw::ui::FileDialogRequest&) override { return {}; }
    bool openUrl(const QUrl&) override { return false; }
    std::unique_ptr<zkw::ui::Progress> beginProgress(const QString&, const QString&, int) override { return nullptr; }
    int runModal(QDialog*) override { return 0; }
    bool previewReport(zkw::ui::ReportPreview&) override { return false; }
};

inline void installSilentInteraction()
{
    static SilentInteraction silent;
    zkw::ui::setInteraction(&silent);
}

inline QString inputText(const uint8_t* data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}
