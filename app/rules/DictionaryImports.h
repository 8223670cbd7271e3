#pragma once

// Local reference data replaced by what the centre sends: the deposit branches and the clearing banks
// from the dictionary refresh after sign-in, the yearly balance statement from its download. Each import
// is one transaction: a failure leaves the previous content, and the previous code lists, in place.

#include <QString>

// jsonText: {"list": [{"glb_code", "glb_name", "branch_code", "branch_name"}, ...]}. False (after
// "解析缴存网点异常!" or "更新缴存网点异常!") on failure; false without a message for an empty list.
bool ImportDepositBranches(const QString& jsonText);
// jsonText: {"list": [{"qsAccount", "bankname"}, ...]}; messages "解析清算行号异常!", "更新清算行号异常!".
bool ImportClearingBanks(const QString& jsonText);
// The yearly statement file of that year into TB20_ZKWJCD (basic accounts) and TB21_ZKWJCD_EXTRA; false
// without a message on any failure. The file is deleted in every case.
bool ImportYearStatement(const QString& fileName, const QString& year);

// Statement files are refused beyond this size.
constexpr qint64 kMaxStatementFileBytes = 64 * 1024 * 1024;

// Hands both dictionary importers to the connection's dictionary refresh (ConnectionHooks()).
void InstallDictionaryImporters();
