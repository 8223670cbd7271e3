#pragma once

// The unit's certificate card at sign-in and for signing: finds the card by trying the providers in
// index order, fills KeyInfo (and CA_Info for SafeEngine cards), and signs texts with the card's key.

#include "CardProviders.h"

#include <QList>
#include <QString>

// The providers tried by ReadCard: the built-in ten, overridden by CardProviders.ini beside the program.
QList<zkw::card::CardProvider> CardProviders();
// Replaces the list for this run (tests, the demo).
void SetCardProviders(const QList<zkw::card::CardProvider>& providers);
// The next CardProviders() reads the file again; a file that gives an index the wrong kind is refused
// with an error message and the built-in list is used.
void ForgetCardProviders();

// The provider's token is present and holds at least one certificate.
bool ProbeCsp(const zkw::card::CardProvider& provider);
// The card id of the first certificate with a subject OU; sets KeyInfo.CardEndDate, SysInfo.sCertType.
QString ReadCertByCryptoApi(const zkw::card::CardProvider& provider);
// Reads CA_Info from the token's certificate; returns the card id. Shows a message on each failing step.
QString ReadCertBySafeEngine(const zkw::card::CardProvider& provider);
// Tries the providers and fills KeyInfo. A read that finds no card or another card (id or provider
// changed) wipes the cached PIN and drops the old card's certificate and unit name.
void ReadCard();
// Starts reading the providers' tokens on a thread of its own, so that the next ReadCard finds them read
// (the program's start, while its windows are made). Only that one ReadCard uses them; later reads read
// the card again. A provider file read there shows its fault at the first CardProviders(), as it would
// have. Needs no QApplication; main thread only.
void BeginCardRead();
// Waits for a read begun and drops it, unused.
void EndCardRead();

// Detached signature of the text (Base64 of the CMS DER, one line) made with the card ReadCard found;
// empty when no PIN was given or the card failed (each failure already shown). `forcePin` asks for the
// PIN even when one is cached.
QString SignWithCard(const QString& text, bool forcePin);

// The message shown when the card cannot be opened.
QString CardNetworkFailureText();
