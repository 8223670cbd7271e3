#pragma once

// Draws laid-out pages on any paint device: the printer of the preview, a PDF file or an image.
// Everything is drawn in black and grey.

#include "ReportLayout.h"

#include <QImage>
#include <QString>

class QPainter;
class QPrinter;

namespace zkw::report {

// Paints one page; the device's origin is the paper's top-left corner.
void paintPage(QPainter& painter, const Page& page);

// Sets the printer's paper and orientation from the document (full page, grayscale).
void preparePrinter(QPrinter& printer, const Document& doc);

bool writePdf(const Document& doc, const QString& path, QString* error, const QString& title = {});
// Lays out and writes a page at a time: memory stays that of one page however long the list.
bool writePdf(const LayoutInput& input, const QString& path, QString* error, const QString& title = {});
// Lays out and prints a page at a time on an already prepared printer.
void printPages(QPrinter& printer, const LayoutInput& input);
QImage renderPage(const Page& page, int dpi);

} // namespace zkw::report
