/*
 * Builds a small dialog that explains the workbook layout for the staff number import, as a
 * picture or, when that cannot be loaded, as text in the same label.
 */
#include "TfGHZH_hlp.h"

#include "FormParts.h"
#include "FormRegistry.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TfGHZH_hlp::TfGHZH_hlp(QWidget* owner) : zkw::ui::TForm(owner)
{
    setObjectName(QStringLiteral("fGHZH_hlp"));
    setWindowTitle(QStringLiteral("工号对照表格式说明"));
    Label1 = MakeLabel(QStringLiteral("Label1"), QStringLiteral("导入Excel文件格式如下："), this);
    Image1 = MakeLabel(QStringLiteral("Image1"), QString(), this);
    // The box and the minimum size belong to the label, so the area looks the same whether it ends
    // up with the picture or the text.
    Image1->setFrameShape(QFrame::Box);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setMinimumSize(420, 150);
    // Without its picture the user still learns the three columns.
    if (!LoadAppPicture(Image1, QStringLiteral("image/ghzh.png")))
        Image1->setText(QStringLiteral("第一行为标题：A列“部门编号”，B列“工号”，C列“个人账号”；\n"
                                       "第二行起每行一名职工，部门编号为空时记为“000”（无部门）。"));
    BtnOK = MakeButton(QStringLiteral("BtnOK"), QStringLiteral("确定"), this);
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    // The stretch gives all extra height to the picture area when the dialog is enlarged.
    layout->addWidget(Image1, 1);
    layout->addLayout(buttons);
}

// The dialog reads no data, so it needs no fixture.
ZKW_REGISTER_FORM(TfGHZH_hlp, 302, []() -> std::unique_ptr<QWidget> { return std::make_unique<TfGHZH_hlp>(); });
