/*
 * Takes a supplementary payment from entry to the centre's assessment, for one person or for an
 * imported batch. Both ways fill the shared BJ record and the ZLHBJInfo request, put each person
 * through the same check and build the same JSON; the single way then calls the online operation,
 * while the batch writes the JSON to a file and uploads it through FtpParams. ZLHBJInfo.sZHLX must
 * be set before either submission, since the checks read it.
 */
#include "DirectSupplementary.h"

#include "Amounts.h"
#include "CodeLists.h"
#include "DataModule.h"
#include "DateRules.h"
#include "Messages.h"
#include "OnlineOperations.h"
#include "PickerImport.h"
#include "RecordFile.h"
#include "Records.h"
#include "SqlHelpers.h"
#include "TextUtils.h"
#include "Workbook.h"
#include "YJCECal.h"
#include "FileUpload.h"

#include <QDate>

#include <optional>
#include <stdexcept>

using zkw::workbook::Sheet;
using Row = ImportRunnerOptions::Row;
using namespace Qt::StringLiterals;

namespace {

// The unit's last remitted month of the account type, as stored; empty without a row.
QString unitLastPayMonth(const QString& zhlx)
{
    // Works on the shared aqTemp, so it must not be called while a caller is still reading that
    // query.
    zkw::db::Query& q = DM->aqTemp;
    QString month;
    if (OpenSql(q, u"select last_pay_month from tb07_unit where zhlx = ? limit 1"_s, {zhlx}) > 0)
        month = q.fieldByName(u"last_pay_month"_s).asString().trimmed();
    q.close();
    return month;
}

// A whole amount that is even: a multiple of 2 yuan.
bool evenWholeYuan(const QString& text)
{
    // In fen, 2 yuan are 200: 150.00 gives 15000 and passes, 151.00 gives 15100 and fails, as does
    // 150.50 with 15050. Zero passes.
    const std::optional<qint64> fen = PlbjFenOf(text.trimmed());
    return fen && *fen % 200 == 0;
}

} // namespace

QString LateSupplementaryCourse() { return CodeOfText(CodeList204, kLateSupplementaryText); }

bool CanBJ(const TBJ& bj)
{
    const auto no = [&](const QString& reason) {
        ShowError(u"职工："_s + bj.Name + u"，账号："_s + bj.Account + u"\r\r"_s + reason);
        return false;
    };
    const QString& from = bj.BJbgdate1;
    const QString& to = bj.BJeddate1;
    // Comparing text gives calendar order as long as both are "yyyymm". Equal months pass, so a
    // single month can be paid.
    if (from > to)
        return no(u"起始时间应小于结束时间！"_s);
    if (!evenWholeYuan(bj.YBJE1))
        return no(u"月缴补缴额必须是2的整数倍!"_s);
    const QString last = unitLastPayMonth(ZLHBJInfo.sZHLX);
    // Without a unit row the last month is empty, which sorts before any month, so the person is
    // refused here.
    if (to > last)
        return no(u"补缴月份（"_s + to + u"）超过单位末次汇缴月份（"_s + last + u"），请至柜面办理！"_s);
    if (!YJCECal.checkCrossZKWYear(YmSubMonths(from, 1), YmSubMonths(to, 1)))
        return no(u"补缴时间不能跨越公积金年度！\n\n\n(2019年度较为特殊，若补缴此年度，请拆分成“201904-201908”、“201909-202006”2个时间段进行办理。)"_s);
    QString message;
    // Whole yuan. The evenness check above has already turned away fractions and texts that are no
    // number, so the division loses nothing.
    const qint64 monthly = PlbjFenOf(bj.YBJE1.trimmed()).value_or(0) / 100;
    if (!CheckSuppMonthRange(from, to, ZLHBJInfo.sZHLX, message, monthly, bj.Account))
        return no(message);
    return true;
}

// The form's checks come before BJ and ZLHBJInfo are touched, so a refusal by them leaves both as
// they were.
bool SubmitSingleBJ(const BjblEntry& e)
{
    if (e.name.trimmed().isEmpty()) {
        ShowInfo(u"请选择职工！"_s);
        return false;
    }
    if (e.to < e.from) {
        ShowInfo(u"起始时间应小于结束时间！"_s);
        return false;
    }
    const qint64 subtotal = BjblSubtotal(e.monthly, e.from, e.to);
    // A product too large for 64 bits also comes back as 0 and stops here.
    if (subtotal == 0) {
        ShowInfo(u"请输入月补缴金额！"_s);
        return false;
    }
    BJ = TBJ{};
    BJ.ZHLX = ZLHBJInfo.sZHLX;
    BJ.Name = e.name;
    BJ.Account = e.account;
    BJ.Course = LateSupplementaryCourse();
    BJ.BJbgdate1 = e.from;
    BJ.BJeddate1 = e.to;
    BJ.YBJE1 = FenShortText(e.monthly);
    BJ.BJXJ1 = FenShortText(subtotal);
    BJ.BJhj = BJ.BJXJ1;
    BJ.BJBL1 = u"0"_s;
    ZLHBJInfo.sNumber = u"1"_s;
    ZLHBJInfo.sAmount = BJ.BJhj;
    // One row in the grid's layout lets getPLBJJson serve both ways; the name and type stay empty
    // because it does not read them.
    QStringList row(kPlColumns);
    row[kPlAccount] = e.account;
    row[kPlStart] = e.from;
    row[kPlEnd] = e.to;
    row[kPlMonthly] = BJ.YBJE1;
    row[kPlSubtotal] = BJ.BJXJ1;
    ZLHBJInfo.PLBJJson = getPLBJJson({row});
    return CanBJ(BJ) && WebGetZLBJInfo();
}

bool ImportZLPLBJ(const QString& zhlx, const PlbjStaffLookup& staff, PlbjRows& grid, const QString& file,
                  const std::function<void(int, int)>& progress)
{
    ImportRunnerOptions o;
    o.picKind = u"批量直联补缴"_s;
    o.picName = u"image/plzlbj.jpg"_s;
    o.columns = 7;
    o.checkRowLimit = false; // the 181st person stops the run instead
    o.emptyRowEndsRun = false;
    o.startCheck = [&grid] {
        grid.clear();
        return true;
    };
    PlbjRowReader reader(zhlx, staff);
    o.markRow = [&](Sheet& sheet, int row) { return reader.read(sheet, row); };
    o.progress = progress;
    bool good = false;
    o.finish = [&](Sheet& sheet, const QString& source, bool) {
        // The grid was emptied at the start and stays so.
        if (reader.illegal())
            return; // nothing to submit
        // One refused row holds back the whole import: no person reaches the grid until the
        // workbook comes in without errors.
        if (reader.failed() > 0) {
            QString error;
            if (!zkw::workbook::writeWorkbook(sheet, FeedbackFileOf(source), &error)) {
                ShowError(u"失败反馈文件保存失败："_s + error);
                return;
            }
            ShowInfo(u"导入完毕！\r存在"_s + QString::number(reader.failed()) + u"条错误记录，详情请查看“失败反馈.xls”文件！"_s);
            return;
        }
        grid = reader.withTotals();
        good = true;
        ShowInfo(u"导入完毕！"_s);
    };
    if (file.isEmpty())
        RunImport(o);
    else
        RunImportFile(o, file);
    return good;
}

// Type "20" on 5 March 2024 gives ZLPLBJ_bc_, the account and _20240305. A second batch of the
// same fund on that day has the same path.
QString ZlplbjFilePath(const QString& zhlx, const QDate& day)
{
    const QString kind = zhlx == u"20"_s ? u"bc"_s : u"jb"_s;
    return SysInfo.AppPath + u"upload/ZLPLBJ_"_s + kind + u'_' + SysInfo.Account + u'_' + day.toString(u"yyyyMMdd"_s);
}

bool SubmitZLPLBJ(const PlbjRows& grid)
{
    TZLHBJInfo& p = ZLHBJInfo;
    p.sNumber = grid.isEmpty() ? QString() : grid.last().value(kPlAccount);
    p.sAmount = grid.isEmpty() ? QString() : grid.last().value(kPlSubtotal);
    // Three persons make a grid of four rows, so a count of 3 passes; a count of 4 would take the
    // totals row for a person.
    const int count = p.sNumber.toInt();
    // A totals row of nobody (every row of the other fund) has nothing to pay either.
    if (p.sNumber.isEmpty() || count <= 0 || count >= grid.size()) {
        ShowError(u"没有人员，请先进行批量导入！"_s);
        return false;
    }
    const PlbjRows persons = grid.first(count);
    // All persons are checked before the file is written, so one refusal stops the batch with
    // nothing sent. BJhj carries the batch's total, not the person's.
    for (const QStringList& r : persons) {
        BJ = TBJ{};
        BJ.ZHLX = p.sZHLX;
        BJ.Name = r.value(kPlName);
        BJ.Account = r.value(kPlAccount);
        BJ.Course = LateSupplementaryCourse();
        BJ.BJbgdate1 = r.value(kPlStart);
        BJ.BJeddate1 = r.value(kPlEnd);
        BJ.YBJE1 = r.value(kPlMonthly);
        BJ.BJXJ1 = r.value(kPlSubtotal);
        BJ.BJhj = p.sAmount;
        BJ.BJBL1 = u"0"_s;
        if (!CanBJ(BJ))
            return false;
    }
    p.PLBJJson = getPLBJJson(persons);
    const QString path = ZlplbjFilePath(p.sZHLX, QDate::currentDate());
    p.sFilename = path;
    // The file is whole before anything is sent.
    if (const QString reason = WriteUploadBytes(p.PLBJJson.toUtf8() + "\r\n", path); !reason.isEmpty()) {
        ShowError(u"写入上传文件失败："_s + reason);
        return false;
    }
    SysInfo.Op = u"补缴核定"_s;
    FtpParams.istocompress = true;
    FtpParams.isUP = true;
    // The outcome fields are cleared so that the test after the upload cannot see an earlier
    // success.
    FtpParams.isSuccess = 0;
    FtpParams.ErrorMsg.clear();
    FtpParams.ErrorMsgRecordInfo.clear();
    FtpParams.operid.clear();
    FtpParams.RemoteFile.clear();
    FtpParams.fileExt.clear();
    FtpParams.LocalFile = path;
    FtpParams.accountType = p.sZHLX == u"20"_s ? u"2"_s : u"1"_s;
    FtpParams.Num = count;
    RunFileUpload();
    return FtpParams.isSuccess == 1;
}
