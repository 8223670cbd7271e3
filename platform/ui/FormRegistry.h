#pragma once

// Forms register here: tools/formshots renders each of them from fixture data, and the program opens
// them by class name at run time (the main menu creates a business form only when it is asked for).

#include <QList>
#include <QString>
#include <QWidget>

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace zkw::ui {

struct FormEntry {
    QString className;
    // Lower comes first (the main window renders first).
    int order = 100;
    // Prepares the fixture (global records, database rows) and creates the form ready to be shown.
    std::function<std::unique_ptr<QWidget>()> create;
    // Run time: the form with its owner (none for a frame that places itself); empty for a view that
    // only formshots renders.
    std::function<std::unique_ptr<QWidget>(QWidget* owner)> make{};
    // The form's own initInfo() for forms that have one: false means the form is not to be shown.
    std::function<bool(QWidget* form)> initInfo{};
};

bool registerForm(FormEntry entry);
QList<FormEntry> registeredForms();
// The entry that creates `className` at run time; the latest registration wins, so that a test's stand-in
// takes the place of the program's form. Nothing when no such form is registered.
std::optional<FormEntry> findForm(const QString& className);

// The entry of Form: its fixture, its creator with an owner, and its initInfo() when it has one.
template <typename Form, typename Fixture>
FormEntry formEntry(const char* className, int order, Fixture fixture)
{
    FormEntry e{QString::fromLatin1(className), order, std::move(fixture)};
    if constexpr (std::is_constructible_v<Form, QWidget*>)
        e.make = [](QWidget* owner) -> std::unique_ptr<QWidget> { return std::make_unique<Form>(owner); };
    if constexpr (requires(Form& f) {
                      { f.initInfo() } -> std::convertible_to<bool>;
                  })
        e.initInfo = [](QWidget* form) { return static_cast<bool>(static_cast<Form*>(form)->initInfo()); };
    return e;
}

} // namespace zkw::ui

// A form of the system under its class name: rendered by formshots, created by name at run time.
#define ZKW_REGISTER_FORM(Class, order, ...)                                                                   \
    static const bool zkw_form_registered_##Class =                                                           \
        ::zkw::ui::registerForm(::zkw::ui::formEntry<Class>(#Class, order, __VA_ARGS__))
// A further view of a form that formshots renders under its own name (another fixture of the same class).
#define ZKW_REGISTER_FORM_VIEW(Name, order, ...)                                                               \
    static const bool zkw_form_registered_##Name = ::zkw::ui::registerForm({#Name, order, __VA_ARGS__})
