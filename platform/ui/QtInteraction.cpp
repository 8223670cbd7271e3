/*
 * Puts questions to the user through Qt dialogs and turns the outcome into plain values: a button
 * id, an optional text, a list of paths. The calls that ask something block until the dialog is
 * answered, and the window in front becomes the dialog's parent. Progress works the other way
 * round: the caller keeps running, and the window lives as long as the object it was handed. The
 * input dialog lays itself out by hand from the request, and its text is read after it was
 * accepted.
 */
#include "QtInteraction.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>

namespace zkw::ui {

namespace {

// An open modal dialog comes before the active window, so that a question asked from inside a
// dialog stacks above it. The result is null when the application has neither, and the new dialog
// then has no parent.
QWidget* activeParent() { return QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow(); }

class QtProgress : public Progress {
public:
    QtProgress(const QString& caption, const QString& text, int maximum)
        : dialog_(text, QStringLiteral("取消"), 0, maximum, activeParent())
    {
        dialog_.setWindowTitle(caption);
        dialog_.setWindowModality(Qt::ApplicationModal);
        dialog_.setMinimumDuration(0);
        // With closing and resetting switched off, reaching the maximum leaves the window up with
        // its last value. It goes when the owner destroys the object, so one window can serve
        // several phases with new ranges.
        dialog_.setAutoClose(false);
        dialog_.setAutoReset(false);
        dialog_.show();
        // The work runs on the GUI thread without returning to the event loop. Pumping events here
        // and in the setters is what paints the window and lets a click on the cancel button
        // arrive, so a caller has to keep reporting for wasCanceled() to change.
        QApplication::processEvents();
    }
    void setRange(int minimum, int maximum) override { dialog_.setRange(minimum, maximum); }
    void setValue(int value) override
    {
        dialog_.setValue(value);
        QApplication::processEvents();
    }
    void setText(const QString& text) override
    {
        dialog_.setLabelText(text);
        QApplication::processEvents();
    }
    bool wasCanceled() const override { return dialog_.wasCanceled(); }

private:
    QProgressDialog dialog_;
};

} // namespace

int QtInteraction::message(const MessageRequest& r)
{
    QMessageBox box(activeParent());
    box.setWindowTitle(r.caption);
    box.setText(r.text);
    // An address or a trace number in a message can be copied.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    static const QMessageBox::Icon icons[] = {QMessageBox::NoIcon, QMessageBox::Information, QMessageBox::Warning,
                                              QMessageBox::Critical, QMessageBox::Question};
    // The icon's numeric value is the index, so the table must keep the order of the MsgIcon
    // enumerators and grow with them.
    box.setIcon(icons[int(r.icon)]);
    struct Button {
        QMessageBox::StandardButton button;
        const char16_t* text;
        int id;
    };
    QList<Button> buttons;
    switch (r.buttons) {
    case MsgButtons::Ok:
        buttons = {{QMessageBox::Ok, u"确定", IDOK}};
        break;
    case MsgButtons::OkCancel:
        buttons = {{QMessageBox::Ok, u"确定", IDOK}, {QMessageBox::Cancel, u"取消", IDCANCEL}};
        break;
    case MsgButtons::YesNo:
        buttons = {{QMessageBox::Yes, u"是", IDYES}, {QMessageBox::No, u"否", IDNO}};
        break;
    case MsgButtons::YesNoCancel:
        buttons = {{QMessageBox::Yes, u"是", IDYES}, {QMessageBox::No, u"否", IDNO},
                   {QMessageBox::Cancel, u"取消", IDCANCEL}};
        break;
    }
    QMessageBox::StandardButtons set;
    for (const Button& b : buttons)
        set |= b.button;
    box.setStandardButtons(set);
    // Captions can be set once setStandardButtons() has created the buttons; before that, button()
    // returns null.
    for (const Button& b : buttons)
        box.button(b.button)->setText(QString::fromUtf16(b.text));
    const int answer = box.exec();
    // exec() gives back the Qt button, which is translated to the id the callers compare with, for
    // example QMessageBox::Yes to IDYES.
    for (const Button& b : buttons)
        if (answer == b.button)
            return b.id;
    // Closed with the window's button: a refusal.
    return r.buttons == MsgButtons::Ok ? IDOK : (r.buttons == MsgButtons::YesNo ? IDNO : IDCANCEL);
}

InputTextDialog::InputTextDialog(const InputRequest& r, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("InputTextDialog"));
    setWindowTitle(r.caption);
    const QFontMetrics fm(font());
    const int avg = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52;
    const int height = fm.height();
    // Horizontal units are a quarter of the average letter width, vertical ones an eighth of the
    // font height. With an average of 8 and a height of 16 pixels, W(50) is 100 and H(14) is 28.
    // Multiplying first keeps the integer division from losing more than a fraction of one pixel.
    auto W = [avg](int n) { return n * avg / 4; };
    auto H = [height](int n) { return n * height / 8; };

    auto* label = new QLabel(r.prompt, this);
    label->setWordWrap(true);
    label->setMaximumWidth(W(164));
    label->move(W(8), H(8));
    // The prompt gets its final, possibly wrapped, size here; everything below is placed from its
    // bottom edge, so this must come first.
    label->adjustSize();

    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("Edit"));
    // The limit is set before the text, so an initial text that is too long is cut to it.
    edit_->setMaxLength(r.maxLength);
    edit_->setText(r.initialText);
    edit_->selectAll();
    // A null mask character means plain input. The style sheet wants the character's code as a
    // number, so '*' is passed as 42. The font has to be set before the size hint is read for the
    // height below.
    if (!r.maskChar.isNull()) {
        QFont song(QStringLiteral("宋体"), 11);
        edit_->setFont(song);
        edit_->setEchoMode(QLineEdit::Password);
        edit_->setStyleSheet(QStringLiteral("lineedit-password-character: %1;").arg(r.maskChar.unicode()));
    }
    // QRect::bottom() is the last pixel inside the rectangle, hence the + 1 before the gap. A
    // label at y 16 with height 16 has bottom 31, which puts the edit at 37.
    edit_->setGeometry(W(8), label->geometry().bottom() + 1 + 5, W(164), edit_->sizeHint().height());

    const int top = edit_->geometry().bottom() + 1 + 15;
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("OkButton"));
    ok->setGeometry(W(38), top, W(50), H(14));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    cancel->setGeometry(W(92), top, W(50), H(14));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(W(180), cancel->geometry().bottom() + 1 + 13);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QString InputTextDialog::text() const { return edit_->text(); }

std::optional<QString> QtInteraction::inputText(const InputRequest& r)
{
    InputTextDialog dialog(r, activeParent());
    // A cancelled dialog gives no value, while an accepted empty line gives an empty string;
    // callers can tell the two apart.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.text();
}

QStringList QtInteraction::fileDialog(const FileDialogRequest& r)
{
    // The slash goes in just when both parts are there: "out" and "a.txt" give "out/a.txt", while
    // a lone name or directory is used as it is.
    const QString start = r.fileName.isEmpty() || r.directory.isEmpty() ? r.directory + r.fileName
                                                                         : r.directory + QLatin1Char('/') + r.fileName;
    QString chosen;
    switch (r.kind) {
    case FileDialogKind::Open:
        chosen = QFileDialog::getOpenFileName(activeParent(), r.caption, start, r.filter);
        break;
    case FileDialogKind::Save:
        chosen = QFileDialog::getSaveFileName(activeParent(), r.caption, start, r.filter, nullptr,
                                              r.confirmOverwrite ? QFileDialog::Options()
                                                                 : QFileDialog::DontConfirmOverwrite);
        break;
    case FileDialogKind::Directory:
        chosen = QFileDialog::getExistingDirectory(activeParent(), r.caption, r.directory);
        break;
    }
    // Qt reports a cancelled file dialog as an empty string, which becomes an empty list;
    // otherwise the list has one path.
    return chosen.isEmpty() ? QStringList() : QStringList{chosen};
}

bool QtInteraction::openUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }

std::unique_ptr<Progress> QtInteraction::beginProgress(const QString& caption, const QString& text, int maximum)
{
    return std::make_unique<QtProgress>(caption, text, maximum);
}

// Without a dialog the result is 0, the same value as QDialog::Rejected.
int QtInteraction::runModal(QDialog* dialog) { return dialog ? dialog->exec() : 0; }

void QtInteraction::setBusy(bool busy)
{
    // Qt keeps override cursors on a stack, so calls may nest, and the normal cursor is back after
    // as many false calls as true ones.
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

bool QtInteraction::previewReport(ReportPreview& report) { return report.execPreview(activeParent()); }

} // namespace zkw::ui

#include "FormRegistry.h"

// formshots: the PIN prompt, the input dialog's masked use (the seam shows it; nothing opens it by name).
ZKW_REGISTER_FORM_VIEW(InputTextDialog, 50, []() -> std::unique_ptr<QWidget> {
    zkw::ui::InputRequest r{QStringLiteral("PIN码确认"), QStringLiteral("请输入PIN码"), QString(), QChar(u'*'), 16};
    return std::make_unique<zkw::ui::InputTextDialog>(r);
});
