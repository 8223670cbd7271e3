/*
 * Describes the fixed-width records of the data files as constant tables: a field has a width, a
 * type and the database column it fills, or nullptr when it has none. kLayouts ties the tables to
 * their ids, and DataLayoutOf hands out a reference that stays valid for the whole run. The order
 * of the fields is a contract: cutting goes by the running sum of the widths, and the code that
 * builds rows addresses some fields by their 1-based position.
 */
#include "DataFiles.h"

#include <numeric>

namespace {

// A Text field is passed on as it was cut, while a Number field must hold a decimal or be empty,
// which then counts as 0.
constexpr DataFieldType T = DataFieldType::Text;
constexpr DataFieldType N = DataFieldType::Number;

// Widths count UTF-16 units, not bytes, so a Chinese character in unit_name normally takes one
// position. A field starts where the widths before it end: unit_name at 12, Address at 12 + 255 =
// 267.
constexpr DataField kUnitBasic[] = {
    {12, T, "unit_code"},
    {255, T, "unit_name"},
    {80, T, "Address"},
    {20, T, "Telephone"},
    {6, T, "post_code"},
    {8, T, "Connector"},
    {2, T, "unit_atr_code1"},
    {3, T, "unit_atr_code2"},
    {4, T, "unit_atr_code3"},
    {3, T, "unit_atr_code4"},
    {10, T, "respon_code"},
    {6, T, "branch_code"},
    {9, T, "org_code"},
    {18, T, "Credit_Code"},
    {18, T, "principalname"},
    {18, T, "gb_legal_person_type"},
    {18, T, "legal_person_type"},
    {18, T, "companyProperty"},
    {18, T, "mobile"},
    {6, T, "frzjlx"},
};

// The record carries no account type. DataRecordValues puts a zhlx column in front and takes its
// value from the record's index in the section.
constexpr DataField kUnitAccount[] = {
    {12, T, "unit_code"},
    {4, T, "state"},
    {6, N, "Total_worker_num"},
    {6, N, "pay_worker_num"},
    {6, T, "last_pay_month"},
    {14, N, "premon_pay_amount"},
    {6, N, "premon_pay_num"},
    {8, T, "open_date"},
    {8, T, "Close_date"},
    {12, T, "nj_card_num"},
    {4, T, "nj_date"},
    {2, T, "jcbl"},
    {7, T, "start_payment_date"},
    {2, T, "person_payment_ratio"},
    {1, T, "wt_flag"},
    {20, T, "lastpaytime"},
};

// The two amounts become one: pay_amount is their sum.
constexpr DataField kUnitDetail[] = {
    {2, T, "zhlx"},     {12, T, "unit_code"}, {13, N, "pay_amount"}, {13, N, nullptr},
    {8, T, "pay_date"}, {8, T, "ywlx"},       {8, T, "abstract"},
};

// DataRecordValues recodes field 5, sex, by its position, so a field put in before it would have
// the wrong one recoded.
constexpr DataField kStaffPerson[] = {
    {12, T, "pri_account"}, {18, T, "id_card_num"}, {6, T, "birth_month"},
    {20, T, "name"},        {3, T, "sex"},          {10, N, "salary"},
    {1, T, "loan_state"},   {12, T, "unit_code"},   {2, T, "permanent_residence"},
};

// Serves two sections of the same file kind. The account number has to stay first:
// DataRecordValues reads it as field 1 and adds pri_account1 right behind it.
constexpr DataField kStaffAccount[] = {
    {12, T, "pri_account"},
    {20, T, "name"},
    {12, T, "unit_code"},
    {13, N, "month_pay"},
    {13, N, "surplus_liv"},
    {13, N, "surplus_def"},
    {6, T, "last_pay_month"},
    {13, N, "total_late_pay"},
    {13, N, "total_draw"},
    {2, T, "state"},
    {4, T, "hj_state"},
    {8, T, "open_date"},
    {4, T, "close_code"},
    {8, T, "close_date"},
    {2, T, "permanent_residence"},
    {2, T, "company_payment_ratio"},
    {2, T, "person_payment_ratio"},
};

// Fields 1 and 2, the type and the account, together decide the extra pri_account1 column of the
// row.
constexpr DataField kStaffDetail[] = {
    {2, T, "zhlx"},          {12, T, "pri_account"},    {6, T, "pay_month"},
    {8, T, "ctime"},         {13, N, "surplus_liv_hp"}, {13, N, "surplus_def_hp"},
    {13, N, "extra_amount"}, {5, T, "summary"},         {12, T, "extra_text"},
    {3, T, "yydm"},
};

// The row code reads workdate, zhlx, result and zfflag as fields 3, 5, 9 and 11. The amount hjje
// and the count hjrs are Text, so they are stored without a check for digits.
constexpr DataField kRemitLog[] = {
    {20, T, "operid"},  {20, T, "voucher_num"}, {8, T, "workdate"},      {20, T, "workdatetime"},
    {1, T, "zhlx"},     {6, T, "hjyf"},         {13, T, "hjje"},         {10, T, "hjrs"},
    {4, T, "result"},   {600, T, "remark"},     {4, T, "zfflag"},        {500, T, "Encryption"},
    {30, T, "account"}, {100, T, "bankname"},   {100, T, "accountname"}, {30, T, "qs_account"},
    {20, T, "mobile"},  {9, T, "orgacode"},     {1, T, "source_type"},
};

// Without a month field this record is one field shorter in front of the result, so result and
// zfflag are fields 8 and 10 here, not 9 and 11 as in kRemitLog.
constexpr DataField kSuppLog[] = {
    {20, T, "operid"},    {20, T, "voucher_num"},  {8, T, "workdate"},     {20, T, "workdatetime"},
    {1, T, "zhlx"},       {13, T, "bjje"},         {10, T, "bjrs"},        {4, T, "result"},
    {600, T, "remark"},   {4, T, "zfflag"},        {500, T, "Encryption"}, {30, T, "account"},
    {100, T, "bankname"}, {100, T, "accountname"}, {30, T, "qs_account"},  {20, T, "mobile"},
    {9, T, "orgacode"},   {1, T, "source_type"},
};

// The name goes last, after the columns the row adds.
constexpr DataField kSuppLogDetail[] = {
    {20, T, "operid"}, {20, T, "voucher_num"}, {12, T, "pri_account"}, {2, T, "bjyy"},   {6, T, "datefrom1"},
    {6, T, "dateto1"}, {1, T, "jcbl1"},        {13, T, "ybje1"},       {13, T, "bjhj1"}, {120, T, nullptr},
};

// The last field has no column and is not stored, yet it must be cut: DataRecordValues passes it
// as field 18 to BusinessTypeFromLog, where it is the sending unit.
constexpr DataField kStaffLog[] = {
    {20, T, "operid"},     {20, T, "workdate"},    {10, T, "ywlx"},          {20, T, "pri_account"},
    {255, T, "name"},      {20, T, "id_card_num"}, {10, T, "zhlx"},          {20, N, "salary"},
    {10, N, "proportion"}, {20, N, "month_pay"},   {20, T, "out_unit_code"}, {300, T, "out_unit_name"},
    {10, T, "result"},     {300, T, "remark"},     {10, T, "TJDeadline"},    {10, T, "DXHTJReason"},
    {2, T, "huji"},        {20, T, nullptr},
};

// Of the three fields without a column, the third, field 8, decides whether the record yields a
// row at all.
constexpr DataField kJstzList[] = {
    {2, T, "zhlx"},  {12, T, "pri_account"}, {12, T, "pri_account1"},
    {20, T, "name"}, {18, T, "id_card_num"}, {12, T, nullptr},
    {2, T, nullptr}, {4, T, nullptr},        {13, N, "month_pay"},
};

// The widths add up to 263 units: 54 up to UNIT_AMOUNT, 48 for the twelve months, 71 for the six
// numbers after them and 90 for the two names.
constexpr DataField kYearStatement[] = {
    {4, T, "NIANDU"},
    {12, T, "PRI_ACCOUNT"},
    {12, T, "unit_code"},
    {13, N, "SURPLUS2"},
    {13, N, "UNIT_AMOUNT"},
    {4, T, "M1"},
    {4, T, "M2"},
    {4, T, "M3"},
    {4, T, "M4"},
    {4, T, "M5"},
    {4, T, "M6"},
    {4, T, "M7"},
    {4, T, "M8"},
    {4, T, "M9"},
    {4, T, "M10"},
    {4, T, "M11"},
    {4, T, "M12"},
    {6, N, "CUR_YEAR_REPAYNUM"},
    {13, N, "CUR_YEAR_REPAY"},
    {13, N, "CUR_YEAR_PAY"},
    {13, N, "CUR_YEAR_DRAW"},
    {13, N, "CUR_YEAR_INTEREST"},
    {13, N, "THIS_SURPLUS"},
    {10, T, "NAME"},
    {80, T, "unit_name"},
};

// The ledger file's two sections; columns in the order of the local tables.
constexpr DataField kDayFlow[] = {
    {2, T, "zhlx"},        {12, T, "unit_code"},  {13, N, "jfje"},       {13, N, "dfje"},
    {8, T, "happen_date"}, {8, T, "summary"},     {16, T, "abstract"},   {13, N, "balance"},
    {6, T, "bgrs"},        {8, T, "credence_no"}, {16, T, "flow_order"},
};
// Applies to the ledger lines after the separator. A record takes 111 units, against 115 in the
// section before it.
constexpr DataField kStaffChange[] = {
    {2, T, "zhlx"},     {12, T, "PRI_ACCOUNT"}, {6, T, "pay_month"},  {8, T, "happen_date"},
    {13, N, "cur_surplus_def"}, {13, N, "cur_surplus_liv"}, {13, N, "interest"}, {3, T, "summary"},
    {12, T, "unit_code"}, {13, N, "month_pay"}, {16, T, "flow_order"},
};

// The search goes by id, so the order of the entries is free except for the first, which also
// answers for an id that has no entry. A new layout id needs its entry here.
const DataLayout kLayouts[] = {
    {DataLayoutId::UnitBasic, "单位信息", kUnitBasic},
    {DataLayoutId::UnitAccount, "单位账户", kUnitAccount},
    {DataLayoutId::UnitDetail, "单位明细", kUnitDetail},
    {DataLayoutId::StaffPerson, "职工信息", kStaffPerson},
    {DataLayoutId::StaffAccount, "职工账户", kStaffAccount},
    {DataLayoutId::StaffDetail, "职工明细", kStaffDetail},
    {DataLayoutId::RemitLog, "汇缴日志", kRemitLog},
    {DataLayoutId::SuppLog, "补缴日志", kSuppLog},
    {DataLayoutId::SuppLogDetail, "补缴明细日志", kSuppLogDetail},
    {DataLayoutId::StaffLog, "直联业务日志", kStaffLog},
    {DataLayoutId::JstzList, "基数调整名单", kJstzList},
    {DataLayoutId::YearStatement, "年度对账单", kYearStatement},
    {DataLayoutId::DayFlow, "单位日流水", kDayFlow},
    {DataLayoutId::StaffChange, "个人账户变动", kStaffChange},
};

} // namespace

// The length is in UTF-16 units. UnitDetail gives 2 + 12 + 13 + 13 + 8 + 8 + 8 = 64; encoded as
// UTF-8 the same record can take more bytes.
int DataLayout::recordLength() const
{
    return std::accumulate(fields.begin(), fields.end(), 0,
                           [](int sum, const DataField& f) { return sum + f.width; });
}

const DataLayout& DataLayoutOf(DataLayoutId id)
{
    for (const DataLayout& l : kLayouts)
        if (l.id == id)
            return l;
    // The function returns a reference and so needs some layout even for an unlisted id.
    return kLayouts[0];
}
