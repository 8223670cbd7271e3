#pragma once

// Forms register here so that tools/formshots can render each of them from fixture data.

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace zkw::ui {

struct FormEntry {
    QString className;
    // Lower comes first (the main window renders first).
    int order = 100;
    // Prepares the fixture (global records, database rows) and creates the form ready to be shown.
    std::function<std::unique_ptr<QWidget>()> create;
};

bool registerForm(FormEntry entry);
QList<FormEntry> registeredForms();

} // namespace zkw::ui

#define ZKW_REGISTER_FORM(Class, order, ...)                                                                   \
    static const bool zkw_form_registered_##Class = ::zkw::ui::registerForm({#Class, order, __VA_ARGS__})
