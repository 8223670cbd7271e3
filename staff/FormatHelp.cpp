/*
 * Looks up the instructions and sample picture for an import kind in a fixed table. rowOf finds
 * the row by the kind's text, and the public functions turn it into a help record or a picture
 * path. An unknown kind is no error: it yields empty results.
 */
#include "FormatHelp.h"

#include <initializer_list>

namespace {

struct HelpRow {
    // The key, stored as UTF-8 and compared with the caller's text after conversion.
    const char* kind;
    const char* picture;
    bool fixed; // the picture is always this one, whatever the caller passes
    // Only refers to its strings; the arrays behind it live as long as the static table entry they
    // initialise.
    std::initializer_list<const char*> lines;
};

// A macro rather than a constant, because the compiler joins adjacent string literals only when
// both are literals. It indents the continuation lines of item 4 below.
#define TWELVE_BLANKS "            "

// The kinds must match the callers' texts character for character. The picture of a row that is
// not fixed still matters, since FormatHelpPicture hands it out.
const HelpRow kRows[] = {
    {"基数调整", "image/jstz.jpg", false,
     {"基数调整说明：", "请严格按照以下格式制作用于导入的EXCEL文档，文档中不能包含隐藏列，",
      "其中“工号”、“职工账号”、“身份证号”三个标题下方的数据可以为空，",
      "但三列至少有一列数据必须完整无空缺，并在数据导入时选择以该项作为", "“导入匹配选项”。"}},
    {"月缴存额上限调整", "image/rcjstz.jpg", false, {"导入说明：", "1. 导入工资需大于等于23496元"}},
    {"批量转入", "image/plzr.png", false,
     {"批量转入说明：", "1. 公积金账号请填写12位账号", "2. 批量导入后可在变更管理中打印转移通知单",
      "3. 建议每批记录不要超过150条",
      "4. 证件类型：身份证、外国护照、中国护照、外国人永久居留身份证、港澳居民来往内地通行证（香港）、",
      TWELVE_BLANKS "港澳居民来往内地通行证（澳门）、台湾居民来往大陆通行证、港澳居民居住证（香港）、",
      TWELVE_BLANKS "港澳居民居住证（澳门）、台湾居民居住证、其他。"}},
    {"批量启封", "image/plqf.png", false,
     {"批量启封说明：", "1. 公积金账号请填写12位账号", "2. 直联业务补充工资由系统获取", "3. 建议每批记录不要超过150条"}},
    {"批量账户设立", "image/plkh.png", false,
     {"批量账户设立说明：", "1. 直联业务补充账户设立时工资基数由系统获取。",
      "2. 操作补充公积金账户设立时应当填写12位基本公积金账号。", "3. 建议每批记录不要超过150条"}},
    {"批量待转出停缴", "image/pldzc.jpg", true,
     {"批量待转出停缴说明：", "1. 请按照以下格式制作用于导入的EXCEL表格", "2. 建议每批记录不要超过150条"}},
    {"批量待销户停缴", "image/pldxh.jpg", true,
     {"批量待销户停缴说明：", "1. 请按照以下格式制作用于导入的EXCEL表格", "2. 建议每批记录不要超过150条"}},
    {"补缴清册", "image/plbj.jpg", true,
     {"批量补缴说明：", "1. 请按照以下格式制作用于导入的EXCEL表格，",
      "  其中“起始时间2”、“结束时间2”、“缴存比例2”、“月补缴金额2”四项可以不填写，如下表中所示。",
      "  补缴原因按以下数字编号填写：1-漏缴补缴；2-少缴补缴；3-欠缴单位补缴；4-错缴更正补缴；5-特殊情形补缴。"}},
    {"批量直联补缴", "image/plzlbj.jpg", true,
     {"批量直联补缴说明：", "1. 请按照以下格式制作用于导入的EXCEL表格。", "2. 建议每批记录不要超过150条。"}},
    {"批量封存", "image/plfc.png", false,
     {"批量封存说明：", "1. 请按照以下格式制作用于导入的EXCEL表格",
      "2. 若职工已实名认证，且认证手机号与导入文档中的手机号不一致，则按实名认证号码发送封存短消息",
      "3. 建议每批记录不要超过150条"}},
    {"批量转出", "image/plzc.png", false,
     {"批量转出说明：", "1. 请按照以下格式制作用于导入的EXCEL表格", "2. 建议每批记录不要超过150条"}},
};

#undef TWELVE_BLANKS

// Exact comparison without trimming; the pointer stays valid because the table is static.
const HelpRow* rowOf(const QString& kind)
{
    for (const HelpRow& r : kRows)
        if (kind == QString::fromUtf8(r.kind))
            return &r;
    return nullptr;
}

} // namespace

TFormatHelp FormatHelpOf(const QString& picKind, const QString& picName)
{
    const HelpRow* r = rowOf(picKind);
    if (!r)
        return {};
    // For "补缴清册" the picture is image/plbj.jpg whatever picName says; for "批量封存" it is picName,
    // even when that is empty.
    TFormatHelp help{true, r->fixed ? QString::fromUtf8(r->picture) : picName, {}};
    for (const char* line : r->lines)
        help.lines << QString::fromUtf8(line);
    return help;
}

// Ignores the fixed flag and returns the table's path in both cases.
QString FormatHelpPicture(const QString& picKind)
{
    const HelpRow* r = rowOf(picKind);
    return r ? QString::fromUtf8(r->picture) : QString();
}

// A record of an unknown kind has no lines and gives an empty string.
QString FormatHelpText(const TFormatHelp& help) { return help.lines.join(u'\r'); }

QString FormatHelpCaption(const QString& picKind) { return picKind + QStringLiteral("格式说明"); }
