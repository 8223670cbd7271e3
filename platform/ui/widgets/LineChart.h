#pragma once

// A small line chart of our own: axes with labels, one or more series, a legend, and the value of the
// point under the mouse. The X axis holds numbers or dates (days); its range is set or follows the points.

#include <QColor>
#include <QDate>
#include <QList>
#include <QPointF>
#include <QString>
#include <QWidget>

namespace zkw::widgets {

class LineChart : public QWidget {
    Q_OBJECT
public:
    explicit LineChart(QWidget* parent = nullptr);

    int addSeries(const QString& title, const QColor& color);
    void setSeriesActive(int series, bool active);
    void clearSeries(int series);
    void addPoint(int series, double x, double y);
    void addPoint(int series, const QDate& x, double y);
    int pointCount(int series) const;

    // Dates on the X axis, labelled in format (such as "yyyy-MM-dd").
    void setDateAxis(const QString& format);
    // A fixed X range; an empty range (max < min) follows the points.
    void setXRange(double min, double max);
    void setXRange(const QDate& min, const QDate& max);
    QPair<double, double> xRange() const;

    // Where a point is drawn.
    QPointF screenPosition(int series, int index) const;
    // The text shown for the point nearest to pos (within a few pixels), empty when none is near.
    QString valueTextAt(const QPoint& pos) const;

    QSize sizeHint() const override { return {480, 260}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct Series {
        QString title;
        QColor color;
        bool active = true;
        QList<QPointF> points;
    };
    QRectF plotArea() const;
    QPair<double, double> yRange() const;
    QPointF toScreen(const QPointF& p, const QRectF& area) const;
    QString xLabel(double x) const;
    QList<double> xTicks(double width, double labelWidth) const;

    QList<Series> series_;
    bool dates_ = false;
    QString dateFormat_;
    double xMin_ = 0, xMax_ = -1;
    QPoint hover_{-1, -1};
};

} // namespace zkw::widgets
