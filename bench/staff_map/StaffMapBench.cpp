// The staff-number map and the department lists over 100,000 staff in a database of the template schema:
// the map window's list and the no-department list opened in their grids until painted, each against the
// bare sqlite3_step fetch of the same statement; a 10,000-row map import against reading the same workbook
// and writing each record's number by rowid with a prepared statement in one transaction.

#include "Amounts.h"
#include "DataGrid.h"
#include "BenchDatabase.h"
#include "DataModule.h"
#include "Records.h"
#include "ScriptedInteraction.h"
#include "StaffDepts.h"
#include "StaffMap.h"
#include "TfGHZH.h"
#include "TfYGBM.h"
#include "PairedRatio.h"
#include "Workbook.h"

#include <QApplication>
#include <QComboBox>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kStaff = 100000;
constexpr int kImportRows = 10000;

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TfGHZH> map;
    std::unique_ptr<TfYGBM> depts;
    QString workbook;

    Fixture()
    {
        dm = zkwbench::openTemplateDatabase(dir);
        zkw::db::Connection& conn = dm->Conn;
        generateStaff(conn);
        writeImportWorkbook();
        map = std::make_unique<TfGHZH>();
        map->resize(1000, 600);
        map->show();
        depts = std::make_unique<TfYGBM>();
        depts->resize(1000, 700);
        depts->show();
        QApplication::processEvents();
    }

    // Staff with basic records; one in ten with a supplementary account; numbers linked to 40 departments,
    // one in twenty to "000", one in fifty without a number.
    static void generateStaff(zkw::db::Connection& conn)
    {
        static const char16_t family[] = u"张王李赵刘陈杨黄周吴徐孙胡朱高林何郭马罗";
        static const char16_t given[] = u"伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平刚桂";
        zkw::db::Transaction tx(conn);
        for (int d = 1; d <= 40; ++d)
            conn.exec(QStringLiteral("insert into department (masterid, deptid, deptname, dmemo) values ('000', ?, ?, '')"),
                      {QStringLiteral("%1").arg(d, 2, 10, QChar(u'0')), QStringLiteral("部门%1").arg(d)});
        zkw::db::Prepared basic(conn, QStringLiteral("insert into tb01_private_basic (pri_account, id_card_num, name, unit_code)"
                                                     " values (?, ?, ?, '887460931205')"));
        zkw::db::Prepared priv(conn, QStringLiteral("insert into tb02_private (zhlx, pri_account, pri_account1, name, unit_code)"
                                                    " values (?, ?, ?, ?, '887460931205')"));
        zkw::db::Prepared emp(conn, QStringLiteral("insert into employee (empid, pri_account, alias) values (?, ?, '')"));
        zkw::db::Prepared link(conn, QStringLiteral("insert into deptemp (deptid, empid, orderid) values (?, ?, ?)"));
        for (int i = 0; i < kStaff; ++i) {
            const QString account = QString::number(100000000 + i) + QStringLiteral("205");
            const QString name = QString(QChar(family[i % 20])) + QChar(given[(i / 20) % 20]) + QChar(given[(i / 7) % 20]);
            const QString empid = i % 50 == 49 ? QString() : QStringLiteral("E%1").arg(i, 6, 10, QChar(u'0'));
            basic.exec({account, QStringLiteral("44030119%1%2").arg(70 + i % 30).arg(10000000 + i), name});
            priv.exec({"10", account, account, name});
            emp.exec({empid, account});
            if (i % 10 == 3) {
                const QString twin = SuppAccountOf(account);
                priv.exec({"20", twin, account, name});
                emp.exec({empid, twin});
            }
            if (!empid.isEmpty())
                link.exec({i % 20 == 7 ? QStringLiteral("000") : QStringLiteral("%1").arg(1 + i % 40, 2, 10, QChar(u'0')),
                           empid, i + 1});
        }
        tx.commit();
    }

    // Every tenth person of the unit gets a new number and department; one record in a hundred has an
    // account the unit does not have.
    void writeImportWorkbook()
    {
        zkw::workbook::Sheet sheet;
        sheet.setText(0, 0, QStringLiteral("部门编号"));
        sheet.setText(0, 1, QStringLiteral("工号"));
        sheet.setText(0, 2, QStringLiteral("个人账号"));
        for (int r = 1; r <= kImportRows; ++r) {
            const int person = (r * 10) % kStaff;
            sheet.setText(r, 0, QStringLiteral("%1").arg(1 + r % 40, 2, 10, QChar(u'0')));
            sheet.setText(r, 1, QStringLiteral("M%1").arg(r, 6, 10, QChar(u'0')));
            sheet.setText(r, 2, r % 100 == 0 ? (QString::number(900000000 + r) + QStringLiteral("205"))
                                             : (QString::number(100000000 + person) + QStringLiteral("205")));
        }
        workbook = dir.filePath(QStringLiteral("map.xlsx"));
        zkw::workbook::writeWorkbook(sheet, workbook);
    }
};


void paint(zkw::widgets::DataGrid* grid)
{
    QApplication::processEvents();
    grid->view()->viewport()->repaint();
}

void openMapList(Fixture& f)
{
    f.map->FormShow();
    paint(f.map->DBGrid1);
}

void openNoDeptList(Fixture& f)
{
    f.depts->ComboBox1->setCurrentIndex(0);
    f.depts->ComboBox1Change();
    paint(f.depts->DBGrid1);
}

void undoImport(Fixture& f)
{
    f.dm->Conn.exec(QStringLiteral("delete from deptemp where empid like 'M%'"));
    f.dm->Conn.exec(QStringLiteral("update employee set empid = 'E' || substr(pri_account, 4, 6) where empid like 'M%'"));
}

void runImport(Fixture& f)
{
    zkw::ui::ScriptedInteraction ui; // the closing message is answered unseen
    zkw::ui::Interaction* before = zkw::ui::setInteraction(&ui);
    ImportStaffMap(f.dm->Conn, f.workbook, false, QStringLiteral("基本公积金账号作为工号导入"));
    zkw::ui::setInteraction(before);
}

// Reading the workbook and one prepared update by rowid per record, in one transaction.
void bareImport(Fixture& f)
{
    auto sheet = zkw::workbook::readWorkbook(f.workbook);
    zkw::db::Transaction tx(f.dm->Conn);
    zkw::db::Prepared update(f.dm->Conn, QStringLiteral("update employee set empid = ? where rowid = ?"));
    for (int r = 1; r <= kImportRows; ++r)
        update.exec({sheet->text(r, 1), qint64(r * 10 % kStaff + 1)});
    tx.commit();
}

using Measure = zkwbench::Measure<Fixture>;
using zkwbench::bareFetch;

const Measure kMeasures[] = {
    {"the map list opened and painted", openMapList,
     [](Fixture& f) { bareFetch(f.dm->Conn.handle(), StaffMapListSql()); }, {}},
    {"the no-department list opened and painted", openNoDeptList,
     [](Fixture& f) { bareFetch(f.dm->Conn.handle(), DeptStaffSql(QStringLiteral("000"))); }, {}},
    {"a 10,000-row map import", runImport, bareImport, undoImport},
};

} // namespace

int main(int argc, char** argv)
{
    const int status = zkwbench::runPairedBench(argc, argv, kMeasures, [] {
        std::printf("staff: %d; map list rows: %d\n", kStaff, DM->aqGHZH.recordCount());
    });
    DM = nullptr;
    return status;
}
