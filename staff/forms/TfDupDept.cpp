#include "TfDupDept.h"

#include "DataGrid.h"
#include "DataModule.h"
#include "FormParts.h"
#include "FormRegistry.h"
#include "Messages.h"
#include "StaffDepts.h"
#include "StaffFormsFixture.h"
#include "StaffMap.h"
#include "TfFindAll.h"

#include <QTimer>

using namespace zkw::widgets;

TfDupDept::TfDupDept(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("fDupDept"));
    setWindowTitle(QStringLiteral("隶属于多个部门人员列表"));
    Label1 = MakeLabel(QStringLiteral("Label1"),
                       QStringLiteral("    本系统查找数据库后发现以下员工隶属于多个部门，这样会使部门\n"
                                      "统计不准确，请先导出该列表到Excel文件，修改该Excel文件确保每个\n"
                                      "员工只属于一个部门。关闭此窗口后系统会自动删除上述记录。然后到\n"
                                      "“单位设置”-->“工号帐号对照表”再将刚才修改后的Excel文件导入\n"
                                      "即可。"),
                       this);
    const StaffListParts parts = MakeStaffListWindow(this,
                                                     {
                                                         {.field = "deptid", .title = "部门编号", .width = 80},
                                                         {.field = "empid", .title = "工号", .width = 120},
                                                         {.field = "pri_account", .title = "个人帐号", .width = 110},
                                                         {.field = "name", .title = "姓名", .width = 90},
                                                     },
                                                     Label1);
    DBGrid1 = parts.grid;
    BtnExport = parts.exportButton;
    BtnExit = parts.exitButton;
    resize(520, 460);

    on(BtnExport, &QPushButton::clicked, this, &TfDupDept::BtnExportClick);
    if (DM)
        DBGrid1->setQuery(&DM->aqDupDept);
}

TfDupDept::~TfDupDept()
{
    if (DM)
        DM->aqDupDept.close();
}

void TfDupDept::FormShow() { DM->aqDupDept.open(DuplicateLinksSql()); }

void TfDupDept::BtnExportClick() { ExportStaffList(*DBGrid1, false); }

// However the window closes, the links of the listed numbers go.
void TfDupDept::done(int result)
{
    if (!linksDeleted_ && DM) {
        linksDeleted_ = true;
        if (!DeleteDuplicateLinks(DM->Conn))
            ShowError(SaveFailedText());
    }
    zkw::ui::TForm::done(result);
}

// formshots: a staff number linked to two departments; the second link is the fixture's for as long as the
// list is being shown (the form is not closed, so nothing else removes it).
ZKW_REGISTER_FORM(TfDupDept, 305, []() -> std::unique_ptr<QWidget> {
    StaffFormsFixture();
    DM->Conn.exec(QStringLiteral("insert into deptemp (deptid, empid, orderid) values ('02', 'A001', 9)"));
    auto f = std::make_unique<TfDupDept>();
    // After the form's own shown(), which runs from a timer queued when it is shown.
    QTimer::singleShot(0, f.get(), [form = f.get()] {
        QTimer::singleShot(0, form, [] { DM->Conn.exec(QStringLiteral("delete from deptemp where orderid = 9")); });
    });
    return f;
});
