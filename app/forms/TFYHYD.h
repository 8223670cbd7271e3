#pragma once

#include "FormBase.h"

class QLabel;

// The new-user guide: one picture with a link to the operation guide, a service mark and a close mark.
class TFYHYD : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TFYHYD(QWidget* owner = nullptr);

    QLabel* Image1; // the guide page
    QLabel* Image4; // customer service
    QLabel* Image5; // close

    void Image1Click();
    void Image4Click();
    // Closing saves the guide's flag.
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};
