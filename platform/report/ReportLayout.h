#pragma once

// Layout: a template and its values become pages of drawing items in millimetres. Nothing here
// measures text or touches pixels; wrapping, clipping and shrinking are done by the painter within
// each item's rectangle.

#include "DataSource.h"
#include "ReportTemplate.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace zkw::report {

struct DrawItem {
    enum Kind { Text, Line, Rect, Image };
    Kind kind = Text;
    QString name;     // the template object's name
    QRectF rect;      // mm on the page; a line runs from topLeft to bottomRight
    QString text;     // lines separated by '\n'
    TextStyle style;
    LineStyle lineStyle = LineStyle::Solid;
    double fillGray = -1;
    QImage image;
    bool keepAspect = true;
};

// Where a band was put on a page; row is the data row it shows, -1 for a band without a row and for
// the empty ruled rows that fill a page.
struct BandPlacement {
    Band::Kind kind;
    int row = -1;
    double y = 0;
};

struct Page {
    QSizeF sizeMm;
    QList<DrawItem> items;
    QList<BandPlacement> bands;

    QStringList texts() const;
    // The first item of that object name, or nullptr.
    const DrawItem* find(const QString& name) const;
    QList<const DrawItem*> findAll(const QString& name) const;
};

struct Document {
    QString paperName;
    bool landscape = false;
    QSizeF paperMm;
    QList<Page> pages;
};

struct LayoutInput {
    const ReportTemplate* tmpl = nullptr;
    QVariantMap variables;                      // names matched without regard to case
    QList<const DataSource*> sources;           // names matched without regard to case
    QString mainSource;                         // for bands that name no source
    QHash<QString, QImage> pictures;            // loaded into image objects, by object name
    QSet<QString> hidden;                       // object names not drawn
    QString baseDir;                            // for relative image paths
};

Document layoutReport(const LayoutInput& input);

// The same pages handed to `sink` one at a time as each is finished, so a long list never sits in
// memory whole. Returns the page count.
using PageSink = std::function<void(Page&&)>;
int layoutReportPages(const LayoutInput& input, const PageSink& sink);
// The paper of the input's template, as a document without pages.
Document paperOf(const LayoutInput& input);

// Text of a value as a report prints it: dates "yyyy-MM-dd" unless a pattern is given; a number
// pattern such as "0.00" rounds half up to that many decimals (empty stays empty).
QString formatValue(const QVariant& value, const QString& format);

} // namespace zkw::report
