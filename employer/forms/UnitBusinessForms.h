#pragma once

// What the windows of the unit's direct-connect businesses share: running a submission with its button
// locked, the result window with its "回执单", and the business log list.

#include "AuditForm.h"
#include "DataGrid.h"
#include "FormBase.h"
#include "UnitBusiness.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;

// The runner with the buttons locked; a refused check's field takes the focus.
BusinessRunResult RunBusinessIn(QWidget* form, const QList<QPushButton*>& locked, const OnlineBusiness& business);
// The code of the chosen "(code)text" item of a drop-down that leads with "请选择"; empty on the lead item
// or on text that is no item.
QString ChosenCode(const QComboBox* box);
// "请选择" and then the items with a code, shown whole.
void FillPleaseChoose(QComboBox* box, const QStringList& items);

// A business's outcome: a message with its icon, "回执单" for an accepted business, "退出".
class TBusinessResultForm : public zkw::ui::TForm {
    Q_OBJECT
public:
    TBusinessResultForm(QWidget* owner, const AuditFormKind& audit, const QString& traceNo);

    QLabel* Image1;
    QLabel* lblMsg;
    QPushButton* btnReceipt; // "回执单"
    QPushButton* btnExit;

    void setOutcome(bool accepted, const QString& text);
    // The download; its outcome for forms that close after it.
    AuditDownload btnReceiptClick();
    // The form closes after a download that was tried (not one the dialog or a check stopped).
    bool closeAfterDownload = false;

private:
    const AuditFormKind& audit_;
    QString traceNo_; // taken when shown: the download overwrites FtpParams
};

// How one business log list looks.
struct BusinessLogListSpec {
    QString objectName, caption;
    BusinessLog log;
    zkw::db::Query* query;
    QList<zkw::widgets::ColumnDef> columns; // "retcode_cn" among them; "retcode" is added hidden
    const AuditFormKind* audit;
    bool filterPanel = false; // "查询条件：" with result, time and "查询"
    bool sortByTraceNo = false; // the title "网上业务流水号" is a sort button
    bool yellowFooter = false;
};

class TBusinessLogList : public zkw::ui::TForm {
    Q_OBJECT
public:
    TBusinessLogList(QWidget* owner, BusinessLogListSpec spec);

    QGroupBox* GroupBox1 = nullptr; // the filter panel
    QComboBox* cbbResult = nullptr;
    QCheckBox* chkTime = nullptr;
    QDateEdit* dtpStart = nullptr;
    QDateEdit* dtpEnd = nullptr;
    QPushButton* btnQuery = nullptr;
    zkw::widgets::DataGrid* DBGridEh1;
    QPushButton* btnReceipt;
    QPushButton* btnExit;

    void FormActivate();
    void btnQueryClick();
    void btnReceiptClick();
    void EnableButton1();

protected:
    void shown() override { FormActivate(); }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    BusinessLogListSpec spec_;
    QString sortBase_;
};
