#pragma once

// The online remittance and supplementary payment: the only month the unit may remit, the payment form's
// checks, the request it fills, the confirmation's texts and the signed order with the month typed again.
// An order is written locally only when it went out without an answer (a timeout to be queried); its
// outcome is fetched later in the record lists.

#include <QDate>
#include <QString>

#include "PayerAccounts.h"
#include "Records.h"

// The last remitted month of the account type ("yyyymm"): last_pay_month, else the month before the
// opening month; empty without a tb07_unit row.
QString GetLastHJMonth(const QString& zhlx);
// The month after it, empty when there is none: the only month the unit may remit.
QString GetHJYearMonth(const QString& zhlx);

struct PaymentForm {
    bool remittance = true; // "汇缴", else "补缴"
    bool basic = true;      // "基本公积金", else "补充公积金"
    QString year, month;    // the two period fields as they stand
    QDate payDate;          // the date picker
    PayerRow payer;         // the payer row; account = the combo text
};

// The form's checks in order; the first failure is shown and the name of the field to focus is given.
// On success RptInfo.Date (remittance) and HJ.Date are set.
bool CheckData1(const PaymentForm& form, QString* focusField = nullptr);
// Steps 1-2 of CheckData1 for both kinds, then RptInfo.Date := year + month (the print commands).
bool CheckData(const PaymentForm& form);
// Clears ZLHBJInfo and fills the request of the form (business, account type, payer, reason).
void FillPaymentRequest(const PaymentForm& form);
// The deferred-payment unit's question before a remittance; true to go on.
bool ConfirmDeferredUnitRemittance();

// The confirmation's caption, panel title and text, from ZLHBJInfo.
QString PaymentConfirmCaption();
QString PaymentConfirmTitle();
QString PaymentConfirmText();

// What the month typed again in the remittance confirmation leads to.
enum class RetypedMonth { Nothing, Send, Refused };
// The verdict on the typed text against the expected month; `message` holds the refusal, worded for the
// business (`word`: "汇缴", or "缓缴企业汇缴补缴" for a deferred-unit payment).
RetypedMonth CheckRetypedMonth(const QString& typed, const QString& expected, QString& message,
                               const QString& word = QStringLiteral("汇缴"));

// The remittance order: asks the month again, sends the signed "汇缴支付" when it is the expected one and no
// timeout of that month waits for its result.
// True when an order was attempted (the confirmation closes then, whatever its outcome).
bool PayRemittance();
// The supplementary order "补缴支付", unless a timeout of the account type waits for its result; the
// confirmation closes either way.
void PaySupplementary();
// The success text of an accepted order.
inline const QString kOrderSent = QStringLiteral("业务发送成功，资金交易结果请查看“网上业务查询”。");

// The deferred-unit payment (a twin of the remittance with its own operations).
inline const QString kDeferredBusiness = QStringLiteral("缓缴企业汇缴补缴");
// Its form's checks: bank name and mobile number only; HJ.Date on success.
bool CheckDeferredForm(const PayerRow& payer, const QDate& payDate, QString* focusField = nullptr);
// Clears ZLHBJInfo and fills the deferred request: payer, business, account type, "1" remittance or "2"
// supplementary of one person.
void FillDeferredRequest(const PayerRow& payer, bool basic, const QString& yqbjType);
// "缓缴企业补缴": the person of that account in the account type's staff rows, confirmed by the user;
// sPriAccount is set and the name given. False (told, field to focus named) when there is none or the user
// cancels.
bool ChooseDeferredPerson(const QString& account, QString& name, QString* focusField = nullptr);
// The deferred order with its month typed again ("缓缴企业汇缴补缴支付"); true when an order was attempted.
bool PayDeferred();

// The main window's "  缓缴企业业务": only a deferred-payment unit, in direct-connect mode, with its data
// downloaded, reaches the chooser; otherwise the user is told why and False is given.
bool DeferredUnitMayEnter();
// The chooser's staff businesses: direct-connect mode and the business's permission, else the
// no-permission message and False.
bool DeferredStaffRight(bool TSysInfo::*permission);
// The chooser's payment: both payment permissions, else the user is told and False is given.
bool DeferredPaymentRight();
