/*
 * Fills the drop-downs of the staff search and turns the current field contents into an
 * UnsealFilter. The fill functions and filter() depend on each other: index 0 of the type and
 * state lists means no restriction, and the code comes from item data for types but from the item
 * text for states.
 */
#include "StaffSearchFields.h"

#include "CodeLists.h"
#include "DataModule.h"
#include "DeptTree.h"
#include "Records.h"

#include <QComboBox>
#include <QLineEdit>

UnsealFilter StaffSearchFields::filter() const
{
    UnsealFilter f;
    // The chosen item's own code: the list's texts are not the names the account types go by.
    if (type && type->currentIndex() > 0)
        f.zhlx = type->currentData().toString();
    // Text goes into the filter as typed, without trimming.
    f.account = account->text();
    f.name = name->text();
    f.idNumber = id->text();
    f.empid = empid->text();
    if (alias)
        f.alias = alias->text();
    if (state->currentIndex() > 0)
        f.hjState = CodeOf(state->currentText());
    // Unlike the two lists above, the department has no "all" entry to skip, so its code is taken
    // from whatever text is current.
    f.deptid = CodeOf(dept->currentText());
    return f;
}

void FillAccountTypes(QComboBox* combo)
{
    combo->clear();
    combo->addItem(QStringLiteral("全部"));
    for (const QString& item : CodeList103)
        if (!CodeOf(item).isEmpty())
            combo->addItem(TextOf(item), CodeOf(item));
}

// Items keep their full text with the code in it, since filter() extracts the code from that text.
void FillHjStates(QComboBox* combo)
{
    combo->clear();
    combo->addItem(QStringLiteral("全部"));
    for (const QString& item : CodeList201)
        if (!CodeOf(item).isEmpty())
            combo->addItem(item);
}

QList<DeptLink> FillDepartments(QComboBox* combo)
{
    combo->clear();
    QList<DeptLink> links;
    // Without a data module the combo stays empty and so do the links.
    if (!DM)
        return links;
    const QList<TDept> depts = LoadDepartments(DM->Conn);
    for (const TDept& d : depts)
        links.append({d.deptid, d.masterid});
    combo->addItems(DeptParentItems(depts, SysInfo.CompanyName));
    return links;
}
