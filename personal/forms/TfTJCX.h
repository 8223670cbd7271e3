#pragma once

#include "FormBase.h"
#include "StaffPicker.h"

#include <optional>

class BatchList;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace zkw::widgets {
class DataGrid;
}

// "脱机查询", the staff picker: the unit's staff accounts searched, one person or a list of people chosen
// and handed to the business of DBFormInfo.
class TfTJCX : public zkw::ui::TForm, public StaffPickerList {
    Q_OBJECT
public:
    explicit TfTJCX(QWidget* owner = nullptr);
    ~TfTJCX() override;

    QGroupBox* Panel1; // "查询条件："
    QLineEdit* Edit1;  // account
    QLineEdit* Edit2;  // name
    QLineEdit* Edit3;  // ID number
    QComboBox* ComboBox1; // account type
    QComboBox* ComboBox2; // department
    QLineEdit* Edit4;  // staff number
    QLineEdit* edAlias;
    QComboBox* cbHjState;
    QLabel* Label5;    // the ID's title
    QLabel* lblNotice; // the red unsealing notice
    QPushButton *BitBtn1, *BitBtn2, *btnExit, *BitBtn3, *BitBtn8, *BitBtn9, *btnImport, *btnShuoming;
    QCheckBox* cbDJ;
    QCheckBox* ckbMSelect; // never shown
    zkw::widgets::DataGrid* DBGridEh1;
    BatchList* StringGrid1;
    QPushButton *BitBtn4, *BitBtn5, *BitBtn6, *BitBtn7;
    QProgressBar* ProgressBar1;

    PickerLayout layout() const { return layout_; }
    const QString& business() const { return business_; }
    // The state condition of the business, set when shown.
    const QStringList& statesIn() const { return statesIn_; }

    void FormShow();
    void GetList();
    // Opens the staff with the filter and the business's state condition; the row count.
    int GetData(const UnsealFilter& filter);
    UnsealFilter typedFilter() const;
    void emptylist();
    // The list as the business left it: the accepted people out, the rest numbered again.
    void keepListRows(PickerRows rows, const QStringList& accepted);
    bool checkZLFC(const TFC_One& one, QString& error) const { return CheckZLFC(one, error); }
    PickerRows listRows() const override;
    void setListRows(const PickerRows& rows);

    void BitBtn1Click(); // "查询"
    void BitBtn2Click(); // both "处理"
    void btnExitClick();
    void BitBtn3Click(); // "导出"
    void cbDJClick();
    void BitBtn4Click(); // "存入列表"
    void BitBtn6Click(); // "删除"
    void listClick();
    void BitBtn7Click(); // "清空"
    void BitBtn8Click(); // "全选"
    void BitBtn9Click(); // "取消选择"
    void ckbMSelectClick();
    void importClick();
    void shuomingClick();

protected:
    void shown() override { FormShow(); }
    void done(int result) override;

private:
    std::optional<PickerPerson> currentPerson() const;
    int openStaff(const UnsealFilter& filter, const QStringList& statesIn, const QStringList& statesNotIn);
    void addListPeople();
    void addSupplementary();
    void doQF();
    void doTQ();
    void doZC(bool pendingTransfer);
    void doTXTJ();
    void doFC();
    void doDXHTJ();
    void doBJQC();

    QString business_;
    bool multi_ = false;
    bool isZL_ = false;
    PickerLayout layout_ = PickerLayout::None;
    QStringList statesIn_, statesNotIn_;
    QList<DeptLink> depts_;
    QString baseSql_;
};
