// keymender: changes the PIN of the unit's certificate card.

#include "QtInteraction.h"
#include "TForm1.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(TForm1::kAppTitle);
    QApplication::setApplicationName(QStringLiteral("keymender"));
    zkw::ui::QtInteraction ui;
    // Installed before the form exists, because the form's messages and the error reporter both go
    // through interaction(). Declared earlier than the form, ui also outlives it.
    zkw::ui::setInteraction(&ui);
    zkw::ui::setErrorReporter([](const QString& text) {
        zkw::ui::interaction().message({TForm1::kAppTitle, text, zkw::ui::MsgIcon::Error, zkw::ui::MsgButtons::Ok});
    });
    TForm1 form(TForm1::ProvidersIn(QCoreApplication::applicationDirPath()));
    form.show();
    // Closing the dialog by whatever route ends the event loop.
    QObject::connect(&form, &QDialog::finished, &app, &QApplication::quit);
    return app.exec();
}
