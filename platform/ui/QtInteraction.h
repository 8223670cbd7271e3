#pragma once

// The program's interaction: real Qt windows.

#include "Interaction.h"

#include <QDialog>

class QLineEdit;

namespace zkw::ui {

class QtInteraction : public Interaction {
public:
    int message(const MessageRequest& request) override;
    std::optional<QString> inputText(const InputRequest& request) override;
    QStringList fileDialog(const FileDialogRequest& request) override;
    bool openUrl(const QUrl& url) override;
    std::unique_ptr<Progress> beginProgress(const QString& caption, const QString& text, int maximum) override;
    int runModal(QDialog* dialog) override;
    bool previewReport(ReportPreview& report) override;
    void setBusy(bool busy) override;
};

// The one-line text input, laid out in dialog units of its font.
class InputTextDialog : public QDialog {
    Q_OBJECT
public:
    explicit InputTextDialog(const InputRequest& request, QWidget* parent = nullptr);
    QString text() const;

private:
    QLineEdit* edit_;
};

} // namespace zkw::ui
