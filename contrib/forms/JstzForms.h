#pragma once

// The annual base adjustment's windows: the work list TFrm_JSTZ, the unit information TfJSTZ_dwxx, the
// choice TfXZJSTZ, the upload confirmation TfUploadQry, the print dialog TfJSTZ_print and the small
// dialogs around the list.

#include "FileUpload.h"
#include "FormBase.h"
#include "Jstz.h"

#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace zkw::widgets {
class DataGrid;
class DataTree;
} // namespace zkw::widgets

class TFrm_JSTZ : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TFrm_JSTZ(QWidget* owner = nullptr);
    ~TFrm_JSTZ() override;

    bool isJBJSTZ = true;

    // Opening: tree, notes, centre notices, the fund, the roster check.
    void FormShow();
    void SetAccountType(const QString& zhlx);
    void LoadRatioCombo();
    // The ratio box changed: saved, JSTZ.BL, CombPLCL.
    void RatioChanged();
    bool PLCL();
    bool CombPLCL();
    void getStatisticalLine();
    void DoResert();
    void DoClear();
    void SaveAll();
    // "信息校验及上传".
    void CheckAndUpload();
    void upLoadData();
    void BulkEdit();
    void ImportSheBao();
    void FineTune();
    void TreeChanged(const QString& id);
    void SearchToggle();
    void LowerRatio();
    void PrintForms();
    void ResultQuery();
    void UnitInfo();
    void NotYetOpen();
    void DoResertDialog();
    void PlaceDetailsPanel();

    zkw::widgets::DataTree* TreeView1;
    QCheckBox* cbHideDept;
    zkw::widgets::DataGrid* DBGridEh1;
    QComboBox* ComboBox_BL;
    QLabel* lblBL;
    QLabel* lblFlow;
    QLabel* lblNotesHead;
    QLabel* lblNote1;
    QLabel* lblNote2;
    QPushButton* pnlDetails = nullptr;
    QPushButton *btnPLXG, *btnFind, *btnReset, *btnImport, *btnExport, *btnPrint, *btnSheBao, *btnCheck, *btnResult,
        *btnUnit, *btnSalaryChange, *btnWT, *btnLowerRatio, *btnExit;

protected:
    void shown() override;
    void reject() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString fund() const;
    bool basic() const;
    void ratioChangeHandling();
    JstzFigures fundFigures(const JstzFigures& abnormal) const;
    bool searchOn_ = false;
    bool closed_ = false;
};

class TfUploadQry : public zkw::ui::TForm, public TUploadQryWindow {
    Q_OBJECT
public:
    explicit TfUploadQry(QWidget* owner = nullptr);
    void setMemoLines(const QStringList& lines, bool show) override;
    void disableSave() override;
    QString predictResultTime(bool isWT) const override;
    void btnSaveClick();

    // The work list's upload, run by "确认上传".
    std::function<void()> upload;
    QPlainTextEdit* Memo1;
    QPushButton* btnSave;
    QPushButton* btnReturn;

private:
    bool accepted_ = false;
};

class TfXZJSTZ : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfXZJSTZ(QWidget* owner = nullptr);
    void ChangeButton();
    void btnMainClick();
    void btnResultClick();
    QRadioButton* rbJB;
    QRadioButton* rbBC;
    QPushButton* btnMain;
    QPushButton* btnResult;
    QPushButton* btnExit;
};

class TfJSTZ_dwxx : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfJSTZ_dwxx(QWidget* owner = nullptr);
    void EmptyData();
    void GetData(bool flag);
    // Shown: the unit refreshed from the centre; false closes as cancelled.
    bool FormShow();
    bool initInfo() { return FormShow(); }
    void btnSaveClick();
    QLineEdit *edUnitCode, *edUnitName, *edAtr1, *edAtr2, *edAtr3, *edAtr4, *edRespon, *edBranch, *edOrg;
    QLineEdit *edAddress, *edTele, *edPost, *edConnector, *edMobile;
    QPushButton* btnSave;
    QPushButton* btnExit;
};

// The reset dialog: "更新人员" (result 1), "清空数据" (result 2), "退出".
class TfJSTZ_resert : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfJSTZ_resert(QWidget* owner = nullptr);
    QPushButton* btnUpdate;
    QPushButton* btnClear;
    QPushButton* btnExit;
};

class TfGZXG : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfGZXG(QWidget* owner = nullptr);
    void btnSaveClick();
    QLineEdit* Edit1;
    QPushButton* btnSave;
    QPushButton* btnExit;

protected:
    void shown() override;
};
// The result of TfGZXG.
extern double BatchSalaryValue;
extern bool BatchSalaryDone;

class TfJSTZ_print : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfJSTZ_print(QWidget* owner = nullptr);
    void btnTableClick();
    QPushButton* btnTable;
    QPushButton* btnList;
    QPushButton* btnHJSFB;
    QPushButton* btnCXJJ;
    QPushButton* btnExit;
};
