#pragma once

// The mark both start programs print: a window counts as shown once it has been painted, so the program
// and the bare start are timed to the same point.

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace zkwbench {

// Calls `then` once `window`'s first paint has finished and, when `waitForReady`, markReady has been called:
// for work that may end before or after the first paint (the card read).
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget* window, bool waitForReady, std::function<void()> then)
        : then_(std::move(then)), ready_(!waitForReady)
    {
        window->installEventFilter(this);
    }

    void markReady()
    {
        ready_ = true;
        fireIfDue();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            watched->removeEventFilter(this);
            fireIfDue();
        }
        return false;
    }

private:
    void fireIfDue()
    {
        if (!painted_ || !ready_ || fired_)
            return;
        fired_ = true;
        // Posted, so it runs after the paint under way has been flushed.
        QTimer::singleShot(0, this, then_);
    }

    std::function<void()> then_;
    bool painted_ = false;
    bool ready_;
    bool fired_ = false;
};

} // namespace zkwbench
