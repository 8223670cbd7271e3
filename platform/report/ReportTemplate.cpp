#include "ReportTemplate.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QXmlStreamReader>

namespace zkw::report {

namespace {

// What a template may ask for: sizes in millimetres and points, counts of rows, columns and boxes.
constexpr double kMaxMm = 2000;
constexpr double kMinPaperMm = 10;
constexpr double kMinFontPt = 1;
constexpr double kMaxFontPt = 200;
constexpr double kMaxLineMm = 10;
constexpr double kMaxRowsPerPage = 1000;
constexpr double kMaxColumns = 100;
constexpr double kMaxBoxes = 200;

const QString kSongFamily = QStringLiteral("AR PL UMing CN");
const QString kSansFamily = QStringLiteral("WenQuanYi Zen Hei");

QString familyOf(const QString& font)
{
    if (font.isEmpty() || font == QLatin1String("song"))
        return kSongFamily;
    if (font == QLatin1String("sans"))
        return kSansFamily;
    return font;
}

bool parseOne(const QString& body, const QString& format, Segment* out, QString* error)
{
    static const QString kRow = QStringLiteral("row.");
    out->format = format;
    if (body == QLatin1String("#page")) {
        out->kind = Segment::PageNumber;
    } else if (body == QLatin1String("#pages")) {
        out->kind = Segment::PageCount;
    } else if (body == QLatin1String("#row")) {
        out->kind = Segment::RowNumber;
    } else if (body == QLatin1String("count()")) {
        out->kind = Segment::Count;
    } else if (body.startsWith(QLatin1String("sum(")) && body.endsWith(QLatin1Char(')'))) {
        const QString inner = body.mid(4, body.size() - 5).trimmed();
        if (!inner.startsWith(kRow) || inner.size() == kRow.size()) {
            *error = QStringLiteral("sum()要写字段，如sum(row.name)：[%1]").arg(body);
            return false;
        }
        out->kind = Segment::Sum;
        out->text = inner.mid(kRow.size());
    } else if (body.startsWith(kRow) && body.size() > kRow.size()) {
        out->kind = Segment::Field;
        out->text = body.mid(kRow.size());
    } else if (!body.isEmpty() && !body.contains(QLatin1Char('(')) && !body.startsWith(QLatin1Char('#'))
               && !body.contains(QLatin1Char('.'))) {
        out->kind = Segment::Variable;
        out->text = body;
    } else {
        *error = QStringLiteral("未知的占位符[%1]").arg(body);
        return false;
    }
    return true;
}

} // namespace

std::optional<Segments> parseSegments(const QString& text, QString* error)
{
    Segments out;
    QString literal;
    auto flush = [&] {
        if (!literal.isEmpty())
            out.append({Segment::Literal, literal, {}});
        literal.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('[')) {
            literal += c;
            continue;
        }
        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('[')) {
            literal += c;
            ++i;
            continue;
        }
        const qsizetype end = text.indexOf(QLatin1Char(']'), i + 1);
        if (end < 0) {
            *error = QStringLiteral("“%1”中的占位符缺少]").arg(text);
            return std::nullopt;
        }
        const QString inside = text.mid(i + 1, end - i - 1);
        const qsizetype bar = inside.indexOf(QLatin1Char('|'));
        Segment s;
        if (!parseOne((bar < 0 ? inside : inside.left(bar)).trimmed(), bar < 0 ? QString() : inside.mid(bar + 1), &s,
                      error))
            return std::nullopt;
        flush();
        out.append(s);
        i = end;
    }
    flush();
    return out;
}

namespace {

class Parser {
public:
    explicit Parser(const QByteArray& xml) : r_(xml) {}

    std::optional<ReportTemplate> run(QString* error)
    {
        if (!r_.readNextStartElement() || r_.name() != QLatin1String("report"))
            fail(QStringLiteral("根元素必须是<report>"));
        else
            readReport();
        if (!error_.isEmpty() || r_.hasError()) {
            *error = QStringLiteral("第%1行：%2")
                         .arg(r_.lineNumber())
                         .arg(error_.isEmpty() ? QStringLiteral("XML格式错误") : error_);
            return std::nullopt;
        }
        return t_;
    }

private:
    void fail(const QString& what)
    {
        if (error_.isEmpty())
            error_ = what;
        r_.raiseError(what);
    }
    bool ok() const { return error_.isEmpty() && !r_.hasError(); }

    void checkAttributes(std::initializer_list<const char*> allowed)
    {
        for (const QXmlStreamAttribute& a : r_.attributes()) {
            bool known = false;
            for (const char* name : allowed)
                known = known || a.name() == QLatin1String(name);
            if (!known)
                fail(QStringLiteral("<%1>没有属性“%2”").arg(r_.name().toString(), a.name().toString()));
        }
    }
    QString attr(const char* name, const QString& fallback = {}) const
    {
        const QXmlStreamAttributes a = r_.attributes();
        return a.hasAttribute(QLatin1String(name)) ? a.value(QLatin1String(name)).toString() : fallback;
    }
    // A number given inside [low, high], or the fallback when the attribute is not given.
    double number(const char* name, double fallback, double low, double high)
    {
        const QString v = attr(name);
        if (v.isEmpty())
            return fallback;
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok) {
            fail(QStringLiteral("属性%1=\"%2\"不是数字").arg(QLatin1String(name), v));
            return fallback;
        }
        if (!(d >= low && d <= high)) {
            fail(QStringLiteral("属性%1=\"%2\"不在%3到%4之间").arg(QLatin1String(name), v).arg(low).arg(high));
            return fallback;
        }
        return d;
    }
    double measure(const char* name, double fallback = 0) { return number(name, fallback, -kMaxMm, kMaxMm); }
    double extent(const char* name) { return number(name, 0, 0, kMaxMm); }
    bool flag(const char* name, bool fallback = false)
    {
        const QString v = attr(name);
        if (v.isEmpty())
            return fallback;
        if (v != QLatin1String("1") && v != QLatin1String("0"))
            fail(QStringLiteral("属性%1=\"%2\"只能是0或1").arg(QLatin1String(name), v));
        return v == QLatin1String("1");
    }

    void readReport()
    {
        checkAttributes({"paper", "orientation", "width", "height", "margin", "font", "size"});
        t_.paperName = attr("paper", QStringLiteral("A4"));
        QSizeF size;
        if (t_.paperName == QLatin1String("A4"))
            size = {210, 297};
        else if (t_.paperName == QLatin1String("A3"))
            size = {297, 420};
        else if (t_.paperName == QLatin1String("custom"))
            size = {number("width", 0, kMinPaperMm, kMaxMm), number("height", 0, kMinPaperMm, kMaxMm)};
        else
            fail(QStringLiteral("未知的纸张“%1”").arg(t_.paperName));
        const QString orientation = attr("orientation", QStringLiteral("portrait"));
        if (orientation != QLatin1String("portrait") && orientation != QLatin1String("landscape"))
            fail(QStringLiteral("未知的纸张方向“%1”").arg(orientation));
        t_.landscape = orientation == QLatin1String("landscape");
        t_.paperMm = t_.landscape ? size.transposed() : size;
        if (t_.paperMm.width() <= 0 || t_.paperMm.height() <= 0)
            fail(QStringLiteral("纸张需要宽度和高度"));
        const QStringList m = attr("margin", QStringLiteral("10")).split(QLatin1Char(','));
        QList<double> mm;
        for (const QString& part : m) {
            bool ok = false;
            mm.append(part.trimmed().toDouble(&ok));
            if (!ok || !(mm.back() >= 0 && mm.back() <= kMaxMm))
                fail(QStringLiteral("页边距“%1”不是0到%2之间的数字").arg(attr("margin")).arg(kMaxMm));
        }
        if (mm.size() == 1)
            t_.marginsMm = {mm[0], mm[0], mm[0], mm[0]};
        else if (mm.size() == 4)
            t_.marginsMm = {mm[0], mm[1], mm[2], mm[3]}; // left, top, right, bottom
        else
            fail(QStringLiteral("页边距要写一个或四个数字"));
        if (t_.marginsMm.left() + t_.marginsMm.right() >= t_.paperMm.width() ||
            t_.marginsMm.top() + t_.marginsMm.bottom() >= t_.paperMm.height())
            fail(QStringLiteral("页边距过大，纸张上没有可打印的地方"));
        base_.family = familyOf(attr("font"));
        base_.sizePt = number("size", 10.5, kMinFontPt, kMaxFontPt);

        static const QMap<QString, Band::Kind> kinds = {
            {QStringLiteral("title"), Band::Title},
            {QStringLiteral("page-header"), Band::PageHeader},
            {QStringLiteral("column-header"), Band::ColumnHeader},
            {QStringLiteral("data"), Band::Data},
            {QStringLiteral("master"), Band::Master},
            {QStringLiteral("detail"), Band::Detail},
            {QStringLiteral("detail-footer"), Band::DetailFooter},
            {QStringLiteral("summary"), Band::Summary},
            {QStringLiteral("page-footer"), Band::PageFooter},
        };
        while (ok() && r_.readNextStartElement()) {
            const auto it = kinds.find(r_.name().toString());
            if (it == kinds.end()) {
                fail(QStringLiteral("未知的栏<%1>").arg(r_.name().toString()));
                break;
            }
            if (t_.band(*it))
                fail(QStringLiteral("栏<%1>重复").arg(it.key()));
            readBand(*it);
        }
        if (!ok())
            return;
        const bool master = t_.band(Band::Master), detail = t_.band(Band::Detail);
        if (master != detail)
            fail(QStringLiteral("<master>和<detail>必须同时出现"));
        if (master && t_.band(Band::Data))
            fail(QStringLiteral("报表只能有<data>或<master>/<detail>之一"));
        if (t_.band(Band::DetailFooter) && !master)
            fail(QStringLiteral("<detail-footer>需要<master>/<detail>"));
    }

    void readBand(Band::Kind kind)
    {
        Band b;
        b.kind = kind;
        const bool listing = kind == Band::Data || kind == Band::Master || kind == Band::Detail;
        if (kind == Band::Data)
            checkAttributes({"height", "source", "rows-per-page", "fill", "columns", "column-width"});
        else if (kind == Band::Detail)
            checkAttributes({"height", "source", "link", "master-link"});
        else if (listing)
            checkAttributes({"height", "source"});
        else
            checkAttributes({"height"});
        b.height = extent("height");
        if (b.height <= 0)
            fail(QStringLiteral("<%1>缺少高度height").arg(r_.name().toString()));
        b.source = attr("source");
        b.rowsPerPage = int(number("rows-per-page", 0, 0, kMaxRowsPerPage));
        b.fill = flag("fill");
        b.columns = int(number("columns", 1, 1, kMaxColumns));
        b.columnWidth = extent("column-width");
        b.link = attr("link");
        b.masterLink = attr("master-link", b.link);
        if (b.columns < 1 || b.rowsPerPage < 0)
            fail(QStringLiteral("columns和rows-per-page必须大于0"));
        if (b.columns > 1 && b.columnWidth <= 0)
            fail(QStringLiteral("多栏时需要column-width"));
        if (b.fill && b.rowsPerPage == 0)
            fail(QStringLiteral("fill需要rows-per-page"));
        if (kind == Band::Detail && b.link.isEmpty())
            fail(QStringLiteral("<detail>缺少关联字段link"));
        while (ok() && r_.readNextStartElement())
            readItem(&b);
        t_.bands.append(b);
    }

    void readStyle(TextStyle* s)
    {
        *s = base_;
        if (!attr("font").isEmpty())
            s->family = familyOf(attr("font"));
        s->sizePt = number("size", base_.sizePt, kMinFontPt, kMaxFontPt);
        s->bold = flag("bold");
        const QString align = attr("align", QStringLiteral("left"));
        const QString valign = attr("valign", QStringLiteral("middle"));
        static const QMap<QString, int> h = {{QStringLiteral("left"), Qt::AlignLeft},
                                             {QStringLiteral("center"), Qt::AlignHCenter},
                                             {QStringLiteral("right"), Qt::AlignRight}};
        static const QMap<QString, int> v = {{QStringLiteral("top"), Qt::AlignTop},
                                             {QStringLiteral("middle"), Qt::AlignVCenter},
                                             {QStringLiteral("bottom"), Qt::AlignBottom}};
        if (!h.contains(align) || !v.contains(valign))
            fail(QStringLiteral("未知的对齐方式“%1”/“%2”").arg(align, valign));
        s->align = h.value(align) | v.value(valign);
        const QString fit = attr("fit", QStringLiteral("wrap"));
        static const QMap<QString, Fit> fits = {
            {QStringLiteral("wrap"), Fit::Wrap}, {QStringLiteral("clip"), Fit::Clip}, {QStringLiteral("shrink"), Fit::Shrink}};
        if (!fits.contains(fit))
            fail(QStringLiteral("未知的缩放方式fit“%1”").arg(fit));
        s->fit = fits.value(fit);
        s->frame = frameOf(attr("frame"));
        s->lineWidth = number("line-width", 0.2, 0, kMaxLineMm);
    }

    int frameOf(const QString& text)
    {
        if (text.isEmpty() || text == QLatin1String("none"))
            return FrameNone;
        if (text == QLatin1String("all"))
            return FrameAll;
        int sides = FrameNone;
        for (QChar c : text) {
            switch (c.toLatin1()) {
            case 'l': sides |= FrameLeft; break;
            case 't': sides |= FrameTop; break;
            case 'r': sides |= FrameRight; break;
            case 'b': sides |= FrameBottom; break;
            default: fail(QStringLiteral("边框“%1”：只能是all、none或ltrb中的字母").arg(text));
            }
        }
        return sides;
    }

    Segments segments(const QString& text)
    {
        QString error;
        auto s = parseSegments(text, &error);
        if (!s) {
            fail(error);
            return {};
        }
        return *s;
    }

    void readItem(Band* band)
    {
        TemplateItem it;
        const QString tag = r_.name().toString();
        it.name = attr("name");
        auto box = [&] { it.rect = QRectF(measure("x"), measure("y"), extent("w"), extent("h")); };
        if (tag == QLatin1String("text")) {
            checkAttributes({"name", "x", "y", "w", "h", "font", "size", "bold", "align", "valign", "fit", "frame",
                             "line-width"});
            it.kind = TemplateItem::Text;
            box();
            readStyle(&it.style);
            it.content = segments(r_.readElementText());
        } else if (tag == QLatin1String("boxes")) {
            checkAttributes({"name", "x", "y", "w", "h", "count", "font", "size", "bold", "align", "frame", "line-width"});
            it.kind = TemplateItem::Boxes;
            box();
            readStyle(&it.style);
            it.boxCount = int(number("count", 0, 1, kMaxBoxes));
            if (it.boxCount < 1)
                fail(QStringLiteral("<boxes>缺少格数count"));
            it.content = segments(r_.readElementText());
        } else if (tag == QLatin1String("mark")) {
            checkAttributes({"name", "x", "y", "w", "h", "symbol", "font", "size", "bold", "frame", "line-width"});
            it.kind = TemplateItem::Mark;
            box();
            readStyle(&it.style);
            it.style.align = Qt::AlignCenter;
            it.symbol = attr("symbol", QStringLiteral("√"));
            it.content = segments(r_.readElementText());
        } else if (tag == QLatin1String("line")) {
            checkAttributes({"name", "x1", "y1", "x2", "y2", "line-width", "style"});
            it.kind = TemplateItem::Line;
            it.rect = QRectF(QPointF(measure("x1"), measure("y1")), QPointF(measure("x2"), measure("y2")));
            it.style.lineWidth = number("line-width", 0.2, 0, kMaxLineMm);
            const QString style = attr("style", QStringLiteral("solid"));
            static const QMap<QString, LineStyle> styles = {{QStringLiteral("solid"), LineStyle::Solid},
                                                            {QStringLiteral("dash"), LineStyle::Dash},
                                                            {QStringLiteral("dot"), LineStyle::Dot}};
            if (!styles.contains(style))
                fail(QStringLiteral("未知的线型“%1”").arg(style));
            it.lineStyle = styles.value(style);
            r_.skipCurrentElement();
        } else if (tag == QLatin1String("rect")) {
            checkAttributes({"name", "x", "y", "w", "h", "line-width", "fill"});
            it.kind = TemplateItem::Rect;
            box();
            it.style.lineWidth = number("line-width", 0.2, 0, kMaxLineMm);
            it.fillGray = number("fill", -1, 0, 1);
            r_.skipCurrentElement();
        } else if (tag == QLatin1String("image")) {
            checkAttributes({"name", "x", "y", "w", "h", "src", "keep-aspect"});
            it.kind = TemplateItem::Image;
            box();
            it.content = segments(attr("src"));
            it.keepAspect = flag("keep-aspect", true);
            r_.skipCurrentElement();
        } else {
            fail(QStringLiteral("未知的对象<%1>").arg(tag));
            return;
        }
        band->items.append(it);
    }

    QXmlStreamReader r_;
    ReportTemplate t_;
    TextStyle base_;
    QString error_;
};

} // namespace

std::optional<ReportTemplate> ReportTemplate::parse(const QByteArray& xml, QString* error)
{
    return Parser(xml).run(error);
}

std::optional<ReportTemplate> ReportTemplate::loadFile(const QString& path, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("报表模板%1无法打开").arg(QFileInfo(path).fileName());
        return std::nullopt;
    }
    return parse(f.readAll(), error);
}

const Band* ReportTemplate::band(Band::Kind kind) const
{
    for (const Band& b : bands)
        if (b.kind == kind)
            return &b;
    return nullptr;
}

QStringList ReportTemplate::objectNames() const
{
    QStringList names;
    for (const Band& b : bands)
        for (const TemplateItem& it : b.items)
            if (!it.name.isEmpty() && !names.contains(it.name))
                names.append(it.name);
    return names;
}

bool ReportTemplate::hasImage(const QString& name) const
{
    for (const Band& b : bands)
        for (const TemplateItem& it : b.items)
            if (it.kind == TemplateItem::Image && it.name == name)
                return true;
    return false;
}

QSet<QString> ReportTemplate::variableNames() const
{
    QSet<QString> names;
    for (const Band& b : bands)
        for (const TemplateItem& it : b.items)
            for (const Segment& s : it.content)
                if (s.kind == Segment::Variable)
                    names.insert(s.text);
    return names;
}

QMap<QString, QSet<QString>> ReportTemplate::fieldNames() const
{
    // A field belongs to the row of its band; outside the listing bands (detail footer, headers, summary)
    // to the master or data row at hand, and a sum always to the listed rows (the detail or data band).
    const Band* data = band(Band::Data);
    const Band* master = band(Band::Master);
    const Band* detail = band(Band::Detail);
    const QString listed = detail ? detail->source : (data ? data->source : QString());
    QMap<QString, QSet<QString>> fields;
    for (const Band& b : bands) {
        QString rowSource = b.source;
        if (b.kind != Band::Data && b.kind != Band::Master && b.kind != Band::Detail)
            rowSource = master ? master->source : (data ? data->source : QString());
        for (const TemplateItem& it : b.items)
            for (const Segment& s : it.content) {
                if (s.kind == Segment::Field)
                    fields[rowSource].insert(s.text);
                else if (s.kind == Segment::Sum)
                    fields[listed].insert(s.text);
            }
    }
    return fields;
}

} // namespace zkw::report
