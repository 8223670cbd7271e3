#include "DbConnection.h"

#include "Messages.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMetaObject>

bool OpenJetConnection(zkw::db::Connection& conn, const QString& file, const QString& /*user*/,
                       const QString& password)
{
    try {
        conn.close();
        conn.setPassword(password);
        conn.open(file, true);
        return true;
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
        // Ends the program once control is back in the event loop.
        if (auto* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
        return false;
    }
}

void CompactDatabase(const QString& file, const QString& /*password*/)
{
    zkw::db::compactDatabase(file);
}

ShortDateResult SetSystemShortDate()
{
    const QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
    return format == QLatin1String("yyyy-MM-dd") ? ShortDateResult::AlreadySet : ShortDateResult::SetForProgram;
}
