// Draws the pictures the print templates load, in black on white (reports print in grey):
// `reportpics REPORTDIR` writes each picture below into REPORTDIR under the name the print routines ask for.

#include "PictureTool.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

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

// The unit's seal: a plain round stamp with a star, its words along the rim.
QImage seal()
{
    QImage image = blank(240, 240);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 8));
    p.drawEllipse(QRectF(8, 8, 224, 224));
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? 34 : 14;
        const double a = std::numbers::pi / 2 + i * std::numbers::pi / 5;
        star << QPointF(120 + r * std::cos(a), 120 - r * std::sin(a));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPolygon(star);
    p.setPen(Qt::black);
    const QString words = QStringLiteral("业务专用章");
    p.setFont(songFont(30, true));
    for (int i = 0; i < words.size(); ++i) {
        // Along the upper arc, from left to right.
        const double angle = 150 - i * 30.0;
        p.save();
        p.translate(120, 120);
        p.rotate(90 - angle);
        p.drawText(QRectF(-20, -100, 40, 36), Qt::AlignCenter, words.mid(i, 1));
        p.restore();
    }
    return image;
}

// The centre's logo: a roof over a ring, in a square.
QImage logo()
{
    QImage image = blank(200, 200);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 6));
    p.drawRect(QRectF(6, 6, 188, 188));
    p.setPen(QPen(Qt::black, 12, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPolyline(QPolygonF({QPointF(34, 96), QPointF(100, 36), QPointF(166, 96)}));
    p.setPen(QPen(Qt::black, 8));
    p.drawEllipse(QRectF(64, 90, 72, 72));
    p.setFont(songFont(44, true));
    p.drawText(QRectF(64, 90, 72, 72), Qt::AlignCenter, QStringLiteral("金"));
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
    {"seal.bmp", seal},
    {"biaozhi.bmp", logo},
};

} // namespace

int main(int argc, char** argv)
{
    return RunPictureTool(argc, argv, "reportpics REPORTDIR", kPictures, [](const Picture& p) { return p.draw(); }, "BMP");
}
