#include "ZLResultText.h"

#include "TextUtils.h"

#include <QStringList>

using namespace Qt::StringLiterals;

TZLResultText ZLResultText(const QString& flag, const QString& errorMsg, const QString& caption)
{
    TZLResultText t;
    if (flag != QLatin1String("0")) {
        t.success = true;
        t.heading = u"提交成功，请点击“当日直联业务回执单”按钮查看明细。"_s;
        return t;
    }
    const QStringList p = SplitTrim(errorMsg, u"; "_s);
    if (p.size() != 3 && p.size() < 5) {
        t.heading = u"提交失败，请点击“当日直联业务回执单”按钮查看明细。"_s;
        return t;
    }
    t.compact = false;
    t.heading = caption + u"业务提交失败"_s;
    t.traceLine = u"操作流水号:\""_s + p[1] + u'"';
    if (p.size() == 3) {
        t.message = p[2].chopped(qMin<qsizetype>(1, p[2].size()));
        return t;
    }
    t.message = p[2];
    // From two characters after the first "：", as long as the text less the position of its first ":"
    // (1-based, 0 without one) and 2; a length of 0 or less gives nothing.
    const QString& p4 = p[4];
    const qsizetype length = p4.size() - (p4.indexOf(u':') + 1) - 2;
    if (length > 0)
        t.detail = p4.mid(p4.indexOf(u'：') + 2, length);
    return t;
}
