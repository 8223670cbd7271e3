#pragma once

#include "FormBase.h"

class QFrame;
class QLabel;
class QPushButton;

// "数据下载情况查询": shown by the network test when the main permissions are missing. The download
// times against the centre's work date, the card's direct-connect state, the switch to direct-connect
// mode or the link to apply for it. Opening it turns direct-connect mode off.
class TfShuJuXiaZai : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfShuJuXiaZai(QWidget* owner = nullptr);

    // The text of a time label: "还未下载" when empty, the date (with " （已过期）" when the work date is
    // later), empty when the work date is earlier.
    static QString TimeText(const QString& time, const QString& workDate, const QString& notYet);

    // 0 = the panel of a card with rights, 1 = without.
    void ShowZLState(int panel);
    void OKbtnClick();
    void BitBtn1Click();
    void Label14Click();

    QLabel* Image1;
    QLabel* Image2;
    QLabel* Label0;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label8;
    QFrame* Shape5;
    QFrame* Shape6;
    QLabel* Label14; // 网上业务申请
    QPushButton* OKbtn;   // 直联模式
    QPushButton* BitBtn1; // 退出

private:
    void FormCreate();
};
