#pragma once

// The card providers the program tries, in index order. Each names a PKCS#11 module and, optionally,
// the label of the token it answers for (several providers may share one module).

#include <QList>
#include <QString>

namespace zkw::card {

// CryptoApi cards identify themselves by the subject OU; SafeEngine cards by certificate extensions.
enum class CardKind { CryptoApi, SafeEngine };

struct CardProvider {
    int index = 0;
    QString name;
    QString module;     // path of the PKCS#11 module; empty = not installed on this machine
    CardKind kind = CardKind::CryptoApi;
    QString tokenLabel; // empty = any token of the module
};

// The ten providers with their names and kinds; no module is installed by default.
QList<CardProvider> defaultCardProviders();

// Applies the groups [Provider0]..[Provider9] of an INI file (keys Name, Module, Kind = CryptoApi |
// SafeEngine, Token) over `base`. A missing file leaves `base` as it is. The index carries meaning
// (0-6 read by subject OU, 7-9 by extensions): a file giving an index the other kind is refused whole,
// `base` is returned and `error` names the file and the index.
QList<CardProvider> loadCardProviders(const QString& iniPath, QString* error = nullptr,
                                      QList<CardProvider> base = defaultCardProviders());

// The kind an index must have.
CardKind cardKindOfIndex(int index);

} // namespace zkw::card
