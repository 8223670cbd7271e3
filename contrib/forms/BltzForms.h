#pragma once

// The contribution-ratio change: the request window, its outcome and the list of logged attempts.

#include "FormBase.h"
#include "UnitBusinessForms.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace zkw::widgets {
class DataGrid;
}

class TfBLTZ : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfBLTZ(QWidget* owner = nullptr);
    // The unit's information is here; else "请先下载单位信息!" and the form is not shown.
    bool initInfo();
    void AccountTypeChanged();
    void btnSubmitClick();

    QList<QLabel*> notes; // the seven notice lines
    QComboBox* cbbZHLX;
    QComboBox* cbbBL; // "单位缴存比例"
    QPushButton* btnSubmit;
    QPushButton* btnExit;
};

// The outcome of BLTZ, with "回执单" for an accepted change.
class TfBLTZ_Msg : public TBusinessResultForm {
    Q_OBJECT
public:
    explicit TfBLTZ_Msg(QWidget* owner = nullptr);
};

class TfBLTZGL : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfBLTZGL(QWidget* owner = nullptr);
    ~TfBLTZGL() override;
    void FormShow();
    void EnableButton1();
    void btnReceiptClick();

    zkw::widgets::DataGrid* DBGridEh1;
    QPushButton* btnReceipt;
    QPushButton* btnExit;

protected:
    void shown() override { FormShow(); }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;
};
