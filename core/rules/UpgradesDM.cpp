// The data module's two hooks of ConnDB: the schema upgrade, then the code lists.
#include "CodeLists.h"
#include "DataModule.h"
#include "Messages.h"
#include "Upgrades.h"

void RunSchemaUpgrades(TDM& dm)
{
    try {
        RunUpgradeSteps(dm.aqDo);
    } catch (const zkw::db::Error& e) {
        // The step that failed is named here; the caller then says the opening failed.
        ShowError(e.message());
        throw;
    }
}

void LoadCodeLists(TDM& dm) { LoadCodeListsFrom(dm.aqTemp); }
