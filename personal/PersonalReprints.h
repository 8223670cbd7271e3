#pragma once

// The print dialogs of a submitted or prepared transfer or stop: the persons the opener left in ZY or
// Out, split by fund into the print's row grid.

#include <QString>
#include <QStringList>

#include <functional>

// ";"-lists of one submission, one item per person in the same order.
struct PersonLists {
    QStringList names, accounts, ids, types; // types "10"/"20"; an empty type is taken from the account
};
PersonLists PersonListsOfZY();
PersonLists PersonListsOfOut();

// The persons (one per name) of one fund as RptInfo's row grid: `headers` in row 0 (columns 1..), the row
// number in column 0 and cells(person) under the headers; TotalRecord, TotalNum (pages of 10) and NowNum set.
// The grid lives until the next fill. Returns the rows.
int FillFundRows(const PersonLists& persons, bool basic, const QStringList& headers,
                 const std::function<QStringList(int person, int row)>& cells);

// "转出报表" or "转入报表"; the stop applications only for a pending-transfer stop out of the unit.
struct TransferReprintShown {
    QString caption;
    bool stopButtons = false;
    bool noticeFirst = false; // "通知单" and "退出" in the first two places
};
TransferReprintShown TransferReprintOf();

// "通知单": ZY readied for the notice.
void ReadyTransferNotice();
// "基本停缴申请表"/"补充停缴申请表": the grid of that fund; false with "没有相关记录！不需要打印！" when
// the fund has nobody.
bool ReadyPendingTransferApplication(bool basic);
// "基本清单"/"补充清单": pri_account, name and an empty beizhu of that fund; false as above.
bool ReadyPartialTransferList(bool basic);
