#pragma once

#include "FormBase.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zkw::widgets {
class DateEdit;
}

// "封  存（预处理业务）": the people of the picker's list (FC) sealed into the centre's centralised sealing
// management, for the counter; the registers of this operation and of the month, and the sealing disk.
class TFrm_FCRG : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TFrm_FCRG(QWidget* owner = nullptr);

    QGroupBox* GroupBox1;                    // "封存信息："
    QComboBox* ComboBox1;                    // "封存原因："
    zkw::widgets::DateEdit* DateTimePicker1; // "封存年月："
    QComboBox* cbNames;                      // "职工姓名：", the persons' names
    QLineEdit* edtAccount;                   // "职工帐号："
    QLineEdit* edtRemark;                    // "备注："
    QLineEdit* edtJCWD;                      // "缴存网点："
    QLabel* lblHint;
    QPushButton* btnSave; // "全部保存"
    QPushButton* btnDisk; // "导出盘片"
    QGroupBox* GroupBox2; // "打印此次操作信息："
    QPushButton* btnJb;
    QPushButton* btnBc;
    QGroupBox* GroupBox3; // "打印当月全部封存人员信息："
    QPushButton* btnJbMonth;
    QPushButton* btnBcMonth;
    QPushButton* btnExit;

    void FormShow();
    void btnSaveClick();
    void btnDiskClick();
    void printThis(bool basic);
    void printMonth(bool basic);

protected:
    void shown() override { FormShow(); }

private:
    bool checkInput();
    // While "全部保存" is still enabled: the question before a print or an export; false stops.
    bool unsavedAnswered(const QString& question);
};
