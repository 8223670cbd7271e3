#pragma once

// The installation settings file SvrInf.ini beside the program, section SvrInf.

#include <QList>
#include <QPair>
#include <QString>

#include <array>

// Reads every setting into SysInfo, TJJBXX and WebConnInfo (absent file or key: the default) and builds
// SysInfo.BaseURL and SysInfo.UploadURL. Called once at start-up, before the database is opened.
void ReadServerIni();
// Sets the transport switch in memory and in the file.
void SaveWllj(const QString& value);

// The file's full name: SysInfo.AppPath + "SvrInf.ini".
QString ServerIniFile();
// One key of section SvrInf; def when the file or the key is absent.
QString ReadServerIniValue(const QString& key, const QString& def = {});
// Writes one key of section SvrInf; false when the file could not be written, or (file untouched) when
// the value holds a carriage return or line feed, which would add lines of its own to the file.
bool WriteServerIniValue(const QString& key, const QString& value);
// Several keys at once; any value with a line break refuses them all before anything is written.
bool WriteServerIniValues(const QList<QPair<QString, QString>>& values);

// The centre's page of common questions: ZLHelpPage, else the help page of its public web site.
QString ZLHelpPage();
// A page of the centre's public web site: SysInfo.WebAddress + path.
QString WebSitePage(const QString& path);

// Column visibility of the staff information grid (ZGXX) and the staff account detail grid (ZGZKW).
extern std::array<bool, 19> ZGXXColumnFlags;
extern std::array<bool, 14> ZGZKWColumnFlags;
// Defaults of the two masks: every column shown.
QString DefaultColumnMask(const QString& key);
// Splits the "-"-joined flags into n Booleans ("1" shown, anything else hidden) and stores them in the
// array of the key: n = 19 for ZGXX, 14 for ZGZKW; any other n stores nothing.
void ParseColumnMask(const QString& maskText, int n);
