#pragma once

// A data module on a fresh database with the program's print templates and simple pictures in its
// template folder; the preview is recorded with the pages it would show.

#include "BusinessRecords.h"
#include "DataModuleFixture.h"
#include "Records.h"
#include "ReportFolder.h"
#include "Report.h"
#include "RptPub.h"
#include "ScriptedUi.h"
#include "StringGrid.h"

#include <initializer_list>

namespace zkwtest {

// Records, besides the seam's record of each preview, the pages it would show.
class PreviewUi : public ScriptedUi {
public:
    bool previewReport(zkw::ui::ReportPreview& report) override
    {
        docs.append(RMReport1().layout());
        copies.append(RMReport1().defaultCopies());
        return ScriptedUi::previewReport(report);
    }
    QList<zkw::report::Document> docs;
    QList<int> copies; // the preview's default copies for printing
};

class PrintsFixture : public DataModuleOnTemplate {
protected:
    void SetUp() override
    {
        DataModuleOnTemplate::SetUp();
        FillReportFolder(SysInfo.RptPath);
        SysInfo.CompanyName = QStringLiteral("岷安市测试有限公司");
        SysInfo.Account = QStringLiteral("123456789205");
    }
    void TearDown() override
    {
        ClearReport();
        RptInfo.RptGrid = nullptr;
        DataModuleOnTemplate::TearDown();
    }

    // RptInfo's row grid: the headers in row 0, then the rows; TotalRecord is the number of rows.
    void setGrid(const QStringList& headers, const QList<QStringList>& rows)
    {
        grid_.setSize(int(headers.size()) + 1, int(rows.size()) + 1);
        for (int c = 0; c < headers.size(); ++c)
            grid_.setCell(c + 1, 0, headers[c]);
        for (int r = 0; r < rows.size(); ++r) {
            grid_.setCell(0, r + 1, QString::number(r + 1));
            for (int c = 0; c < rows[r].size(); ++c)
                grid_.setCell(c + 1, r + 1, rows[r][c]);
        }
        RptInfo.RptGrid = &grid_;
        RptInfo.TotalRecord = int(rows.size());
    }

    void exec(const QString& sql, const zkw::db::Params& params = {}) { dm->Conn.exec(sql, params); }

    TStringGrid grid_;
};

} // namespace zkwtest
