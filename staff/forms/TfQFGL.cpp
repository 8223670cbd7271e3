/*
 * Offers single and batch unsealing and prepares the shared DBFormInfo before opening either form.
 * Both paths derive isZL from the same two SysInfo flags that decide the permission shown.
 */
#include "TfQFGL.h"

#include "DataModule.h"
#include "FormOpening.h"
#include "FormRegistry.h"
#include "Records.h"
#include "TfPLQF.h"

// The base class is built first, so batchLabel_ already exists when lbl1 takes its pointer.
TfQFGL::TfQFGL(QWidget* owner)
    : TChooserForm(owner, "fQFGL", QStringLiteral("启封"), "lbl1", QStringLiteral("启封")), lbl1(batchLabel_)
{
}

void TfQFGL::FormShow() { showBatchPermission(SysInfo.isConn && SysInfo.isQFZL); }

void TfQFGL::btn1Click()
{
    DBFormInfo.FormCaption = QStringLiteral("启封");
    DBFormInfo.Multi = false;
    DBFormInfo.IsEdit = false;
    DBFormInfo.IsRead = false;
    // Without a data module the picker gets a null data pointer.
    DBFormInfo.Data = DM ? &DM->aqTemp : nullptr;
    DBFormInfo.isZL = SysInfo.isConn && SysInfo.isQFZL;
    // The staff picker in its unsealing mode; it registers itself when it lands.
    OpenForm(QStringLiteral("TfTJCX"), this);
}

void TfQFGL::btn3Click()
{
    DBFormInfo.isZL = SysInfo.isConn && SysInfo.isQFZL;
    DBFormInfo.FormCaption = QStringLiteral("批量启封");
    TfPLQF form(this);
    RunChild(form);
}

ZKW_REGISTER_FORM(TfQFGL, 300, []() -> std::unique_ptr<QWidget> {
    // Set before construction, so FormShow finds the permission granted.
    SysInfo.isConn = SysInfo.isQFZL = true;
    SysInfo.isPLZL = false;
    return std::make_unique<TfQFGL>();
});
