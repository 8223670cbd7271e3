#pragma once

// What a print routine promises its template: the variables it sets, the fields of each data source
// it fills, the image objects it loads pictures into and the objects it hides. Each routine registers
// its contract beside its code; a test holds every template under Reports/ to the contracts.
//
//   static const ReportContractRegistrar contract({
//       "PrintTransferNotice", {"岷安市公积金转移通知书.xml"},
//       {"sDate"}, "RMDBDataSet_ZYTZ", {{"RMDBDataSet_ZYTZ", {"fEmpName", …}}}, {"Picture3"}, {}});

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace zkw::report {
struct ReportTemplate;
}

struct ReportContract {
    QString routine;
    QStringList templates;                 // file names in the template folder
    QStringList variables;
    QString mainSource;                    // the source of bands that name none
    QMap<QString, QStringList> fields;     // data source name -> fields filled
    QStringList pictures;                  // image objects loaded by LoadReportPicture
    QStringList objects;                   // objects hidden or shown by name
};

void RegisterReportContract(const ReportContract& contract);
const QList<ReportContract>& ReportContracts();

struct ReportContractRegistrar {
    explicit ReportContractRegistrar(const ReportContract& contract) { RegisterReportContract(contract); }
};

// Where a template and a contract disagree: a placeholder the routine does not set, a source it does
// not fill, a picture or object the template lacks. Names match without regard to case.
QStringList CheckReportContract(const ReportContract& contract, const zkw::report::ReportTemplate& tmpl);
