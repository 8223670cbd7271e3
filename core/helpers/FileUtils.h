#pragma once

// Compressed transfer files and file names.

#include <QString>

class QThread;

// Writes file + ".bz2" (block size 900 kB), streaming; the source stays. Throws std::runtime_error when
// a file cannot be read or written.
void CompressBz2(const QString& file);
// Unpacks a bzip2 file (one stream or several in a row) into target, streaming. A 0-byte source gives an
// empty target. False with a reason in *error for an unreadable or corrupt source, or one that unpacks to
// more than maxBytes; target is then not created or left as it was.
bool DecompressBz2(const QString& source, const QString& target, qint64 maxBytes, QString* error = nullptr);
// The same with the cap of the setting MaxUnpackedMB (1024 when not set).
bool DecompressBz2(const QString& source, const QString& target, QString* error = nullptr);

bool IsBz2Name(const QString& name);
QString CutExt4(const QString& name);
QString LastPathPart(const QString& path);

// Copies source over target (replaced only when the copy is complete); the reason when it failed, else
// empty.
QString CopyFileReplacing(const QString& source, const QString& target);

// Opens SysInfo.AppPath + name with the desktop's program for it.
bool OpenAppFile(const QString& name);

// 3 no thread, 0 never started, 1 still running, 2 ended.
int DownloadThreadState(const QThread* thread);
