#pragma once

// The template folder the print tests work in: the program's templates and plain stand-ins of its six
// pictures, or the pictures as the build draws them.

#include "Records.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace zkwtest {

inline const char* const kReportPictures[] = {"cut.bmp", "补.bmp", "Money.bmp", "hand.bmp", "seal.bmp", "biaozhi.bmp"};

// `folder` (made when missing, with a trailing slash) receives every template and a black stand-in of
// every picture.
inline void FillReportFolder(const QString& folder)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    const QDir source(sourceDir() + QStringLiteral("/resources/Reports"));
    for (const QString& f : source.entryList({QStringLiteral("*.xml")}, QDir::Files))
        ASSERT_TRUE(QFile::copy(source.filePath(f), folder + f)) << f.toStdString();
    for (const char* name : kReportPictures) {
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::black);
        ASSERT_TRUE(picture.save(folder + QString::fromUtf8(name), "BMP")) << name;
    }
}

// The stand-ins replaced by the pictures the build drew beside the program.
inline void UseProgramPictures(const QString& folder)
{
    for (const char* name : kReportPictures) {
        const QString file = QString::fromUtf8(name);
        QFile::remove(folder + file);
        ASSERT_TRUE(QFile::copy(appDir() + QStringLiteral("/Reports/") + file, folder + file)) << name;
    }
}

inline const QString kCutNotice = QStringLiteral("打印完毕后请沿剪裁线剪裁。");

// The report layer's message for a picture missing from the template folder.
inline QString PictureMessage(const QString& file)
{
    return QStringLiteral("请确认\"%1\"下是否存在图片文件\"%2\"!").arg(SysInfo.RptPath, file);
}

} // namespace zkwtest
