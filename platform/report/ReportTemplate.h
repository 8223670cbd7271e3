#pragma once

// A report template: paper, bands and the drawing objects of each band, in millimetres, as read from
// our XML template files. Text placeholders are parsed once at load time.

#include <QList>
#include <QMap>
#include <QMarginsF>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

namespace zkw::report {

// One piece of a text: literal text or a value to put in its place.
struct Segment {
    enum Kind { Literal, Variable, Field, PageNumber, PageCount, RowNumber, Sum, Count };
    Kind kind = Literal;
    QString text;   // literal text, or the variable / field name
    QString format; // after "|": a date pattern or a number pattern such as "0.00"
};
using Segments = QList<Segment>;

// Parses "[sDate|yyyy年MM月dd日]", "[row.fName]", "[#page]", "[#pages]", "[#row]", "[sum(row.fSum)|0.00]",
// "[count()]"; "[[" is a literal "[". Returns nothing and sets *error on a malformed placeholder.
std::optional<Segments> parseSegments(const QString& text, QString* error);

enum class Fit { Wrap, Clip, Shrink };
enum class LineStyle { Solid, Dash, Dot };

// Frame sides of a text or box.
enum FrameSide { FrameNone = 0, FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8, FrameAll = 15 };

struct TextStyle {
    QString family;
    double sizePt = 10.5;
    bool bold = false;
    int align = 0; // Qt::Alignment flags
    Fit fit = Fit::Wrap;
    int frame = FrameNone;
    double lineWidth = 0.2; // mm
};

struct TemplateItem {
    enum Kind { Text, Boxes, Mark, Line, Rect, Image };
    Kind kind = Text;
    QString name;      // object name, for hiding and pictures
    QRectF rect;       // mm, relative to the band; a line runs from topLeft to bottomRight
    Segments content;  // Text, Boxes, Mark: the text; Image: the file path when given per row
    TextStyle style;
    LineStyle lineStyle = LineStyle::Solid;
    int boxCount = 0;          // Boxes
    QString symbol;            // Mark: drawn when the content is "1"
    double fillGray = -1;      // Rect: 0 black .. 1 white, negative = no fill
    bool keepAspect = true;    // Image
};

struct Band {
    enum Kind { Title, PageHeader, ColumnHeader, Data, Master, Detail, DetailFooter, Summary, PageFooter };
    Kind kind = Title;
    double height = 0;
    QString source;       // Data, Master, Detail: the data source name; empty = the report's main source
    int rowsPerPage = 0;  // Data: 0 = as many as fit
    bool fill = false;    // Data: empty ruled rows up to rowsPerPage on the last page
    int columns = 1;      // Data: records across (labels)
    double columnWidth = 0;
    QString link;         // Detail: the detail field that must equal the master's `masterLink` field
    QString masterLink;
    QList<TemplateItem> items;
};

struct ReportTemplate {
    QString paperName;  // "A4", "A3" or "custom"
    QSizeF paperMm;     // after orientation
    bool landscape = false;
    QMarginsF marginsMm;
    QList<Band> bands;

    static std::optional<ReportTemplate> parse(const QByteArray& xml, QString* error);
    static std::optional<ReportTemplate> loadFile(const QString& path, QString* error);

    const Band* band(Band::Kind kind) const;
    // Every named object, and the named image objects.
    QStringList objectNames() const;
    bool hasImage(const QString& name) const;

    // What the template reads, for contract checks: variables, and the fields of each data source
    // (key = source name as written, empty = the main source).
    QSet<QString> variableNames() const;
    QMap<QString, QSet<QString>> fieldNames() const;
};

} // namespace zkw::report
