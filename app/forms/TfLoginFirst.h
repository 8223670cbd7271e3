#pragma once

#include "FormBase.h"
#include "SignIn.h"

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

// The sign-in form: shows whose card is inserted and runs the sign-in chain (SignIn.h) on "确定". It
// closes with OK only when the chain passed; any other end leaves the program.
class TfLoginFirst : public zkw::ui::TForm {
    Q_OBJECT
public:
    explicit TfLoginFirst(QWidget* owner = nullptr);

    // The pictures of the program folder the form shows, to be read ahead of it (BeginAppPictures).
    static const QStringList& Pictures();

    void btnOKClick();
    void CheckBox1Click();
    void BtnCancel2Click();
    void Label3Click();

    // The read step: card, database, transport choice (formshots shows fixture data through it).
    std::function<TSignInCard()> readCard = ReadSignInCard;

    QWidget* Pnl_Top;
    QLabel* Image3;
    QLabel* ImageHeadTitle;
    QLabel* Image1;
    QLabel* Image4;
    QWidget* Pnl_Login;
    QLabel* Image2;
    QLabel* lb_unit_name;
    QLabel* lb_unit_code;
    QLabel* lb_card_id;
    QLabel* lb_errormsg;
    QPushButton* BtnOK1;
    QPushButton* BtnCancel1;
    QCheckBox* CheckBox1;
    QLabel* Label3;
    QPushButton* BitBtn1;

protected:
    void shown() override { readStep(); }
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate();
    void FormResize();
    void readStep();
    TSignInForms childForms();

    bool ending_ = false; // the update form ends the program
};
