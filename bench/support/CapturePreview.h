#pragma once

// What the print benches share: the variables and the rows of one source a print routine hands its
// preview, taken instead of shown, so the engine alone can lay out the very same input.

#include "Interaction.h"
#include "ReportLayout.h"
#include "ScriptedInteraction.h"

#include <QVariantMap>

namespace zkwbench {

class CapturePreview : public zkw::ui::ScriptedInteraction {
public:
    CapturePreview(QVariantMap& variables, zkw::report::RowsDataSource& rows) : variables_(variables), rows_(rows) {}
    bool previewReport(zkw::ui::ReportPreview& r) override
    {
        variables_ = r.variables();
        for (const QVariantMap& row : r.dataSources().value(rows_.name()))
            rows_.append(row);
        return false;
    }

private:
    QVariantMap& variables_;
    zkw::report::RowsDataSource& rows_;
};

} // namespace zkwbench
