/*
 * Supplies the fixed rows for a database's code table, table titles, clearing banks and branches,
 * all as literals in memory; no function here touches a database. Code families sit as packed text
 * in one hash, SeedFamily unpacks a family into rows, and TemplateCodeRows joins a fixed choice of
 * them through it. Bank and branch lists come from plain functions, where later changes are
 * separate one-row or rename functions beside the base list. The only shared state is the hash,
 * which is not changed once built, so the functions can be called in any order and give the same
 * result each time.
 */
#include "SchemaSeeds.h"

#include <QHash>

namespace {

// One family per entry: rows separated by "|", each "code text". A title row is "=text" (empty code) or
// "_=text" (code of one blank).
const QHash<QString, QString>& families()
{
    // Built on the first call and only read afterwards. The first three characters of a key are
    // the family number; a suffix such as "_2005" or "_template" keeps several sets for one number
    // apart, so "105", "105_2005" and "105_template" are three entries that all yield rows of
    // family 105. A new set needs a key of its own, because a hash keeps one value per key. Codes
    // are text: leading zeros, letters and x marks ("01", "A0T", "40xx") are part of the code and
    // go out exactly as written.
    static const QHash<QString, QString> f = {
        {QStringLiteral("105_2005"),
         QStringLiteral("10 政策性停薪停缴|11 入管封存|12 待转移停薪停缴|13 待销户停薪停缴|14 待缴存停薪停缴|15 退休")},
        {QStringLiteral("105"), QStringLiteral("=封存原因代码|1 终止劳动关系|2 合并|3 分立|4 撤销|5 解散|6 破产")},
        {QStringLiteral("201_2007"), QStringLiteral("6 待转出停缴|7 待销户停缴|8 待缴存停缴")},
        {QStringLiteral("909_2007"), QStringLiteral("35 停薪停缴")},
        {QStringLiteral("909_2005"),
         QStringLiteral("_=封存原因代码20050922|30 政策性停薪停缴|31 待转移停薪停缴|32 待销户停薪停缴|33 待缴存停薪停缴|34 封存")},
        {QStringLiteral("910"), QStringLiteral("=转出类型代码|0 转出|1 待转出停缴")},
        {QStringLiteral("202_2014"), QStringLiteral("A0D 停薪停缴")},
        {QStringLiteral("912_2008"), QStringLiteral("A05 开户|A00 启封|F55 转入|F05 转出|A21 待转出停缴|A23 待销户停缴")},
        {QStringLiteral("912_2016"), QStringLiteral("A0T 封存")},
        {QStringLiteral("912_2021"), QStringLiteral("A09 年度基数调整")},
        {QStringLiteral("912_2022"), QStringLiteral("10304 个别员工工资变更")},
        {QStringLiteral("913"),
         QStringLiteral("=待销户停缴原因|1 离退休|2 死亡|3 户口迁出本市|4 非岷籍职工劳动关系迁出|5 出境定居|6 合并账户")},
        {QStringLiteral("109_2008"),
         QStringLiteral("=停薪停缴原因|1 职工与单位协议保留社会保障关系的|2 职工进再就业中心，原单位已关闭或停产的|3 职工停薪留职|"
                        "4 职工因其他情况中断工资收入的")},
        {QStringLiteral("109"),
         QStringLiteral("=停薪停缴原因|1 参军|2 被刑事拘留|3 被逮捕|4 被判刑|5 失踪已在公安部门登记备案|6 离开单位仍保留劳动关系的离岗职工|"
                        "7 职工因其他情况中断工资收入且由本人签字确认的")},
        {QStringLiteral("211"), QStringLiteral("=支付状态代码|1 待查询|2 支付成功|3 支付失败")},
        {QStringLiteral("212"), QStringLiteral("=户籍代码|01 岷籍|02 非岷籍|03 境外")},
        {QStringLiteral("213_2020"), QStringLiteral("=注销原因代码|0110 撤销|0220 合并|9999 其他")},
        {QStringLiteral("213_2021"), QStringLiteral("06xx 迁出")},
        {QStringLiteral("210"),
         QStringLiteral("_=销户原因代码|1 退休或离休|2 户口迁出本市|3 出境定居|4 继承或遗赠|5 丧失劳动|6 合并帐户")},
        {QStringLiteral("911"),
         QStringLiteral("_=业务原因代码|1 集中冲还贷（逐月）|10 离退休|2 集中冲还贷（停还）|20 调离岷安|3 集中冲还贷（集中）|30 出国定居|"
                        "4 集中冲还贷（建房贷款）|40 购原公房|41 购商品房|42 建自住房|43 修自住房|44 使转产权|45 有限产权接|"
                        "5 提前结清（公积金）|50 死亡|61 还购房贷|62 还建房贷|63 还公购贷|64 还商购贷|65 还组购贷|66 集中冲还贷|"
                        "661 偿还公积金贷款(建行)|662 偿还商业贷款(建行)|663 偿还公积金贷款(它行)|664 偿还商业贷款(它行)|"
                        "665 偿还组合贷款(它行)|70 丧失劳力|90 多错缴交|91 并户业务|99 其它")},
        {QStringLiteral("110"), QStringLiteral("=直联封存原因代码|11 终止劳动关系|01 合并|12 分立|02 撤销|13 解散|03 破产")},
        {QStringLiteral("002"),
         QStringLiteral("=经济类型代码|100 内资|110 国有全资|120 集体全资|130 股份合作|140 联营|141 国有联营|142 集体联营|"
                        "143 国有与集体联营|149 其他联营|150 有限责任(公司)|159 其他有限责任(公司)|160 股份有限(公司)|170 私有|"
                        "171 私有独资|172 私有合伙|173 私营有限责任(公司)|174 私营股份有限(公司)|175 个体经营|179 其他私有|"
                        "190 其他内资|200 港、澳、台投资|210 内地和港、澳或台合资|220 内地和港、澳或台合作|230 港、澳或台独资|"
                        "240 港、澳或台投资股份有限(公司)|290 其他港澳台投资|300 国外投资|310 中外合资|320 中外合作|330 外资|"
                        "340 国外投资股份有限(公司)|390 其他国外投资|900 其他企业")},
        {QStringLiteral("003"),
         QStringLiteral("=隶属关系代码|1010 中央|2020 省|40xx 市、地区|50xx 县|60xx 街道、镇、乡|6161 街道|6262 镇|6363 乡|"
                        "70xx 居民、村民委员|7171 居民委员会|7272 村民委员会|90XX 其他")},
        {QStringLiteral("004"),
         QStringLiteral("=单位性质|010 国家机关|020 事业单位|021 全额预算事业单位|022 差额预算事业单位|023 自收自支事业单位|"
                        "030 国有企业|040 城镇集体企业|050 外商投资企业|060 城镇私营企业|070 其他城镇企业|080 民办非企业单位|"
                        "090 社会团体|100 个体工商户|110 自由职业者|120 其他")},
        {QStringLiteral("200"),
         QStringLiteral("=当前状况代码|01 正常|02 封存|03 合并销户|04 外部转出销户|05 提取销户|06 冻结|99 其他")},
        {QStringLiteral("201"),
         QStringLiteral("010 正常|021 封存|03x 合并销户|04x 外部转出销户|053 提取销户|06x 冻结|9906 待转出停缴|9907 待销户停缴|"
                        "9908 待缴存停缴|990d 停薪停缴")},
        {QStringLiteral("203_2018"),
         QStringLiteral("=单位状态|0100 正常|01x1 降比|01x2 定额缴存|02xx 开户|03xx 缓缴|0409 销户|05xx 封存|99xx 其他")},
        {QStringLiteral("202"),
         QStringLiteral("=业务种类|01F01 单位汇缴|01xx1 转账支票|01xx2 贷记凭证|01xx3 银行卡转账|01xx4 委托收款|01xx5 自愿缴存|"
                        "01xx6 网上会员系统|01xx7 建行网银|02F02 补缴|02xx1 转账支票|02xx2 贷记凭证|02xx3 银行卡转账|"
                        "02xx4 网上会员系统|02xx5 建行网银|03A01 单位开户|03A05 职工开户|04A00 启封|05A0T 封存|06F06 转移|"
                        "06F56 部分转入|06F05 个别转出|06F55 个别转入|06xxx 集中封存|06F07 单位合并转出|06F57 单位合并转入|"
                        "07xxx 外部转出|08xxx 外部转入|09F09 年终结息|10A09 职工基数调整|10xx1 协商确定缴存额|10xx2 降低缴存比例|"
                        "11F03 部分提取|12F04 销户提取|13xxx 缓缴处理|14xxx 冻结|14xx1 延期|15xxx 解冻|01A08 汇缴核定|"
                        "02A19 补缴核定|99A02 单位账户修改|99A06 职工账户修改|99A11 单位账务修改|99A22 支行变更|"
                        "99A99 修改末次汇缴月|99A03 单位账户销户|99A07 员工当日开户取消|99A20 核定取消|99A0D 停薪停缴|"
                        "99A21 待转出停缴|99A23 待销户停缴|99xx1 个人合并销户|99C02 冲补缴|99C04 冲销户|99C3D 冲支取上年|"
                        "99C3H 冲支取|99F08 错账冲正|99NEW 从银行初始化转入|99F07 单位合并转出|99F57 单位合并转入|"
                        "99xx2 冲还租收款（卡扣）|99xx3 单位缴存网点变更|99xx4 单位缴存标志修改")},
        {QStringLiteral("214"),
         QStringLiteral("=法人类别大类代码|00010000 企业|00040000 其他|00020000 事业单位|00030000 社会组织|00040100 个体工商户|"
                        "00050000 机关")},
        {QStringLiteral("215"), QStringLiteral("=委托扣款业务类型|010 申请|020 修改|030 解约")},
        {QStringLiteral("216"),
         QStringLiteral("01A 身份证|02B 军官证|03I 外国护照|03J 中国护照|04M 外国人永久居留身份证|05G1 港澳居民来往内地通行证（香港）|"
                        "05G2 港澳居民来往内地通行证（澳门）|06H 台湾居民来往大陆通行证|08 边民出入境通行证|09 临时居民身份证|"
                        "991 户口本|99C 解放军文职干部证|99E 士兵证|99K 武警文职干部证|99L 武警士兵证|99D 警官证|13 外交人员证件|"
                        "14 机动车驾驶证|992 港澳居民居住证（香港）|993 港澳居民居住证（澳门）|994 台湾居民居住证|99X 错误身份证|"
                        "99O 其他")},
        // The template's own families.
        {QStringLiteral("000"),
         QStringLiteral("=代码分类|001 是否标志|002 经济类型代码|003 隶属关系代码|004 单位性质|100 提取原因代码|101 提取方式|"
                        "102 转移类型代码|103 账户类型|104 操作类型代码|105 封存原因代码|200 当前状况代码|201 汇缴状态代码|"
                        "202 业务种类|204 补缴原因代码|205 变更类型代码")},
        {QStringLiteral("001"), QStringLiteral("=是否标志|0 否|1 是")},
        {QStringLiteral("100_template"),
         QStringLiteral("=提取原因代码|10 离退休|20 户口迁出本巿|30 出境定居|40 购买自住住房|50 死亡|60 偿还购房贷款本息|"
                        "70 丧失劳动能力|99 其他")},
        {QStringLiteral("101"), QStringLiteral("=提取方式|1 现金|2 转帐")},
        {QStringLiteral("102"), QStringLiteral("=转移类型代码|1 转入|2 转出|3 合并转入|4 合并转出")},
        {QStringLiteral("103"), QStringLiteral("=账户类型|10 基本公积金|20 补充公积金")},
        {QStringLiteral("104_template"),
         QStringLiteral("=操作类型代码|41 个人开户|42 转入|43 启封|44 销户|45 转出|46 封存|47 提取|48 补缴|49 证件修改|"
                        "54 用户登录|55 用户退出|56 删除数据表")},
        {QStringLiteral("105_template"), QStringLiteral("=封存原因代码")},
        {QStringLiteral("200_template"),
         QStringLiteral("=当前状况代码|1 正常|2 封存|3 合并销户|4 外部转出销户|5 提取销户|6 冻结|9 其他")},
        {QStringLiteral("201_template"), QStringLiteral("=汇缴状态代码|0 正常|1 内部封存|2 封存|3 合并销户|4 外部转出销户|5 提取销户")},
        {QStringLiteral("202_template"), QStringLiteral("=业务种类")},
        {QStringLiteral("204_template"),
         QStringLiteral("=补缴原因代码|1 漏缴补缴|2 少缴|3 新参加工作补缴|4 外省市转入补缴|5 调整基数补缴|6 其他")},
        {QStringLiteral("205"),
         QStringLiteral("=变更类型代码|1 账户设立|2 职工转入|3 职工启封|4 职工销户|5 职工转出|6 职工封存")},
        // The printed forms whose code the prepared businesses log, and the posting kinds as the centre's
        // files carry them (the older items above prefix them with a group number).
        {QStringLiteral("104_2026"),
         QStringLiteral("58 转移通知书|59 停薪停缴、集中封存|60 提取申请书、提取证明|61 个人公积金信息修改申请表|"
                        "62 单位缴存支行变更登记表")},
        {QStringLiteral("202_2026"),
         QStringLiteral("F01 单位汇缴|F02 补缴|F03 部分提取|F04 销户提取|F05 个别转出|F06 转移|F07 单位合并转出|"
                        "F09 年终结息|F55 个别转入|F56 部分转入|F57 单位合并转入")},
    };
    // Returning a reference is sound because the static hash lives until the program ends.
    return f;
}

} // namespace

// Unpacks one entry into rows of family number, code and text, in the order written. "105_2005"
// gives six rows, the first being 105, "10", "政策性停薪停缴". The caller must pass the full key with its
// suffix, since "105" alone picks a different set of the same family. The suffix does not appear
// in the rows, so rows from two sets of one family cannot be told apart by their number
// afterwards.
QList<CodeRow> SeedFamily(const QString& key)
{
    // value() gives an empty string for a key that is not in the hash and does not add the key.
    const QString text = families().value(key);
    // An unknown key ends here with an empty list and no error, so a misspelt key shows up only as
    // missing rows. Without this return, splitting the empty text would still give one empty item,
    // and so one row with an empty code and text.
    if (text.isEmpty())
        return {};
    // Cuts the suffix off: "912_2016" and "912_2021" both become "912". This relies on every key
    // starting with a family number of exactly three characters.
    const QString flm = key.left(3);
    QList<CodeRow> rows;
    // The bar can only be a separator, so a text must not contain one. A stray bar at the end of
    // an entry would add a row with empty code and text.
    for (const QString& item : text.split(u'|')) {
        // The two title forms differ in the stored code: "_=" gives a single blank, "=" a null
        // string, and the two do not compare equal. The blank needs its own marker because an item
        // starting with a space would be split at position 0 below and get an empty code instead.
        if (item.startsWith(QLatin1String("_=")))
            rows.append({flm, QStringLiteral(" "), item.mid(2)});
        else if (item.startsWith(u'='))
            rows.append({flm, QString(), item.mid(1)});
        else {
            // Splits at the first space only, so a code cannot contain one while the text may:
            // "0110 撤销" has it at 4, giving "0110" and "撤销". An item with no space gives -1, for
            // which left() and mid(0) both return the whole item, so it would land in code and
            // text alike.
            const int sp = item.indexOf(u' ');
            rows.append({flm, item.left(sp), item.mid(sp + 1)});
        }
    }
    return rows;
}

// Gathers the code rows of the template database, family after family in ascending number.
QList<CodeRow> TemplateCodeRows()
{
    QList<CodeRow> rows;
    // The keys are listed by hand because a hash has no fixed order and also holds the later sets.
    // The "_template" suffix matters: "200_template" has one-digit codes such as "1 正常", where
    // "200" has "01 正常", and "105_template" and "202_template" hold just their title row. Family
    // 000 also names 002, 003 and 004, whose rows are not part of this list.
    for (const char* key : {"000", "001", "100_template", "101", "102", "103", "104_template", "105_template",
                            "200_template", "201_template", "202_template", "204_template", "205"})
        rows += SeedFamily(QString::fromLatin1(key));
    return rows;
}

// Pairs a table's name with its Chinese title, name first. It covers 18 tables, fewer than the 25
// of the template, so a lookup here must allow for a table without a title. SQLite ignores case in
// table names, but comparing these names as strings does not, so their mixed case has to be kept.
QList<QPair<QString, QString>> TemplateTableTitles()
{
    return {
        {QStringLiteral("tb01_private_basic"), QStringLiteral("职工基本信息表")},
        {QStringLiteral("tb02_private"), QStringLiteral("职工个人总帐表")},
        {QStringLiteral("tb02_private_tmp"), QStringLiteral("职工个人总帐临时表")},
        {QStringLiteral("tb03_pri_detail"), QStringLiteral("职工个人明细表")},
        {QStringLiteral("tb06_unit_basic"), QStringLiteral("单位基本信息表")},
        {QStringLiteral("tb07_unit"), QStringLiteral("单位总帐表")},
        {QStringLiteral("tb07_unit_his"), QStringLiteral("单位总帐历史表")},
        {QStringLiteral("tb09_unit_detail0"), QStringLiteral("单位明细表")},
        {QStringLiteral("tb10_day_flow"), QStringLiteral("单位日流水表")},
        {QStringLiteral("RPT_JCBG"), QStringLiteral("个人帐户修改表")},
        {QStringLiteral("RPT_BG"), QStringLiteral("变更记录表")},
        {QStringLiteral("RPT_FC"), QStringLiteral("封存记录表")},
        {QStringLiteral("RPT_ZY"), QStringLiteral("转移记录表")},
        {QStringLiteral("RPT_TQ"), QStringLiteral("提取记录表")},
        {QStringLiteral("RPT_BJ"), QStringLiteral("补缴记录表")},
        {QStringLiteral("employee"), QStringLiteral("职工工号表")},
        {QStringLiteral("CodeTab"), QStringLiteral("代码表")},
        {QStringLiteral("OperSerial"), QStringLiteral("操作日志表")},
    };
}

// The clearing numbers and branches below stand for the centre served; an installation for another
// centre replaces them with its own rows.
QList<ClearingBankRow> ClearingBanks2019()
{
    // Each row is the clearing number, then the bank's name. The order matters as well as the
    // content: ClearingBanks2014 takes its first 14 rows from the top of this array, so a row
    // inserted or moved there changes that list too. New rows belong after the fourteenth.
    static const char* const rows[][2] = {
        {"102651000018", "中国工商银行岷安分行"},     {"103651000014", "中国农业银行岷安分行"},
        {"104651000016", "中国银行岷安分行"},         {"105651000012", "中国建设银行岷安分行"},
        {"301651000016", "交通银行岷安分行"},         {"302651000011", "中信银行岷安分行"},
        {"303651000017", "中国光大银行岷安分行"},     {"304651000019", "华夏银行岷安分行"},
        {"305651000015", "中国民生银行岷安分行"},     {"306651000011", "广发银行岷安分行"},
        {"307651000014", "平安银行岷安分行"},         {"308651000018", "招商银行岷安分行"},
        {"309651000010", "兴业银行岷安分行"},         {"310651000012", "上海浦东发展银行岷安分行"},
        {"313651000015", "岷安银行"},                 {"314651000017", "岷安农村商业银行"},
        {"315651000013", "恒丰银行岷安分行"},         {"316651000019", "浙商银行岷安分行"},
        {"318651000011", "渤海银行岷安分行"},         {"403651000011", "中国邮政储蓄银行岷安分行"},
        {"501651000014", "汇丰银行（中国）岷安分行"}, {"502651000016", "东亚银行（中国）岷安分行"},
        {"531651000017", "花旗银行（中国）岷安分行"}, {"561651000013", "三菱日联银行（中国）岷安分行"},
    };
    // The rows are narrow literals read back with fromUtf8, so the compiler must store them as
    // UTF-8 or the Chinese names come out garbled.
    QList<ClearingBankRow> out;
    for (const auto& r : rows)
        out.append({QString::fromUtf8(r[0]), QString::fromUtf8(r[1])});
    return out;
}

// The older list, 16 rows in all: 14 shared with ClearingBanks2019 and two of its own.
QList<ClearingBankRow> ClearingBanks2014()
{
    // Takes 102651000018 through 310651000012. The cut falls just before 313651000015, because
    // this list has a different 313 number, 313651000023, with another name.
    QList<ClearingBankRow> out = ClearingBanks2019().mid(0, 14);
    out.append({QStringLiteral("313651000023"), QStringLiteral("岷安市商业银行")});
    out.append({QStringLiteral("402651000019"), QStringLiteral("岷安农村信用合作联社")});
    return out;
}

// A single further bank, kept out of ClearingBanks2019 so that list stays as it is; its number
// does not occur there.
ClearingBankRow ClearingBank2023()
{
    return {QStringLiteral("533651000014"), QStringLiteral("摩根大通银行（中国）")};
}

// The starting set of nine branches. In each row the third value is "651000" followed by the
// branch code, as in 501 and 651000501, so the two have to be changed together. The last value is
// "1" except for branch 530, which has "0".
QList<BranchRow> IntranetBranches2016()
{
    return {
        {QStringLiteral("501"), QStringLiteral("市中心支行"), QStringLiteral("651000501"), QStringLiteral("1")},
        {QStringLiteral("502"), QStringLiteral("城东支行"), QStringLiteral("651000502"), QStringLiteral("1")},
        {QStringLiteral("503"), QStringLiteral("城西支行"), QStringLiteral("651000503"), QStringLiteral("1")},
        {QStringLiteral("504"), QStringLiteral("城南支行"), QStringLiteral("651000504"), QStringLiteral("1")},
        {QStringLiteral("505"), QStringLiteral("城北支行"), QStringLiteral("651000505"), QStringLiteral("1")},
        {QStringLiteral("510"), QStringLiteral("江北支行"), QStringLiteral("651000510"), QStringLiteral("1")},
        {QStringLiteral("516"), QStringLiteral("开发区支行"), QStringLiteral("651000516"), QStringLiteral("1")},
        {QStringLiteral("520"), QStringLiteral("高新区支行"), QStringLiteral("651000520"), QStringLiteral("1")},
        {QStringLiteral("530"), QStringLiteral("老城支行"), QStringLiteral("651000530"), QStringLiteral("0")},
    };
}

// One more branch, in the same form as the rows of IntranetBranches2016; its code 540 is not used
// there.
BranchRow IntranetBranchAdded2017()
{
    return {QStringLiteral("540"), QStringLiteral("新区支行"), QStringLiteral("651000540"), QStringLiteral("1")};
}

// The first value is the branch code and the second the new name: 516, listed as 开发区支行 in
// IntranetBranches2016, becomes 经济开发区支行.
QPair<QString, QString> IntranetBranchRename2017() { return {QStringLiteral("516"), QStringLiteral("经济开发区支行")}; }

// Unlike IntranetBranchRename2017, the first value here is the old name, not the code, so the two
// pairs cannot go through the same lookup. The old name must stay identical to the one branch 520
// has in IntranetBranches2016, or a match by name finds nothing.
QPair<QString, QString> IntranetBranchRename2020() { return {QStringLiteral("高新区支行"), QStringLiteral("高新技术产业开发区支行")}; }
