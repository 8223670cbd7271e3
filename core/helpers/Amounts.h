#pragma once

// Fund accounts, account types, ratio and money texts, amounts in Chinese capitals, the bounds of a
// supplementary payment, payment refusals, the test card and the ratio-reduction unlock code.
// Money that is summed, compared or rounded is held in integer fen.

#include <QString>

#include <optional>

QString SuppAccountOf(const QString& basicAccount);
QString BasicAccountOf(const QString& suppAccount);
// The account types' names as lists and workbooks write them, and their codes ("10", "20").
inline const QString kBasicName = QStringLiteral("基本公积金");
inline const QString kSuppName = QStringLiteral("补充公积金");
QString ZhlxOfName(const QString& name);
QString NameOfZhlx(const QString& zhlx);
// What is wrong with an imported personal account of the type (12 digits; basic ends in "205",
// supplementary begins with "209"), as the rest of an import message ("的公积金账号必须为12位！", …); empty
// when nothing is.
QString ImportedAccountFault(const QString& account, bool basic);

QString PercentToRatio(const QString& text);
QString RatioToPercent(const QString& text);
QString MoneyText(const QString& text);
QString YuanText(const QString& text);
QString MoneyTextOrBlank(const QString& text);
QString ZeroIfEmpty(const QString& text);
QString AmountInWords(const QString& amountText);

// Fen of a yuan text (a half fen rounds away from zero; empty or blank is 0); throws
// std::invalid_argument for a text that is not a number.
qint64 FenOfText(const QString& yuanText);
// Fen as yuan with two decimals: 123456 -> "1234.56".
QString FenText(qint64 fen);
// Fen as yuan in the shortest decimal text, the way amounts go to the centre and "#.##" shows them:
// 500000 -> "5000", 500050 -> "5000.5", 500005 -> "5000.05", 0 -> "0".
QString FenShortText(qint64 fen);
// A salary entering the deposit calculator keeps the Currency precision of ten-thousandths of a yuan;
// an amount held in fen converts exactly.
constexpr qint64 CurrencyOfFen(qint64 fen) { return fen * 100; }
// The same of a yuan text, rounded to whole ten-thousandths with ties to even (empty or blank is 0);
// throws std::invalid_argument for a text that is not a number.
qint64 CurrencyOfText(const QString& yuanText);
// The same, nothing for a text that is not a number.
std::optional<qint64> CurrencyOfTextOpt(const QString& yuanText);
// The same of a text that IsFloatText accepts, a value beyond the money type's range held at the
// type's bound of its sign (an ID number or "1e20" pasted as a salary is then over any limit, never a
// fault); nothing for a text that is not a number.
std::optional<qint64> CurrencyOfTextBounded(const QString& yuanText);

// The bounds of one person's supplementary payment; monthlyAmount in whole yuan. The person's account,
// which the supplementary payment screens pass along, plays no part in the bounds.
bool CheckSuppMonthRange(const QString& firstMonth, const QString& lastMonth, const QString& zhlx,
                         QString& message, qint64 monthlyAmount, const QString& personalAccount = {});

void ClearZlHbjInfo();
void InTransitText(const QString& replyText, const QString& account, QString& text);
void ApplySpzljRights();

// The test card's id is the setting TestCard of SvrInf.ini.
bool IsTestCard(const QString& cardId);
QString TestCardId();

QString MakeRatioUnlockCode(const QString& unitAccount, int variant);
bool CheckRatioUnlockCode(const QString& unitAccount, const QString& typedCode, int variant);
