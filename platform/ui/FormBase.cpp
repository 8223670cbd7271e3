#include "FormBase.h"

#include "Interaction.h"

#include <QApplication>
#include <QDebug>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyleFactory>
#include <QShowEvent>
#include <QTimer>

#include <clocale>

#include <fontconfig/fontconfig.h>
#include <langinfo.h>

namespace zkw::ui {

namespace {
std::function<void(const QString&)>& reporter()
{
    static std::function<void(const QString&)> r = [](const QString& text) {
        interaction().message({QApplication::applicationDisplayName(), text, MsgIcon::Error, MsgButtons::Ok});
    };
    return r;
}
} // namespace

void setErrorReporter(std::function<void(const QString&)> r) { reporter() = std::move(r); }

bool guarded(const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (const SilentAbort&) {
    } catch (const std::exception& e) {
        reporter()(QString::fromUtf8(e.what()));
    } catch (...) {
        reporter()(QStringLiteral("未知错误"));
    }
    return false;
}

void applyAppStyle(const QString& appPath)
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFile sheet(appPath + QStringLiteral("zkw.qss"));
    if (sheet.open(QIODevice::ReadOnly))
        qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
}

bool localeSettledBeforeApplication()
{
    std::setlocale(LC_ALL, "");
    const char* codeset = nl_langinfo(CODESET);
    return qstricmp(codeset, "UTF-8") == 0 || qstricmp(codeset, "utf8") == 0;
}

FontConfigWarmUp::FontConfigWarmUp() : thread_([] { FcInit(); }) {}

void FontConfigWarmUp::ready()
{
    if (thread_.joinable())
        thread_.join();
}

BusyCursor::BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
BusyCursor::~BusyCursor() { QApplication::restoreOverrideCursor(); }

namespace {

// No button of a form is auto-default: Enter in a field presses a button only when the form names it with
// setDefault(true) (QDialog would otherwise press the first button of the focus chain, or the last one
// focused). Enter on a focused button still presses that button.
class EnterKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() && qobject_cast<QDialog*>(watched)) {
            // Sent before QDialog picks a default among the auto-default buttons.
            // A button the form itself made not auto-default keeps Qt's behaviour: Enter on it goes on to the
            // form's named default (the sign-in form's focus holder).
            for (QPushButton* b : static_cast<QDialog*>(watched)->findChildren<QPushButton*>())
                if (!b->isDefault() && b->autoDefault()) {
                    b->setAutoDefault(false);
                    b->installEventFilter(this);
                }
        } else if (event->type() == QEvent::KeyPress) {
            // Only a key sent to the button itself: a field's Enter that moved the focus onto a button and then
            // reached the form must not press it.
            auto* button = qobject_cast<QPushButton*>(watched);
            const auto* key = static_cast<QKeyEvent*>(event);
            if (button && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !button->isDefault() &&
                button->isEnabled() && button->isVisible() && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                button->click();
                return true;
            }
        }
        return false;
    }
};

} // namespace

TForm::TForm(QWidget* owner) : QDialog(owner) { installEventFilter(new EnterKeys(this)); }

int TForm::ShowModal() { return interaction().runModal(this); }

int TForm::RunChild(TForm& child)
{
    const int result = child.ShowModal();
    guarded([&] { childClosed(child, result); });
    return result;
}

void TForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!shownOnce_) {
        shownOnce_ = true;
        // After the window is up, so that a message from the hook sits above it.
        QTimer::singleShot(0, this, [this] { guarded([this] { shown(); }); });
    }
}

} // namespace zkw::ui
