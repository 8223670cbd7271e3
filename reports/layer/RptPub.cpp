/*
 * Wraps a single process-wide report component in the steps of printing. Loading a template first
 * offers the data module's memory tables as data sources, then reads the file; the setters fill
 * variables, pictures and visibility, and the preview is shown through the interaction object.
 * Since the print routines share this one component, its state must be cleared after use, and two
 * reports cannot be prepared side by side.
 */
#include "RptPub.h"

#include "DataModule.h"
#include "MemTableSource.h"
#include "Messages.h"
#include "Records.h"
#include "Report.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Owns the adapters that the report is given as raw pointers. Held through unique_ptr, an adapter
// keeps its address when the vector grows, so pointers handed out earlier stay valid.
std::vector<std::unique_ptr<zkw::report::MemTableSource>>& boundTables()
{
    static std::vector<std::unique_ptr<zkw::report::MemTableSource>> tables;
    return tables;
}

// The data module may be created after the component and again in tests: offer its memory tables
// afresh before each template.
void offerDataModuleTables()
{
    zkw::report::Report& report = RMReport1();
    auto& tables = boundTables();
    // The report lets go of the adapters first: clear() destroys them and would leave it with
    // dangling pointers.
    for (const auto& t : tables)
        report.removeDataSource(t.get());
    tables.clear();
    if (!DM)
        return;
    for (const auto& [source, table] : TDM::reportDataSources()) {
        tables.push_back(std::make_unique<zkw::report::MemTableSource>(source, DM->memTable(table)));
        report.addDataSource(tables.back().get());
    }
}

QString templatePath(const QString& fileName)
{
    return QDir(SysInfo.RptPath).filePath(fileName);
}

} // namespace

zkw::report::Report& RMReport1()
{
    static zkw::report::Report report;
    return report;
}

bool LoadReportTemplate(const QString& fileName)
{
    const QString path = templatePath(fileName);
    // Checked before the component is touched, so a missing file leaves the earlier template and
    // data sources in place.
    if (!QFileInfo(path).isFile()) {
        ShowError(QStringLiteral("请确认\"%1\"下是否存在报表模板文件\"%2\"!").arg(SysInfo.RptPath, fileName));
        return false;
    }
    offerDataModuleTables();
    QString error;
    if (!RMReport1().loadFromFile(path, &error)) {
        ShowError(QStringLiteral("报表模板文件\"%1\"无法读取：%2").arg(fileName, error));
        return false;
    }
    return true;
}

bool LoadReportPicture(const QString& objectName, const QString& fileName)
{
    const QString path = templatePath(fileName);
    // A missing file and one that QImage cannot decode both end as a null image and give the same
    // message.
    const QImage image = QFileInfo(path).isFile() ? QImage(path) : QImage();
    if (image.isNull()) {
        ShowError(QStringLiteral("请确认\"%1\"下是否存在图片文件\"%2\"!").arg(SysInfo.RptPath, fileName));
        return false;
    }
    // A lacking file is reported to the user, but a lacking image object means that code and
    // template disagree, so this throws instead of returning false.
    if (!RMReport1().setPicture(objectName, image))
        throw std::runtime_error(
            QStringLiteral("报表模板\"%1\"没有图片对象%2").arg(RMReport1().templateName(), objectName).toStdString());
    return true;
}

void SetReportText(const QString& name, const QString& text)
{
    RMReport1().setVariable(name, text);
}

void SetReportValue(const QString& name, const QString& text)
{
    RMReport1().setVariable(name, text);
}

void SetReportDate(const QString& name, const QDate& date)
{
    RMReport1().setVariable(name, date);
}

void SetReportInteger(const QString& name, int value)
{
    RMReport1().setVariable(name, value);
}

void SetReportDataSource(const QString& sourceName)
{
    RMReport1().setMainDataSource(sourceName);
}

void SetReportObjectVisible(const QString& objectName, bool visible)
{
    if (!RMReport1().setObjectVisible(objectName, visible))
        throw std::runtime_error(
            QStringLiteral("报表模板\"%1\"没有对象%2").arg(RMReport1().templateName(), objectName).toStdString());
}

void ShowCutLineNotice()
{
    ShowInfo(QStringLiteral("打印完毕后请沿剪裁线剪裁。"));
}

bool ShowReportPreview(int copies)
{
    zkw::report::Report& report = RMReport1();
    // Puts the copies back to 1 in its destructor, so also when the preview throws. Being declared
    // before the previewer, it runs after the previewer is destroyed.
    struct CopiesBack {
        zkw::report::Report& r;
        ~CopiesBack() { r.setDefaultCopies(1); }
    } back{report};
    report.setColorPrinting(false);
    report.setDefaultCopies(copies);
    zkw::report::ReportPreviewer preview(report);
    return zkw::ui::interaction().previewReport(preview);
}

void ClearReport()
{
    RMReport1().clear();
}
