/*
 * Leads to the single or the batch transfer in. Both buttons fill the shared DBFormInfo before
 * opening their form, because the form reads it when shown.
 */
#include "TfZRGL.h"

#include "DataModule.h"
#include "FormOpening.h"
#include "FormRegistry.h"
#include "Records.h"
#include "TfZR.h"

// lbl1 is a second name for the base class's label, which exists once the base constructor has
// run.
TfZRGL::TfZRGL(QWidget* owner)
    : TChooserForm(owner, "fZRGL", QStringLiteral("转入"), "lbl1", QStringLiteral("转入")), lbl1(batchLabel_)
{
}

void TfZRGL::FormShow() { showBatchPermission(SysInfo.isConn && SysInfo.isZRZL); }

void TfZRGL::btn1Click()
{
    DBFormInfo.FormCaption = QStringLiteral("转入");
    DBFormInfo.Multi = true;
    DBFormInfo.Data = DM ? &DM->aqTemp : nullptr;
    DBFormInfo.IsRead = false;
    DBFormInfo.IsEdit = false;
    // Direct submission needs both a connection and the permission.
    DBFormInfo.isZL = SysInfo.isConn && SysInfo.isZRZL;
    TfZR form(this);
    RunChild(form);
}

void TfZRGL::btn3Click()
{
    DBFormInfo.isZL = SysInfo.isConn && SysInfo.isZRZL;
    DBFormInfo.FormCaption = QStringLiteral("批量转入");
    OpenForm(QStringLiteral("TfPLZR"), this);
}

ZKW_REGISTER_FORM(TfZRGL, 300, []() -> std::unique_ptr<QWidget> {
    SysInfo.isConn = SysInfo.isZRZL = true;
    SysInfo.isPLZL = false;
    return std::make_unique<TfZRGL>();
});
