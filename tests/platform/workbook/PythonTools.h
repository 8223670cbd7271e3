#pragma once

// Runs the Python tools beside the tests (fixture makers and independent readers) with Debian's python3.

#include "TestSupport.h"
#include "Workbook.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace zkwtest {

struct PythonRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

inline PythonRun runPython(const QString& script, const QStringList& args)
{
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                            : QStringLiteral("python3");
    QProcess p;
    p.start(python, QStringList{script} + args);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

inline QString workbookTool(const QString& name)
{
    return sourceDir() + QStringLiteral("/tests/platform/workbook/") + name;
}

// The first sheet as the independent reader sees it (see read_back.py).
inline QJsonObject readBack(const QString& file)
{
    const PythonRun run = runPython(workbookTool(QStringLiteral("read_back.py")), {file});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    return QJsonDocument::fromJson(run.out).object();
}

} // namespace zkwtest

// Workbooks a Python script (Self::kScript, beside the tests) writes once per test suite into a temporary
// folder.
template <typename Self>
class ScriptedWorkbooks : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        dir_ = new zkwtest::TempDir;
        const auto run = zkwtest::runPython(zkwtest::workbookTool(QString::fromLatin1(Self::kScript)), {dir_->path()});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    }
    static void TearDownTestSuite()
    {
        delete dir_;
        dir_ = nullptr;
    }
    static QString file(const QString& name) { return dir_->file(name); }

    static zkw::workbook::Sheet read(const QString& name)
    {
        QString error;
        auto sheet = zkw::workbook::readWorkbook(file(name), &error);
        EXPECT_TRUE(sheet) << name.toStdString() << ": " << error.toStdString();
        return sheet.value_or(zkw::workbook::Sheet{});
    }

private:
    static inline zkwtest::TempDir* dir_ = nullptr;
};

// The hand-made workbooks of make_fixtures.py.
class FixtureWorkbooks : public ScriptedWorkbooks<FixtureWorkbooks> {
public:
    static constexpr const char* kScript = "make_fixtures.py";
};
