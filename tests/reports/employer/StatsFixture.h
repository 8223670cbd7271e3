#pragma once

// The statistics form's two report data sources on a small fixture: three departments, the last without
// rows, and the month's rows of two of them plus one of a department the form does not list.

#include "DataSource.h"
#include "RptPub.h"
#include "Report.h"

namespace zkwtest {

struct DeptStatsSources {
    zkw::report::RowsDataSource mast{QStringLiteral("RMDBDataSet_mast"), {"deptid", "deptname", "masterid"}};
    zkw::report::RowsDataSource hj{QStringLiteral("RMDBDataSet_HJ"),
                                   {"zhlx", "empid", "deptid", "pri_account", "name", "id_card_num", "OperDate", "MonSum"}};

    DeptStatsSources()
    {
        mast.append({{"deptid", "001"}, {"deptname", "财务部"}, {"masterid", "000"}});
        mast.append({{"deptid", "002"}, {"deptname", "工程部"}, {"masterid", "000"}});
        mast.append({{"deptid", "003"}, {"deptname", "后勤部"}, {"masterid", "000"}});
        row("E01", "001", "100000001205", "张三", "11010519491231002X", "20240605", "1200.5");
        row("E02", "002", "100000002205", "李四", "110105194912310048", "20240605", "800");
        row("E03", "001", "100000003205", "王五", "110105194912310064", "20240606", "99.5");
        row("E04", "009", "100000004205", "赵六", "110105194912310080", "20240606", "7");
        RMReport1().addDataSource(&mast);
        RMReport1().addDataSource(&hj);
    }
    ~DeptStatsSources()
    {
        RMReport1().removeDataSource(&mast);
        RMReport1().removeDataSource(&hj);
    }
    DeptStatsSources(const DeptStatsSources&) = delete;
    DeptStatsSources& operator=(const DeptStatsSources&) = delete;

    void row(const char* empid, const char* deptid, const char* account, const char* name, const char* id,
             const char* date, const char* sum)
    {
        hj.append({{"zhlx", "10"}, {"empid", empid}, {"deptid", deptid}, {"pri_account", account}, {"name", name},
                   {"id_card_num", id}, {"OperDate", date}, {"MonSum", sum}});
    }
};

} // namespace zkwtest
