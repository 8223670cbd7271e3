#pragma once

// The version the centre expects, and the download of a newer installer. A downloaded installer is
// opened only when its detached Ed25519 signature verifies against the publisher key beside the program
// (update-publisher.pem); it is never run by the program itself.

#include "JsonReplies.h"

#include <QString>

#include <optional>

enum class VersionCheck {
    Failed,    // no answer, or an unreadable one (already told)
    Current,   // the program's own version, or "VIP"
    Different, // any other version, older or newer
};
VersionCheck CheckUpdateVersion(TInfo_UpdateVersion& info);

// Largest installer taken.
constexpr qint64 kMaxSetupBytes = 256LL * 1024 * 1024;

// Fetches setupUrl (verified HTTPS) into download/, named by the address's last segment when that is a
// plain file name, else "setup", and its signature from setupUrl + ".sig". The name of the verified file
// relative to the program folder; nothing on any failure (no unverified file is kept).
std::optional<QString> DownloadVerifiedSetup(const QString& setupUrl, qint64 maxBytes = kMaxSetupBytes);
