#pragma once

// Sign-in with the unit's card: reading the card and the database for the sign-in form, then the chain
// of checks and downloads behind its "确定". The form only shows; the child forms the chain opens are
// handed in, so that the chain runs without windows.

#include <QString>

#include <functional>

// The welcome text shown when the database holds no unit name.
inline const QString kWelcomeText = QStringLiteral("欢迎使用本系统");

// What the sign-in form shows after the read step.
struct TSignInCard {
    bool databaseOpen = false;    // false: the database could not be opened or upgraded (already told)
    QString unitName;             // the unit's name in the database, else the welcome text
    QString unitCode;             // KeyInfo.Account
    QString cardId;               // KeyInfo.CardId
    bool allowChoose = false;     // the transport check box is offered
    bool signedTransport = false; // its state: the transport switch is "1"
};

// Starts the key helpers, reads the card, opens and upgrades the database and decides the transport
// choice (a card of index 0-6 uses the browser transport for this run; SvrInf.ini is not changed).
TSignInCard ReadSignInCard();
// Starts the key helpers and the card's read ahead of the first ReadSignInCard (the program's start).
void BeginSignInCardRead();

// The child forms of the chain.
struct TSignInForms {
    std::function<void()> showMsgNoKey;      // the card holds no fund account
    std::function<bool()> doUpdateVersion;   // the version check; true lets sign-in go on
    std::function<bool()> showOldCardNotice; // the old-card notice; true when it was confirmed
};

// The steps of the chain. A step that puts a text on the form's error line sets errorLine.
bool CheckCard(const TSignInForms& forms, QString& errorLine);
bool CheckUnitMatch(QString& errorLine);
bool CheckVersion(const TSignInForms& forms);
// A card of index 0-6 on a database where the old-card notice was never confirmed.
bool NeedOldCardNotice();

// After the network test: the two dictionaries, the base-adjustment notices, the deposit parameters and
// the centre's notice items. The lists are replaced, never appended to.
bool UpdateDictionary();
bool getJstzNoticeInfo();
bool getJcjsInfo();
// Its outcome never stops sign-in.
void getADVTInfo();

// The whole chain of "确定" with the unit name the form shows. True when the unit is signed in: the
// session records are set and the sign-in row is written. On false nothing is logged and errorLine is
// set only when a check wrote to the error line.
bool RunSignIn(const TSignInForms& forms, const QString& unitNameShown, QString& errorLine);

// The centre's notice page for the main window: the page's HTML fetched over verified HTTPS, at most
// kMaxNoticePageBytes; empty for any other address and on any failure.
QString NoticePageHtml(const QString& url);
constexpr qint64 kMaxNoticePageBytes = 1024 * 1024;
