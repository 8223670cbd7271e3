// The dictionary refresh on any reply text (a first byte choosing the deposit branches or the clearing
// banks) over tables and code lists holding earlier content: an import that fails changes no row, no list
// and leaves no transaction open; one that succeeds replaces the lists. Never a crash.

#include "CodeLists.h"
#include "DbFuzzSupport.h"
#include "DictionaryImports.h"

namespace {

void fill(zkw::db::Connection& conn)
{
    conn.execScript(QStringLiteral(
        "insert into Dic_JCWD (GLB_CODE, GLB_NAME, BRANCH_CODE, BRANCH_NAME, STATUS) "
        "values ('01', '市直管理部', '0101', '明湖支行', '1');"
        "insert into Dic_QingSuan (qs_account, bankname) values ('105100000017', '建设银行明湖支行');"));
}

zkwfuzz::FuzzDataModule* db;

} // namespace

// The database is made before the inputs, outside their time limit.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    db = new zkwfuzz::FuzzDataModule(fill);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QStringList depts = LoadManagementDeptList(DM->aqTemp), branches = LoadDepositBranchList(DM->aqTemp),
                             banks = LoadClearingBankList(DM->aqTemp);
    if (size < 1)
        return 0;
    ManagementDeptList = depts;
    DepositBranchList = branches;
    ClearingBankList = banks;
    const QString text = QString::fromUtf8(zkwfuzz::bytes(data + 1, size - 1));
    const bool ok = data[0] % 2 ? ImportClearingBanks(text) : ImportDepositBranches(text);
    if (!ok) {
        zkwfuzz::check(db->untouched());
        zkwfuzz::check(ManagementDeptList == depts && DepositBranchList == branches && ClearingBankList == banks);
        return 0;
    }
    zkwfuzz::check(db->settled());
    if (data[0] % 2)
        zkwfuzz::check(ClearingBankList == LoadClearingBankList(DM->aqTemp));
    else
        zkwfuzz::check(DepositBranchList == LoadDepositBranchList(DM->aqTemp) &&
                       ManagementDeptList == LoadManagementDeptList(DM->aqTemp));
    db->restore();
    return 0;
}
