/*
 * Enters three payment functions in the connection and menu hooks for other rules to call.
 */
#include "PaymentHooks.h"

#include "Catalogue.h"
#include "MenuRules.h"
#include "OnlineOperations.h"
#include "SqlHelpers.h"

void InstallPaymentHooks()
{
    ConnectionHooks().openDateOf = OpenDateOf;
    ConnectionHooks().clearingBankName = ClearingBankNameOf;
    MenuHooks().webCheckHBJKTNew = WebCheckHBJKTNew;
}
