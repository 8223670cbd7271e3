/*
 * Offers a single action, restoring the local database from a backup file, and hands the work to
 * RunRestore.
 */
#include "TfRestore.h"

#include "Backup.h"
#include "DataModule.h"
#include "FormRegistry.h"
#include "TfBackup.h"

#include <QPushButton>

TfRestore::TfRestore(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("fRestore"));
    setWindowTitle(QStringLiteral("数据恢复"));
    // Fills in Label1, btnOK and btnCancel, so it has to run before btnOK is connected.
    BuildOneActionForm(this, QStringLiteral("用备份文件（*.qodb）替换本机数据库，替换前的数据库另存在其旁。"),
                       QStringLiteral("恢复"), Label1, btnOK, btnCancel);
    on(btnOK, &QPushButton::clicked, this, &TfRestore::btnOKClick);
}

void TfRestore::btnOKClick()
{
    // Without a data module the click does nothing.
    if (DM)
        RunRestore(*DM);
}

ZKW_REGISTER_FORM(TfRestore, 121, []() -> std::unique_ptr<QWidget> { return std::make_unique<TfRestore>(); });
