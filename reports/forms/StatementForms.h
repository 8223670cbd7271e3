#pragma once

#include "FormBase.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "结存单": the centre's statement pages, and the hidden way to the annual statement print.
class TfJCD : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfJCD(QWidget* owner = nullptr);

    QPushButton* Button1; // 上一年度职工电子结存单
    QPushButton* Button2; // 历年职工电子结存单 (hidden)
    QPushButton* Button3; // 单位年度电子结存单

    void FormShow();
    void Button1Click();
    void Button2Click();
    void Button3Click();

protected:
    void shown() override { FormShow(); }
};

// "住房公积金单位结存单": the unit's yearly statement downloaded from the centre.
class TUnitYearJcd : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TUnitYearJcd(QWidget* owner = nullptr);

    QGroupBox* Panel1; // 住房公积金单位结存单:
    QComboBox* chooseYear;
    QPushButton* Button1;
    QGroupBox* Panel2; // 补充住房公积金单位结存单:
    QComboBox* bcChooseYear;
    QPushButton* Button2;

    void FormShow();
    void Button1Click();
    void Button2Click();
    bool DownloadUnitStatement(const QString& accountType);

protected:
    void shown() override { FormShow(); }
};

// "年度结存单打印": the staff statements of one fund year, fetched when the local copy is not fresh.
class TfZKW_JCD : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfZKW_JCD(QWidget* owner = nullptr);

    QLineEdit* Edit1; // 结存单年度
    QComboBox* ComboBox1; // 部门
    QLineEdit* Edit2; // 职工账号
    QLabel* lblStatus;
    QPushButton* BitBtn1; // 打印预览
    QPushButton* BitBtn2; // 关闭

    void FillDeptList();
    void BitBtn1Click();
};
