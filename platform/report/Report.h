#pragma once

// The report component: one loaded template, its variables, the data sources it may read, pictures
// loaded into its image objects, hidden objects, and the print settings of its preview.

#include "DataSource.h"
#include "ReportLayout.h"
#include "ReportTemplate.h"

#include "Interaction.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace zkw::report {

class Report {
public:
    // Replaces the template and forgets the previous one's variables, pictures, hidden objects and
    // main source. On failure the component is left as it was and *error tells why.
    bool loadFromFile(const QString& path, QString* error);
    bool isLoaded() const { return tmpl_.has_value(); }
    // The file name of the loaded template, without folder.
    QString templateName() const { return name_; }
    const ReportTemplate* templ() const { return tmpl_ ? &*tmpl_ : nullptr; }
    void clear();

    void setVariable(const QString& name, const QVariant& value) { variables_.insert(name, value); }
    QVariantMap variables() const { return variables_; }

    // Sources live elsewhere (the data module); the report only reads them while it lays out.
    void addDataSource(const DataSource* source);
    void removeDataSource(const DataSource* source);
    const DataSource* dataSource(const QString& name) const;
    void setMainDataSource(const QString& name) { main_ = name; }
    QString mainDataSource() const { return main_; }

    // False when the template has no image object of that name.
    bool setPicture(const QString& objectName, const QImage& image);
    // False when the template has no object of that name.
    bool setObjectVisible(const QString& objectName, bool visible);

    void setDefaultCopies(int copies) { copies_ = copies; }
    int defaultCopies() const { return copies_; }
    void setColorPrinting(bool on) { color_ = on; }
    bool colorPrinting() const { return color_; }

    // What the layout reads: valid while this report lives and is not changed.
    LayoutInput layoutInput() const;
    Document layout() const;
    // The rows of every source the template reads, by source name.
    QMap<QString, QList<QVariantMap>> usedRows() const;

private:
    std::optional<ReportTemplate> tmpl_;
    QString name_;
    QString dir_;
    QVariantMap variables_;
    QList<const DataSource*> sources_;
    QString main_;
    QHash<QString, QImage> pictures_;
    QSet<QString> hidden_;
    int copies_ = 1;
    bool color_ = false;
};

// The loaded report as the interaction seam shows it: the Qt side opens the print preview, tests
// record what would have been shown.
class ReportPreviewer : public ui::ReportPreview {
public:
    explicit ReportPreviewer(const Report& report) : report_(report) {}

    QString templateName() const override { return report_.templateName(); }
    QVariantMap variables() const override { return report_.variables(); }
    QMap<QString, QList<QVariantMap>> dataSources() const override { return report_.usedRows(); }
    int pageCount() const override { return int(document().pages.size()); }
    // QPrintPreviewDialog with zoom, print and close; grayscale and the report's default copies.
    bool execPreview(QWidget* parent) override;

private:
    const Document& document() const;

    const Report& report_;
    mutable std::optional<Document> doc_;
};

} // namespace zkw::report
