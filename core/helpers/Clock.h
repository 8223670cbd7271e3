#pragma once

// Today's date and the time as the program sees them. Tests set the clock so that what prints or
// stores "today" can be checked; the program never sets it.

#include <QDate>
#include <QDateTime>

QDate Today();
QDateTime Now();

// Fixes the clock at `at`; an invalid value gives the system's clock back.
void SetClock(const QDateTime& at);

// Sets the clock for a scope and gives the system's clock back at its end.
class ScopedClock {
public:
    explicit ScopedClock(const QDateTime& at) { SetClock(at); }
    explicit ScopedClock(const QDate& day) { SetClock(day.startOfDay()); }
    ~ScopedClock() { SetClock({}); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};
