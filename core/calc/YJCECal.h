#pragma once

// The monthly deposit calculator: the centre's yearly deposit parameters, the row that applies to a
// month or a period, and the monthly deposit of a salary at a ratio.

#include <QList>
#include <QString>
#include <QStringList>

// The centre's parameter rows in the order sent, ten trimmed texts each: first month, last month,
// highest base, lowest base, minimum salary, basic ratio list, supplementary ratio list, fine-tuning
// flag, fund year, memo. Filled at sign-in.
extern QList<QStringList> JCJSRows;

class TYJCECal {
public:
    void IniYJCECal(const QString& sLastPayMonth);
    void IniYJCECal(const QString& sLastPayMonth_Begin, const QString& sLastPayMonth_End);

    // Unit share plus personal share, in fen (always whole yuan). The salary at Currency precision (ten-
    // thousandths of a yuan, so 5049.995 stays itself), Proportion in per cent. Throws
    // std::invalid_argument when a base limit of the selected row is not a whole number.
    qint64 CalculateYJCE(qint64 salary, int Proportion) const;
    int maxBL(const QString& zhlx) const;
    int minBL(const QString& zhlx) const;
    bool getBLlist(const QString& zhlx, QStringList& list) const;
    bool checkCrossZKWYear(const QString& sMonth_Begin, const QString& sMonth_End) const;
    QString toString() const;

    QString sZkwYear() const { return FZkwYear; }
    QString sJCJS_Max() const { return FJCJS_Max; }
    QString sJCJS_Min() const { return FJCJS_Min; }
    bool bWTChangeBL() const { return FWTChangeBL; }
    QString sMinSalary() const { return FMinSalary; }
    QString sBL_JB() const { return FBL_JB; }
    QString sBL_BC() const { return FBL_BC; }

private:
    const QString* ratioList(const QString& zhlx) const;

    QString FLastPayMonth_Begin;
    QString FLastPayMonth_End;
    QString FJCJS_Max;
    QString FJCJS_Min;
    QString FMinSalary;
    QString FBL_JB;
    QString FBL_BC;
    bool FWTChangeBL = false;
    QString FZkwYear;
    QString FMemo;
};

// The one calculator of the run; each IniYJCECal replaces its selected row for every caller.
extern TYJCECal YJCECal;
