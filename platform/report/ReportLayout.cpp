/*
 * Lays out a report template into pages of positioned draw items. A run opens a page with its
 * headers, lists either the data band or master rows with their details, adds the summary and
 * closes the last page with its footer. `y_` is the shared cursor in millimetres that decides
 * where a band goes and when a page breaks; placing a band does not move it, so the caller does.
 * Finished pages are collected in a document or passed to a sink, and a sink needs the page count
 * beforehand, which costs a counting run when the template prints it.
 */
#include "ReportLayout.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

namespace zkw::report {

namespace {

// Stands for the page count until the last page is known.
const QChar kPageCountMark(0xE000);
// Scale of the integer sums and of doubles turned into text. With the 18-digit limit in toScaled
// it leaves 12 digits before the decimal point.
constexpr int kSumDecimals = 6;

qint64 pow10(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// A plain decimal text ("-1234.5") as an integer of `decimals` places, rounded half away from zero.
bool toScaled(const QString& text, int decimals, qint64* out)
{
    static const QRegularExpression re(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
    const auto m = re.match(text.trimmed());
    // ".5" and "5." are accepted; a lone sign, an exponent or grouped digits are not. At most 18
    // digits after scaling keeps the result, even rounded up, within a qint64.
    if (!m.hasMatch() || (m.capturedLength(2) == 0 && m.capturedLength(3) == 0) || m.capturedLength(2) + decimals > 18)
        return false;
    // One digit more than wanted is kept to decide the rounding. "-2.345" with 2 decimals gives
    // frac "345", then 2 * 100 + 34 = 234; the next digit is 5, so 235, and the sign makes it
    // -235.
    QString frac = m.captured(3).left(decimals + 1);
    frac = frac.leftJustified(decimals + 1, QLatin1Char('0'));
    qint64 v = m.captured(2).toLongLong() * pow10(decimals) + frac.left(decimals).toLongLong();
    if (frac.at(decimals) >= QLatin1Char('5'))
        ++v;
    *out = m.captured(1) == QLatin1String("-") ? -v : v;
    return true;
}

// The inverse of toScaled. The sign is set aside first because the whole part of a small negative
// number is 0 and would lose it: -50 with 2 decimals gives "-0.50".
QString scaledText(qint64 v, int decimals, bool trimZeros)
{
    const bool negative = v < 0;
    const qint64 a = negative ? -v : v;
    QString s = QString::number(a / pow10(decimals));
    if (decimals > 0) {
        // Padding restores leading zeros, so 5 with 2 decimals gives "0.05". Trimming turns
        // 1500000 with 6 decimals into "1.5" and drops the point when no decimals are left.
        QString frac = QString::number(a % pow10(decimals)).rightJustified(decimals, QLatin1Char('0'));
        if (trimZeros)
            while (frac.endsWith(QLatin1Char('0')))
                frac.chop(1);
        if (!frac.isEmpty())
            s += QLatin1Char('.') + frac;
    }
    return negative ? QLatin1Char('-') + s : s;
}

// "0" gives 0 and "0.00" gives 2. Other patterns give -1, which formatValue takes as a request to
// leave the text alone.
int numberPatternDecimals(const QString& format)
{
    static const QRegularExpression re(QStringLiteral("^0(?:\\.(0+))?$"));
    const auto m = re.match(format);
    return m.hasMatch() ? int(m.capturedLength(1)) : -1;
}

QString normaliseBreaks(QString s)
{
    // The pair has to go first; otherwise its \r would become a second line break.
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

} // namespace

// Null gives empty text. Dates use the format as a Qt date pattern; other values use it as a
// number pattern, which also applies to strings that hold plain decimals. Text that does not parse
// as a number comes back unchanged.
QString formatValue(const QVariant& value, const QString& format)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(format.isEmpty() ? QStringLiteral("yyyy-MM-dd") : format);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(format.isEmpty() ? QStringLiteral("yyyy-MM-dd hh:mm:ss") : format);
    default:
        break;
    }
    QString text = value.toString();
    if (value.typeId() == QMetaType::Double) {
        // Plain decimals, never an exponent, without the binary noise of a double.
        text = QString::number(value.toDouble(), 'f', kSumDecimals);
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
        // A tiny negative such as -0.0000001 prints as "-0.000000" and is trimmed to "-0".
        if (text == QLatin1String("-0"))
            text = QStringLiteral("0");
    }
    const int decimals = numberPatternDecimals(format);
    if (decimals < 0 || text.trimmed().isEmpty())
        return text;
    qint64 v = 0;
    return toScaled(text, decimals, &v) ? scaledText(v, decimals, false) : text;
}

QStringList Page::texts() const
{
    QStringList out;
    for (const DrawItem& it : items)
        if (it.kind == DrawItem::Text && !it.text.isEmpty())
            out.append(it.text);
    return out;
}

// Returns the first item of that name in drawing order. The pointer is good only while `items` is
// not changed.
const DrawItem* Page::find(const QString& name) const
{
    for (const DrawItem& it : items)
        if (it.name == name)
            return &it;
    return nullptr;
}

QList<const DrawItem*> Page::findAll(const QString& name) const
{
    QList<const DrawItem*> out;
    for (const DrawItem& it : items)
        if (it.name == name)
            out.append(&it);
    return out;
}

namespace {

// The rows a band shows and sums over.
struct RowContext {
    const DataSource* source = nullptr;
    int row = -1;        // -1: no row (headers before any row, filler rows)
    int rowNumber = 0;   // 1-based within the listing or the group
    const DataSource* sumSource = nullptr;
    const QList<int>* sumRows = nullptr;
};

// Performs one layout run; the page counter, cursor and row lists are not reset, so another run
// takes a new object. The input and its template are held by reference and must outlive it.
class Layouter {
public:
    // With a sink, each finished page goes there and nothing is kept; with `counting`, pages are only
    // paginated (band heights decide the breaks, never the texts), nothing is drawn.
    Layouter(const LayoutInput& in, const PageSink* sink = nullptr, bool counting = false, int pageCount = -1)
        : in_(in), t_(*in.tmpl), sink_(sink), counting_(counting), pageCount_(pageCount)
    {
        // Keys are lowered here and again at lookup, so names match without regard to case. Of two
        // sources with the same name the later one is kept.
        for (auto it = in.variables.begin(); it != in.variables.end(); ++it)
            vars_.insert(it.key().toLower(), it.value());
        for (const DataSource* s : in.sources)
            if (s)
                sources_.insert(s->name().toLower(), s);
        for (const QString& h : in.hidden)
            hidden_.insert(h);
        left_ = t_.marginsMm.left();
        top_ = t_.marginsMm.top();
        const Band* footer = t_.band(Band::PageFooter);
        // The footer's height is taken off in advance so that listed bands stop above it: paper
        // 297, margin 10 and footer 8 give 279.
        bottom_ = t_.paperMm.height() - t_.marginsMm.bottom() - (footer ? footer->height : 0);
        doc_.paperName = t_.paperName;
        doc_.landscape = t_.landscape;
        doc_.paperMm = t_.paperMm;
    }

    int pages() const { return pages_; }

    Document run()
    {
        const Band* data = t_.band(Band::Data);
        const Band* master = t_.band(Band::Master);
        // Headers show the fields of the first row listed on their page.
        if (const Band* listed = data ? data : master)
            if (const DataSource* src = source(listed->source); src && src->rowCount() > 0)
                pageContext_ = {src, 0, 1, nullptr, nullptr};
        newPage();
        if (data)
            runData(*data);
        else if (master)
            runMasterDetail(*master, *t_.band(Band::Detail));
        if (const Band* summary = t_.band(Band::Summary)) {
            // The summary stays whole: if it does not fit, it moves to a new page, whose headers
            // use the row context left by the listing.
            if (!fits(summary->height))
                newPage();
            place(*summary, 0, summaryContext_, false);
        }
        // newPage() closes just the page before it, so the last one is closed here.
        finishPage();
        handOver();
        const QString count = QString::number(pages_);
        // Replaces the marks on the pages kept in the document. Pages given to a sink are already
        // gone, so that route relies on `pageCount_` instead.
        for (Page& p : doc_.pages)
            for (DrawItem& it : p.items)
                if (it.kind == DrawItem::Text && it.text.contains(kPageCountMark))
                    it.text.replace(kPageCountMark, count);
        return doc_;
    }

private:
    const DataSource* source(const QString& name) const
    {
        return sources_.value((name.isEmpty() ? in_.mainSource : name).toLower(), nullptr);
    }

    // The small tolerance absorbs rounding in the added heights, so a band that exactly fills the
    // page stays on it.
    bool fits(double height) const { return y_ + height <= bottom_ + 1e-6; }

    void newPage()
    {
        // The first call has no page to close. The counter goes up before the headers are placed,
        // so they print the right page number.
        if (pages_ > 0) {
            finishPage();
            handOver();
        }
        page_ = Page{t_.paperMm, {}, {}};
        ++pages_;
        y_ = top_;
        linesOnPage_ = 0;
        auto header = [this](const Band* b) {
            if (b) {
                place(*b, 0, pageContext_, false);
                y_ += b->height;
            }
        };
        header(t_.band(Band::PageHeader));
        // The title appears on page 1 only, between the page header and the column headings.
        if (pages_ == 1)
            header(t_.band(Band::Title));
        header(t_.band(Band::ColumnHeader));
    }

    void handOver()
    {
        // A counting run has drawn nothing; `pages_` is its sole result.
        if (counting_)
            return;
        if (sink_)
            (*sink_)(std::move(page_));
        else
            doc_.pages.append(std::move(page_));
        page_ = Page{};
    }

    void finishPage()
    {
        if (const Band* b = t_.band(Band::PageFooter)) {
            // Moves the cursor to the strip reserved in `bottom_`. The listing position is lost,
            // which is fine because the page is finished.
            y_ = t_.paperMm.height() - t_.marginsMm.bottom() - b->height;
            place(*b, 0, pageContext_, false);
        }
    }

    void runData(const Band& band)
    {
        const DataSource* src = source(band.source);
        const int rows = src ? src->rowCount() : 0;
        allRows_.resize(rows);
        for (int r = 0; r < rows; ++r)
            allRows_[r] = r;
        // The summary reads fields from the last row and sums over all of them. Without rows the
        // index is -1, so its fields print nothing.
        summaryContext_ = {src, rows - 1, rows, src, &allRows_};
        // Rounds up: 7 rows in 3 columns make (7 + 2) / 3 = 3 lines. `columns` must be at least 1.
        const int lines = (rows + band.columns - 1) / band.columns;
        for (int line = 0; line < lines; ++line) {
            const bool full = band.rowsPerPage > 0 && linesOnPage_ >= band.rowsPerPage;
            // A break needs either the line limit reached or too little room. The `linesOnPage_ >
            // 0` test lets a band taller than the page be placed on a fresh page, where breaking
            // again would just leave a blank one.
            if (full || (!fits(band.height) && linesOnPage_ > 0))
                newPageAt(src, line * band.columns);
            for (int c = 0; c < band.columns; ++c) {
                // Rows run left to right, then down; the last line may be partly filled.
                const int r = line * band.columns + c;
                if (r >= rows)
                    break;
                place(band, c * band.columnWidth, {src, r, r + 1, src, &allRows_}, false);
            }
            y_ += band.height;
            ++linesOnPage_;
        }
        // Completes the last page with empty lines: 12 per page with 5 used adds 7, as long as
        // they fit. A listing without rows gets a full set. A limit of 0 adds none.
        if (band.fill) {
            while (linesOnPage_ < band.rowsPerPage && fits(band.height)) {
                for (int c = 0; c < band.columns; ++c)
                    place(band, c * band.columnWidth, {}, true);
                y_ += band.height;
                ++linesOnPage_;
            }
        }
    }

    void newPageAt(const DataSource* src, int row)
    {
        // Must be set before newPage(), whose headers take their fields from this row.
        pageContext_ = {src, row, row + 1, nullptr, nullptr};
        newPage();
    }

    void runMasterDetail(const Band& master, const Band& detail)
    {
        const DataSource* msrc = source(master.source);
        const DataSource* dsrc = source(detail.source);
        const int masters = msrc ? msrc->rowCount() : 0;
        // Details are grouped once by the text of their link field, in source order, so a number 5
        // and a string "5" fall into the same group.
        QHash<QString, QList<int>> groups;
        if (dsrc)
            for (int r = 0; r < dsrc->rowCount(); ++r)
                groups[dsrc->value(r, detail.link).toString()].append(r);
        const Band* footer = t_.band(Band::DetailFooter);
        for (int m = 0; m < masters; ++m) {
            // Asks for room for the master and one detail line, so a master is not left alone at
            // the foot of a page. `y_ > top_` skips the break while nothing has taken up space on
            // the page.
            if (!fits(master.height + detail.height) && y_ > top_)
                newPageAt(msrc, m);
            // Set for each master even without a break, so that headers on pages begun inside its
            // group show this master.
            pageContext_ = {msrc, m, m + 1, nullptr, nullptr};
            place(master, 0, pageContext_, false);
            y_ += master.height;
            const QList<int> rows = groups.value(msrc->value(m, detail.masterLink).toString());
            for (int i = 0; i < rows.size(); ++i) {
                if (!fits(detail.height))
                    newPageAt(msrc, m);
                // Row numbers restart at 1 in each group, and sums and counts cover the group's
                // rows alone.
                place(detail, 0, {dsrc, rows[i], i + 1, dsrc, &rows}, false);
                y_ += detail.height;
            }
            // The grand total covers the rows printed, not those of no group.
            allRows_.append(rows);
            if (footer) {
                if (!fits(footer->height))
                    newPageAt(msrc, m);
                // Fields come from the master, while sums and counts run over its detail rows.
                place(*footer, 0, {msrc, m, m + 1, dsrc, &rows}, false);
                y_ += footer->height;
            }
        }
        // As for a group footer, but with the last master's fields and the detail rows gathered
        // from the groups printed.
        summaryContext_ = {msrc, masters - 1, masters, dsrc, &allRows_};
    }

    // Joins the segments into one text. Unknown variables, and fields or row numbers without a
    // row, add nothing, so one band definition also serves headers before any row.
    QString expand(const Segments& segments, const RowContext& ctx)
    {
        QString out;
        for (const Segment& s : segments) {
            switch (s.kind) {
            case Segment::Literal: out += s.text; break;
            case Segment::Variable: out += formatValue(vars_.value(s.text.toLower()), s.format); break;
            case Segment::Field:
                if (ctx.source && ctx.row >= 0)
                    out += formatValue(ctx.source->value(ctx.row, s.text), s.format);
                break;
            case Segment::PageNumber: out += QString::number(pages_); break;
            case Segment::PageCount:
                // A negative count means not known yet, and a mark is left for run() to replace.
                if (pageCount_ >= 0)
                    out += QString::number(pageCount_);
                else
                    out += kPageCountMark;
                break;
            case Segment::RowNumber:
                if (ctx.row >= 0)
                    out += QString::number(ctx.rowNumber);
                break;
            case Segment::Count: out += QString::number(ctx.sumRows ? ctx.sumRows->size() : 0); break;
            case Segment::Sum: out += formatValue(sum(s.text, ctx), s.format); break;
            }
        }
        return normaliseBreaks(out);
    }

    // Adds scaled integers rather than doubles, so decimals stay exact: "0.1" and "0.2" become
    // 100000 and 200000, and 300000 prints as "0.3". Values that are not plain decimals, blanks
    // included, are skipped.
    QString sum(const QString& field, const RowContext& ctx) const
    {
        qint64 total = 0;
        if (ctx.sumSource && ctx.sumRows)
            for (int r : *ctx.sumRows) {
                qint64 v = 0;
                if (toScaled(ctx.sumSource->value(r, field).toString(), kSumDecimals, &v))
                    total += v;
            }
        return scaledText(total, kSumDecimals, true);
    }

    QImage image(const QString& path)
    {
        if (path.isEmpty())
            return {};
        const QString full = QFileInfo(path).isAbsolute() ? path : QDir(in_.baseDir).filePath(path);
        auto it = images_.find(full);
        // A file that fails to load is cached as a null image too, so a picture in a repeated band
        // is tried once per run, not once per row.
        if (it == images_.end())
            it = images_.insert(full, QImage(full));
        return *it;
    }

    void place(const Band& band, double dx, const RowContext& ctx, bool filler)
    {
        // Skipping here cannot shift a page break, since callers advance by the band's height
        // whatever its items contain.
        if (counting_)
            return;
        Page& page = page_;
        const bool rowBand = band.kind == Band::Data || band.kind == Band::Master || band.kind == Band::Detail;
        // Records where the band landed; the row is -1 for filler lines and for bands that do not
        // list rows.
        page.bands.append({band.kind, filler || !rowBand ? -1 : ctx.row, y_});
        const QPointF origin(left_ + dx, y_);
        for (const TemplateItem& it : band.items) {
            if (!it.name.isEmpty() && hidden_.contains(it.name))
                continue;
            DrawItem d;
            d.name = it.name;
            d.rect = it.rect.translated(origin);
            d.style = it.style;
            switch (it.kind) {
            case TemplateItem::Text:
                d.text = filler ? QString() : expand(it.content, ctx);
                // Empty text is dropped unless it has a frame, so empty table cells keep their
                // borders, on filler lines too.
                if (d.text.isEmpty() && d.style.frame == FrameNone)
                    continue;
                page.items.append(d);
                break;
            case TemplateItem::Mark:
                // The symbol shows when the content expands to exactly "1"; any other value leaves
                // the place blank or just framed.
                d.text = !filler && expand(it.content, ctx) == QLatin1String("1") ? it.symbol : QString();
                if (d.text.isEmpty() && d.style.frame == FrameNone)
                    continue;
                page.items.append(d);
                break;
            case TemplateItem::Boxes:
                placeBoxes(page, it, d, filler ? QString() : expand(it.content, ctx));
                break;
            case TemplateItem::Line:
                d.kind = DrawItem::Line;
                d.lineStyle = it.lineStyle;
                page.items.append(d);
                break;
            case TemplateItem::Rect:
                d.kind = DrawItem::Rect;
                d.fillGray = it.fillGray;
                page.items.append(d);
                break;
            case TemplateItem::Image: {
                if (filler)
                    continue;
                d.kind = DrawItem::Image;
                d.keepAspect = it.keepAspect;
                // A picture set on the report wins over the path in the template, which is then
                // not even expanded.
                d.image = in_.pictures.contains(it.name) ? in_.pictures.value(it.name) : image(expand(it.content, ctx));
                if (d.image.isNull())
                    continue;
                page.items.append(d);
                break;
            }
            }
        }
    }

    // One character per box; right alignment puts the last character in the last box. Characters
    // beyond the boxes go on at the same pitch rather than being lost.
    static void placeBoxes(Page& page, const TemplateItem& it, DrawItem d, const QString& text)
    {
        const double pitch = it.rect.width() / it.boxCount;
        const bool right = (it.style.align & Qt::AlignRight) != 0;
        const qsizetype n = text.size();
        // Index of the box that takes the first character. Right-aligned "123" in 5 boxes starts
        // at 2 and fills boxes 2 to 4; 7 characters start at -2, so two stand left of the boxes.
        // Left-aligned, they would run past the right end.
        const qsizetype first = right ? it.boxCount - n : 0;
        const qsizetype from = std::min<qsizetype>(first, 0);
        const qsizetype to = std::max<qsizetype>(first + n, it.boxCount);
        d.style.align = Qt::AlignCenter;
        for (qsizetype b = from; b < to; ++b) {
            const qsizetype c = b - first;
            d.text = c >= 0 && c < n ? QString(text.at(c)) : QString();
            const bool inside = b >= 0 && b < it.boxCount;
            // An empty box is kept only when it is one of the real boxes and has a frame.
            // Overflowing characters are drawn without one.
            if (d.text.isEmpty() && (!inside || d.style.frame == FrameNone))
                continue;
            DrawItem box = d;
            box.rect = QRectF(d.rect.left() + double(b) * pitch, d.rect.top(), pitch, d.rect.height());
            if (!inside)
                box.style.frame = FrameNone;
            page.items.append(box);
        }
    }

    const LayoutInput& in_;
    const ReportTemplate& t_;
    QHash<QString, QVariant> vars_;
    QHash<QString, const DataSource*> sources_;
    QSet<QString> hidden_;
    QHash<QString, QImage> images_;
    const PageSink* sink_ = nullptr;
    const bool counting_ = false;
    const int pageCount_ = -1;
    Document doc_;
    Page page_;
    int pages_ = 0;
    double left_ = 0, top_ = 0, bottom_ = 0, y_ = 0;
    int linesOnPage_ = 0;
    RowContext pageContext_;
    RowContext summaryContext_;
    // The row contexts point at this list, so it is a member and stays in place for the whole run.
    QList<int> allRows_;
};

} // namespace

Document layoutReport(const LayoutInput& input)
{
    if (!input.tmpl)
        return {};
    return Layouter(input).run();
}

namespace {

// Finds out whether the counting run is needed at all; without a page count on the form one run is
// enough.
bool printsPageCount(const ReportTemplate& t)
{
    for (const Band& b : t.bands)
        for (const TemplateItem& it : b.items)
            for (const Segment& s : it.content)
                if (s.kind == Segment::PageCount)
                    return true;
    return false;
}

} // namespace

// Gives just the paper name, orientation and size, without pages, so a printer can be set up
// before anything is laid out.
Document paperOf(const LayoutInput& input)
{
    Document d;
    if (input.tmpl) {
        d.paperName = input.tmpl->paperName;
        d.landscape = input.tmpl->landscape;
        d.paperMm = input.tmpl->paperMm;
    }
    return d;
}

// Sends pages to the sink one at a time and returns how many there were, or 0 without a template.
// If the form prints the page count, a counting run comes first; both runs break pages at the same
// places because breaks depend on heights and row counts, not on texts. The sources must therefore
// not change between them.
int layoutReportPages(const LayoutInput& input, const PageSink& sink)
{
    if (!input.tmpl)
        return 0;
    int count = -1;
    if (printsPageCount(*input.tmpl)) {
        Layouter counter(input, nullptr, true);
        counter.run();
        count = counter.pages();
    }
    Layouter layouter(input, &sink, false, count);
    layouter.run();
    return layouter.pages();
}

} // namespace zkw::report
