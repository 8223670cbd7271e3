#pragma once

// Every shared widget with fixture data, for formshots: a data grid with two footer rows and frozen
// columns, a list grid, the edits, a navigation bar with two headers, a tree and a chart.

#include "Database.h"
#include "FormBase.h"

#include <QTemporaryDir>

namespace zkw::widgets {
class CodeCombo;
class CurrencyEdit;
class DataGrid;
class DataTree;
class LineChart;
class ListGrid;
class MonthEdit;
class DateEdit;
class NavigationBar;
} // namespace zkw::widgets

class QStandardItemModel;

class TfWidgetGallery : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfWidgetGallery(QWidget* owner = nullptr);

    zkw::widgets::NavigationBar* NavigationBar1;
    zkw::widgets::DataGrid* DBGridEh1;
    zkw::widgets::ListGrid* list;
    zkw::widgets::CurrencyEdit* CurrencyEdit1;
    zkw::widgets::CodeCombo* ComboBox_ZHLX;
    zkw::widgets::MonthEdit* MonthEdit1;
    zkw::widgets::DateEdit* DateTimePicker1;
    zkw::widgets::DataTree* TreeView1;
    zkw::widgets::LineChart* Chart1;

private:
    void fillData();

    QTemporaryDir dir_;
    zkw::db::Connection conn_;
    zkw::db::Query aqZGZH_{&conn_, QStringLiteral("aqZGZH")};
    QStandardItemModel* listModel_;
};
