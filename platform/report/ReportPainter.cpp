#include "ReportPainter.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QTextOption>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <functional>

namespace zkw::report {

namespace {

constexpr double kMinShrinkPt = 3.0;
constexpr double kTextPaddingMm = 0.5;

struct Scale {
    double x, y;
    QPointF point(QPointF mm) const { return {mm.x() * x, mm.y() * y}; }
    QRectF rect(QRectF mm) const { return {point(mm.topLeft()), point(mm.bottomRight())}; }
};

QPen pen(const Scale& s, double widthMm, LineStyle style = LineStyle::Solid)
{
    QPen p(Qt::black);
    p.setWidthF(std::max(widthMm * s.x, 1.0));
    p.setStyle(style == LineStyle::Dash ? Qt::DashLine : style == LineStyle::Dot ? Qt::DotLine : Qt::SolidLine);
    p.setCapStyle(Qt::FlatCap);
    return p;
}

void drawFrame(QPainter& p, const Scale& s, const DrawItem& it)
{
    if (it.style.frame == FrameNone)
        return;
    const QRectF r = s.rect(it.rect);
    p.setPen(pen(s, it.style.lineWidth));
    if (it.style.frame & FrameLeft)
        p.drawLine(r.topLeft(), r.bottomLeft());
    if (it.style.frame & FrameTop)
        p.drawLine(r.topLeft(), r.topRight());
    if (it.style.frame & FrameRight)
        p.drawLine(r.topRight(), r.bottomRight());
    if (it.style.frame & FrameBottom)
        p.drawLine(r.bottomLeft(), r.bottomRight());
}

QFont fontOf(const TextStyle& style, double sizePt)
{
    QFont f(style.family);
    f.setPointSizeF(sizePt);
    f.setBold(style.bold);
    f.setKerning(false);
    return f;
}

void drawText(QPainter& p, const Scale& s, const DrawItem& it)
{
    drawFrame(p, s, it);
    if (it.text.isEmpty())
        return;
    const QRectF box = s.rect(it.rect.adjusted(kTextPaddingMm, 0, -kTextPaddingMm, 0));
    double size = it.style.sizePt;
    QFont font = fontOf(it.style, size);
    int flags = it.style.align;
    if (it.style.fit == Fit::Wrap)
        flags |= Qt::TextWordWrap;
    if (it.style.fit == Fit::Shrink) {
        // Smaller until every line fits the width and all lines the height.
        const QStringList lines = it.text.split(QLatin1Char('\n'));
        for (;;) {
            QFontMetricsF fm(font, p.device());
            double widest = 0;
            for (const QString& line : lines)
                widest = std::max(widest, fm.horizontalAdvance(line));
            const double height = fm.lineSpacing() * lines.size();
            if ((widest <= box.width() && height <= box.height() + fm.leading()) || size <= kMinShrinkPt)
                break;
            size = std::max(kMinShrinkPt, size * std::min(0.95, std::min(box.width() / widest, box.height() / height)));
            font = fontOf(it.style, size);
        }
    }
    // No clip of our own: drawText clips to the box itself when the text does not fit it.
    p.setFont(font);
    p.setPen(Qt::black);
    if (it.style.fit == Fit::Wrap) {
        // Chinese text has no spaces: break anywhere when no word boundary fits.
        QTextOption option(Qt::Alignment(it.style.align));
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        p.drawText(box, it.text, option);
    } else {
        p.drawText(box, flags, it.text);
    }
}

void drawImage(QPainter& p, const Scale& s, const DrawItem& it)
{
    QRectF target = s.rect(it.rect);
    const QImage gray = it.image.convertToFormat(QImage::Format_Grayscale8);
    if (it.keepAspect && !gray.isNull()) {
        const QSizeF fitted = QSizeF(gray.size()).scaled(target.size(), Qt::KeepAspectRatio);
        target = QRectF(target.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
    }
    p.drawImage(target, gray);
}

QPageLayout pageLayoutOf(const Document& doc)
{
    QPageSize size;
    if (doc.paperName == QLatin1String("A4"))
        size = QPageSize(QPageSize::A4);
    else if (doc.paperName == QLatin1String("A3"))
        size = QPageSize(QPageSize::A3);
    else
        size = QPageSize(doc.landscape ? doc.paperMm.transposed() : doc.paperMm, QPageSize::Millimeter);
    return QPageLayout(size, doc.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

} // namespace

void paintPage(QPainter& painter, const Page& page)
{
    const Scale s{painter.device()->logicalDpiX() / 25.4, painter.device()->logicalDpiY() / 25.4};
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const DrawItem& it : page.items) {
        switch (it.kind) {
        case DrawItem::Text: drawText(painter, s, it); break;
        case DrawItem::Line:
            painter.setPen(pen(s, it.style.lineWidth, it.lineStyle));
            painter.drawLine(s.point(it.rect.topLeft()), s.point(it.rect.bottomRight()));
            break;
        case DrawItem::Rect:
            if (it.fillGray >= 0)
                painter.fillRect(s.rect(it.rect), QColor::fromRgbF(it.fillGray, it.fillGray, it.fillGray));
            if (it.style.lineWidth > 0) {
                painter.setPen(pen(s, it.style.lineWidth));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(s.rect(it.rect));
            }
            break;
        case DrawItem::Image: drawImage(painter, s, it); break;
        }
    }
}

void preparePrinter(QPrinter& printer, const Document& doc)
{
    printer.setFullPage(true);
    printer.setPageLayout(pageLayoutOf(doc));
    printer.setColorMode(QPrinter::GrayScale);
}

namespace {

// Pages come from `feed`, which hands each to the painter it is given; the writer is opened first.
bool writePdfPages(const Document& paper, const QString& path, QString* error, const QString& title,
                   const std::function<void(const std::function<void(const Page&)>&)>& feed)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = file.errorString();
        return false;
    }
    QPdfWriter writer(&file);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Zkw"));
    writer.setPageLayout(pageLayoutOf(paper));
    QPainter painter(&writer);
    bool first = true;
    feed([&](const Page& page) {
        if (!first)
            writer.newPage();
        first = false;
        paintPage(painter, page);
    });
    if (!painter.end()) {
        *error = QStringLiteral("the PDF could not be written");
        return false;
    }
    return true;
}

} // namespace

bool writePdf(const Document& doc, const QString& path, QString* error, const QString& title)
{
    return writePdfPages(doc, path, error, title, [&doc](const auto& paint) {
        for (const Page& page : doc.pages)
            paint(page);
    });
}

bool writePdf(const LayoutInput& input, const QString& path, QString* error, const QString& title)
{
    return writePdfPages(paperOf(input), path, error, title, [&input](const auto& paint) {
        layoutReportPages(input, [&paint](Page&& page) { paint(page); });
    });
}

void printPages(QPrinter& printer, const LayoutInput& input)
{
    QPainter painter(&printer);
    bool first = true;
    layoutReportPages(input, [&](Page&& page) {
        if (!first)
            printer.newPage();
        first = false;
        paintPage(painter, page);
    });
}

QImage renderPage(const Page& page, int dpi)
{
    const QSize px(qRound(page.sizeMm.width() / 25.4 * dpi), qRound(page.sizeMm.height() / 25.4 * dpi));
    QImage image(px, QImage::Format_RGB32);
    const int dpm = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, page);
    painter.end();
    return image.convertToFormat(QImage::Format_Grayscale8);
}

} // namespace zkw::report
