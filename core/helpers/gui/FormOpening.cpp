/*
 * Looks up a form by class name, prepares it and runs it modally, while a unique_ptr owns it until
 * the function returns.
 */
#include "FormOpening.h"

#include "FormRegistry.h"
#include "Interaction.h"
#include "Messages.h"

#include <QDialog>

int OpenForm(const QString& className, QWidget* owner, const QVariantMap& properties)
{
    const auto entry = zkw::ui::findForm(className);
    std::unique_ptr<QWidget> form = entry ? entry->make(owner) : nullptr;
    // An unknown class, a failed creation and a widget that is no dialog all end in the same
    // message.
    auto* dialog = qobject_cast<QDialog*>(form.get());
    if (!dialog) {
        ShowInfo(QStringLiteral("该功能尚未开放。"));
        return QDialog::Rejected;
    }
    // Properties come before initInfo, which may depend on them.
    for (auto it = properties.begin(); it != properties.end(); ++it)
        dialog->setProperty(it.key().toLatin1().constData(), it.value());
    if (entry->initInfo && !entry->initInfo(dialog))
        return QDialog::Rejected;
    return zkw::ui::interaction().runModal(dialog);
}
