// reportrender TEMPLATE.xml SAMPLE.json OUT.pdf|OUT.png [--dpi N] [--page N]
//
// The sample is a JSON object:
//   "variables":   {"sTitle": "...", "sDate": "2024-03-15", ...}  (a text of the form yyyy-MM-dd is a date)
//   "dataSources": {"RMDBDataSet_ZYTZ": [{"fEmpName": "..."}, ...], ...}
//   "main":        the data source of bands that name none
//   "pictures":    {"Picture1": "补.bmp"}  (paths relative to the sample file)
//   "hidden":      ["ZLbiaoji"]

#include "Report.h"
#include "ReportPainter.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cstdio>
#include <memory>
#include <vector>

using namespace zkw::report;

namespace {

// Returns the exit code, so that a caller can report and leave in one statement.
int fail(const QString& text)
{
    std::fprintf(stderr, "reportrender: %s\n", qPrintable(text));
    return 1;
}

// The pattern checks the shape and QDate checks the calendar: "2024-03-15" becomes a date, while
// "2024-02-30" fits the pattern but stays a text. Other values keep their JSON type.
QVariant valueOf(const QJsonValue& v)
{
    static const QRegularExpression isoDate(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (v.isString() && isoDate.match(v.toString()).hasMatch()) {
        const QDate d = QDate::fromString(v.toString(), Qt::ISODate);
        if (d.isValid())
            return d;
    }
    return v.toVariant();
}

} // namespace

// Loads the template, applies the sample to it, and only then lays out and writes. The first
// failure ends the run with code 1.
int main(int argc, char** argv)
{
    // Has to precede the QGuiApplication, which picks the platform. With a display set, the choice
    // is left to Qt.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int dpi = 150, page = 1;
    // Stops before the last argument, since an option needs a value after it. An option left
    // without one stays in the list and is counted as a file name below.
    for (qsizetype i = 0; i + 1 < args.size();) {
        if (args[i] == QLatin1String("--dpi") || args[i] == QLatin1String("--page")) {
            (args[i] == QLatin1String("--dpi") ? dpi : page) = args[i + 1].toInt();
            // Removing the pair moves the next argument to position i, so i is not advanced.
            args.remove(i, 2);
        } else {
            ++i;
        }
    }
    // toInt() gives 0 for a text that is not a number, so such a value ends up here as well.
    if (args.size() != 3 || dpi <= 0 || page <= 0)
        return fail(QStringLiteral("usage: reportrender TEMPLATE.xml SAMPLE.json OUT.pdf|OUT.png [--dpi N] [--page N]"));

    Report report;
    QString error;
    if (!report.loadFromFile(args[0], &error))
        return fail(args[0] + QStringLiteral(": ") + error);

    QFile sampleFile(args[1]);
    if (!sampleFile.open(QIODevice::ReadOnly))
        return fail(args[1] + QStringLiteral(": ") + sampleFile.errorString());
    QJsonParseError jsonError;
    // A failed parse gives an empty object, so the error is checked before anything is read from
    // it.
    const QJsonObject sample = QJsonDocument::fromJson(sampleFile.readAll(), &jsonError).object();
    if (jsonError.error != QJsonParseError::NoError)
        return fail(args[1] + QStringLiteral(": ") + jsonError.errorString());
    const QDir sampleDir = QFileInfo(args[1]).absoluteDir();

    // A missing key reads as an empty object or array, so a sample may leave out any of these
    // sections.
    const QJsonObject vars = sample.value(QLatin1String("variables")).toObject();
    for (auto it = vars.begin(); it != vars.end(); ++it)
        report.setVariable(it.key(), valueOf(it.value()));
    // The report is handed plain pointers while this vector owns the sources, so it has to live
    // until the layout is done. Moving a unique_ptr into it leaves the source at the same address.
    std::vector<std::unique_ptr<RowsDataSource>> sources;
    const QJsonObject data = sample.value(QLatin1String("dataSources")).toObject();
    for (auto it = data.begin(); it != data.end(); ++it) {
        auto source = std::make_unique<RowsDataSource>(it.key());
        for (const QJsonValue& row : it.value().toArray()) {
            QVariantMap values;
            const QJsonObject o = row.toObject();
            for (auto f = o.begin(); f != o.end(); ++f)
                values.insert(f.key(), valueOf(f.value()));
            source->append(values);
        }
        report.addDataSource(source.get());
        sources.push_back(std::move(source));
    }
    report.setMainDataSource(sample.value(QLatin1String("main")).toString());
    const QJsonObject pictures = sample.value(QLatin1String("pictures")).toObject();
    for (auto it = pictures.begin(); it != pictures.end(); ++it) {
        // Relative names start from the sample's folder, not the working directory.
        const QImage image(sampleDir.filePath(it.value().toString()));
        if (image.isNull())
            return fail(QStringLiteral("picture %1 cannot be read").arg(it.value().toString()));
        if (!report.setPicture(it.key(), image))
            return fail(QStringLiteral("the template has no image object %1").arg(it.key()));
    }
    for (const QJsonValue& name : sample.value(QLatin1String("hidden")).toArray())
        if (!report.setObjectVisible(name.toString(), false))
            return fail(QStringLiteral("the template has no object %1").arg(name.toString()));

    // Comes after the variables, sources, pictures and hidden objects, so that the layout can take
    // them into account.
    const Document doc = report.layout();
    const QString out = args[2];
    // The ending of the output name decides: a PDF gets the whole document, any other name a
    // single page. The resolution and page options apply to the image alone.
    if (out.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        if (!writePdf(doc, out, &error, report.templateName()))
            return fail(out + QStringLiteral(": ") + error);
    } else {
        // Pages are counted from 1, so a report without pages is refused here too.
        if (page > doc.pages.size())
            return fail(QStringLiteral("the report has %1 page(s)").arg(doc.pages.size()));
        if (!renderPage(doc.pages.at(page - 1), dpi).save(out))
            return fail(out + QStringLiteral(": cannot write the image"));
    }
    // Prints the page count of the whole report, even when one page was written.
    std::printf("%s: %lld page(s)\n", qPrintable(out), static_cast<long long>(doc.pages.size()));
    return 0;
}
