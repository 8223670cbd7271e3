#pragma once

// Base of the system's forms: modal run through the interaction seam, explicit "shown" and
// "child closed" hooks, a guard that keeps exceptions out of the event loop, and a busy cursor.

#include <QDialog>
#include <QMainWindow>

#include <functional>
#include <thread>

namespace zkw::ui {

// Thrown to abandon what the user is doing without a message (the user chose to go back).
struct SilentAbort {};

// Runs `work`; an exception is shown to the user instead of crossing the event loop (a SilentAbort is
// not). False when it threw.
bool guarded(const std::function<void()>& work);
// How guarded() reports a failure; the program points it at its error box.
void setErrorReporter(std::function<void(const QString&)> reporter);

// The program's look: Fusion with the style sheet "zkw.qss" of the program folder, when there is one.
void applyAppStyle(const QString& appPath);

// The QApplication sets the process's locale from the environment (and moves one that is not UTF-8 to
// UTF-8), and no other thread may use the locale while it changes. Sets it as the QApplication will; true
// when that leaves the QApplication nothing to change, so that threads may start before it.
bool localeSettledBeforeApplication();

// Reads the system's font configuration on a thread of its own, made before the QApplication, so that the
// program's other start work runs meanwhile. Qt would read it again if it got there first: ready() waits
// for it, before the first window.
class FontConfigWarmUp {
public:
    FontConfigWarmUp();
    void ready();

private:
    std::jthread thread_;
};

// Sets the override cursor to busy for the scope.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

class TForm : public QDialog {
    Q_OBJECT
public:
    explicit TForm(QWidget* owner = nullptr);

    // Shows the form modally (through the interaction seam) and returns its result.
    int ShowModal();
    // Runs a child form modally, then calls childClosed().
    int RunChild(TForm& child);

    // Connects a signal to a member handler that runs guarded.
    template <typename Sender, typename Signal, typename Form>
    void on(Sender* sender, Signal signal, Form* form, void (Form::*handler)())
    {
        connect(sender, signal, form, [form, handler] { guarded([&] { (form->*handler)(); }); });
    }

protected:
    // Once, when the form is first shown.
    virtual void shown() {}
    // After a child run by RunChild has closed.
    virtual void childClosed(TForm& /*child*/, int /*result*/) {}

    void showEvent(QShowEvent* event) override;

private:
    bool shownOnce_ = false;
};

} // namespace zkw::ui
