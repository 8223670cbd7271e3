#pragma once

#include "FormBase.h"

#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
struct UnitFundFigures;

// "单位账户信息": the unit's basic data and its basic and supplementary fund accounts as last downloaded.
class TfDWZH : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfDWZH(QWidget* owner = nullptr);

    // One fund account page.
    struct FundPage {
        QWidget* page = nullptr;
        QList<QLineEdit*> values; // in the order of the page's rows, "是否微调" last
        QLabel* adjustLabel = nullptr;
        QLineEdit* adjust = nullptr;
    };

    QTabWidget* PageControl1;
    QList<QLineEdit*> basicValues; // the rows of "单位基本信息"
    FundPage fundPage;             // "住房公积金账户信息"
    FundPage suppPage;             // "补充住房公积金账户信息"
    QPushButton* btnExit;

    void EmptyData();
    void GetData();

protected:
    void shown() override
    {
        EmptyData();
        GetData();
    }

private:
    FundPage makeFundPage(const QString& prefix, const QString& caption);
    static void showFund(FundPage& page, const UnitFundFigures& figures);
};
