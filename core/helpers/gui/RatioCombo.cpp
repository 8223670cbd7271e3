/*
 * Fills a ratio combo according to a mode string and then colours it by whether the user may
 * change it. The ratios come from the local unit data or from the shared calculator YJCECal, and
 * each helper decides whether the combo stays open for choice. The helpers rely on the caller
 * having enabled and emptied the combo first.
 */
#include "RatioCombo.h"

#include "DataModule.h"
#include "Messages.h"
#include "SqlHelpers.h"
#include "TextUtils.h"
#include "YJCECal.h"

#include <QComboBox>
#include <QPalette>
#include <QToolTip>

namespace {

const QString kChoose = QStringLiteral("请选择");
const QString kNoUnitData = QStringLiteral("请先下载单位账户信息");

// The combo ends up locked either way: on the unit's ratio at index 1, or on the placeholder with
// an error when the ratio is not above 0.
void fillUnitBasic(QComboBox* combo)
{
    combo->addItem(kChoose);
    const int ratio = UnitRatioOf(QStringLiteral("10"));
    if (ratio > 0) {
        combo->addItem(QString::number(ratio));
        combo->setCurrentIndex(1);
    } else {
        combo->setCurrentIndex(0);
        ShowError(kNoUnitData);
    }
    combo->setEnabled(false);
}

// Works in two stages: the unit's stored ratio is shown locked first, and only a unit with wt_flag
// "1" whose calculator allows a change gets the open list instead. Each early return therefore
// leaves a finished combo.
void fillUnitSupplementary(QComboBox* combo)
{
    combo->addItem(kChoose);
    zkw::db::Query& q = DM->aqTemp1;
    if (OpenSql(q, QStringLiteral("select jcbl, wt_flag, last_pay_month from tb07_unit where zhlx = '20' order by rowid")) == 0) {
        combo->setCurrentIndex(0);
        ShowError(kNoUnitData);
        combo->setEnabled(false);
        return;
    }
    combo->addItem(TrimBlanks(q.fieldByName(QStringLiteral("jcbl")).asString()));
    combo->setCurrentIndex(1);
    combo->setEnabled(false);
    if (TrimBlanks(q.fieldByName(QStringLiteral("wt_flag")).asString()) != QLatin1String("1"))
        return;
    // The calculator has to be set up with the unit's last paid month before it is asked whether
    // the ratio may change and which ratios apply.
    YJCECal.IniYJCECal(q.fieldByName(QStringLiteral("last_pay_month")).asString());
    if (!YJCECal.bWTChangeBL())
        return;
    combo->setEnabled(true);
    // This drops the placeholder along with the stored ratio, so the placeholder is added again
    // before the list.
    combo->clear();
    combo->addItem(kChoose);
    QStringList ratios;
    YJCECal.getBLlist(QStringLiteral("20"), ratios);
    combo->addItems(ratios);
    combo->setCurrentIndex(0);
}

// Unlike the supplementary fill, this does not initialise YJCECal, so the list reflects the state
// the calculator already has.
void fillCalculatorList(QComboBox* combo, const QString& zhlx)
{
    combo->addItem(kChoose);
    QStringList ratios;
    YJCECal.getBLlist(zhlx, ratios);
    combo->addItems(ratios);
    combo->setCurrentIndex(0);
    // A single ratio leaves nothing to choose, so it is selected and locked. With none or several
    // the placeholder stays selected and the combo stays enabled.
    if (ratios.size() == 1) {
        combo->setCurrentIndex(1);
        combo->setEnabled(false);
    }
}

void fillSingle(QComboBox* combo, const QString& ratio)
{
    combo->addItem(ratio);
    combo->setCurrentIndex(0);
    combo->setEnabled(false);
}

} // namespace

void FillRatioCombo(const QString& mode, QComboBox* comboBox)
{
    if (!comboBox)
        return;
    const bool known = mode == QLatin1String("0") || mode == QLatin1String("PrivateBL_by_UnitBL_JB") ||
                       mode == QLatin1String("PrivateBL_by_UnitBL_BC") || mode == QLatin1String("JSTZ_JB") ||
                       mode == QLatin1String("JSTZ_BC") || mode == QLatin1String("2") || mode == QLatin1String("3");
    if (known) {
        // A former call may have locked the combo, and the helpers only ever lock it or open it
        // after locking, so it is enabled anew here.
        comboBox->setEnabled(true);
        comboBox->clear();
        if (mode == QLatin1String("0") || mode == QLatin1String("PrivateBL_by_UnitBL_JB"))
            fillUnitBasic(comboBox);
        else if (mode == QLatin1String("PrivateBL_by_UnitBL_BC"))
            fillUnitSupplementary(comboBox);
        else if (mode == QLatin1String("JSTZ_JB"))
            fillCalculatorList(comboBox, QStringLiteral("10"));
        else if (mode == QLatin1String("JSTZ_BC"))
            fillCalculatorList(comboBox, QStringLiteral("20"));
        else
            fillSingle(comboBox, mode == QLatin1String("2") ? QStringLiteral("5") : QStringLiteral("6"));
    }
    // A disabled combo keeps its face in the tip colour so that the fixed ratio still reads clearly.
    QPalette pal = comboBox->palette();
    const QColor face = comboBox->isEnabled() ? QPalette().color(QPalette::Base) : QToolTip::palette().color(QPalette::ToolTipBase);
    // Qt picks the colour group by the widget's state, so all three are set. The colour is worked
    // out at this moment, also for an unknown mode; enabling or disabling the combo later needs
    // another call to match.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(g, QPalette::Base, face);
        pal.setColor(g, QPalette::Button, face);
    }
    comboBox->setPalette(pal);
}
