#pragma once

// The print fixture with the pictures the build draws, and the step that writes a routine's preview as
// PDF: the text comes back from pdftotext, the page count from pdfinfo, and pdftoppm leaves the pages in
// the build's test-output/<folder>/ for review by eye.

#include "PrintsFixture.h"
#include "ReportPainter.h"
#include "TestSupport.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

namespace zkwtest {

class PdfFixture : public PrintsFixture {
protected:
    explicit PdfFixture(QString outputFolder) : outputFolder_(std::move(outputFolder)) {}

    void SetUp() override
    {
        PrintsFixture::SetUp();
        UseProgramPictures(SysInfo.RptPath);
    }

    // Runs the print, writes its one preview as PDF and its pages as PNG; the text pdftotext gives back.
    QString printToPdf(const QString& name, const std::function<void()>& print, int expectedPages,
                       const QStringList& messages = {})
    {
        PreviewUi ui;
        for (const QString& m : messages)
            ui.expectMessage(m);
        ui.expectReport(QString());
        print();
        EXPECT_EQ(ui.docs.size(), 1) << name.toStdString();
        if (ui.docs.isEmpty())
            return {};
        const QString pdf = dir.file(name + ".pdf");
        QString error;
        EXPECT_TRUE(zkw::report::writePdf(ui.docs[0], pdf, &error)) << error.toStdString();
        EXPECT_TRUE(runProgram("pdfinfo", {pdf}).contains(QRegularExpression(QString("Pages:\\s+%1\\b").arg(expectedPages))))
            << name.toStdString();
        const QString out = buildDir() + "/test-output/" + outputFolder_;
        QDir().mkpath(out);
        runProgram("pdftoppm", {"-r", "60", "-gray", "-png", pdf, out + "/" + name});
        return runProgram("pdftotext", {"-layout", pdf, "-"});
    }

    static void expectTexts(const QString& text, const QStringList& expected)
    {
        for (const QString& e : expected)
            EXPECT_TRUE(text.contains(e)) << e.toStdString() << "\n" << text.toStdString();
    }

    // Boxed digits and IDs come back with blanks between the boxes: compare without whitespace.
    static void expectBoxed(const QString& text, const QStringList& expected)
    {
        QString packed = text;
        packed.remove(QRegularExpression("\\s"));
        for (const QString& e : expected)
            EXPECT_TRUE(packed.contains(e)) << e.toStdString() << "\n" << text.toStdString();
    }

private:
    QString outputFolder_;
};

} // namespace zkwtest
