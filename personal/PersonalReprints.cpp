/*
 * Readies reprints of a transfer or stop from the ";"-lists kept in ZY or Out. The lists are split
 * into PersonLists, whose positions tie a name to its account, ID and type. FillFundRows then
 * picks one fund's people into a grid and publishes it through the shared RptInfo, which holds one
 * such grid at a time. A print of the other fund therefore needs its own fill just before it.
 */
#include "PersonalReprints.h"

#include "BusinessRecords.h"
#include "Messages.h"
#include "Records.h"
#include "StringGrid.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The pre-processing records end each item with ";": no person follows the last one.
QStringList splitItems(const QString& list)
{
    // "A;;C;" splits into A, empty, C, empty, and just the final empty item goes. Empty items
    // inside must stay, or later people would shift against the other lists.
    QStringList items = list.isEmpty() ? QStringList{} : list.split(u';');
    if (!items.isEmpty() && items.last().isEmpty())
        items.removeLast();
    return items;
}

QString fundOf(const PersonLists& p, int i)
{
    const QString type = p.types.value(i).trimmed();
    if (!type.isEmpty())
        return type;
    // Without a type the account decides: the prefix "209" means supplementary, anything else, a
    // missing account too, basic.
    return p.accounts.value(i).trimmed().startsWith(u"209"_s) ? u"20"_s : u"10"_s;
}

bool nobodyToPrint(int rows)
{
    if (rows > 0)
        return false;
    ShowInfo(u"没有相关记录！不需要打印！"_s);
    return true;
}

} // namespace

PersonLists PersonListsOfZY()
{
    return {splitItems(ZY.Names), splitItems(ZY.Accounts), splitItems(ZY.CardIDs), splitItems(ZY.ZHLX)};
}

PersonLists PersonListsOfOut()
{
    return {splitItems(Out.DXH_Names), splitItems(Out.DXH_Accounts), splitItems(Out.DXH_IDNos),
            splitItems(Out.DXH_ZHLX)};
}

int FillFundRows(const PersonLists& persons, bool basic, const QStringList& headers,
                 const std::function<QStringList(int person, int row)>& cells)
{
    static std::unique_ptr<TStringGrid> grid;
    // Frees the grid of the previous fill, so cells must not use RptInfo.RptGrid, which is set
    // again after the loop.
    grid = std::make_unique<TStringGrid>();
    const QString wanted = basic ? u"10"_s : u"20"_s;
    const qsizetype people = persons.names.size();
    grid->setSize(int(headers.size()) + 1, 1);
    for (int c = 0; c < headers.size(); ++c)
        grid->setCell(c + 1, 0, headers[c]);
    int rows = 0;
    for (int i = 0; i < people; ++i) {
        if (fundOf(persons, i) != wanted)
            continue;
        ++rows;
        grid->setSize(grid->ColCount(), rows + 1);
        grid->setCell(0, rows, QString::number(rows));
        // i counts people of both funds, rows just those taken: for types 10, 20, 10 the basic
        // fill calls cells(0, 1) and cells(2, 2).
        const QStringList values = cells(i, rows);
        // Values beyond the headers are dropped, and missing ones leave their cells unset.
        for (int c = 0; c < values.size() && c < headers.size(); ++c)
            grid->setCell(c + 1, rows, values[c]);
    }
    RptInfo.IsJBZkw = basic;
    RptInfo.RptGrid = grid.get();
    RptInfo.TotalRecord = rows;
    RptInfo.TotalNum = (rows + 9) / 10;
    RptInfo.NowNum = 1;
    return rows;
}

TransferReprintShown TransferReprintOf()
{
    if (ZY.zhytype == 2)
        return {u"转出报表"_s, ZY.isDZC, false};
    return {u"转入报表"_s, false, true};
}

void ReadyTransferNotice()
{
    ZY.Ptr = 0;
    ZY.isShow = true;
    ZY.isPrint = false;
}

bool ReadyPendingTransferApplication(bool basic)
{
    const PersonLists p = PersonListsOfZY();
    const int rows =
        FillFundRows(p, basic, {u"id"_s, u"pri_account"_s, u"name"_s, u"IDNo"_s}, [&p](int i, int row) {
            return QStringList{QString::number(row), p.accounts.value(i), p.names.value(i), p.ids.value(i)};
        });
    return !nobodyToPrint(rows);
}

bool ReadyPartialTransferList(bool basic)
{
    // The list's fund is its accounts' (the print reads it from them); ZY.ZHLX is not kept for a notice.
    PersonLists p = PersonListsOfZY();
    // With no types left, fundOf goes by the account prefix for each person. p is a local copy, so
    // ZY keeps its own list.
    p.types.clear();
    const int rows = FillFundRows(p, basic, {u"pri_account"_s, u"name"_s, u"beizhu"_s}, [&p](int i, int) {
        return QStringList{p.accounts.value(i), p.names.value(i), QString()};
    });
    return !nobodyToPrint(rows);
}
