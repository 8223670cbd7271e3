/*
 * Fills the account-type and department drop-downs, keeping each code as item data beside the
 * shown text, and guards the list export against having nothing to save.
 */
#include "PreparedFormParts.h"

#include "CodeLists.h"
#include "DataGrid.h"
#include "GridExport.h"
#include "Messages.h"
#include "Records.h"

#include <QComboBox>
#include <QLineEdit>

using namespace Qt::StringLiterals;

void FillPreparedTypes(QComboBox* combo)
{
    combo->clear();
    // Added without item data, which tells it apart from the real types.
    combo->addItem(u"全部"_s);
    // Chosen by the item's code: the list's texts differ between code tables.
    for (const QString& item : CodeList103)
        if (!CodeOf(item).isEmpty())
            combo->addItem(TextOf(item), CodeOf(item));
}

QList<DeptLink> FillPreparedDepts(QComboBox* combo)
{
    combo->clear();
    // The unit's own entry gets no link, so links[i] belongs to combo item i + 1.
    combo->addItem(u"(000)"_s + SysInfo.CompanyName, u"000"_s);
    QList<DeptLink> links;
    for (const PreparedDept& d : LoadPreparedDepts()) {
        links.append({d.deptid, d.masterid});
        combo->addItem(u'(' + d.deptid + u')' + d.deptname, d.deptid);
    }
    return links;
}

void ExportPreparedList(zkw::widgets::DataGrid& grid, const QString& emptyText)
{
    const zkw::db::Query* list = grid.query();
    // A missing, unopened and empty query all end in the same message; the null test must come
    // first.
    if (!list || !list->active() || list->isEmpty()) {
        ShowInfo(emptyText);
        return;
    }
    SaveGridAs(grid);
}
