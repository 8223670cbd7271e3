/*
 * Keeps the state of one report and passes it to the layout as a single input. Loading a template
 * resets what belongs to the previous one, while data sources, copies and colour setting carry
 * over. The previewer reads the same report in two ways: a cached layout for counting pages, and a
 * fresh page-by-page layout for the preview dialog.
 */
#include "Report.h"

#include "ReportPainter.h"

#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace zkw::report {

bool Report::loadFromFile(const QString& path, QString* error)
{
    // Loaded into a local first, so nothing of the current report is touched until the new
    // template is known to be good.
    auto t = ReportTemplate::loadFile(path, error);
    if (!t)
        return false;
    tmpl_ = std::move(t);
    const QFileInfo info(path);
    name_ = info.fileName();
    dir_ = info.absolutePath();
    variables_.clear();
    pictures_.clear();
    hidden_.clear();
    main_.clear();
    return true;
}

void Report::clear()
{
    tmpl_.reset();
    name_.clear();
    dir_.clear();
    variables_.clear();
    pictures_.clear();
    hidden_.clear();
    main_.clear();
}

void Report::addDataSource(const DataSource* source)
{
    // A null or already added source is ignored. The list keeps the order of adding, and lookup by
    // name returns the first match.
    if (source && !sources_.contains(source))
        sources_.append(source);
}

void Report::removeDataSource(const DataSource* source)
{
    sources_.removeAll(source);
}

const DataSource* Report::dataSource(const QString& name) const
{
    for (const DataSource* s : sources_)
        if (s->name().compare(name, Qt::CaseInsensitive) == 0)
            return s;
    return nullptr;
}

bool Report::setPicture(const QString& objectName, const QImage& image)
{
    if (!tmpl_ || !tmpl_->hasImage(objectName))
        return false;
    pictures_.insert(objectName, image);
    return true;
}

bool Report::setObjectVisible(const QString& objectName, bool visible)
{
    if (!tmpl_ || !tmpl_->objectNames().contains(objectName))
        return false;
    if (visible)
        hidden_.remove(objectName);
    else
        hidden_.insert(objectName);
    return true;
}

LayoutInput Report::layoutInput() const
{
    LayoutInput in;
    in.tmpl = tmpl_ ? &*tmpl_ : nullptr;
    in.variables = variables_;
    in.sources = sources_;
    in.mainSource = main_;
    in.pictures = pictures_;
    in.hidden = hidden_;
    in.baseDir = dir_;
    return in;
}

Document Report::layout() const
{
    return layoutReport(layoutInput());
}

QMap<QString, QList<QVariantMap>> Report::usedRows() const
{
    QMap<QString, QList<QVariantMap>> out;
    if (!tmpl_)
        return out;
    for (const Band& b : tmpl_->bands) {
        if (b.kind != Band::Data && b.kind != Band::Master && b.kind != Band::Detail)
            continue;
        // A band that names no source lists the main one. Bands that share a source end up in one
        // map entry.
        const QString name = b.source.isEmpty() ? main_ : b.source;
        if (const DataSource* s = dataSource(name))
            out.insert(s->name(), s->rows());
    }
    return out;
}

const Document& ReportPreviewer::document() const
{
    // Laid out at the first request and then kept, so later changes to the report do not alter
    // this previewer's page count.
    if (!doc_)
        doc_ = report_.layout();
    return *doc_;
}

bool ReportPreviewer::execPreview(QWidget* parent)
{
    // Laid out again, a page at a time, whenever the preview repaints: a long list is never held whole.
    const LayoutInput input = report_.layoutInput();
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, paperOf(input));
    printer.setColorMode(report_.colorPrinting() ? QPrinter::Color : QPrinter::GrayScale);
    printer.setCopyCount(report_.defaultCopies());
    printer.setDocName(report_.templateName());
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(report_.templateName());
    // The lambda holds `input` by reference, which works because exec() below blocks until the
    // dialog closes, while `input` is still in scope.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&input](QPrinter* p) { printPages(*p, input); });
    return dialog.exec() == QDialog::Accepted;
}

} // namespace zkw::report
