#pragma once

// The one way the system talks to the user: messages, questions, text and PIN input, file dialogs,
// links, progress, modal children and report previews. Forms and rules code call interaction();
// the program installs the Qt implementation, tests install ScriptedInteraction.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QWidget;

namespace zkw::ui {

enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };

// Windows dialog command identifiers, as callers compare them.
enum MsgResult : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

struct MessageRequest {
    QString caption;
    QString text;
    MsgIcon icon = MsgIcon::Information;
    MsgButtons buttons = MsgButtons::Ok;
};

struct InputRequest {
    QString caption;
    QString prompt;
    QString initialText;
    QChar maskChar; // null for plain input
    int maxLength = 16;
};

enum class FileDialogKind { Open, Save, Directory };

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    QString caption;
    QString directory;
    QString fileName;
    QString filter; // Qt filter text, "Excel (*.xls *.xlsx)"
    bool confirmOverwrite = true; // Save: ask before replacing an existing file
};

class Progress {
public:
    virtual ~Progress() = default;
    virtual void setRange(int minimum, int maximum) = 0;
    virtual void setValue(int value) = 0;
    virtual void setText(const QString& text) = 0;
    virtual bool wasCanceled() const = 0;
};

// A report ready for preview; the report layer implements it.
class ReportPreview {
public:
    virtual ~ReportPreview() = default;
    virtual QString templateName() const = 0;
    virtual QVariantMap variables() const = 0;
    // Rows of each data source by name, as the report sees them.
    virtual QMap<QString, QList<QVariantMap>> dataSources() const = 0;
    virtual int pageCount() const = 0;
    // Shows the modal preview (zoom, print, close); true when it was printed.
    virtual bool execPreview(QWidget* parent) = 0;
};

class Interaction {
public:
    virtual ~Interaction() = default;

    virtual int message(const MessageRequest& request) = 0;
    // The entered text, or nothing when cancelled.
    virtual std::optional<QString> inputText(const InputRequest& request) = 0;
    // An empty result means cancelled.
    virtual QStringList fileDialog(const FileDialogRequest& request) = 0;
    virtual bool openUrl(const QUrl& url) = 0;
    virtual std::unique_ptr<Progress> beginProgress(const QString& caption, const QString& text, int maximum) = 0;
    // Runs a modal child form; returns its dialog result.
    virtual int runModal(QDialog* dialog) = 0;
    virtual bool previewReport(ReportPreview& report) = 0;
    // The hourglass over long work; calls nest.
    virtual void setBusy(bool busy) { (void)busy; }
};

Interaction& interaction();
// Installs the implementation for this process; the previous one is returned.
Interaction* setInteraction(Interaction* impl);

// The hourglass for the scope; back to normal on every path.
class BusyScope {
public:
    BusyScope() { interaction().setBusy(true); }
    ~BusyScope() { interaction().setBusy(false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

} // namespace zkw::ui
