/*
 * Compares report templates on disk with the contracts that describe what the print routines
 * supply, in both directions. checkFolder loads the templates of a folder, matches them to
 * contracts by file name and returns the disagreements as text, so an empty list means agreement.
 * The program's own templates go through it with the full contract list, and a second pass looks
 * for supplied values that no template shows. The remaining tests run it on a small sample folder,
 * with an intact, an altered and an absent contract, to prove that disagreements are found and
 * worded as expected.
 */
#include "ReportContract.h"

#include "ReportTemplate.h"
#include "TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Every template of the folder parses and is named by at least one contract, each contract naming it
// agrees with it, and every template a contract names is there.
QStringList checkFolder(const QString& folder, const QList<ReportContract>& contracts)
{
    QStringList problems;
    const QDir dir(folder);
    // Sorting by name keeps the order of the reported problems the same from run to run.
    const QStringList files = dir.entryList({"*.xml"}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        QString error;
        const auto t = zkw::report::ReportTemplate::loadFile(dir.filePath(file), &error);
        if (!t) {
            problems.append(file + ": " + error);
            // A template that does not parse is reported once. It skips the contract checks, and
            // since it stays in the file list it is not called missing further down.
            continue;
        }
        bool named = false;
        // The loop does not stop at the first match: when several contracts name the same
        // template, it is checked against each of them.
        for (const ReportContract& c : contracts)
            if (c.templates.contains(file)) {
                named = true;
                for (const QString& p : CheckReportContract(c, *t))
                    problems.append(file + ": " + p);
            }
        if (!named)
            problems.append(file + ": no print routine uses it");
    }
    // This pass starts from the contracts, because a template that is absent from the folder never
    // comes up in the loop over files.
    for (const ReportContract& c : contracts)
        for (const QString& file : c.templates)
            if (!files.contains(file))
                problems.append(c.routine + ": template " + file + " is missing");
    return problems;
}

ReportContract sampleContract()
{
    // The fourth value is the main source, the one that template fields without a source name
    // belong to. It must also appear among the filled sources that follow it.
    return {"PrintSampleNotice",
            {"测试通知书.xml"},
            {"sCmpName", "sDate"},
            "RMDBDataSet_ZYTZ",
            {{"RMDBDataSet_ZYTZ", {"fTitle", "fEmpName", "fEmpAcco"}}},
            {"Picture2", "Picture3"},
            {"ZLbiaoji"}};
}

} // namespace

TEST(ReportContract, TemplatesOfTheProgramKeepTheirRoutinesContracts)
{
    const QStringList problems = checkFolder(zkwtest::sourceDir() + "/resources/Reports", ReportContracts());
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

// The other way round: what a routine sets and fills is on the pages of its templates (of one of them,
// where a routine has two), so nothing it prints is silently left off. Fields a routine always leaves
// empty, the row counter the pending-transfer application resets and the keys that tie the department
// statistics' persons to their departments need no place.
TEST(ReportContract, EverythingARoutineSetsIsOnItsTemplates)
{
    const QStringList noPlace{"fyjce_os", "fyjce_ns", "fAveSalary_s", "id", "zhlx", "empid", "deptid", "masterid"};
    QStringList problems;
    const QDir dir(zkwtest::sourceDir() + "/resources/Reports");
    for (const ReportContract& c : ReportContracts()) {
        // Names are pooled over the templates of a routine, so a value counts as shown when any
        // one of them has it.
        QStringList variables;
        QMap<QString, QStringList> shown; // source in lower case -> fields
        for (const QString& file : c.templates) {
            QString error;
            const auto t = zkw::report::ReportTemplate::loadFile(dir.filePath(file), &error);
            if (!t)
                continue; // named by the test above
            variables += QStringList(t->variableNames().begin(), t->variableNames().end());
            const auto fields = t->fieldNames();
            // A field without a source name is booked under the contract's main source. Source
            // names are lowered here and again at the lookup, so a difference in case does not
            // hide a field.
            for (auto it = fields.begin(); it != fields.end(); ++it)
                shown[(it.key().isEmpty() ? c.mainSource : it.key()).toLower()] +=
                    QStringList(it.value().begin(), it.value().end());
        }
        const QString where = c.templates.join(", ") + ": " + c.routine;
        for (const QString& v : c.variables)
            if (!variables.contains(v, Qt::CaseInsensitive) && !noPlace.contains(v))
                problems << where + " sets [" + v + "], which no template shows";
        for (auto f = c.fields.begin(); f != c.fields.end(); ++f)
            for (const QString& name : f.value())
                if (!shown.value(f.key().toLower()).contains(name, Qt::CaseInsensitive) && !noPlace.contains(name))
                    problems << where + " fills [row." + name + "] of " + f.key() + ", which no template shows";
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

TEST(ReportContract, SampleTemplateKeepsItsContract)
{
    const QStringList problems = checkFolder(zkwtest::fixture("reports/layer/data"), {sampleContract()});
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

TEST(ReportContract, DisagreementsAreNamed)
{
    // Each change spoils one thing in a valid contract, and problem is a part of the message it
    // must cause. A null problem marks a change that has to be accepted.
    struct Case {
        const char* name;
        std::function<void(ReportContract&)> change;
        const char* problem;
    } cases[] = {
        {"variable not set", [](ReportContract& c) { c.variables.removeAll("sDate"); }, "variable [sDate]"},
        {"field not filled", [](ReportContract& c) { c.fields["RMDBDataSet_ZYTZ"].removeAll("fEmpAcco"); },
         "field [row.fEmpAcco] of RMDBDataSet_ZYTZ"},
        {"main source elsewhere", [](ReportContract& c) { c.mainSource = "RMDBDataSet_BFZYQD"; },
         "data source RMDBDataSet_BFZYQD is not filled"},
        {"picture object missing", [](ReportContract& c) { c.pictures.append("Picture1"); },
         "picture into Picture1"},
        {"hidden object missing", [](ReportContract& c) { c.objects.append("biaoji"); }, "object biaoji"},
        {"template missing", [](ReportContract& c) { c.templates.append("没有的模板.xml"); },
         "template 没有的模板.xml is missing"},
        {"names differ only in case", [](ReportContract& c) { c.variables = {"SCMPNAME", "sdate"}; }, nullptr},
    };
    for (const Case& c : cases) {
        // A fresh contract per case keeps one change from leaking into the next.
        ReportContract contract = sampleContract();
        c.change(contract);
        const QStringList problems = checkFolder(zkwtest::fixture("reports/layer/data"), {contract});
        if (!c.problem) {
            EXPECT_TRUE(problems.isEmpty()) << c.name << ": " << problems.join('\n').toStdString();
            continue;
        }
        // Exactly one problem is required, so a single mistake must not set off follow-up
        // messages.
        ASSERT_EQ(problems.size(), 1) << c.name << ": " << problems.join('\n').toStdString();
        EXPECT_TRUE(problems[0].contains(QString::fromUtf8(c.problem))) << c.name << ": " << problems[0].toStdString();
    }
}

TEST(ReportContract, TemplateWithoutRoutineIsNamed)
{
    // With no contracts the pass for missing templates has nothing to do, which leaves the
    // complaint about the unused file as the whole result.
    const QStringList problems = checkFolder(zkwtest::fixture("reports/layer/data"), {});
    EXPECT_EQ(problems, QStringList{"测试通知书.xml: no print routine uses it"});
}
