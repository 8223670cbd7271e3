/*
 * Draws titled series of points as lines over a numeric or date x axis, with a legend and the
 * value next to the mouse. Dates are held as Julian day numbers, so both kinds of axis share the
 * same arithmetic. Setters store their value and ask for a repaint; ranges, plot area and ticks
 * are not cached but worked out from the points when needed. Painting and the mouse lookup share
 * one mapping to the screen, so the text found belongs to the dot drawn there. An inactive series
 * keeps its points but counts in neither ranges, drawing nor lookup.
 */
#include "LineChart.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace zkw::widgets {

namespace {

// A round step that cuts span into about `parts` pieces.
double niceStep(double span, int parts)
{
    // A zero span has no logarithm to work with, so it gets a step of 1.
    if (span <= 0)
        return 1;
    // For a span of 1200 in 5 parts, raw is 240 and base 100; 1 and 2 times base are too small, so
    // the step is 500.
    const double raw = span / parts;
    const double base = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * base)
            return m * base;
    return 10 * base;
}

QString numberLabel(double v)
{
    // Ten significant digits hide the rounding noise of added steps: 0.30000000000000004 shows as
    // 0.3.
    return std::fabs(v - std::round(v)) < 1e-9 ? QString::number(qint64(std::round(v))) : QString::number(v, 'g', 10);
}

} // namespace

LineChart::LineChart(QWidget* parent) : QWidget(parent)
{
    // Without tracking, move events arrive only while a button is held, and the value under the
    // mouse would not follow.
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

int LineChart::addSeries(const QString& title, const QColor& color)
{
    // The returned index is the handle for the other calls. It stays valid because series are only
    // appended; clearSeries drops the points, not the series.
    series_.append({title, color, true, {}});
    update();
    return int(series_.size()) - 1;
}

void LineChart::setSeriesActive(int series, bool active)
{
    if (series >= 0 && series < series_.size()) {
        series_[series].active = active;
        update();
    }
}

void LineChart::clearSeries(int series)
{
    if (series >= 0 && series < series_.size()) {
        series_[series].points.clear();
        update();
    }
}

void LineChart::addPoint(int series, double x, double y)
{
    if (series < 0 || series >= series_.size())
        return;
    auto& points = series_[series].points;
    // Keeps the points sorted by x, whatever order they arrive in, so the line runs left to right.
    // A point with an x already present goes after the earlier ones; nothing is replaced.
    points.insert(std::upper_bound(points.begin(), points.end(), x, [](double v, const QPointF& p) { return v < p.x(); }),
                  QPointF(x, y));
    update();
}

void LineChart::addPoint(int series, const QDate& x, double y) { addPoint(series, double(x.toJulianDay()), y); }

int LineChart::pointCount(int series) const { return series >= 0 && series < series_.size() ? int(series_[series].points.size()) : 0; }

void LineChart::setDateAxis(const QString& format)
{
    dates_ = true;
    dateFormat_ = format;
    update();
}

void LineChart::setXRange(double min, double max)
{
    xMin_ = min;
    xMax_ = max;
    update();
}

void LineChart::setXRange(const QDate& min, const QDate& max)
{
    setXRange(double(min.toJulianDay()), double(max.toJulianDay()));
}

QPair<double, double> LineChart::xRange() const
{
    // A range whose maximum is not below its minimum wins over the points; otherwise the active
    // points decide.
    if (xMax_ >= xMin_)
        return {xMin_, xMax_};
    double lo = 0, hi = 0;
    bool any = false;
    for (const Series& s : series_)
        for (const QPointF& p : s.points)
            if (s.active) {
                // The first point seeds both ends. Starting from 0 would stretch a date axis back
                // to day 0.
                lo = any ? std::min(lo, p.x()) : p.x();
                hi = any ? std::max(hi, p.x()) : p.x();
                any = true;
            }
    // Keeps the width above zero for the division in toScreen: no points give -1 to 1, a single x
    // of 5 gives 4 to 6.
    if (!any || hi <= lo)
        return {lo - 1, lo + 1};
    return {lo, hi};
}

QPair<double, double> LineChart::yRange() const
{
    // Both ends start at 0, so the axis takes in zero. Values from 40 to 90 give 0 to 90, a step
    // of 20 and a final range of 0 to 100.
    double lo = 0, hi = 0;
    for (const Series& s : series_)
        for (const QPointF& p : s.points)
            if (s.active) {
                lo = std::min(lo, p.y());
                hi = std::max(hi, p.y());
            }
    // Reached when no active point differs from 0 in y; the axis then runs from 0 to 1.
    if (hi <= lo)
        hi = lo + 1;
    const double step = niceStep(hi - lo, 5);
    return {std::floor(lo / step) * step, std::ceil(hi / step) * step};
}

QRectF LineChart::plotArea() const
{
    const QFontMetrics fm(font());
    const auto [lo, hi] = yRange();
    const int labelWidth = std::max(fm.horizontalAdvance(numberLabel(lo)), fm.horizontalAdvance(numberLabel(hi)));
    const double left = labelWidth + 14;
    const double top = fm.height() + 14;
    // At least 10 pixels each way, so a tiny widget does not turn the area inside out.
    return QRectF(left, top, std::max(10.0, width() - left - 20.0), std::max(10.0, height() - top - fm.height() - 16.0));
}

QPointF LineChart::toScreen(const QPointF& p, const QRectF& area) const
{
    const auto [x0, x1] = xRange();
    const auto [y0, y1] = yRange();
    // y is measured up from the bottom edge: 25 on a range of 0 to 100 and a height of 200 lies 50
    // pixels above it. A point outside the range maps outside the area.
    return {area.left() + (p.x() - x0) / (x1 - x0) * area.width(), area.bottom() - (p.y() - y0) / (y1 - y0) * area.height()};
}

QString LineChart::xLabel(double x) const
{
    // Evenly spread ticks can fall within a day, so x is rounded to the nearest one.
    return dates_ ? QDate::fromJulianDay(qint64(std::llround(x))).toString(dateFormat_) : numberLabel(x);
}

QList<double> LineChart::xTicks(double width, double labelWidth) const
{
    const auto [x0, x1] = xRange();
    // The lower limit of 2 also keeps the division by most - 1 below valid.
    const int most = std::max(2, std::min(8, int(width / labelWidth)));
    QList<double> ticks;
    if (dates_) {
        const QDate a = QDate::fromJulianDay(qint64(std::ceil(x0)));
        const QDate b = QDate::fromJulianDay(qint64(std::floor(x1)));
        // Both end months count: 15 January to 10 June makes 6. With room for 4 ticks, a step of 1
        // needs 7 and a step of 2 needs 4, so 2 is taken.
        const int months = (b.year() - a.year()) * 12 + b.month() - a.month() + 1;
        int step = 1;
        for (const int s : {1, 2, 3, 4, 6, 12, 24, 60, 120}) {
            step = s;
            if (months / s + 1 <= most)
                break;
        }
        QDate d(a.year(), a.month(), 1);
        if (d < a)
            d = d.addMonths(1);
        // Steps of up to a year are counted from January, so a step of 3 marks January, April,
        // July and October wherever the range starts. In the example above the ticks are 1 March
        // and 1 May.
        while (step <= 12 && (d.month() - 1) % step != 0)
            d = d.addMonths(1);
        for (; d <= b; d = d.addMonths(step))
            ticks << double(d.toJulianDay());
        // A range with fewer than two such month starts falls back to evenly spread ticks.
        if (ticks.size() >= 2)
            return ticks;
        ticks.clear();
    }
    // The first tick is on x0 and the last on x1; five ticks over 0 to 8 are 0, 2, 4, 6 and 8.
    for (int i = 0; i < most; ++i)
        ticks << x0 + (x1 - x0) * i / (most - 1);
    return ticks;
}

QPointF LineChart::screenPosition(int series, int index) const
{
    // An unknown series or index is not reported: it gives the place of the point (0, 0).
    return toScreen(series_.value(series).points.value(index), plotArea());
}

QString LineChart::valueTextAt(const QPoint& pos) const
{
    const QRectF area = plotArea();
    const auto [x0, x1] = xRange();
    // Squared distance, so a point counts within 8 pixels. The limit shrinks with each hit, and on
    // a tie the later point wins, which is also the one painted on top.
    double best = 8 * 8;
    QString text;
    for (const Series& s : series_) {
        if (!s.active)
            continue;
        for (const QPointF& p : s.points) {
            if (p.x() < x0 || p.x() > x1)
                continue;
            const QPointF d = toScreen(p, area) - QPointF(pos);
            const double dist = QPointF::dotProduct(d, d);
            if (dist <= best) {
                best = dist;
                text = QStringLiteral("%1 %2：%3").arg(s.title, xLabel(p.x()), numberLabel(p.y()));
            }
        }
    }
    return text;
}

void LineChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area = plotArea();
    const QFontMetrics fm(font());
    const QColor axis = palette().color(QPalette::WindowText);
    const QColor grid(225, 225, 225);

    // Y axis: round steps with grid lines.
    const auto [y0, y1] = yRange();
    const double ystep = niceStep(y1 - y0, 5);
    // The half step of slack keeps the top line when the repeated additions overshoot y1 by a
    // rounding error.
    for (double y = y0; y <= y1 + ystep / 2; y += ystep) {
        const double sy = toScreen({0, y}, area).y();
        p.setPen(grid);
        p.drawLine(QPointF(area.left(), sy), QPointF(area.right(), sy));
        p.setPen(axis);
        p.drawText(QRectF(0, sy - fm.height() / 2.0, area.left() - 6, fm.height()), Qt::AlignRight | Qt::AlignVCenter,
                   numberLabel(y));
    }
    // X axis: ticks on the first days of months for dates, otherwise evenly across the range.
    const auto [x0, x1] = xRange();
    // The label at the right end stands in for the width of all labels; 16 pixels are added as
    // spacing.
    for (const double x : xTicks(area.width(), fm.horizontalAdvance(xLabel(x1)) + 16)) {
        const double sx = toScreen({x, 0}, area).x();
        p.setPen(axis);
        p.drawLine(QPointF(sx, area.bottom()), QPointF(sx, area.bottom() + 4));
        const QString label = xLabel(x);
        const double w = fm.horizontalAdvance(label);
        // Centred on its tick, but pushed inwards at the widget's edges.
        const double left = std::clamp(sx - w / 2, 0.0, width() - w - 1);
        p.drawText(QPointF(left, area.bottom() + 6 + fm.ascent()), label);
    }
    p.setPen(axis);
    p.drawLine(area.bottomLeft(), area.bottomRight());
    p.drawLine(area.bottomLeft(), area.topLeft());

    // Series, clipped to the plot.
    p.save();
    // The margin leaves room for the dots of radius 3 on the border of the plot.
    p.setClipRect(area.adjusted(-4, -4, 4, 4));
    for (const Series& s : series_) {
        if (!s.active || s.points.isEmpty())
            continue;
        QPainterPath line;
        for (qsizetype i = 0; i < s.points.size(); ++i) {
            const QPointF sp = toScreen(s.points[i], area);
            i == 0 ? line.moveTo(sp) : line.lineTo(sp);
        }
        p.setPen(QPen(s.color, 2));
        // The previous series left its dot brush set, which would fill the shape under this line.
        p.setBrush(Qt::NoBrush);
        p.drawPath(line);
        p.setBrush(s.color);
        for (const QPointF& pt : s.points)
            p.drawEllipse(toScreen(pt, area), 3, 3);
    }
    p.restore();

    // Legend of the active series, top right.
    double lx = area.right();
    // Laid out from the right edge leftwards, so walking backwards makes the legend read in series
    // order. 18 pixels hold the 14-pixel colour bar and a gap of 4 before the title.
    for (auto it = series_.rbegin(); it != series_.rend(); ++it) {
        if (!it->active)
            continue;
        const double w = fm.horizontalAdvance(it->title);
        lx -= w;
        p.setPen(axis);
        p.drawText(QPointF(lx, 4 + fm.ascent()), it->title);
        lx -= 18;
        p.fillRect(QRectF(lx, 4 + fm.height() / 2.0 - 1.5, 14, 3), it->color);
        lx -= 14;
    }

    // The value under the mouse.
    const QString hover = hover_.x() >= 0 ? valueTextAt(hover_) : QString();
    if (!hover.isEmpty()) {
        const QRectF box(hover_.x() + 10, hover_.y() - fm.height() - 10, fm.horizontalAdvance(hover) + 10, fm.height() + 6);
        // Moves the box left when it passes the right edge and down when it passes the top: in a
        // widget 300 wide, a right edge at 330 shifts by -32 to 298.
        const QRectF shown = box.translated(std::min(0.0, width() - box.right() - 2), std::max(0.0, -box.top() + 2));
        p.setPen(QColor(120, 120, 120));
        p.setBrush(QColor(255, 255, 225));
        p.drawRect(shown);
        p.setPen(axis);
        p.drawText(shown, Qt::AlignCenter, hover);
    }
}

void LineChart::mouseMoveEvent(QMouseEvent* event)
{
    hover_ = event->position().toPoint();
    update();
}

void LineChart::leaveEvent(QEvent*)
{
    // A negative x tells paintEvent that the mouse is away.
    hover_ = QPoint(-1, -1);
    update();
}

} // namespace zkw::widgets
