/*
 * Collects persons for a direct sealing, sends them to the centre and records the answer locally.
 * AddSealingPerson fills the global FC_One from the staff grid, lets a dialog complete it and
 * appends it to the picker list as a row of text. ProcessDirectSealing turns those rows back into
 * persons in the global FC_ZL, and UploadFC sends one file per fund from there. SendRecordFiles
 * gets callbacks that store accepted and refused persons. The column order of SealingListRow ties
 * the two halves together, and calls to the centre go through replaceable hooks.
 */
#include "DirectSealing.h"

#include "Amounts.h"
#include "CodeLists.h"
#include "DataModule.h"
#include "DateRules.h"
#include "DirectConnectLog.h"
#include "FileUpload.h"
#include "IdCard.h"
#include "Messages.h"
#include "OnlineOperations.h"
#include "RecordFile.h"
#include "RecordUpload.h"
#include "Records.h"
#include "SqlHelpers.h"

#include <QDate>
#include <QDateTime>

using namespace Qt::StringLiterals;

namespace {

const QString kOnePerson = u"目前，该业务一次只能办理一人，暂不支持批量办理。"_s;
const QString kDeferredNotice = u"贵单位已办理住房公积金缓缴，请确认该职工公积金缴存情况。如存在欠缴少缴等情况的，请先为该职工办理补缴，"
                                "待补缴金额到账后，再为其办理个人账户封存。"_s;

QString text(const zkw::db::Query& q, int row, const char* field) { return q.value(row, QLatin1String(field)).toString().trimmed(); }

qint64 fenOf(const QVariant& v)
{
    qint64 fen = 0;
    zkw::db::toFen(v, fen);
    return fen;
}

// One entry from the grid's current row; false when the entry stops here.
bool enterOne(zkw::db::Query& staff, PickerRows& list, const std::function<bool()>& dialog)
{
    // Record numbers count from 1, so anything below means that no row is current; the row index
    // used further down is one less.
    if (!staff.active() || staff.isEmpty() || staff.recNo() < 1) {
        ShowInfo(u"请选择记录！"_s);
        return false;
    }
    // In this state the list may hold one person at most, so a second entry is refused before the
    // notice is shown.
    if (SysInfo.isYQHJSQ) {
        if (!list.isEmpty()) {
            ShowError(kOnePerson);
            return false;
        }
        ShowInfo(kDeferredNotice);
    }
    const int row = staff.recNo() - 1;
    const QString account = text(staff, row, "pri_account");
    for (const QStringList& r : list)
        if (r.value(2).trimmed() == account) {
            ShowError(u"该职工已存在列表中，请勿重复操作!"_s);
            return false;
        }
    // Starts from a blank record so that nothing typed for the previous person carries over.
    FC_One = TFC_One{};
    FC_One.sZHLX = text(staff, row, "zhlx");
    FC_One.sName = text(staff, row, "name");
    FC_One.sAcct = account;
    FC_One.sIDNo = text(staff, row, "id_card_num");
    // An odd digit means male. An empty or unreadable value converts to 0 and so falls to female.
    FC_One.sSex = text(staff, row, "sex").toInt() % 2 == 1 ? u"男"_s : u"女"_s;
    FC_One.sReason = u"11"_s;
    FC_One.sLastPayMonth = text(staff, row, "last_pay_month_cn").remove(u'-');
    const QString unitMonth = LastPayMonthOf(FC_One.sZHLX);
    if (unitMonth == u"none"_s)
        return false;
    // Both months are yyyyMM text of equal width, so comparing strings compares dates. In May 2024
    // the limit is 202402: a unit paid up to 202402 passes, one at 202401 is refused.
    if (unitMonth < YmSubMonths(QDate::currentDate().toString(u"yyyyMM"_s), 3)) {
        ShowInfo(u"单位末次汇缴月份与当前月份相差超过3个月，请先办理汇缴业务！"_s);
        return false;
    }
    // Sealing starts the month after the unit's last payment, so 202412 gives 202501.
    FC_One.sFCNY = YmAddMonths(unitMonth, 1);
    FC_One.sYJCE = FenShortText(fenOf(staff.value(row, u"month_pay"_s)));
    // The two balances are added as whole fen, which avoids rounding: 100.10 and 0.20 are 10010 +
    // 20 = 10030 fen.
    FC_One.sSurplus = FenText(fenOf(staff.value(row, u"surplus_def"_s)) + fenOf(staff.value(row, u"surplus_liv"_s)));
    const SealingCentre& c = SealingCentreHooks();
    if (c.checkVerify)
        c.checkVerify();
    // A missing or cancelled dialog leaves the list as it was, although FC_One has already been
    // overwritten.
    if (!dialog || !dialog())
        return false;
    list.append(SealingListRow(int(list.size()) + 1, FC_One));
    return true;
}

// The row of the account's supplementary twin in the grid, or -1.
int twinRow(const zkw::db::Query& staff, const QString& basicAccount)
{
    const QString twin = SuppAccountOf(basicAccount);
    // A prefix match, so a grid account that continues after the twin's number is still found. The
    // first hit wins.
    for (int r = 0; r < staff.recordCount(); ++r)
        if (text(staff, r, "pri_account").startsWith(twin, Qt::CaseInsensitive))
            return r;
    return -1;
}

QList<TFC_One> ofType(bool basic)
{
    QList<TFC_One> out;
    for (const TFC_One& p : FC_ZL.FC_List)
        if ((p.sZHLX == u"10"_s) == basic)
            out << p;
    return out;
}

QString flagOf(zkw::db::Connection& conn, const QString& account)
{
    // Reads the account's row in tb02_private, so it has to be called before that row is deleted.
    // A missing row gives an empty state and flag 1.
    const QString state =
        conn.scalar(u"select hj_state from tb02_private where pri_account = ?"_s, {account}).toString().trimmed();
    const QStringList sealed{u"021"_s, u"9906"_s, u"9907"_s, u"9908"_s, u"990d"_s};
    return sealed.contains(state) ? u"0"_s : u"1"_s;
}

void writeAccepted(const QList<TFC_One>& people)
{
    zkw::db::Connection& conn = DM->Conn;
    // One transaction covers the whole file, with the commit after the last person, so the tables
    // do not end up with part of a batch.
    zkw::db::Transaction tx(conn);
    const QString today = QDate::currentDate().toString(u"yyyyMMdd"_s);
    const QString ywlx = CodeOfText(CodeList205, kChangeSealingText);
    const QDateTime now = QDateTime::currentDateTime();
    for (qsizetype i = 0; i < people.size(); ++i) {
        const TFC_One& p = people[i];
        conn.exec(u"insert into RPT_FC (operid, workdate, zhlx, pri_account, fcyy, huijiaowangdian, mobile, lastpaymonth, "
                  "fcny, employdate, retiredate, surplus, jcwd, sex, name, id_card_num) "
                  "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                  {FtpParams.operid, today.toLongLong(), p.sZHLX.toLongLong(), p.sAcct, p.sReason.toLongLong(), FC_ZL.JCWD,
                   p.sMobile, p.sLastPayMonth, p.sFCNY, p.sEmployDate, p.sRetireDate, p.sSurplus.toDouble(), FC_ZL.JCWD,
                   p.sSex, p.sName, p.sIDNo});
        // The first audit row carries the rows' id (the trace number), each further one its own.
        LogOperationOn(conn, u"46"_s, u"公积金账号:"_s + p.sAcct + u"集中封存"_s, now, i == 0 ? FtpParams.operid : QString());
        // isZL 1 marks the row as sent directly, which is why the duplicate check in SaveSealing
        // passes over it.
        conn.exec(u"insert into RPT_BG (operid, workdate, zhlx, pri_account, name, id_card_num, yjce, ywlx, zy, flag, isZL) "
                  "values (?, ?, ?, ?, ?, ?, ?, ?, '34', ?, '1')"_s,
                  {FtpParams.operid, today, p.sZHLX, p.sAcct, p.sName, p.sIDNo, p.sYJCE.toDouble(), ywlx,
                   flagOf(conn, p.sAcct)});
        conn.exec(u"insert into ZLOperSerial (operid, zhlx, ywlx, pri_account, name, id_card_num, month_pay, workdate, "
                  "out_unit_code, out_unit_name, result) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '1')"_s,
                  {FtpParams.operid, p.sZHLX, kSealingYwlx, p.sAcct, p.sName, p.sIDNo, p.sYJCE.toDouble(), SysInfo.DateTime,
                   FC_ZL.CAccount, FC_ZL.CName});
        // Comes last for each person, because flagOf above still needs this row.
        conn.exec(u"delete from tb02_private where pri_account = ?"_s, {p.sAcct});
    }
    tx.commit();
}

void writeRefused(const QList<TFC_One>& people)
{
    zkw::db::Connection& conn = DM->Conn;
    zkw::db::Transaction tx(conn);
    for (const TFC_One& p : people) {
        // Declared inside the loop so that one person's text cannot end up on the next. A refused
        // person gets just this serial row with result 0 and stays in tb02_private.
        QString remark;
        InTransitText(FtpParams.ErrorMsgRecordInfo, p.sAcct, remark);
        conn.exec(u"insert into ZLOperSerial (operid, zhlx, ywlx, pri_account, name, id_card_num, month_pay, workdate, "
                  "out_unit_code, out_unit_name, result, remark) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '0', ?)"_s,
                  {FtpParams.operid, p.sZHLX, kSealingYwlx, p.sAcct, p.sName, p.sIDNo, p.sYJCE.toDouble(), SysInfo.DateTime,
                   FC_ZL.CAccount, FC_ZL.CName, remark});
    }
    tx.commit();
}

// The staff of an accepted file hear of it by text message; the outcome is not looked at.
void textTheStaff(const QList<TFC_One>& people)
{
    const SealingCentre& c = SealingCentreHooks();
    for (const TFC_One& p : people) {
        if (p.sMobile.isEmpty() || !c.mobileMsg)
            continue;
        // The message record is global, so it is reset for each person before the hook reads it.
        MobileMsgInfo = TMobileMsgInfo{};
        MobileMsgInfo.opcode = u"send_private_fc_msg"_s;
        MobileMsgInfo.mobile = p.sMobile;
        MobileMsgInfo.content = p.sAcct;
        c.mobileMsg();
    }
}

RecordSend sealingSend(bool basic)
{
    RecordSend s;
    s.file = SealingFile(basic, FC_ZL.FC_List);
    s.op = u"封存"_s;
    s.business = u"封存"_s;
    s.ywlx = kSealingYwlx;
    s.acceptedText = u"保存失败!\n职工已在中心封存（"_s;
    s.unansweredIsRefused = true;
    // The callbacks hold their own copy of the fund's people, so they do not depend on
    // FC_ZL.FC_List when they run.
    const QList<TFC_One> people = ofType(basic);
    for (const TFC_One& p : people)
        s.accounts << p.sAcct;
    // Deferred on purpose: both funds share these FC_ZL fields. Set while the sends are being
    // built, the supplementary values would replace the basic ones before the first file goes out,
    // and writeAccepted would store the wrong unit.
    s.beforeUpload = [basic] {
        FC_ZL.CAccount = basic ? u"604172953"_s : u"604172954"_s;
        FC_ZL.CName = kSealingCentreName;
        FC_ZL.iAccount = basic ? SysInfo.Account.left(9) : SuppAccountOf(SysInfo.Account).mid(3, 9);
    };
    s.writeAccepted = [people] { writeAccepted(people); };
    s.writeRefused = [people] { writeRefused(people); };
    s.afterAccepted = [people] { textTheStaff(people); };
    return s;
}

} // namespace

SealingCentre& SealingCentreHooks()
{
    // Created on the first call and returned by reference, so a caller can replace single
    // functions for the rest of the run.
    static SealingCentre hooks{WebCheckVerify, RunFileUpload, WebMobileMsg, ShowDirectConnectResult};
    return hooks;
}

QStringList SealingListRow(int number, const TFC_One& one)
{
    // Other code relies on these positions: column 2 is the account for the duplicate check and
    // for dropping accepted rows, and ProcessDirectSealing reads columns 1 to 13. A new column
    // belongs at the end.
    return {QString::number(number), one.sZHLX == u"10"_s ? u"基本"_s : u"补充"_s, one.sAcct, one.sName, one.sIDNo,
            one.sMobile, TextOfCode(CodeList110, one.sReason), one.sLastPayMonth, one.sFCNY, one.sEmployDate,
            one.sRetireDate, one.sYJCE, one.sSurplus, one.sSex};
}

void AddSealingPerson(zkw::db::Query& staff, PickerRows& list, const std::function<bool()>& dialog)
{
    // Runs at most twice for a basic person with a twin. After the basic entry the grid is moved
    // to the twin, row index 4 becoming record 5, and the second pass ends at the type test. Where
    // just one person is allowed, enterOne refuses that second pass.
    while (enterOne(staff, list, dialog)) {
        if (FC_One.sZHLX != u"10"_s)
            return;
        const int twin = twinRow(staff, FC_One.sAcct);
        if (twin < 0 || AskInfoOkCancel(u"是否进行补充封存？"_s) == IDCANCEL)
            return;
        staff.setRecNo(twin + 1);
    }
}

bool AcceptSealingDialog(const QString& id, bool datePicked, const QDate& leaving, const QString& mobile, QString* field)
{
    const auto refuse = [field](const QString& text, const char* name) {
        ShowError(text);
        if (field)
            *field = QString::fromLatin1(name);
        return false;
    };
    if (id.trimmed().isEmpty())
        return refuse(u"身份证号未输入!"_s, "Edit2");
    if (!datePicked)
        return refuse(u"退工日期未选择!"_s, "DateTimePicker2");
    if (!IsSameId(id.trimmed(), FC_One.sIDNo))
        return refuse(u"输入的证件号与职工信息不一致!"_s, "Edit2");
    // Changes are made on a copy, so FC_One keeps its old content if CheckZLFC refuses.
    TFC_One one = FC_One;
    // A number already in the record is kept over the typed one.
    if (one.sMobile.isEmpty())
        one.sMobile = mobile;
    one.sRetireDate = leaving.toString(u"yyyy-MM-dd"_s);
    QString error;
    if (!CheckZLFC(one, error)) {
        ShowError(error);
        // This error belongs to no single control, so the name is cleared, unlike in refuse.
        if (field)
            field->clear();
        return false;
    }
    FC_One = one;
    return true;
}

bool ProcessDirectSealing(PickerRows& list, bool* asked)
{
    FC_ZL = TFC_ZL{};
    if (asked)
        *asked = false;
    if (list.isEmpty()) {
        ShowInfo(u"列表中没有需要封存的人员，请先把人员存入列表！"_s);
        return false;
    }
    const bool ok = AskOkCancel(u"将下方列表中的人员全部封存，确定吗？"_s) == IDOK;
    // Reports the answer to the question itself. It stays true when a later check or the upload
    // fails, and is false for an empty list.
    if (asked)
        *asked = ok;
    if (!ok)
        return false;
    FC_ZL.JCWD.clear();
    for (int i = 0; i < list.size(); ++i) {
        const auto col = [&r = list[i]](int c) { return r.value(c).trimmed(); };
        TFC_One p;
        const bool basic = col(1) == u"基本"_s;
        p.sZHLX = basic ? u"10"_s : u"20"_s;
        // These counters decide in UploadFC which of the two files is sent.
        ++(basic ? FC_ZL.JBNum : FC_ZL.BCNum);
        p.sAcct = col(2);
        p.sName = col(3);
        p.sIDNo = col(4);
        p.sMobile = col(5);
        p.sReason = CodeOfText(CodeList110, col(6));
        // An imported reason the direct-connect list lacks has no code to send.
        if (p.sReason.isEmpty()) {
            ShowError(u"下方列表中第"_s + QString::number(i + 1) + u"条记录的封存原因“"_s + col(6) +
                      u"”不是直联封存原因，不能封存！"_s);
            // Returns before the upload, so one unusable reason holds back the whole list and the
            // rows stay in it.
            return false;
        }
        p.sLastPayMonth = col(7);
        p.sFCNY = col(8);
        p.sEmployDate = col(9);
        p.sRetireDate = col(10);
        p.sYJCE = col(11);
        p.sSurplus = col(12);
        p.sSex = col(13) == u"男"_s ? u"1"_s : u"2"_s;
        FC_ZL.FC_List.append(p);
    }
    // Checked again on the finished list, because enterOne sees just the rows added through it.
    if (SysInfo.isYQHJSQ) {
        if (FC_ZL.FC_List.size() > 1) {
            ShowError(kOnePerson);
            return false;
        }
        ShowInfo(kDeferredNotice);
    }
    const RecordSendResult sent = UploadFC();
    // Accepted persons leave the list by the account in column 2, while the others remain for
    // another try. With one fund accepted and the other refused the result is still true.
    DropAcceptedRows(list, 2, sent.accepted);
    return sent.anyAccepted();
}

RecordSendResult UploadFC()
{
    const SealingCentre& c = SealingCentreHooks();
    QList<RecordSend> sends;
    // Two basic persons and one supplementary give two files, the basic one first. A fund without
    // persons gets no file.
    if (FC_ZL.JBNum > 0)
        sends << sealingSend(true);
    if (FC_ZL.BCNum > 0)
        sends << sealingSend(false);
    return SendRecordFiles(sends, {c.upload, c.showResult});
}
