#pragma once

// The machine: name resolution and the DNS check of the data host, the adapter address, the program's
// version text and the key helper program.

#include <QString>

// First IPv4 address of host as "a.b.c.d"; empty when it cannot be resolved.
QString ResolveHostIp(const QString& host);
// Warns when the data host SysInfo.IP does not resolve into SysInfo.ZxIP or SysInfo.ZxIP1.
void CheckDns();
// Hardware address of the adapterIndex-th network adapter (loopback and adapters without an address
// left out), 12 upper-case hexadecimal digits; empty when there is none.
QString GetMacAddress(int adapterIndex);
// The program's version from the build, "major.minor.release.build" with the build at least 4 digits.
QString GetFileVersionText();

// The key helper settings file: SysInfo.AppPath + "KeyHelper.ini", one section per helper installation
// ("ePass2000Auto", "ePass2000Auto_MAZKW") with the values "Path" (its folder) and "http Address".
QString KeyHelperIniFile();
// Card index "4" or "5": when that installation is configured, its "http Address" becomes address
// (written only when it differs). Any other index, or no such installation: nothing.
void UpdateKeyHelperAddress(const QString& cardIndex, const QString& address);
// Starts Path/programFile of the installation when one is configured, the program exists and it is not
// already running. True when it was started.
bool StartKeyHelper(const QString& installation, const QString& programFile);
