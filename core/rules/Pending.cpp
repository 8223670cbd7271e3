// Placeholders until the schema, helper and calculator code lands.
#include "DataModule.h"
#include "DbConnection.h"

void RunSchemaUpgrades(TDM&) {}
void LoadCodeLists(TDM&) {}
QString GetFileVersionText() { return QStringLiteral(ZKW_VERSION_TEXT); }
QString GetMacAddress() { return {}; }
void CreateDepositCalculator() {}
void LogLogout() {}
