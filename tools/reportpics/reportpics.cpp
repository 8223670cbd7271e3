// Draws the pictures the print templates load, in black on white (reports print in grey):
// `reportpics REPORTDIR` writes each picture below into REPORTDIR under the name the print routines ask for.

#include "PictureTool.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

QImage blank(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

QFont songFont(int pixels, bool bold)
{
    QFont font(QStringLiteral("AR PL UMing CN"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The cutting line: scissors at the left end of a dashed line.
QImage cutLine()
{
    QImage image = blank(1600, 48);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 3));
    p.drawEllipse(QRectF(6, 4, 16, 14));
    p.drawEllipse(QRectF(6, 30, 16, 14));
    p.drawLine(QPointF(21, 15), QPointF(58, 30));
    p.drawLine(QPointF(21, 33), QPointF(58, 18));
    QPen dash(Qt::black, 3);
    dash.setDashPattern({6, 4});
    p.setPen(dash);
    p.drawLine(QPointF(66, 24), QPointF(1594, 24));
    return image;
}

// The supplementary mark: "补" in a double ring.
QImage supplementaryMark()
{
    QImage image = blank(160, 160);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 7));
    p.drawEllipse(QRectF(6, 6, 148, 148));
    p.setPen(QPen(Qt::black, 2));
    p.drawEllipse(QRectF(18, 18, 124, 124));
    p.setFont(songFont(92, true));
    p.drawText(QRect(0, 0, 160, 160), Qt::AlignCenter, QStringLiteral("补"));
    return image;
}

// The money mark of the withdrawal application: a coin with the yuan sign.
QImage money()
{
    QImage image = blank(160, 160);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 6));
    p.setBrush(QColor(0xe0, 0xe0, 0xe0));
    p.drawEllipse(QRectF(8, 8, 144, 144));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 2));
    p.drawEllipse(QRectF(22, 22, 116, 116));
    p.setPen(QPen(Qt::black, 10, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPolyline(QPolygonF({QPointF(50, 40), QPointF(80, 78), QPointF(110, 40)}));
    p.drawLine(QPointF(80, 78), QPointF(80, 124));
    p.drawLine(QPointF(54, 88), QPointF(106, 88));
    p.drawLine(QPointF(54, 106), QPointF(106, 106));
    return image;
}

// The pointing hand of the withdrawal certificate: a fist with the index finger to the right.
QImage pointingHand()
{
    QImage image = blank(240, 140);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6, 40, 34, 72));                       // cuff
    p.drawRoundedRect(QRectF(40, 34, 92, 86), 22, 22);      // palm
    for (int i = 0; i < 3; ++i)                              // curled fingers
        p.drawRoundedRect(QRectF(110, 62 + i * 18, 40, 18), 9, 9);
    p.drawRoundedRect(QRectF(110, 30, 122, 28), 14, 14);    // index finger
    QPainterPath thumb;
    thumb.moveTo(70, 36);
    thumb.cubicTo(84, 8, 118, 10, 122, 30);
    p.setBrush(Qt::NoBrush);
    p.drawPath(thumb);
    return image;
}

struct Picture {
    const char* file;
    QImage (*draw)();
};

// One row per picture a print routine loads; a routine that needs another picture adds it here.
const Picture kPictures[] = {
    {"cut.bmp", cutLine},
    {"补.bmp", supplementaryMark},
    {"Money.bmp", money},
    {"hand.bmp", pointingHand},
};

} // namespace

int main(int argc, char** argv)
{
    return RunPictureTool(argc, argv, "reportpics REPORTDIR", kPictures, [](const Picture& p) { return p.draw(); }, "BMP");
}
