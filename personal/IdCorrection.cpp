/*
 * Takes corrections of staff ID numbers and names from a work table to the prepared changes or to
 * a printed application. BuildIdCorrectionTable has to run first, since checking, saving and
 * printing read RPT_JCBG_tmp. A correction is a non-blank id_card_num1 or name1, and both start
 * blank. Saving and printing each begin with CheckIdCorrections, so one wrong number stops either.
 * Printing hands its rows over through the shared RptInfo.
 */
#include "IdCorrection.h"

#include "BusinessRecords.h"
#include "CodeLists.h"
#include "DataModule.h"
#include "IdCard.h"
#include "Messages.h"
#include "PreparedSave.h"
#include "Records.h"
#include "SqlHelpers.h"
#include "StringGrid.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace {

bool idWrong(const QString& id)
{
    if (id.size() == 15)
        return !IsValidId15Date(id);
    if (id.size() == 18)
        return !IsValidId18(id);
    // Any other length is wrong, an empty number too, so a caller that accepts blanks must filter
    // them out first, as CheckIdCorrections does in its query.
    return true;
}

} // namespace

bool BuildIdCorrectionTable()
{
    zkw::db::Connection& conn = DM->Conn;
    try {
        zkw::db::Transaction tx(conn);
        conn.exec(u"drop table if exists RPT_JCBG_tmp"_s);
        conn.exec(u"create table RPT_JCBG_tmp (zhlx char(3), name varchar(8), name1 varchar(8), "
                  "pri_account char(12) not null, id_card_num varchar(18), id_card_num1 varchar(18))"_s);
        // The join runs from each account to its basic record: two accounts with the same
        // pri_account1 give two rows with the same recorded number.
        conn.exec(u"insert into RPT_JCBG_tmp (zhlx, name, name1, pri_account, id_card_num, id_card_num1) "
                  "select a.zhlx, a.name, '', a.pri_account, b.id_card_num, '' from tb02_private a, "
                  "tb01_private_basic b "
                  "where a.pri_account1 = b.pri_account order by a.rowid"_s);
        tx.commit();
    } catch (const std::exception&) {
        ShowError(u"出错!"_s);
        return false;
    }
    return true;
}

QString IdCorrectionSelect()
{
    return u"select * from RPT_JCBG_tmp"_s;
}

bool IdCorrectionRowWrong(const QString& recorded, const QString& corrected)
{
    return idWrong(corrected.isEmpty() ? recorded : corrected);
}

bool CheckIdCorrections()
{
    zkw::db::Query q(&DM->Conn);
    OpenSql(q, u"select id_card_num1 from RPT_JCBG_tmp where trim(ifnull(id_card_num1, '')) <> ''"_s);
    for (; !q.eof(); q.next())
        if (idWrong(q.field(0).asString().trimmed())) {
            ShowError(u"所修改的身份证号中有错误!"_s);
            return false;
        }
    return true;
}

bool SaveIdCorrections()
{
    if (!CheckIdCorrections())
        return false;
    const auto rows = [](zkw::db::Connection& conn, const QString& operId, const QDateTime& now) {
        // A row with just a corrected name stores nothing here. The number is trimmed as it was
        // for the check, so the value stored is the value tested.
        conn.exec(u"insert into RPT_JCBG (operid, workdate, zhlx, pri_account, id_card_num) "
                  "select ?, ?, zhlx, pri_account, trim(id_card_num1) from RPT_JCBG_tmp "
                  "where trim(ifnull(id_card_num1, '')) <> '' order by rowid"_s,
                  {operId, now.toString(u"yyyyMMdd"_s)});
    };
    return SavePreparedBusiness(rows, CodeOfText(CodeList104, kFormIdCorrectionText),
                                u"个人基本信息修改"_s, u"保存成功!"_s);
}

bool ReadyIdCorrectionApplication()
{
    if (!CheckIdCorrections())
        return false;
    // Static because RptInfo keeps a bare pointer that must stay valid after the return; the next
    // call frees this grid.
    static std::unique_ptr<TStringGrid> grid;
    zkw::db::Query q(&DM->Conn);
    grid.reset(SqlToGrid(
        q,
        u"select pri_account, name, name1, id_card_num1 from RPT_JCBG_tmp "
        "where trim(ifnull(id_card_num1, '')) <> '' or trim(ifnull(name1, '')) <> '' order by rowid"_s,
        nullptr));
    RptInfo.RptGrid = grid.get();
    RptInfo.TotalRecord = grid->RowCount() - 1;
    if (RptInfo.TotalRecord == 0) {
        ShowError(u"没有数据!不能出报表!"_s);
        return false;
    }
    // Rounds up to full pages: 23 records give 32 / 10 = 3, and 20 give 29 / 10 = 2.
    RptInfo.TotalNum = (RptInfo.TotalRecord + 9) / 10;
    RptInfo.NowNum = 1;
    return true;
}

QString RecordedSortField(const QString& field)
{
    static const QHash<QString, QString> recorded{{u"name1"_s, u"name"_s},
                                                  {u"id_card_num1"_s, u"id_card_num"_s}};
    return recorded.value(field.trimmed().toLower(), field);
}
