#pragma once

#include "Dashboard.h"

#include <QFrame>

class QLabel;
class QPushButton;
class QToolButton;

namespace zkw::widgets {
class DateEdit;
class LineChart;
}

// "数据报表": the year's key figures and a chart of one series, a panel placed in the main window's body.
class TfFrmShuJuBaoBiao : public QFrame {
    Q_OBJECT
public:
    explicit TfFrmShuJuBaoBiao(QWidget* parent = nullptr);

    QWidget* Panel1; // 关键数据
    QWidget* Panel2; // the key figures' row
    QWidget* Panel3; // the chart's buttons and pickers
    QWidget* Panel4; // the chart
    QLabel* lblJcje;   // 缴存金额
    QLabel* lblBjje;   // 补缴金额
    QLabel* lblTotal;  // 单位总人数
    QLabel* lblPay;    // 实际缴存人数
    QList<QLabel*> captions;
    QToolButton* Image4;
    QToolButton* Image5;
    QPushButton* Button1; // 缴存金额
    QPushButton* Button2; // 缴存人数
    QPushButton* Button3; // 补缴金额
    QPushButton* Button4; // 业务办理笔数
    zkw::widgets::DateEdit* DateTimePicker1;
    zkw::widgets::DateEdit* DateTimePicker2;
    zkw::widgets::LineChart* Chart1;
    int basicSeries = 0, suppSeries = 1;
    QString sJson;

    // FrmInitial's steps but the data: parent, panels, icons, pickers and axis.
    void Place(QWidget* parent);
    void LoadKeyData();
    // The figures and the 缴存金额 chart from an answer in hand.
    void ShowFigures(const DashboardFigures& figures);
    void DrawSeries(const QString& name);
    void DateTimePicker1Change();
    void Image4Click();
    void Image5Click();

public slots:
    void FrmInitial(QWidget* parent);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void spread();
};
