#pragma once

// The edits every form uses: money in fen, code-list drop-downs, months and dates.

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QList>
#include <QPair>

namespace zkw::widgets {

// Money typed in yuan and kept in fen. Only digits, one "." with at most two decimals (and "-" in front
// when negatives are allowed) are accepted, and nothing above the maximum. Away from the focus the amount
// shows with two decimals, with thousands separators when asked.
class CurrencyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CurrencyEdit(QWidget* parent = nullptr);

    qint64 value() const; // 0 when empty
    void setValue(qint64 fen);
    bool isEmpty() const;
    void setMaximum(qint64 fen);
    qint64 maximum() const { return maximum_; }
    void setAllowNegative(bool allow);
    void setThousands(bool thousands);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showFormatted();
    QString shownText(qint64 fen, bool thousands) const;

    qint64 maximum_ = 99999999999999; // 15 digits of fen
    bool negative_ = false;
    bool thousands_ = false;
};

// Items given as (code, text) pairs: shows the text (or "(code)text"), gives the code. An optional first
// entry "全部" or "请选择" gives the empty code. An editable combo whose typed text matches no item gives
// that text as its code.
class CodeCombo : public QComboBox {
    Q_OBJECT
public:
    enum class Leading { None, All, PleaseChoose };
    using Items = QList<QPair<QString, QString>>;

    explicit CodeCombo(QWidget* parent = nullptr);

    void setItems(const Items& items, Leading leading = Leading::None, bool showCodes = false);
    QString code() const;
    // Selects the first item of that code; false (selection unchanged) when none has it.
    bool setCode(const QString& code);
    bool isLeadingSelected() const;

private:
    Leading leading_ = Leading::None;
};

// A month shown "yyyy-MM" and given as "yyyyMM".
class MonthEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit MonthEdit(QWidget* parent = nullptr);
    QString month() const;
    // False (nothing changed) for a text that is not a month.
    bool setMonth(const QString& yyyymm);
};

// A date shown "yyyy-MM-dd" with a calendar to pick from.
class DateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);
};

} // namespace zkw::widgets
