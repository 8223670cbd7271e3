#pragma once

#include "FormBase.h"
#include "UnifiedDownload.h"

class QLabel;
class QPushButton;

// "数据下载": runs the unit and staff steps of the unified download when it is shown and reports each
// step with a picture; the messages go to three labels of 20 characters.
class TfDLAll3 : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfDLAll3(QWidget* owner = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Image1;
    QLabel* Image2;
    QLabel* Image3;
    QLabel* Image4;
    QPushButton* btnOK;
    // False leaves the steps to the caller (formshots).
    bool runOnShow = true;

    void FormShow();
    void Tips_Msg(const QString& text);
    // Each attempted step's picture: ok.png when it was done, err.png otherwise.
    void ShowOutcome(const UnifiedDownloadRun& run);

protected:
    void shown() override;
};
