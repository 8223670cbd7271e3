/*
 * Connects the import runner to its windows, reads the ratio out of a drop-down, and prepares a
 * sample unit for form pictures. The hooks are set during static initialisation, before any
 * function here is called. OpeningFormshotUnit builds its database on the first call only, but
 * resets the global DM, JCJSRows and SysInfo values on every call.
 */
#include "OpeningForms.h"

#include "BusinessRecords.h"
#include "ImportRunner.h"
#include "FormOpening.h"
#include "TfPLDR_notice.h"

#include "CodeLists.h"
#include "DataModule.h"
#include "FormshotDatabase.h"
#include "Records.h"
#include "Schema.h"
#include "Upgrades.h"
#include "YJCECal.h"

#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>

#include <memory>

namespace {

// The runner reaches the import notice (a window of the core) and the format help window through its hooks.
[[maybe_unused]] const bool kRunnerHooksInstalled = [] {
    // The lambda postpones the call, so no window is touched while statics are still being
    // initialised. The bool exists only to give this code an initialiser to run in.
    ImportRunnerHooks().importNotice = [](const std::function<void()>& clearList) { ShowImportNotice(clearList); };
    ImportRunnerHooks().showHelp = [](const QString&) { OpenForm(QStringLiteral("TfJSTZ_hlp"), QApplication::activeWindow()); };
    return true;
}();

} // namespace

std::optional<int> ChosenRatio(const QComboBox* combo)
{
    // A missing combo, no selection (-1) and the prompt at index 0 all count as no choice.
    if (!combo || combo->currentIndex() <= 0)
        return std::nullopt;
    bool ok = false;
    const int ratio = combo->currentText().trimmed().toInt(&ok);
    // The whole trimmed text must be a number: " 12 " gives 12, while "12%" fails to convert and
    // gives nothing.
    return ok ? std::optional<int>(ratio) : std::nullopt;
}

void OpeningFormshotUnit()
{
    static std::unique_ptr<TDM> dm;
    // The seeds are plain inserts, so this guard also keeps later calls from adding them twice.
    if (!dm) {
        const QString file = MakeFormshotDatabase();
        dm = std::make_unique<TDM>();
        dm->Conn.open(file);
        const char* const seeds[] = {
            "insert into tb07_unit (zhlx, unit_code, last_pay_month, jcbl, wt_flag, lastpaytime) "
            "values ('10', '887460931205', '202405', '12', '0', '20240610093000')",
            "insert into tb07_unit (zhlx, unit_code, last_pay_month, jcbl, wt_flag, lastpaytime) "
            "values ('20', '209887460931', '202404', '5', '0', '20240510093000')",
            "insert into tb06_unit_basic (unit_code, unit_name) values ('887460931205', '示例科技有限公司')",
            "insert into tb02_private (zhlx, pri_account, pri_account1, name, hj_state) "
            "values ('10', '123456789012', '123456789012', '张三', '010')",
            "insert into tb01_private_basic (pri_account, id_card_num, name, salary, permanent_residence) "
            "values ('123456789012', '110101199003070011', '张三', 6000, '11')"};
        for (const char* sql : seeds)
            dm->Conn.exec(QString::fromUtf8(sql));
        LoadCodeListsFrom(dm->aqTemp);
    }
    // Set again on each call because another fixture may have pointed DM at its own database in
    // the meantime.
    DM = dm.get();
    JCJSRows = {{"202001", "203012", "36549", "2590", "2590", "12|10|8|7|5", "5|3|1", "1", "2024", ""}};
    SysInfo.isConn = SysInfo.isKHZL = SysInfo.isPLZL = true;
    SysInfo.DateTime = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
}
