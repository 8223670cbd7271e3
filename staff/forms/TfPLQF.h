#pragma once

#include "BatchUnsealing.h"
#include "FormBase.h"

#include <QList>

class BatchList;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace zkw::widgets {
class DataGrid;
}

// "批量启封": the unit's sealed accounts, a list of people to unseal filled one by one through the
// unsealing dialog or from a workbook, and its submission online.
class TfPLQF : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfPLQF(QWidget* owner = nullptr);
    ~TfPLQF() override;

    QComboBox* ComboBox1; // account type
    QLineEdit* Edit1;     // account
    QLineEdit* Edit2;     // name
    QLineEdit* Edit3;     // ID number
    QLineEdit* Edit4;     // staff number
    QLineEdit* edAlias;
    QComboBox* cbHjState;
    QComboBox* ComboBox2; // department
    QLabel* Label1;
    QPushButton *BitBtn1, *BitBtn3, *BitBtn8, *BitBtn4;
    zkw::widgets::DataGrid* DBGridEh1;
    BatchList* StringGrid1;
    QPushButton *BitBtn6, *btnSave, *BitBtn7, *btnOut, *btnEmpty, *BitBtn5, *BitBtn2;
    QProgressBar* ProgressBar1;

    void GetList();
    // Opens the candidates with the query fields' conditions; the row count.
    int GetData();
    void BitBtn4Click();
    void BitBtn6Click();
    void BitBtn5Click();
    void btnEmptyClick();
    void EmptyData();
    void EmptyList();
    void BitBtn3Click();
    void BitBtn1Click();
    void BitBtn7Click();
    void btnOutClick();
    void BitBtn8Click();
    void btnSaveClick();
    void BitBtn2Click();

private:
    QList<DeptLink> depts_;
    QString baseSql_;
};
