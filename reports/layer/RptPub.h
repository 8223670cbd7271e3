#pragma once

// The report layer: the program's one report component and the steps every print routine takes.
//
//   if (!LoadReportTemplate("….xml"))
//       return;                              // the message has been shown
//   ReportGuard guard;                       // clears the component on every way out
//   if (!LoadReportPicture("Picture1", "补.bmp"))
//       return;                              // a required picture
//   SetReportText("sCmpName", SysInfo.CompanyName);
//   … refill the memory table …
//   ShowReportPreview();

#include <QDate>
#include <QString>

namespace zkw::report {
class Report;
}

// The report component. Templates read the data module's memory tables under their data source names.
zkw::report::Report& RMReport1();

// Loads a template of the template folder (SysInfo.RptPath); a missing file is reported and leaves
// the component as it was.
bool LoadReportTemplate(const QString& fileName);
// Loads a picture of the template folder into the loaded template's image object; a missing file is
// reported and gives false.
bool LoadReportPicture(const QString& objectName, const QString& fileName);

// Report variables. Text and value both reach the template as text; a date is formatted by the template.
void SetReportText(const QString& name, const QString& text);
void SetReportValue(const QString& name, const QString& text);
void SetReportDate(const QString& name, const QDate& date);
void SetReportInteger(const QString& name, int value);

// The data source of the bands that name none.
void SetReportDataSource(const QString& sourceName);
// Hides or shows a named object of the loaded template.
void SetReportObjectVisible(const QString& objectName, bool visible);

// "Cut along the cutting line after printing."
void ShowCutLineNotice();
// Colour off, `copies` as the preview's default for printing, the modal preview, copies back to 1.
// True when the user printed.
bool ShowReportPreview(int copies = 1);

void ClearReport();

class ReportGuard {
public:
    ReportGuard() = default;
    ~ReportGuard() { ClearReport(); }
    ReportGuard(const ReportGuard&) = delete;
    ReportGuard& operator=(const ReportGuard&) = delete;
};
