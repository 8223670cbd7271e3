/*
 * Collects the contracts that print routines register and compares one of them with a loaded
 * template. Registrar objects append to a list held inside one function, so registration can run
 * during static initialisation; a test can then walk the list and run the comparison per contract
 * and template. The result is a list of readable problems, and an empty list means that the two
 * agree.
 */
#include "ReportContract.h"

#include "ReportTemplate.h"

namespace {

QList<ReportContract>& registry()
{
    // Built on the first call, so a registrar in another source file can append to it whatever
    // order the files' statics are initialised in.
    static QList<ReportContract> contracts;
    return contracts;
}

bool containsNoCase(const QStringList& list, const QString& name)
{
    return list.contains(name, Qt::CaseInsensitive);
}

} // namespace

void RegisterReportContract(const ReportContract& contract)
{
    registry().append(contract);
}

const QList<ReportContract>& ReportContracts()
{
    return registry();
}

QStringList CheckReportContract(const ReportContract& contract, const zkw::report::ReportTemplate& tmpl)
{
    QStringList problems;
    QStringList variables(tmpl.variableNames().begin(), tmpl.variableNames().end());
    // Sorted, so the problems come out in the same order whatever order the template yields its
    // names in.
    variables.sort();
    for (const QString& v : variables)
        if (!containsNoCase(contract.variables, v))
            problems.append(QStringLiteral("variable [%1] is not set by %2").arg(v, contract.routine));

    const auto fields = tmpl.fieldNames();
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        // An empty key stands for the bands that name no source; they are checked against the
        // contract's mainSource.
        const QString source = it.key().isEmpty() ? contract.mainSource : it.key();
        QStringList filled;
        bool known = false;
        for (auto f = contract.fields.begin(); f != contract.fields.end(); ++f)
            if (f.key().compare(source, Qt::CaseInsensitive) == 0) {
                filled = f.value();
                known = true;
            }
        if (!known) {
            problems.append(QStringLiteral("data source %1 is not filled by %2")
                                .arg(source.isEmpty() ? QStringLiteral("(main)") : source, contract.routine));
            // With no field list to compare against, one problem for the whole source replaces one
            // per field.
            continue;
        }
        QStringList names(it.value().begin(), it.value().end());
        names.sort();
        for (const QString& f : names)
            if (!containsNoCase(filled, f))
                problems.append(QStringLiteral("field [row.%1] of %2 is not filled by %3").arg(f, source, contract.routine));
    }

    for (const QString& p : contract.pictures)
        if (!tmpl.hasImage(p))
            problems.append(QStringLiteral("%1 loads a picture into %2, which the template lacks").arg(contract.routine, p));
    const QStringList objects = tmpl.objectNames();
    for (const QString& o : contract.objects)
        if (!objects.contains(o))
            problems.append(QStringLiteral("%1 names the object %2, which the template lacks").arg(contract.routine, o));
    return problems;
}
