#pragma once

#include "FormBase.h"

#include <QDate>

class QLabel;
class QPushButton;

// "核对信息": the person in KH as it goes to the centre; "确认" sets KH.khconf.
class TfConf : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfConf(QWidget* owner = nullptr, const QDate& openingDate = QDate::currentDate());

    QLabel *lblZHLX, *lblDate, *lblName, *lblCardId, *lblAccount, *lblSalary, *lblGrade, *lblMoney, *lblHuji;
    QLabel* Label9;
    QPushButton* btnSave;
    QPushButton* btnExit;

    void FormCreate(const QDate& openingDate);
    void btnSaveClick();
    void btnExitClick();
};
