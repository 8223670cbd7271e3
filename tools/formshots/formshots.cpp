// Renders every registered form offscreen from its fixture data, one PNG per form class.

#include "FormBase.h"
#include "FormRegistry.h"
#include "Records.h"
#include "ScriptedInteraction.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTextStream>

#include <cstdio>

// Returns 2 without arguments, and 1 if the folder, a form or a picture fails. One failed form
// does not stop the others, and entries from ui.failures() are printed without changing the
// result.
int main(int argc, char** argv)
{
    // Qt picks its platform when QApplication is constructed, so this comes first. A value already
    // set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: formshots OUTDIR [FormClass ...]\n");
        return 2;
    }
    const QString out = args.first();
    const QStringList only = args.mid(1);
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(out));
        return 1;
    }
    const QString appDir = qEnvironmentVariable("ZKW_APP_DIR", QStringLiteral(ZKW_APP_DIR));
    zkw::ui::applyAppStyle(appDir + u'/');
    QTextStream err(stderr);
    int failed = 0;
    for (const zkw::ui::FormEntry& e : zkw::ui::registeredForms()) {
        if (!only.isEmpty() && !only.contains(e.className))
            continue;
        // Forms share these global records, so each starts from a reset state.
        ResetGlobalRecords();
        SysInfo.AppPath = appDir + u'/';
        SysInfo.AppName = QStringLiteral("雇主缴存助手终端 （直联1.0版）");
        // Forms are shown as they are; any question they would ask is answered "no" and listed.
        zkw::ui::ScriptedInteraction ui;
        zkw::ui::setInteraction(&ui);
        std::unique_ptr<QWidget> w = e.create();
        if (!w) {
            err << e.className << ": no form created\n";
            ++failed;
            continue;
        }
        w->show();
        // Handling events can post new ones, and zero timers such as the gallery's scroll need a
        // pass, hence several rounds.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        const QString file = QDir(out).filePath(e.className + QStringLiteral(".png"));
        if (!w->grab().save(file)) {
            err << e.className << ": cannot write " << file << "\n";
            ++failed;
        } else {
            err << file << "\n";
        }
        for (const QString& f : ui.failures())
            err << e.className << ": " << f << "\n";
        // The form goes while ui can still answer it; the pointer is cleared before ui leaves
        // scope.
        w.reset();
        zkw::ui::setInteraction(nullptr);
    }
    return failed ? 1 : 0;
}
