/*
 * Collects form entries in one shared list, handed out as a sorted copy or searched by class name.
 */
#include "FormRegistry.h"

#include <algorithm>

namespace zkw::ui {

static QList<FormEntry>& entries()
{
    // Built on first use, because registrations run during static initialization, in no fixed
    // order across source files.
    static QList<FormEntry> list;
    return list;
}

bool registerForm(FormEntry entry)
{
    entries().append(std::move(entry));
    return true;
}

QList<FormEntry> registeredForms()
{
    QList<FormEntry> list = entries();
    std::stable_sort(list.begin(), list.end(), [](const FormEntry& a, const FormEntry& b) {
        return a.order != b.order ? a.order < b.order : a.className < b.className;
    });
    return list;
}

std::optional<FormEntry> findForm(const QString& className)
{
    const QList<FormEntry>& list = entries();
    // Newest first; an entry without `make` is skipped, so an older creatable one still matches.
    for (auto it = list.crbegin(); it != list.crend(); ++it)
        if (it->className == className && it->make)
            return *it;
    return std::nullopt;
}

} // namespace zkw::ui
