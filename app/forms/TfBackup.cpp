/*
 * Builds a small dialog with a text, an action button and a leave button, and uses it for the
 * database backup. BuildOneActionForm() returns the controls through its reference parameters and
 * connects only the leave button; the calling form connects the action itself.
 */
#include "TfBackup.h"

#include "Backup.h"
#include "DataModule.h"
#include "FormRegistry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

void BuildOneActionForm(zkw::ui::TForm* form, const QString& text, const QString& action, QLabel*& label,
                        QPushButton*& ok, QPushButton*& cancel)
{
    label = new QLabel(text, form);
    label->setObjectName(QStringLiteral("Label1"));
    label->setWordWrap(true);
    ok = new QPushButton(action, form);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    cancel = new QPushButton(QStringLiteral("退出"), form);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    // The stretch takes the spare width, which keeps both buttons at the right edge.
    buttons->addStretch();
    for (QPushButton* b : {ok, cancel}) {
        b->setMinimumWidth(90);
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(form);
    layout->addWidget(label);
    layout->addSpacing(16);
    layout->addLayout(buttons);
    form->resize(380, 140);
    QObject::connect(cancel, &QPushButton::clicked, form, &QDialog::reject);
}

TfBackup::TfBackup(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("fBackup"));
    setWindowTitle(QStringLiteral("数据备份"));
    BuildOneActionForm(this, QStringLiteral("将本机数据库备份到指定的文件（*.qodb）。"), QStringLiteral("备份"), Label1, btnOK,
                       btnCancel);
    // Must follow BuildOneActionForm(), which is what gives btnOK its value.
    on(btnOK, &QPushButton::clicked, this, &TfBackup::btnOKClick);
}

void TfBackup::btnOKClick()
{
    // Without a data module the click does nothing. The form stays open after a backup, as nothing
    // here closes it.
    if (DM)
        RunBackup(*DM);
}

ZKW_REGISTER_FORM(TfBackup, 120, []() -> std::unique_ptr<QWidget> { return std::make_unique<TfBackup>(); });
