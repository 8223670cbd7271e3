/*
 * Opens the single or the batch account opening from a chooser window. Each handler fills the
 * global DBFormInfo first, then runs the form as a child.
 */
#include "TfKHGL.h"

#include "DataModule.h"
#include "FormRegistry.h"
#include "OpeningForms.h"
#include "Records.h"
#include "TfGRKH.h"
#include "TfKH.h"

TfKHGL::TfKHGL(QWidget* owner)
    : TChooserForm(owner, "fKHGL", QStringLiteral("账户设立"), "Label1", QStringLiteral("账户设立")), Label1(batchLabel_)
{
}

void TfKHGL::FormShow() { showBatchPermission(SysInfo.isConn && SysInfo.isKHZL); }

void TfKHGL::btn1Click()
{
    // TfKH reads the caption, isZL and IsEdit when shown, so they are set before it runs. Clearing
    // IsEdit drops an edit mode left by an earlier form.
    DBFormInfo.FormCaption = QStringLiteral("账户设立");
    DBFormInfo.Data = DM ? &DM->aqTemp : nullptr;
    DBFormInfo.IsRead = false;
    DBFormInfo.IsEdit = false;
    DBFormInfo.isZL = SysInfo.isConn && SysInfo.isKHZL;
    TfKH form(this);
    RunChild(form);
}

void TfKHGL::btn3Click()
{
    DBFormInfo.isZL = SysInfo.isConn && SysInfo.isKHZL;
    DBFormInfo.FormCaption = QStringLiteral("批量账户设立");
    TfGRKH form(this);
    RunChild(form);
}

ZKW_REGISTER_FORM(TfKHGL, 300, []() -> std::unique_ptr<QWidget> {
    SysInfo.isConn = SysInfo.isKHZL = true;
    SysInfo.isPLZL = false;
    return std::make_unique<TfKHGL>();
});
