/*
 * Builds the data module that the program's screens and rules share, and opens its database. The
 * constructor ties each query to the one connection, registers it by name, then runs
 * DataModuleCreate, which fills SysInfo, builds the error list and the report memory tables and
 * installs the dataset rules. None of that opens the database: ConfigDB does so later, then
 * upgrades the schema and loads the code lists. SysInfo.AppPath and SysInfo.IP are read during
 * construction, so they must be set before a TDM is created.
 */
#include "DataModule.h"

#include "DatasetRules.h"
#include "DbConnection.h"
#include "MachineUtils.h"
#include "Messages.h"
#include "Records.h"
#include "ServerIni.h"
#include "YJCECal.h"

#include <QDir>

using zkw::db::MemTable;

// The constructor does not set this; the code that creates the module assigns it.
// JstzCellOutOfRange writes corrected cells through it, so it must point to the module before a
// row of aqJSTZ is posted.
TDM* DM = nullptr;
// The order is that of kServerErrors, which is not strictly by number (40 stands before 31), so
// find an item by its code and not by position.
QStringList ServerErrorList;

namespace {

// (code, text) of the centre's error codes, in list order.
const char16_t* const kServerErrors[][2] = {
    {u"11", u"数据库错误"},       {u"12", u"没有符合条件记录"}, {u"13", u"数据包格式错误"},
    {u"14", u"此卡未登记"},       {u"15", u"此卡为注销卡"},     {u"16", u"文件复制失败"},
    {u"17", u"此卡为挂失卡"},     {u"18", u"此卡为待制卡"},     {u"19", u"此卡为待领卡"},
    {u"20", u"服务端算MAC失败"},  {u"21", u"校验客户MAC失败"},  {u"22", u"取临时密钥失败"},
    {u"23", u"未查询到截止时间"}, {u"24", u"未查询到功能菜单"}, {u"25", u"未查询是否可调整"},
    {u"26", u"未查询到基数调整"}, {u"27", u"没有该公积金账号"}, {u"28", u"存入监控信息失败"},
    {u"29", u"交易密码出错"},     {u"30", u"没有该身份证号"},   {u"40", u"密钥不同步"},
    {u"31", u"没有补充账户"},     {u"44", u"存在多个非销户基本公积金账号"},
    {u"45", u"存在多个非销户补充公积金账号"},
    {u"50", u"信息文件不存在"},   {u"60", u"没有操作权限"},     {u"61", u"操作权限过期"},
    {u"69", u"存储临时密钥失败"}, {u"70", u"没有找到临时密钥"}, {u"71", u"加密交易密码出错"},
    {u"72", u"解密交易密码出错"}, {u"73", u"存储加密消息失败"}, {u"80", u"请下载新版本"},
    {u"81", u"服务端算MD5出错"},  {u"82", u"挪动基数文件出错"}, {u"83", u"重传基数调整文件"},
    {u"84", u"还未做基数调整"},   {u"85", u"服务端解压缩失败"}, {u"86", u"上传单位账号错误"},
    {u"87", u"上传文件格式错误"}, {u"88", u"该卡已过期"},
    {u"89", u"此身份证对应多个账户，存在入管人员"},
    {u"99", u"未定义"},
};

// One row drives both createMemTables and reportDataSources, so a table added here gets its fields
// and its data source together.
struct MemTableDef {
    const char* table;
    const char* source;
    // Split at "," and ":" without trimming: a space would become part of a field name. Where a
    // list runs over several literals, each piece but the last must keep its closing comma, or two
    // fields merge.
    const char* fields; // "name:size,..."; size "i" = integer
};

// The report memory tables, their data sources and fields in order.
const MemTableDef kMemTables[] = {
    {"kbmMemTable_GRZHXGSQ", "RMDBDataSet_GRZHXGSQ", "fName:14,fAcco:12,fIDNo:18"},
    {"kbmMemTable_BJQC", "RMDBDataSet_BJQC",
     "fEmpAcco:12,fEmpName:14,fIDNo:18,fBJReason:2,fDate1:14,fBL1:4,fSum1:9,fDate2:14,fBL2:4,fSum2:9,"
     "fSubtotal2:9,fSubtotal1:9,fTotal:10"},
    {"kbmMemTable_BFZYQD", "RMDBDataSet_BFZYQD", "fEmpAcco:12,fEmpName:14,fNote:40"},
    {"kbmMemTable_RGQC", "RMDBDataSet_RGQC",
     "fEmpName:10,fEmpAcco:12,fFCMon:6,fFCReason:24,fNote:24,TotalNum:20,hjLastMonth:20,hjLastYear:20,i1:20,"
     "i2:20,i3:20,i4:20,i5:20,i6:20,i7:20,i8:20,i9:20,i10:20,i11:20,i12:20,i13:20,i14:20,i15:20,i16:20,i17:20,"
     "i18:20"},
    {"kbmMemTable_ZYTZ", "RMDBDataSet_ZYTZ",
     "fEmpName:12,fEmpAcco:12,fInCmpName:40,fInCmpAcco:12,fOutCmpName:42,fOutCmpAcco:12,fTitle:32,"
     "fPicFileName:35,fTotalCount:4"},
    {"kbmMemTable_JSTZQC", "RMDBDataSet_JSTZQC",
     "fOid:5,fpri_Acco:20,fName:20,fyjce_o:20,fyjce_n:20,fIDNo:20,fAveSalary:20,fblwt:10,fyjce_os:20,"
     "fyjce_ns:20,fAveSalary_s:20"},
    {"kbmjcd", "RMDBDataSet1",
     "unit_code_jb:20,unit_name:100,pri_account:20,name:20,last_balance:20,month_pay:20,m1:20,m2:20,m3:20,"
     "m4:20,m5:20,m6:20,m7:20,m8:20,m9:20,m10:20,m11:20,m12:20,bj_time:20,bj_amount:20,total_pay:20,"
     "total_draw:20,total_interest:20,intype:20,this_balance:20"},
    {"kbmzy", "RMDBDataSet3",
     "year:20,month:20,day:20,month_pay:20,TurnIn:20,bj:20,interest:20,Turnout:20,draw:20,balance:20,"
     "zhaiyao:20"},
    {"kbmMemTable_HJBGQC", "RMDBDataSet_HJBGQC",
     "fIDNo:18,fName_n:20,fDigest_n:8,fAcco_n:9,fSum_n:9,fSalary_n:20,fProportion_n:2,fZLBJ_n1:8,fAcco_o:9,"
     "fName_o:20,fDigest_o:8,fSum_o:9,fZLBJ_n2:8,fCardType:20,fBirthday:20,fSex:20"},
    {"kbmMemTable_HJBGQC_ZL", "RMDBDataSet_HJBGQC_ZL",
     "fIDNo:18,fName_n:20,fDigest_n:8,fAcco_n:9,fSum_n:9,fSalary_n:20,fProportion_n:2,fAcco_o:9,fName_o:20,"
     "fDigest_o:8,fSum_o:9"},
    {"kbmMemTable_ZLHZD", "RMDBDataSet_ZLHZD",
     "fOpid:20,fOpdate:14,fResult:18,fYwlx:20,fName:14,fIdcard:20,fZhlx:9,fAccount:14,fSalary:20,fPortion:9,"
     "fJce:10,fZrdw:40,fZrdwzh:12"},
    {"kbmMemTable_label", "RMDBDataSet_label", "sAccount:12,sName:8,sDeptName:40,sAlias:8"},
    {"kbmdraw", "RMDBD_draw", "account:20,name:20,deptname:20,alias:20"},
    {"kbmMemTable_DZCTJSQB", "RMDBDataSet_DZCTJSQB",
     "id:20,fEmpName:10,fEmpAcco:12,I1:20,I2:20,I3:20,I4:20,I5:20,I6:20,I7:20,I8:20,I9:20,I10:20,I11:20,I12:20,"
     "I13:20,I14:20,I15:20,I16:20,I17:20,I18:20"},
    {"kbmMemTable_DXHTJSQB", "RMDBDataSet_DXHTJSQB", "id:20,fEmpName:10,fEmpAcco:12,fIDNO:20,fReason:20"},
    {"kbmMemTable_FCSHB", "RMDBDataSet_FCSHB",
     "id:20,name:20,acco:20,idno:20,birthmonth:20,sex:20,fcny:i,reason:20,surplus:20"},
};

} // namespace

CookieHook& PrintHostCookieHook()
{
    // Empty until a hook is assigned through the returned reference, which is why DataModuleCreate
    // tests it before the call.
    static CookieHook hook;
    return hook;
}

QString AppTitleForVersion(const QString& version)
{
    const QStringList parts = version.split(u'.');
    return QStringLiteral("雇主缴存助手终端 （直联%1.%2版）").arg(parts.value(0), parts.value(1));
}

// Conn is declared before the queries in the class, so it exists when they take its address and is
// destroyed after them. The names given here are the ones query() and the dataset rules look up.
TDM::TDM()
    : aqTemp(&Conn, "aqTemp"), aqTemp1(&Conn, "aqTemp1"), aqDo(&Conn, "aqDo"), aqDo1(&Conn, "aqDo1"),
      aqDO2(&Conn, "aqDO2"), aqtp(&Conn, "aqtp"), aqtp2(&Conn, "aqtp2"), aqMaster(&Conn, "aqMaster"),
      aqZGZH(&Conn, "aqZGZH"), aqInsert1(&Conn, "aqInsert1"), aqGHZH(&Conn, "aqGHZH"),
      aqFindAll(&Conn, "aqFindAll"), aqDupDept(&Conn, "aqDupDept"), aqZL(&Conn, "aqZL"), aqRZ(&Conn, "aqRZ"),
      aqBG(&Conn, "aqBG"), aqTQCX(&Conn, "aqTQCX"), aqZHBGCX(&Conn, "aqZHBGCX"), aqZGMX(&Conn, "aqZGMX"),
      aqDWMX(&Conn, "aqDWMX"), aqBJ(&Conn, "aqBJ"), aqJSTZ(&Conn, "aqJSTZ"), aqJSTZ_LP(&Conn, "aqJSTZ_LP"),
      aqRC_JSTZ(&Conn, "aqRC_JSTZ"), aqZLHJ(&Conn, "aqZLHJ"), aqZLBJ(&Conn, "aqZLBJ"),
      aqZLBJ_Detail(&Conn, "aqZLBJ_Detail"), aqZLHJ_BG(&Conn, "aqZLHJ_BG"), aqZLBJ_BG(&Conn, "aqZLBJ_BG"),
      aqZLBJ_Detail_BG(&Conn, "aqZLBJ_Detail_BG"), aqDWJCWDBG(&Conn, "aqDWJCWDBG"),
      aqDWZHXHBG(&Conn, "aqDWZHXHBG"), aqDWBCKHGL(&Conn, "aqDWBCKHGL"), aqfDWBCKH(&Conn, "aqfDWBCKH"),
      aqHJBCX(&Conn, "aqHJBCX")
{
    // A query left out of this list is unknown to query(), and InstallDatasetRules would then skip
    // its calculated fields without a message.
    for (zkw::db::Query* q :
         {&aqTemp, &aqTemp1, &aqDo, &aqDo1, &aqDO2, &aqtp, &aqtp2, &aqMaster, &aqZGZH, &aqInsert1, &aqGHZH,
          &aqFindAll, &aqDupDept, &aqZL, &aqRZ, &aqBG, &aqTQCX, &aqZHBGCX, &aqZGMX, &aqDWMX, &aqBJ, &aqJSTZ,
          &aqJSTZ_LP, &aqRC_JSTZ, &aqZLHJ, &aqZLBJ, &aqZLBJ_Detail, &aqZLHJ_BG, &aqZLBJ_BG, &aqZLBJ_Detail_BG,
          &aqDWJCWDBG, &aqDWZHXHBG, &aqDWBCKHGL, &aqfDWBCKH, &aqHJBCX})
        queries_.insert(q->name().toLower(), q);
    // Must come after the loop, because InstallDatasetRules finds its queries through the map just
    // filled.
    DataModuleCreate();
}

TDM::~TDM()
{
    // Clears the global only when it points to this module, so that destroying another instance
    // leaves the current one reachable.
    if (DM == this)
        DM = nullptr;
}

// Case does not matter. The result is nullptr for an unknown name, and the query stays owned by
// the module.
zkw::db::Query* TDM::query(const QString& name) { return queries_.value(name.toLower(), nullptr); }

void TDM::DataModuleCreate()
{
    // Each year is held twice, as a number and as text, and the two must be changed together.
    SysInfo.AppYear = 2023;
    SysInfo.strAppYear = QStringLiteral("2023");
    SysInfo.AppLastYear = 2022;
    SysInfo.strAppLastYear = QStringLiteral("2022");
    SysInfo.AppYearBeforeLast = 2021;
    SysInfo.strAppYearBeforeLast = QStringLiteral("2021");
    SysInfo.PauseFlag = false;
    const QString version = GetFileVersionText();
    const QString title = AppTitleForVersion(version);
    const QDir app(SysInfo.AppPath);
    app.mkpath(QStringLiteral("download"));
    app.mkpath(QStringLiteral("upload"));
    // While this is true, the row rules show a message for a rejected cell; when false they handle
    // it silently.
    SysInfo.IsFirst = true;
    SysInfo.isAll = true;
    SysInfo.Ver = version;
    SysInfo.AppName = title;
    // Joined without a separator, so AppPath must already end with one; ConfigDB relies on the
    // same.
    SysInfo.RptPath = SysInfo.AppPath + QStringLiteral("Reports/");
    // Read before the hook below, which passes it on as the cookie's value.
    SysInfo.PhysicalAddress = GetMacAddress(0);
    // The centre's print pages tell the workstation by this cookie.
    if (PrintHostCookieHook())
        PrintHostCookieHook()(ReadServerIniValue(QStringLiteral("PrintHost"), SysInfo.IP), QStringLiteral("unitprint1"),
                              SysInfo.PhysicalAddress);
    YJCECal = TYJCECal{};
    FtpParams.FtpIP = SysInfo.IP;
    // The list is global and outlives the module, so a second module would otherwise append every
    // code again.
    ServerErrorList.clear();
    // Gives items such as "(11)数据库错误", the form that CodeOf and TextOf take apart.
    for (const auto& e : kServerErrors)
        ServerErrorList.append(QStringLiteral("(%1)%2").arg(QString::fromUtf16(e[0]), QString::fromUtf16(e[1])));
    createMemTables();
    // The installed callbacks keep a reference to this module, so it must stay at its address
    // while its queries are in use.
    InstallDatasetRules(*this);
}

void TDM::createMemTables()
{
    for (const MemTableDef& d : kMemTables) {
        QList<MemTable::FieldDef> fields;
        for (const QString& f : QString::fromLatin1(d.fields).split(u',')) {
            const QString name = f.section(u':', 0, 0);
            const QString size = f.section(u':', 1, 1);
            // "fcny:i" becomes an integer field with size 0, while "fAcco:12" becomes a text field
            // of size 12.
            if (size == u"i")
                fields.append({name, 0, QMetaType::Int});
            else
                fields.append({name, size.toInt(), QMetaType::QString});
        }
        // emplace keeps the first table if a name occurs twice. Map entries do not move, so
        // references handed out by memTable() stay valid as others are added.
        memTables_.emplace(QString::fromLatin1(d.table), MemTable(QString::fromLatin1(d.table), fields));
    }
}

const QList<QPair<QString, QString>>& TDM::reportDataSources()
{
    // Built once on the first call from the static definitions, so it needs no module instance.
    static const QList<QPair<QString, QString>> list = [] {
        QList<QPair<QString, QString>> l;
        for (const MemTableDef& d : kMemTables)
            l.append({QString::fromLatin1(d.source), QString::fromLatin1(d.table)});
        return l;
    }();
    return list;
}

MemTable& TDM::memTable(const QString& name)
{
    // Unlike query(), this compares the name with its exact case, and an unknown name throws
    // instead of giving a null result.
    auto it = memTables_.find(name);
    if (it == memTables_.end())
        throw zkw::db::Error(QStringLiteral("找不到内存表 %1").arg(name));
    return it->second;
}

bool TDM::ConfigDB()
{
    const QString file = SysInfo.AppPath + SysInfo.Mdb;
    try {
        // A refused open is turned into an exception so that it takes the same path as a failed
        // upgrade or list load: close, message, false.
        if (!OpenJetConnection(Conn, file, SysInfo.UserID, SysInfo.Password))
            throw zkw::db::Error(QStringLiteral("数据库未连接"));
        ConnDB();
        return true;
    } catch (const std::exception&) {
        Conn.close(); // nothing works on a database that was refused or failed its upgrade
        ShowError(QStringLiteral("单位切换失败！"));
        return false;
    }
}

void TDM::ConnDB()
{
    // The upgrade comes first because the lists are read from the tables it brings up to date. An
    // exception from either step leaves the connection open here; ConfigDB closes it.
    RunSchemaUpgrades(*this);
    LoadCodeLists(*this);
}
