/*
 * Input widgets that convert between what the user sees and the value the program keeps. For money
 * the text itself is the store: value() parses it on each call and setValue() writes it back
 * formatted, while a validator checks typing and the focus handlers take the separators out and
 * put them back. The drop-down keeps each code as item data beside the shown text, and the month
 * and date edits are QDateEdit with a fixed format.
 */
#include "Edits.h"

#include "GridBase.h"

#include <QRegularExpression>

#include <algorithm>
#include <QValidator>

namespace zkw::widgets {

namespace {

class AmountValidator : public QValidator {
public:
    AmountValidator(const CurrencyEdit* edit) : QValidator(const_cast<CurrencyEdit*>(edit)), edit_(edit) {}
    void setNegative(bool negative) { negative_ = negative; }

    State validate(QString& input, int&) const override
    {
        static const QRegularExpression plain(QStringLiteral("^-?[0-9]*(\\.[0-9]{0,2})?$"));
        // Commas are dropped before the check, so an amount shown as "1,234.50" is judged as
        // 1234.50.
        QString t = input;
        t.remove(u',');
        if (!plain.match(t).hasMatch() || (!negative_ && t.startsWith(u'-')))
            return Invalid;
        qint64 fen = 0;
        if (!textToFen(t, fen))
            return Intermediate; // "", "-", "."
        // Invalid makes the line edit refuse the keystroke, so typing cannot go past the maximum
        // in either direction.
        return fen > edit_->maximum() || fen < -edit_->maximum() ? Invalid : Acceptable;
    }

private:
    const CurrencyEdit* edit_;
    bool negative_ = false;
};

} // namespace

CurrencyEdit::CurrencyEdit(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new AmountValidator(this));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

qint64 CurrencyEdit::value() const
{
    qint64 fen = 0;
    return textToFen(text(), fen) ? fen : 0;
}

bool CurrencyEdit::isEmpty() const { return text().trimmed().isEmpty(); }

void CurrencyEdit::setValue(qint64 fen)
{
    // Values out of range are pulled to the nearest bound: -5 becomes 0 unless negatives are
    // allowed.
    setText(shownText(std::clamp(fen, negative_ ? -maximum_ : 0, maximum_), thousands_ && !hasFocus()));
}

// Separators only where they fit the edit's length, so that no digit is ever cut off.
QString CurrencyEdit::shownText(qint64 fen, bool thousands) const
{
    // With a maxLength of 8, 1234567 fen would need nine characters as "12,345.67", so it shows as
    // "12345.67".
    const QString separated = fenText(fen, thousands);
    return separated.size() > maxLength() ? fenText(fen, false) : separated;
}

void CurrencyEdit::setMaximum(qint64 fen) { maximum_ = std::max<qint64>(0, fen); }

void CurrencyEdit::setAllowNegative(bool allow)
{
    negative_ = allow;
    // The cast relies on the validator set in the constructor; setting another kind on this edit
    // would break it.
    static_cast<AmountValidator*>(const_cast<QValidator*>(validator()))->setNegative(allow);
}

void CurrencyEdit::setThousands(bool thousands)
{
    thousands_ = thousands;
    if (!hasFocus())
        showFormatted();
}

void CurrencyEdit::showFormatted()
{
    // An empty edit stays empty instead of turning into "0.00"; a lone "-" does become "0.00".
    if (!isEmpty())
        setText(shownText(value(), thousands_));
}

void CurrencyEdit::focusInEvent(QFocusEvent* event)
{
    QString plain = text();
    // The text is replaced before the base class handles the focus, because a later setText would
    // drop the selection made when tabbing in.
    plain.remove(u',');
    setText(plain);
    QLineEdit::focusInEvent(event);
}

void CurrencyEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    showFormatted();
}

CodeCombo::CodeCombo(QWidget* parent) : QComboBox(parent) {}

void CodeCombo::setItems(const Items& items, Leading leading, bool showCodes)
{
    const QSignalBlocker block(this);
    clear();
    leading_ = leading;
    if (leading == Leading::All)
        addItem(QStringLiteral("全部"), QString());
    else if (leading == Leading::PleaseChoose)
        addItem(QStringLiteral("请选择"), QString());
    for (const auto& [code, text] : items)
        addItem(showCodes ? QStringLiteral("(%1)%2").arg(code, text) : text, code);
    setCurrentIndex(count() > 0 ? 0 : -1);
}

QString CodeCombo::code() const
{
    const int i = currentIndex();
    if (isEditable() && (i < 0 || currentText() != itemText(i)))
        return currentText();
    return i < 0 ? QString() : itemData(i).toString();
}

bool CodeCombo::setCode(const QString& code)
{
    // The search passes over the leading entry, so an empty code does not select it.
    for (int i = leading_ == Leading::None ? 0 : 1; i < count(); ++i)
        if (itemData(i).toString() == code) {
            setCurrentIndex(i);
            return true;
        }
    return false;
}

bool CodeCombo::isLeadingSelected() const { return leading_ != Leading::None && currentIndex() == 0; }

MonthEdit::MonthEdit(QWidget* parent) : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("yyyy-MM"));
    setCalendarPopup(true);
    setDate(QDate::currentDate());
}

QString MonthEdit::month() const { return date().toString(QStringLiteral("yyyyMM")); }

bool MonthEdit::setMonth(const QString& yyyymm)
{
    // Day 01 completes the month to a full date: "202413" becomes "20241301", which is no date,
    // and is refused.
    const QDate d = QDate::fromString(yyyymm + QStringLiteral("01"), QStringLiteral("yyyyMMdd"));
    if (yyyymm.size() != 6 || !d.isValid())
        return false;
    setDate(d);
    return true;
}

DateEdit::DateEdit(QWidget* parent) : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setCalendarPopup(true);
    setDate(QDate::currentDate());
}

} // namespace zkw::widgets
