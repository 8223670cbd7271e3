// Keyboard rules that hold for every registered form, each built from its formshots fixture.

#include "FormRegistry.h"
#include "Records.h"
#include "ScriptedInteraction.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString appDir() { return qEnvironmentVariable("ZKW_APP_DIR") + u'/'; }

// The forms' own Enter paths that move the focus onto a button (form, field, button), as their screens describe
// them: the button takes the focus and is not pressed; a second Enter presses it.
const QStringList kEnterPaths = {
    QStringLiteral("TfBMTree Edit3 BitBtn1"),       // the note to 新增
    QStringLiteral("TfKH CurrencyEdit1 btnSave"),   // the salary to 提交
    QStringLiteral("TfKH CurrencyEdit2 btnSave"),   // the deposit to 提交
    QStringLiteral("TfGRKH CurrencyEdit1 BitBtn4"), // the salary to 增加
    QStringLiteral("TfPLZR Edit5 BitBtn4"),         // the account to 增加
};

// Enter in any text field presses no button, unless the form named that button its default; the fields' own
// Enter paths still move the focus onto their button. The forms' questions are refused.
TEST(EveryForm, EnterInAFieldPressesNoButtonTheFormDidNotName)
{
    QStringList seen;
    ASSERT_FALSE(zkw::ui::registeredForms().isEmpty());
    for (const zkw::ui::FormEntry& e : zkw::ui::registeredForms()) {
        SCOPED_TRACE(e.className.toStdString());
        ResetGlobalRecords();
        SysInfo.AppPath = appDir();
        SysInfo.AppName = QStringLiteral("雇主缴存助手终端 （直联1.0版）");
        zkw::ui::ScriptedInteraction ui;
        zkw::ui::setInteraction(&ui);
        std::unique_ptr<QWidget> w = e.create();
        ASSERT_NE(w, nullptr);
        // Named before the form is shown: what Qt would pick by itself at showing is not named.
        QSet<const QPushButton*> named;
        QList<const QPushButton*> pressed;
        for (QPushButton* b : w->findChildren<QPushButton*>()) {
            if (b->isDefault())
                named << b;
            QObject::connect(b, &QAbstractButton::clicked, b, [&pressed, b] { pressed << b; });
        }
        w->show();
        QApplication::processEvents();
        QList<QPointer<QLineEdit>> edits;
        for (QLineEdit* edit : w->findChildren<QLineEdit*>())
            edits << edit;
        for (const QPointer<QLineEdit>& edit : edits) {
            if (!w->isVisible() || !edit || !edit->isVisible() || !edit->isEnabled())
                continue;
            pressed.clear();
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_Return);
            QApplication::processEvents();
            for (const QPushButton* p : pressed)
                EXPECT_TRUE(named.contains(p)) << "Enter in " << edit->objectName().toStdString() << " pressed "
                                               << p->objectName().toStdString() << " " << p->text().toStdString();
            if (const auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget())) {
                const QString path = e.className + u' ' + edit->objectName() + u' ' + focused->objectName();
                if (kEnterPaths.contains(path))
                    seen << path;
            }
        }
        w.reset();
        zkw::ui::setInteraction(nullptr);
    }
    for (const QString& path : kEnterPaths)
        EXPECT_TRUE(seen.contains(path)) << path.toStdString() << " no longer moves the focus onto its button";
}

} // namespace
