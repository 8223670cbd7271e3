// What goes out for each operation and JSON service, on both transports, byte for byte.

#include "BusinessRecords.h"
#include "JsonServices.h"
#include "OnlineFixture.h"
#include "OnlineOperations.h"

#include <QStringEncoder>

#include <algorithm>
#include <functional>

namespace {

// One row of the catalogue: how to fill the global records, and what must then go out on each
// transport. The two test loops run the same rows, so a new operation needs just one entry here.
struct RequestCase {
    const char* name; // the operation, or the JSON service
    // Called by run() right before the request. It writes to global records that keep their values
    // from earlier cases, so it must set whatever its own query shows.
    std::function<void()> fill;
    QString path;             // under the service root, without "?"
    QByteArray signedQuery;   // the signed body up to "&iemode=NO_IE"
    QByteArray browserQuery;  // the browser's URL query, or its body when it posts
    // The browser transport normally sends its keys in the address; when this is set the same keys
    // are expected in the body and the address must have no query.
    bool browserPosts = false;
    // Most operations read a reply of the form "code;text". Entries whose reader wants another
    // shape give their own.
    QByteArray reply = "0;T1";
    // Null means that no message is expected; any other value means one message, whose wording is
    // not compared.
    const char* message = nullptr; // a message the reply makes (any text)
    // Empty for most entries. Where it is set, these keys stay in the address although the rest of
    // the signed request is posted, and the body then begins with "&".
    QByteArray signedUrlQuery = {}; // fixed keys the path carries on the signed transport
};

// The envelope's payload is an empty object, so reading any service with this reply must give
// "{}".
const QByteArray kJsonReply = R"({"result":"0","result_msg":"","result_date":{}})";

// The JSON services are numbered: "1_网络测试".
bool isService(const char* name) { return name[0] >= '1' && name[0] <= '9' && name[1] == '_'; }

// Shared by the check and the opening itself, which send different keys from the same record. The
// salary shows the rule for raw fields: "6500 &1" goes out as "6500 %261" signed and as
// "6500%20%261" from the browser. The name is form-encoded and therefore identical on both, with
// its blank as "+". The field reading "不发送" must not appear in either query.
void fillOpening()
{
    KH = {"20", "张 三&#", "100200300205", "35010219800101001X", "1560.00", "12", "6500 &1", "不发送", true, "01",
          "19800101", "1", "01"};
}

// The unit's name, encoded, as the payment operations send it first.
const QByteArray kUnitName = "name=%E6%98%8E%E6%B9%96%E7%A4%BA%E4%BE%8B%E6%9C%89%E9%99%90%E5%85%AC%E5%8F%B8";

// Base values for the payment entries. Account type "10" becomes type=1 in the query; entries for
// the other type call this first and then change it to "20", which becomes type=2.
void fillPayment()
{
    SysInfo.CompanyName = "明湖示例有限公司";
    ZLHBJInfo.sZHLX = "10";
    ZLHBJInfo.sAmount = "120.00";
    ZLHBJInfo.sOperid = "T0001";
    ZLHBJInfo.sPriAccount = "100200300205";
    ZLHBJInfo.sYQBJType = "2";
}

// Records of the operations, filled with Chinese, blanks, "&" and "#" in encoded and raw fields.
const QList<RequestCase>& cases()
{
    // Static, so the list is built once and callers can hold references into it or take begin()
    // and end() from separate calls. In raw fields the signed side escapes "&" but keeps blanks
    // and "#", while the browser side also turns these into %20 and %23. Encoded fields are the
    // same on both.
    static const QList<RequestCase> all = {
        {"法人库单位信息获取", [] { LegalUnitInfo.creditCode = "9135 0100&#X"; }, "/QueryFRK2Servlet",
         "creditcode=9135 0100%26#X&code=887460931205", "creditcode=9135%200100%26%23X&code=887460931205"},
        {"单位修改",
         [] {
             // The filled sixth field selects the path: with it the request goes to
             // UnitInfoJSTZServlet and carries mobile and sourceType. The field's own text is not
             // sent.
             UnitInfo = {"福州市 鼓楼区&1#", "0591 8888", "350001", "张 三", "138&0000", "王经理"};
         },
         "/UnitInfoJSTZServlet",
         "address=%E7%A6%8F%E5%B7%9E%E5%B8%82+%E9%BC%93%E6%A5%BC%E5%8C%BA%261%23&teleNo=0591 8888&zipCode=350001"
         "&connector=%E5%BC%A0+%E4%B8%89&mobile=138%260000&sourceType=1&code=887460931205",
         "address=%E7%A6%8F%E5%B7%9E%E5%B8%82+%E9%BC%93%E6%A5%BC%E5%8C%BA%261%23&teleNo=0591%208888&zipCode=350001"
         "&connector=%E5%BC%A0+%E4%B8%89&mobile=138%260000&sourceType=1&code=887460931205",
         false, "0"},
        {"单位修改",
         [] {
             // Same operation with the sixth field empty: the path changes to
             // ModifyUnitInfoServlet, mobile and sourceType drop out and unitCode is added.
             UnitInfo = {"福州市 鼓楼区&1#", "0591 8888", "350001", "张 三", "138&0000", ""};
         },
         "/ModifyUnitInfoServlet",
         "address=%E7%A6%8F%E5%B7%9E%E5%B8%82+%E9%BC%93%E6%A5%BC%E5%8C%BA%261%23&teleNo=0591 8888&zipCode=350001"
         "&connector=%E5%BC%A0+%E4%B8%89&unitCode=887460931205&code=887460931205",
         "address=%E7%A6%8F%E5%B7%9E%E5%B8%82+%E9%BC%93%E6%A5%BC%E5%8C%BA%261%23&teleNo=0591%208888&zipCode=350001"
         "&connector=%E5%BC%A0+%E4%B8%89&unitCode=887460931205&code=887460931205",
         false, "0"},
        {"单位修改_新",
         [] {
             // The expected key for the address really contains a tab. It goes out as it is in the
             // signed body and as %09 from the browser, so tidying the literals would change what
             // is tested.
             UnitInfoModify = {"明湖示例有限公司", "鼓楼区#5", "0591 1", "350001", "李 四", "1", "110", "13800000000",
                               "A&1", "2", "3", "王五", "35010219800101001X", "01", "工程&#建筑", "1"};
         },
         "/ModifyUnitInfoServlet",
         "unitname=%E6%98%8E%E6%B9%96%E7%A4%BA%E4%BE%8B%E6%9C%89%E9%99%90%E5%85%AC%E5%8F%B8"
         "&address\t=%E9%BC%93%E6%A5%BC%E5%8C%BA%235&teleno=0591 1&zipcode=350001&connector=%E6%9D%8E+%E5%9B%9B"
         "&islegalpersonality=1&companyeconomiccode=110&contacttelephone=13800000000&gblegalpersontypecode=A%261"
         "&legalpersontypecode=2&companypropertyresult=3&principalname=%E7%8E%8B%E4%BA%94"
         "&principalcetfno=35010219800101001X&principalcetftype=01"
         "&companyindustriescode=%E5%B7%A5%E7%A8%8B%26%23%E5%BB%BA%E7%AD%91&type=1&code=887460931205",
         "unitname=%E6%98%8E%E6%B9%96%E7%A4%BA%E4%BE%8B%E6%9C%89%E9%99%90%E5%85%AC%E5%8F%B8"
         "&address%09=%E9%BC%93%E6%A5%BC%E5%8C%BA%235&teleno=0591%201&zipcode=350001&connector=%E6%9D%8E+%E5%9B%9B"
         "&islegalpersonality=1&companyeconomiccode=110&contacttelephone=13800000000&gblegalpersontypecode=A%261"
         "&legalpersontypecode=2&companypropertyresult=3&principalname=%E7%8E%8B%E4%BA%94"
         "&principalcetfno=35010219800101001X&principalcetftype=01"
         "&companyindustriescode=%E5%B7%A5%E7%A8%8B%26%23%E5%BB%BA%E7%AD%91&type=1&code=887460931205"},
        {"单位缴存网点变更",
         [] {
             DWJCWDBG.new_area = "350102";
             // A raw field with Chinese text: the signed body carries its plain UTF-8 bytes, the
             // browser their percent form, and "&" is %26 on both. The expected literal below is
             // split before the "B" because a C++ hex escape would otherwise take that letter as
             // another digit.
             DWJCWDBG.new_branch = "鼓楼B&1";
         },
         "/UnitDepositNetworkChangeServlet", "new_area=350102&new_branch=\xE9\xBC\x93\xE6\xA5\xBC" "B%261&code=887460931205",
         "new_area=350102&new_branch=%E9%BC%93%E6%A5%BCB%261&code=887460931205"},
        {"单位账户销户", [] { DWZHXH.reason = "03"; }, "/UnitCancelServlet", "reason=03&code=887460931205",
         "reason=03&code=887460931205"},
        {"单位补充账户设立",
         [] {
             // Fields not assigned here still go out as keys with an empty value, such as
             // "enrolAddr=". The unit's account travels as jb_acct, and this query has no code key
             // of its own.
             TDWBCZHKH& d = DWBCZHKH;
             d.org_code = "MA2XY&01";
             d.unit_name = "明湖示例有限公司";
             d.address = "福州市 鼓楼区&1#";
             d.tele_no = "0591 2";
             d.zip_code = "350001";
             d.total_amountday = "15";
             d.payday = "10";
             d.connector = "张 三";
             d.unitatrcode1 = "1";
             d.unitatrcode2 = "2";
             d.unitatrcode3 = "3";
             d.unitatrcode4 = "4";
             d.branchcode = "福州";
             d.paygradeflag = "0";
             d.unitgrade = "5";
             d.prigrade = "5";
             d.gbLegalPersonName = "王五";
             d.contactMobilePhone = "13900000000";
             d.startpaymentdate = "202405";
             // A raw field: "#" stays in the signed body and becomes %23 from the browser. The "&"
             // in org_code above is %26 on both.
             d.Credit_Code = "9135#01";
         },
         "/UnitKHServlet",
         "acct_type=2&orgacode=MA2XY%2601&unit_name=%E6%98%8E%E6%B9%96%E7%A4%BA%E4%BE%8B%E6%9C%89%E9%99%90%E5%85%AC%E5%8F%B8"
         "&address=%E7%A6%8F%E5%B7%9E%E5%B8%82+%E9%BC%93%E6%A5%BC%E5%8C%BA%261%23&tele_no=0591 2&zip_code=350001"
         "&total_amountday=15&payday=10&connector=%E5%BC%A0+%E4%B8%89&unitatrcode1=1&unitatrcode2=2&unitatrcode3=3"
         "&unitatrcode4=4&branchcode=%E7%A6%8F%E5%B7%9E&paygradeflag=0&unitgrade=5&prigrade=5&jb_acct=887460931205"
         "&accflag=1&enrolAddr=&enrolTelePhone=&registeredPostCode=&regionCode=&gbLegalPersonName=%E7%8E%8B%E4%BA%94"
         "&gbLegalPersonIdCardType=&gbLegalPersonIdCardNumber=&legalPersonMobilePhone=&contactIdCardTypeCode="
         "&contactIdCardNumber=&contactMobilePhone=13900000000&notes=&startpaymentdate=202405&xinyong_code=9135#01"
         "&legalPersonType=&legalPersonTypeDetails=&industry=",
         "acct_type=2&orgacode=MA2XY%2601&unit_name=%E6%98%8E%E6%B9%96%E7%A4%BA%E4%BE%8B%E6%9C%89%E9%99%90%E5%85%AC%E5%8F%B8"
         "&address=%E7%A6%8F%E5%B7%9E%E5%B8%82+%E9%BC%93%E6%A5%BC%E5%8C%BA%261%23&tele_no=0591%202&zip_code=350001"
         "&total_amountday=15&payday=10&connector=%E5%BC%A0+%E4%B8%89&unitatrcode1=1&unitatrcode2=2&unitatrcode3=3"
         "&unitatrcode4=4&branchcode=%E7%A6%8F%E5%B7%9E&paygradeflag=0&unitgrade=5&prigrade=5&jb_acct=887460931205"
         "&accflag=1&enrolAddr=&enrolTelePhone=&registeredPostCode=&regionCode=&gbLegalPersonName=%E7%8E%8B%E4%BA%94"
         "&gbLegalPersonIdCardType=&gbLegalPersonIdCardNumber=&legalPersonMobilePhone=&contactIdCardTypeCode="
         "&contactIdCardNumber=&contactMobilePhone=13900000000&notes=&startpaymentdate=202405&xinyong_code=9135%2301"
         "&legalPersonType=&legalPersonTypeDetails=&industry="},
        {"设置主卡", [] {}, "/SetMasteKeyServlet", "", "", false, "0;设置成功", "any"},
        {"记录单位弹屏提示阅读", [] {}, "/ClickOldCardFrameServlet", "code=887460931205", "", false, "0;ok"},
        {"账户设立验证", fillOpening, "/ConfirmServlet",
         "opcode=101&id_card_num=35010219800101001X&pri_account=100200300205&type=2&code=887460931205",
         "opcode=101&id_card_num=35010219800101001X&pri_account=100200300205&type=2&code=887460931205", false, "0"},
        {"账户设立", fillOpening, "/KHServlet",
         "code=887460931205&id_card_num=35010219800101001X&account=100200300205&type=2&name=%E5%BC%A0+%E4%B8%89%26%23"
         "&monthpay=1560.00&salary=6500 %261&grade=12&permanent_residence=01&acctDate=19800101&sex=1&cardType=01",
         "code=887460931205&id_card_num=35010219800101001X&account=100200300205&type=2&name=%E5%BC%A0+%E4%B8%89%26%23"
         "&monthpay=1560.00&salary=6500%20%261&grade=12&permanent_residence=01&acctDate=19800101&sex=1&cardType=01",
         false, "0;T1;100200300209"},
        // The receiving account chooses the path: "209…" is checked as a supplementary account.
        {"转出验证",
         [] {
             // An account starting with 209 gives type=2. On the signed transport type and opcode
             // stand in the address and the posted part starts at "&unit_code"; the browser sends
             // all of it as one query.
             ZY.CAccount = "209746093125";
             ZY.CName = "明湖 乙公司&#";
         },
         "/ConfirmServlet", "&unit_code=209746093125&unit_name=%E6%98%8E%E6%B9%96+%E4%B9%99%E5%85%AC%E5%8F%B8%26%23&code=887460931205",
         "type=2&opcode=100&unit_code=209746093125&unit_name=%E6%98%8E%E6%B9%96+%E4%B9%99%E5%85%AC%E5%8F%B8%26%23"
         "&code=887460931205",
         false, "2", nullptr, "type=2&opcode=100"},
        {"转出验证",
         [] {
             // This account does not start with 209, so type is 1. The empty name is still sent,
             // as "unit_name=".
             ZY.CAccount = "887111222205";
             ZY.CName = "";
         },
         "/ConfirmServlet", "&unit_code=887111222205&unit_name=&code=887460931205",
         "type=1&opcode=100&unit_code=887111222205&unit_name=&code=887460931205", false, "2", nullptr, "type=1&opcode=100"},
        {"转入验证1",
         [] {
             // The fourth field becomes type=10 unchanged, unlike the payment entries, where 10
             // turns into 1. The fifth shows the raw rule with both marks: "0 1&#" is "0 1%26#"
             // signed and "0%201%26%23" from the browser. The sixth is in neither query.
             ZRCK = {"李 四", "100200300205", "350102198001010011", "10", "0 1&#", "旧"};
         },
         "/ConfirmServlet",
         "opcode=102&id_card_num=350102198001010011&pri_account=100200300205&name=%E6%9D%8E+%E5%9B%9B&type=10"
         "&zjlx=0 1%26#&code=887460931205",
         "opcode=102&id_card_num=350102198001010011&pri_account=100200300205&name=%E6%9D%8E+%E5%9B%9B&type=10"
         "&zjlx=0%201%26%23&code=887460931205",
         false, "0;李四"},
        {"工资",
         [] {
             // The reply of this service is separated by "|" instead of ";".
             QrySalary.priAccount = "100200300205";
             QrySalary.idcardnum = "35010219800101001X";
         },
         "/QueryIndvlSalaryServlet", "pri_account=100200300205&id_card_num=35010219800101001X&code=887460931205",
         "pri_account=100200300205&id_card_num=35010219800101001X&code=887460931205", false, "1|张三|6500.00|01"},
        {"个别员工工资变更",
         [] {
             // The two fields reading "不发送" must stay out of the request; they are filled so that
             // sending them by mistake would show.
             SalaryJSTZInfo = {"100200300205", "不发送", "1", "不发送", "12", "8", "1", "7000.00", {}, {}};
         },
         "/FL_GBRYGZBGServlet", "accttype=1&priaccount=100200300205&unitgrade=12&prigrade=8&salary=7000.00&code=887460931205",
         "accttype=1&priaccount=100200300205&unitgrade=12&prigrade=8&salary=7000.00&code=887460931205", false, "0;T1;ok"},
        {"职工封存状态查询",
         [] {
             // The record's order is not the order of the keys: its first field goes out as
             // type2=10 and its third as type1=1.
             ZGFCQuery = {"10", "100200300205", "1", "01"};
         },
         "/QueryIndvlClosedServlet", "type1=1&type2=10&account=100200300205&code=887460931205&cardType=01",
         "type1=1&type2=10&account=100200300205&code=887460931205&cardType=01", false, "0;正常缴存", "any"},
        {"验证实名认证", [] { FC_One.sAcct = "100200300205"; }, "/CheckVerifyServlet", "priaccount=100200300205",
         "priaccount=100200300205", false, "1"},
        {"手机短信",
         [] {
             // The empty third field still produces "yzm=". The mobile number is a raw field, so
             // its blank differs between the transports, while the content is form-encoded with
             // "+" and %23 on both.
             MobileMsgInfo = {"send_private_fc_msg", "138 0000&1", "", "您的账户已封存 #1&2"};
         },
         "/MobileMsgServlet",
         "opcode=send_private_fc_msg&mobile=138 0000%261&yzm=&content="
         "%E6%82%A8%E7%9A%84%E8%B4%A6%E6%88%B7%E5%B7%B2%E5%B0%81%E5%AD%98+%231%262",
         "opcode=send_private_fc_msg&mobile=138%200000%261&yzm=&content="
         "%E6%82%A8%E7%9A%84%E8%B4%A6%E6%88%B7%E5%B7%B2%E5%B0%81%E5%AD%98+%231%262",
         false, "0"},
        {"汇补缴开通2", [] {}, "/QueryHBJKTNewServlet", "code=887460931205", "code=887460931205", false, "0;0"},
        {"汇缴核定状态", fillPayment, "/HJHDHxServlet", kUnitName + "&code=887460931205&type=1",
         kUnitName + "&code=887460931205&type=1", false, "0;3;4857.60;202405;V1"},
        {"缓缴企业汇缴补缴核定状态", fillPayment, "/HJHDHxYQServlet",
         kUnitName + "&code=887460931205&type=1&personaccountfundnum=100200300205&remitcreatetype=2",
         kUnitName + "&code=887460931205&type=1&personaccountfundnum=100200300205&remitcreatetype=2", false,
         "0;3;4857.60;202405;V1"},
        {"补缴核定状态",
         [] {
             // Must come first, because it sets the account type to "10" and the next line
             // replaces that.
             fillPayment();
             ZLHBJInfo.sZHLX = "20";
             // The reason is translated on its way out: 1 here becomes subremitreason=50.
             ZLHBJInfo.iBJReason = 1;
             // The JSON is sent with its brackets and quotes unescaped, but "&" and "+" become %26
             // and %2B, as either would change meaning in a form body. The blank is kept in the
             // signed body and is %20 from the browser.
             ZLHBJInfo.PLBJJson = "[{\"a\":\"1&2 +\"}]";
             // This account goes out twice, as personaccountfundnum and as pri_account, and takes
             // the place of the one that fillPayment() set.
             BJ = {"100200300209", "202401", "202403"};
         },
         "/BJHDHxServlet",
         kUnitName + "&code=887460931205&type=2&subremitreason=50&personaccountfundnum=100200300209"
                     "&totalremitamount=120.00&start=202401&end=202403&pri_account=100200300209&pldata=[{\"a\":\"1%262 %2B\"}]",
         kUnitName + "&code=887460931205&type=2&subremitreason=50&personaccountfundnum=100200300209"
                     "&totalremitamount=120.00&start=202401&end=202403&pri_account=100200300209"
                     "&pldata=[{\"a\":\"1%262%20%2B\"}]",
         false, "0;2;120.00;V2"},
        {"获取汇缴支付结果", fillPayment, "/QueryHJHxServlet", "trace_no=T0001&code=887460931205&type=1",
         "trace_no=T0001&code=887460931205&type=1", false, "0;0000;成功"},
        {"获取补缴支付结果",
         [] {
             // Again the base values first and then the other account type, which must appear as
             // type=2.
             fillPayment();
             ZLHBJInfo.sZHLX = "20";
         },
         "/QueryBJHxServlet", "trace_no=T0001&code=887460931205&type=2", "trace_no=T0001&code=887460931205&type=2", false,
         "0;0000;成功"},
        {"获取汇补缴付款银行信息", [] {}, "/QueryHBJZHXXServlet", "code=887460931205", "code=887460931205", false, "1",
         "any"},
        {"补打汇缴凭证", fillPayment, "/QueryHBJPZServlet", "operid=T0001&type=1", "operid=T0001&type=1", false, "1", "any"},
        {"补打补缴凭证", fillPayment, "/QueryHBJPZServlet", "operid=T0001&type=2", "operid=T0001&type=2", false, "1", "any"},
        {"委托扣款申请",
         [] {
             // The account number and the telephone are raw fields and differ between the
             // transports in their blanks; the two names are form-encoded and do not.
             WTKKSQ.fkyhzh = "3505 0100&1";
             WTKKSQ.fkyhzhmc = "建设银行 福州分行";
             WTKKSQ.lxdh = "0591 3";
             WTKKSQ.lxr = "陈 六";
             WTKKSQ.qxxx = "1";
         },
         "/FL_WTKKSQServlet",
         "fkyhzh=3505 0100%261&fkyhzhmc=%E5%BB%BA%E8%AE%BE%E9%93%B6%E8%A1%8C+%E7%A6%8F%E5%B7%9E%E5%88%86%E8%A1%8C"
         "&lxdh=0591 3&lxr=%E9%99%88+%E5%85%AD&qxxx=1&code=887460931205",
         "fkyhzh=3505%200100%261&fkyhzhmc=%E5%BB%BA%E8%AE%BE%E9%93%B6%E8%A1%8C+%E7%A6%8F%E5%B7%9E%E5%88%86%E8%A1%8C"
         "&lxdh=0591%203&lxr=%E9%99%88+%E5%85%AD&qxxx=1&code=887460931205"},
        {"委托扣款查询", [] {}, "/FL_WTKKCXServlet", "&code=887460931205", "&code=887460931205"},
        {"委托扣款修改",
         [] {
             // Here the code stands before the changed fields and the query begins with "&". The
             // second field must not be sent. The address is form-encoded, so its "#5" is %235
             // even on the signed side.
             WTKKXG.unit_code = "887460931205";
             WTKKXG.fkyhzhmc = "不发送";
             WTKKXG.lxdh = "0591 4";
             WTKKXG.lxr = "林 七";
             WTKKXG.dwdz = "鼓楼区#5";
             WTKKXG.dwyb = "350001";
         },
         "/FL_WTKKXGServlet",
         "&code=887460931205&bgdh=0591 4&bglxr=%E6%9E%97+%E4%B8%83&lxdz=%E9%BC%93%E6%A5%BC%E5%8C%BA%235&yzbm=350001",
         "&code=887460931205&bgdh=0591%204&bglxr=%E6%9E%97+%E4%B8%83&lxdz=%E9%BC%93%E6%A5%BC%E5%8C%BA%235&yzbm=350001"},
        // Before the first sign-in completes the unit's account is still empty.
        {"委托扣款解约", [] { SysInfo.Account.clear(); }, "/FL_WTKKJYServlet", "&code=", "&code="},
        {"缴存比例变更",
         [] {
             // The account type is shortened as for the payments, 20 to 2, while the rate goes out
             // unchanged.
             BLTZ.rate = "8";
             BLTZ.ZHLX = "20";
         },
         "/FL_BLTZServlet", "rate=8&type=2&code=887460931205", "rate=8&type=2&code=887460931205"},
        {"问题反馈",
         [] {
             // Seven flags in the order of the keys, then three texts, all form-encoded. This
             // entry is the one that the browser transport posts, so the expected string is
             // compared with the body there.
             WTFK = {"1", "0", "1", "0", "0", "1", "0", "需要 改进&#", "张 三", "附件 1.pdf"};
         },
         "/WTFKServlet",
         "service_guide_place=1&convenient_process=0&syst_oper_smooth=1&biz_processing_failed=0&process_complicated=0"
         "&sys_unstable=1&nevg_other=0&other_content=%E9%9C%80%E8%A6%81+%E6%94%B9%E8%BF%9B%26%23"
         "&question_content=%E5%BC%A0+%E4%B8%89&question_file=%E9%99%84%E4%BB%B6+1.pdf&code=887460931205",
         "service_guide_place=1&convenient_process=0&syst_oper_smooth=1&biz_processing_failed=0&process_complicated=0"
         "&sys_unstable=1&nevg_other=0&other_content=%E9%9C%80%E8%A6%81+%E6%94%B9%E8%BF%9B%26%23"
         "&question_content=%E5%BC%A0+%E4%B8%89&question_file=%E9%99%84%E4%BB%B6+1.pdf&code=887460931205",
         true, "0"},
        {"基本调基结果", [] {}, "/QueryJSTZServlet", "type=1&code=887460931205", "type=1&code=887460931205"},
        {"补充调基结果", [] {}, "/QueryJSTZServlet", "type=2&code=887460931205", "type=2&code=887460931205"},
        {"月缴存额上限调整",
         [] {
             // The count comes from the transfer record, not from the adjustment record. The file
             // name is expected empty and is sent as an empty key, and no code key is added.
             RC_JSTZ.sZHLX = "1";
             FtpParams.Num = 12;
         },
         "/RCJSTZUploadServlet", "accountType=1&filename=&num=12&yjtz=1", "accountType=1&filename=&num=12&yjtz=1"},
        {"字典刷新_缴存网点", [] {}, "/QueryYWWDServlet", "", "", false, "0;{\"list\":[]}"},
        {"字典刷新_清算行号", [] {}, "/QueryQingsuanServlet", "code=887460931205", "", false, "0;{\"list\":[]}"},
        {"1_网络测试", [] {}, "/LoginJsonServlet",
         "csp=8&code=887460931205&osname= unknown OperatingSystem.&version=1.0.0.0001",
         "csp=8&code=887460931205&osname=%20unknown%20OperatingSystem.&version=1.0.0.0001", false, kJsonReply},
        {"2_版本更新", [] {}, "/UpdateVersionServlet", "version=1.0.0.0001", "version=1.0.0.0001", false, kJsonReply},
        {"3_单位账户信息", [] {}, "/QueryUnitInfoBothJsonServlet", "code=887460931205", "&code=887460931205", false,
         kJsonReply},
        {"4_数据报表",
         [] {
             // The account type is already in its short form here and is sent as it stands.
             ShuJuBaoBiao.ZHLX = "1";
             ShuJuBaoBiao.year = "2023";
         },
         "/ShuJuBaoBiaoServlet", "accttype=1&year=2023&code=887460931205", "accttype=1&year=2023&code=887460931205",
         false, kJsonReply},
        {"6_基数调整公告提示", [] {}, "/QueryQolmFormMsgServlet", "code=887460931205", "code=887460931205", false,
         kJsonReply},
        {"7_单位结存单年份查询", [] {}, "/JCDYEAR", "code=887460931205", "code=887460931205", false, kJsonReply},
        {"8_缴存基础数据查询", [] {}, "/UnitDepositInfo", "code=887460931205", "code=887460931205", false, kJsonReply},
    };
    return all;
}

// Runs one catalogue row and hands back the single request it caused; the tests then compare that
// request with the columns for their transport.
class Requests : public OnlineTest {
protected:
    // Runs the case on the transport of `connType`; the request the centre received.
    zkw::fake::RecordedRequest run(const RequestCase& c, const QString& connType)
    {
        WebConnInfo.sConnType = connType;
        // One entry clears the account, so it is restored for each case. This must precede fill(),
        // or that entry's clearing would be undone.
        SysInfo.Account = kAccount;
        c.fill();
        // Requests are cleared and the reply is scripted before the operation starts, so that the
        // log afterwards holds this case alone.
        centre->clearRequests();
        centre->script(root(c.path), zkw::fake::CannedReply(c.reply));
        zkwtest::ScriptedUi ui;
        if (c.message)
            ui.expectMessage({});
        const QString name = QString::fromUtf8(c.name);
        // Services return the payload of the envelope, "{}" for the reply used here. The result of
        // an operation is not checked, since these tests look at what is sent.
        if (isService(c.name))
            EXPECT_EQ(GetWebJson(name), QStringLiteral("{}"));
        else
            RunOnlineOperation(name);
        const auto log = centre->requests();
        // ASSERT_EQ cannot be used in a function that returns a value, so the failure is recorded
        // by hand. The empty request returned keeps the caller from reading log[0] when nothing
        // was sent.
        if (log.size() != 1) {
            ADD_FAILURE() << c.name << ": " << log.size() << " requests";
            return {};
        }
        return log[0];
    }
};

TEST_F(Requests, SignedTransportPostsTheSignedKeyList)
{
    for (const RequestCase& c : cases()) {
        SCOPED_TRACE(c.name);
        const auto r = run(c, QStringLiteral("1"));
        EXPECT_EQ(r.host, zkw::fake::Host::Business);
        EXPECT_EQ(r.method, QStringLiteral("POST"));
        EXPECT_EQ(r.path, root(c.path));
        // Empty for nearly all entries, so this also checks that no key slips into the address of
        // a signed request.
        EXPECT_EQ(r.query, c.signedUrlQuery);
        EXPECT_EQ(r.header("Content-Type"), "application/x-www-form-urlencoded");
        // The comparison stops after "ms=", so whatever follows there is not compared as text; the
        // login check below looks at the request as a whole.
        const QByteArray head = c.signedQuery + "&iemode=NO_IE&unitcode=887460931205&cardid=ENT887460931205&ms=";
        EXPECT_TRUE(r.body.startsWith(head)) << r.body.left(head.size() + 10).toStdString();
        EXPECT_TRUE(r.login.ok());
    }
}

TEST_F(Requests, BrowserTransportSendsTheKeysInTheAddress)
{
    for (const RequestCase& c : cases()) {
        SCOPED_TRACE(c.name);
        const auto r = run(c, QStringLiteral("0"));
        EXPECT_EQ(r.host, zkw::fake::Host::Data);
        EXPECT_EQ(r.path, root(c.path));
        // The browser transport goes to the other host and carries no signed login at all.
        EXPECT_FALSE(r.login.present);
        if (c.browserPosts) {
            EXPECT_EQ(r.method, QStringLiteral("POST"));
            EXPECT_EQ(r.header("Content-Type"), "application/x-www-form-urlencoded");
            EXPECT_TRUE(r.query.isEmpty());
            EXPECT_EQ(r.body, c.browserQuery);
        } else {
            EXPECT_EQ(r.method, QStringLiteral("GET"));
            EXPECT_EQ(r.query, c.browserQuery);
            EXPECT_TRUE(r.body.isEmpty());
        }
    }
}

TEST_F(Requests, SupplementaryOpeningSendsItsThirtySixKeys)
{
    // The name is a const char*, so it is wrapped in a QByteArray to compare the text and not the
    // pointers. The entry has to stay in the catalogue, because the result of the search is
    // dereferenced without a check.
    const RequestCase& c = *std::find_if(cases().begin(), cases().end(),
                                         [](const RequestCase& r) { return QByteArray(r.name) == "单位补充账户设立"; });
    // An empty record makes any fixed value stand out: what is still filled in the request does
    // not come from the record.
    DWBCZHKH = {};
    // The fill function does nothing, so the cleared record stays empty. The expected queries are
    // left blank because run() does not read them.
    const auto r = run({c.name, [] {}, c.path, {}, {}}, QStringLiteral("0"));
    const QList<QByteArray> pairs = r.query.split('&');
    ASSERT_EQ(pairs.size(), 36);
    EXPECT_EQ(pairs.first(), "acct_type=2");
    // Counted from 0, after acct_type and the sixteen keys up to prigrade. Together with the first
    // and last key this pins the order.
    EXPECT_EQ(pairs[17], "jb_acct=887460931205");
    EXPECT_EQ(pairs.last(), "industry=");
    // Three keys have a value of their own; the others must still be sent, with nothing after the
    // "=".
    for (const QByteArray& p : pairs)
        EXPECT_TRUE(p.endsWith('=') || p == "acct_type=2" || p == "accflag=1" || p == "jb_acct=887460931205") << p.data();
}

TEST_F(Requests, TransportSwitchAndUnknownNames)
{
    // The signed transport is chosen by exactly "1". An empty value, "2" and even " 1" with a
    // leading blank go to the browser's host, so the setting is not trimmed.
    const struct {
        const char* connType;
        zkw::fake::Host host;
    } switches[] = {{"1", zkw::fake::Host::Business}, {"0", zkw::fake::Host::Data}, {"", zkw::fake::Host::Data},
                    {" 1", zkw::fake::Host::Data}, {"2", zkw::fake::Host::Data}};
    for (const auto& s : switches) {
        SCOPED_TRACE(s.connType);
        WebConnInfo.sConnType = QString::fromLatin1(s.connType);
        centre->clearRequests();
        centre->script(root(QStringLiteral("/FL_WTKKJYServlet")), QByteArray("0"));
        // The wrapper sets SysInfo.Op by itself, which the next line checks; WebRunOp() further
        // down takes its operation from that same field.
        EXPECT_TRUE(WebWTKKJY());
        EXPECT_EQ(SysInfo.Op, QStringLiteral("委托扣款解约"));
        ASSERT_EQ(centre->requests().size(), 1);
        EXPECT_EQ(centre->requests()[0].host, s.host);

        // A name outside the catalogue: nothing is sent, no message, false; so is an unknown service.
        centre->clearRequests();
        // No message is announced, as an unknown name must be turned down silently.
        zkwtest::ScriptedUi ui;
        EXPECT_FALSE(RunOnlineOperation(QStringLiteral("不存在的业务")));
        SysInfo.Op = QStringLiteral("问题反馈_上传文件");
        EXPECT_FALSE(WebRunOp());
        EXPECT_TRUE(GetWebJson(QStringLiteral("9_未知服务")).isEmpty());
        EXPECT_TRUE(centre->requests().isEmpty());
    }
}

TEST_F(Requests, TwoAdjustmentResultsRunOneAfterTheOther)
{
    WebConnInfo.sConnType = QStringLiteral("0");
    // Two replies for one path are served in the order they were scripted, so each operation must
    // pick up its own.
    centre->script(root(QStringLiteral("/QueryJSTZServlet")), QByteArray("0; 基本已调整"));
    centre->script(root(QStringLiteral("/QueryJSTZServlet")), QByteArray("0; 补充已调整"));
    // The return value is false even though the result was read, so callers have to look at
    // RptInfo.JSTZResult. The blank after the semicolon in the reply is removed there.
    EXPECT_FALSE(RunOnlineOperation(QStringLiteral("基本调基结果")));
    EXPECT_EQ(RptInfo.JSTZResult, QStringLiteral("基本已调整"));
    EXPECT_FALSE(RunOnlineOperation(QStringLiteral("补充调基结果")));
    EXPECT_EQ(RptInfo.JSTZResult, QStringLiteral("补充已调整"));
    EXPECT_EQ(centre->requests().size(), 2);
}

TEST_F(Requests, NoticeOfThePublicWebSiteIsReadAsItIs)
{
    // The address comes from the settings file, so the test points it at the fake centre before
    // the service is called.
    writeSettings("PublicityPage=" + centre->baseUrl(zkw::fake::Host::Data).toUtf8() + "/static/zkwxc/list.html\n");
    // The array sits inside an HTML page; the service must return the part from "[" to "]" and
    // drop the tags around it.
    const QString page = QStringLiteral("<html><body>[{\"msg\":\"公告\",\"img\":\"a.png\",\"url\":\"x\"}]</body></html>");
    // The signed transport reads the page in the system's code page, the browser by its charset.
    const struct {
        // The same page in two encodings: the two characters of the notice take 4 bytes in GB18030
        // and 6 in UTF-8. Each transport must decode its own bytes to the same text, and swapping
        // the two replies would garble it.
        const char* connType;
        zkw::fake::CannedReply reply;
    } runs[] = {{"1", {QStringEncoder("GB18030").encode(page), "text/html"}},
                {"0", {page.toUtf8(), "text/html; charset=utf-8"}}};
    for (const auto& [connType, reply] : runs) {
        SCOPED_TRACE(connType);
        WebConnInfo.sConnType = QString::fromLatin1(connType);
        centre->clearRequests();
        centre->script(QStringLiteral("/static/zkwxc/list.html"), reply);
        zkwtest::ScriptedUi ui; // the page is no envelope: no message
        EXPECT_EQ(GetWebJson(QStringLiteral("5_公告")), QStringLiteral("[{\"msg\":\"公告\",\"img\":\"a.png\",\"url\":\"x\"}]"));
        ASSERT_EQ(centre->requests().size(), 1);
        // A public page is fetched with a plain GET and without login, even when the signed
        // transport is selected.
        EXPECT_EQ(centre->requests()[0].method, QStringLiteral("GET"));
        EXPECT_FALSE(centre->requests()[0].login.present);
    }
    EXPECT_TRUE(links.isEmpty());
}

} // namespace
