#pragma once

// The centre's pages that open in a window of their own (TfAdvertising) and the about box's texts.

#include <QSize>
#include <QString>

struct TAdvertisingPage {
    QString caption;
    QSize size;        // the window's client area
    QString url;       // empty for a kind no caller opens
    bool inForm = false; // a static page shown in the form; otherwise it opens in the desktop's browser
};
// By iType: 2 the unit's online-business registration page (the card's rights), 3 the service agreement,
// 4 the agreement of cross-bank payment.
TAdvertisingPage AdvertisingPage(int iType);

// "major.minor.release.build" as the about box shows it: "major.minor.release  Build nnnn".
QString AboutVersionText(const QString& fileVersion);

// The centre's contacts of the about box (settings WebSiteName, Developer, SupportEmail).
struct TAboutContacts {
    QString webSiteName, developer, email;
};
TAboutContacts AboutContacts();
