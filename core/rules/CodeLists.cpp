/*
 * Loads code tables into global lists of "(code)text" strings and translates between the two
 * halves. Splitting happens in codeView and TextOf, on which the searches and conversions build.
 * LoadCodeListsFrom has to run before the numbered lists hold anything, and LoadRosterLists fills
 * the employee list and refreshes the departments. Both assign whole lists, so indexes and
 * references taken into a list earlier do not survive a reload.
 */
#include "CodeLists.h"

#include "SqlHelpers.h"
#include "TextRows.h"

#include <QHash>

QStringList CodeList001, CodeList002, CodeList003, CodeList004, CodeList100, CodeList101, CodeList103, CodeList104,
    CodeList909, CodeList200, CodeList201, CodeList202, CodeList203, CodeList204, CodeList205, CodeList207,
    CodeList208, CodeList209, CodeList210, CodeList105, CodeList110, CodeList910, CodeList109, CodeList912,
    CodeList913, CodeList211, CodeList212, CodeList213, CodeList214, CodeList215, CodeList216;
QStringList TableNameList, DeptList, ClearingBankList, AcctTypeList, ResultList;
QStringList EmpIdList, ManagementDeptList, DepositBranchList;

// Runs the query and joins two named fields per row, both trimmed, in the order the SQL gives. A
// row with an empty code still appears, as "()text".
QStringList LoadCodeList(zkw::db::Query& q, const QString& sql, const QString& codeField, const QString& textField,
                         const zkw::db::Params& params)
{
    QStringList list;
    // No rows gives an empty list, which callers cannot tell from a table that is empty.
    if (OpenSql(q, sql, params) == 0)
        return list;
    for (q.first(); !q.eof(); q.next())
        list << u'(' + q.fieldByName(codeField).asString().trimmed() + u')' +
                    q.fieldByName(textField).asString().trimmed();
    return list;
}

QStringList LoadClearingBankList(zkw::db::Query& q)
{
    return LoadCodeList(q, QStringLiteral("select * from Dic_QingSuan order by rowid"), QStringLiteral("qs_account"),
                        QStringLiteral("bankname"));
}

QStringList LoadManagementDeptList(zkw::db::Query& q)
{
    // Many branches share one department, so the grouping yields each code and name pair once;
    // min(rowid) keeps the order in which the pairs first appear in the table.
    return LoadCodeList(q,
                        QStringLiteral("select GLB_CODE, GLB_NAME from Dic_JCWD where STATUS = '1' "
                                       "group by GLB_CODE, GLB_NAME order by min(rowid)"),
                        QStringLiteral("GLB_CODE"), QStringLiteral("GLB_NAME"));
}

QStringList LoadDepositBranchList(zkw::db::Query& q)
{
    return LoadCodeList(q, QStringLiteral("select BRANCH_CODE, BRANCH_NAME from Dic_JCWD where STATUS = '1' order by rowid"),
                        QStringLiteral("BRANCH_CODE"), QStringLiteral("BRANCH_NAME"));
}

QStringList LoadDeptList(zkw::db::Query& q)
{
    return LoadCodeList(q, QStringLiteral("select * from Department order by rowid"), QStringLiteral("deptid"),
                        QStringLiteral("deptname"));
}

// CodeOf without a copy: lists are searched once per shown row.
static QStringView codeView(const QString& item)
{
    const int close = item.indexOf(u')');
    if (close < 0)
        return {};
    const int open = item.indexOf(u'(');
    const int from = open < 0 ? 0 : open + 1;
    // Covers "()甲", where both positions are 1, and a "(" that comes only after the first ")".
    if (close <= from)
        return {};
    return QStringView(item).mid(from, close - from).trimmed();
}

QString CodeOf(const QString& item) { return codeView(item).toString(); }

QString TextOf(const QString& item)
{
    const int close = item.indexOf(u')');
    // Only the first ")" separates, so "(01)甲(乙)" keeps 甲(乙). An item without one is all text.
    return (close < 0 ? item : item.mid(close + 1)).trimmed();
}

int IndexOfCode(const QStringList& list, const QString& code)
{
    const QString c = code.trimmed();
    // Items without a code yield an empty view, so an empty search would otherwise match a title
    // row.
    if (c.isEmpty())
        return -1;
    for (int i = 0; i < list.size(); ++i)
        if (codeView(list.at(i)) == c)
            return i;
    return -1;
}

// Items are trimmed but the searched text is not, so text with blanks around it finds nothing. Of
// equal texts the first is taken.
int IndexOfText(const QStringList& list, const QString& text)
{
    for (int i = 0; i < list.size(); ++i)
        if (TextOf(list.at(i)) == text)
            return i;
    return -1;
}

QString TextOfCode(const QStringList& list, const QString& code)
{
    const QString c = code.trimmed();
    if (c.isEmpty())
        return {};
    const int i = IndexOfCode(list, c);
    // An unknown code comes back as it is, so a screen still shows something: with "(1)成功" in the
    // list, 1 gives 成功 and 7 gives 7.
    return i < 0 ? c : TextOf(list.at(i));
}

QString CodeOfText(const QStringList& list, const QString& text)
{
    const int i = IndexOfText(list, text);
    return i < 0 ? QString() : CodeOf(list.at(i));
}

// Texts not in the list are left out, so the result may be shorter than texts and its positions
// need not line up with them.
QStringList CodesOfTexts(const QStringList& list, const QStringList& texts)
{
    QStringList codes;
    for (const QString& t : texts)
        if (const QString code = CodeOfText(list, t); !code.isEmpty())
            codes << code;
    return codes;
}

// Pairs a family number with a text constant. Families 205 and 104 appear five times each, so the
// pairs must not be folded into a map by family.
QList<QPair<QString, QString>> LookedUpCodeTexts()
{
    const QString t103 = QStringLiteral("103"), t104 = QStringLiteral("104"), t204 = QStringLiteral("204"),
                  t205 = QStringLiteral("205");
    return {{t103, kFundBasicText},          {t205, kChangeTransferInText},  {t205, kChangeUnsealingText},
            {t205, kChangeClosingText},      {t205, kChangeTransferOutText}, {t205, kChangeSealingText},
            {t104, kFormTransferNoticeText}, {t104, kFormStopSealingText},   {t104, kFormWithdrawalText},
            {t104, kFormIdCorrectionText},   {t104, kFormBranchChangeText},  {t204, kLateSupplementaryText}};
}

namespace {

// The code table's families in one pass, each family's items in the order of its rows: a query per
// family costs the start more than all the rows together.
QHash<QString, QStringList> allFamilies(zkw::db::Query& q)
{
    // Here q only lends its connection; its own result set is closed before the connection is used
    // for the pass.
    q.close();
    zkw::db::Connection* conn = q.connection();
    if (!conn)
        throw zkw::db::Error(QStringLiteral("数据库未连接"));
    zkw::db::TextRows rows(*conn, QStringLiteral("select flm, dm, dmqz from CodeTab order by rowid"));
    QHash<QString, QStringList> families;
    // The family number is used as stored, without trimming, and operator[] starts an empty list
    // at a family's first row.
    while (rows.next())
        families[rows.text(0)] << u'(' + rows.text(1).trimmed() + u')' + rows.text(2).trimmed();
    return families;
}

} // namespace

// Families that keep table order are taken from the one pass; those needing a filter or another
// order, and the lists from other tables, run their own queries through q.
void LoadCodeListsFrom(zkw::db::Query& q)
{
    const QHash<QString, QStringList> all = allFamilies(q);
    const auto families = [&all](std::initializer_list<std::pair<QStringList*, const char*>> lists) {
        // A family without rows yields an empty list, which also clears whatever the global held
        // before.
        for (const auto& [list, flm] : lists)
            *list = all.value(QString::fromLatin1(flm));
    };
    families({{&CodeList001, "001"}, {&CodeList002, "002"}, {&CodeList003, "003"}, {&CodeList004, "004"},
              {&CodeList100, "100"}, {&CodeList101, "101"}, {&CodeList103, "103"}, {&CodeList104, "104"},
              {&CodeList909, "909"}, {&CodeList200, "200"}, {&CodeList201, "201"}, {&CodeList202, "202"},
              {&CodeList203, "203"}, {&CodeList204, "204"}, {&CodeList205, "205"}, {&CodeList207, "207"},
              {&CodeList208, "208"}, {&CodeList209, "209"}});
    TableNameList = LoadCodeList(q, QStringLiteral("select * from tabcn order by rowid"), QStringLiteral("tabname"),
                                 QStringLiteral("tabname_cn"));
    DeptList = LoadDeptList(q);
    families({{&CodeList210, "210"}});
    // Codes compare as text: 1, 2, 20 and 3 pass, while 0, 10 and an empty code do not, since "10"
    // sorts before "2".
    CodeList105 = LoadCodeList(q,
                               QStringLiteral("select * from CodeTab where flm = '105' and (dm >= '2' or dm = '1') "
                                              "order by dm"),
                               QStringLiteral("dm"), QStringLiteral("dmqz"));
    // Rows with an empty code are left out here, whereas lists taken from the single pass keep
    // them.
    CodeList110 = LoadCodeList(q, QStringLiteral("select * from CodeTab where flm = '110' and dm <> '' order by dm"),
                               QStringLiteral("dm"), QStringLiteral("dmqz"));
    families({{&CodeList910, "910"}, {&CodeList109, "109"}, {&CodeList912, "912"}, {&CodeList913, "913"},
              {&CodeList211, "211"}});
    ClearingBankList = LoadClearingBankList(q);
    families({{&CodeList212, "212"}, {&CodeList213, "213"}, {&CodeList214, "214"}, {&CodeList215, "215"}});
    // Only these codes are offered, so a new code in family 216 stays out of the list until it is
    // added here.
    CodeList216 = LoadCodeList(q,
                               QStringLiteral("select * from CodeTab where flm = '216' and dm in ('01A', '03I', '03J', "
                                              "'04M', '05G1', '05G2', '06H', '992', '993', '994', '99O') order by rowid"),
                               QStringLiteral("dm"), QStringLiteral("dmqz"));
    // These two lists are fixed and do not depend on the database.
    AcctTypeList = {QStringLiteral("(10)基本"), QStringLiteral("(20)补充")};
    ResultList = {QStringLiteral("(1)成功"), QStringLiteral("(0)失败")};
}

// The employee list has no set order, so nothing may rely on positions in it; look entries up by
// account or employee id.
void LoadRosterLists(zkw::db::Query& q)
{
    EmpIdList = LoadCodeList(q, QStringLiteral("select pri_account, empid from employee"), QStringLiteral("pri_account"),
                             QStringLiteral("empid"));
    DeptList = LoadDeptList(q);
    // Closing ends the last result set, so q holds no open read after the lists are filled.
    q.close();
}
