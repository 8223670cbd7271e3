#pragma once

// The PIN change tool's only form: old PIN, new PIN twice, change or leave.

#include "FormBase.h"

#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
class QGroupBox;

class TForm1 : public zkw::ui::TForm {
    Q_OBJECT
public:
    static inline const QString kAppTitle = QStringLiteral("修改会员密码");

    // `modules` are the PKCS#11 modules to look in; empty = those registered on this machine.
    explicit TForm1(QStringList modules = {}, QWidget* owner = nullptr);

    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

    void Edit1Change();
    void Edit2Change();
    void Edit3Change();
    void Button1Click();
    void Button2Click();

protected:
    void shown() override;

private:
    void updateButton();
    void say(const QString& text);
    static void wipe(QLineEdit* edit);

    QStringList modules_;
};
