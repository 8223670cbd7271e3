#pragma once

// The PIN change tool's only form: old PIN, new PIN twice, change or leave.

#include "CardProviders.h"
#include "FormBase.h"

#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;
class QGroupBox;

class TForm1 : public zkw::ui::TForm {
    Q_OBJECT
public:
    static inline const QString kAppTitle = QStringLiteral("修改会员密码");

    // The card provider list of the folder: its CardProviders.ini over the built-in list.
    static QList<zkw::card::CardProvider> ProvidersIn(const QString& folder);

    // The PIN is changed only on a token of these providers' modules.
    explicit TForm1(QList<zkw::card::CardProvider> providers = {}, QWidget* owner = nullptr);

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

    QList<zkw::card::CardProvider> providers_;
};
