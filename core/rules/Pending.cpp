// Placeholders until the schema, helper and calculator code lands.
#include "DataModule.h"
#include "DbConnection.h"

void RunSchemaUpgrades(TDM&) {}
void LoadCodeLists(TDM&) {}
void LogLogout() {}
