/*
 * Runs database writes in a transaction and tells the user the outcome; SavePreparedBusiness
 * builds on WriteAndSay by adding an operation id and an audit row.
 */
#include "PreparedSave.h"

#include "DataModule.h"
#include "Messages.h"
#include "SqlHelpers.h"

bool WriteAndSay(const std::function<void(zkw::db::Connection& conn)>& write, const QString& saved,
                 const QString& failed, void (*showFailure)(const QString&))
{
    try {
        zkw::db::Transaction tx(DM->Conn);
        write(DM->Conn);
        // The success message waits until after this commit; an exception before it leaves the
        // transaction uncommitted.
        tx.commit();
    } catch (const std::exception&) {
        showFailure(failed);
        return false;
    }
    ShowInfo(saved);
    return true;
}

bool SavePreparedBusiness(const PreparedRows& rows, const QString& opertype, const QString& memo,
                          const QString& savedText)
{
    return WriteAndSay(
        [&](zkw::db::Connection& conn) {
            // Read once, so the id, the business rows and the audit row share one time.
            const QDateTime now = QDateTime::currentDateTime();
            const QString operId = NewOperIdAt(conn, now);
            rows(conn, operId, now);
            LogOperationOn(conn, opertype, memo, now, operId);
        },
        savedText, QStringLiteral("保存失败!"), ShowError);
}
