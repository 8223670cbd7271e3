#include "PreparedSave.h"

#include "DataModule.h"
#include "Messages.h"
#include "SqlHelpers.h"

bool SavePreparedBusiness(const PreparedRows& rows, const QString& opertype, const QString& memo,
                          const QString& savedText)
{
    zkw::db::Connection& conn = DM->Conn;
    try {
        zkw::db::Transaction tx(conn);
        const QDateTime now = QDateTime::currentDateTime();
        const QString operId = NewOperIdAt(conn, now);
        rows(conn, operId, now);
        LogOperationOn(conn, opertype, memo, now, operId);
        tx.commit();
    } catch (const std::exception&) {
        ShowError(QStringLiteral("保存失败!"));
        return false;
    }
    ShowInfo(savedText);
    return true;
}
