/*
 * Builds the built-in list of card providers and lays the settings of an INI file over it. A
 * provider's index is its position in the table; it also selects the INI group and fixes the kind,
 * so reordering the rows changes the meaning of existing files.
 */
#include "CardProviders.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace zkw::card {

QList<CardProvider> defaultCardProviders()
{
    struct Row {
        const char* name;
        CardKind kind;
    };
    static const Row rows[] = {
        {"HaiTai Cryptographic Service Provider", CardKind::CryptoApi},
        {"WatchData Cryptographic Provider v3.0", CardKind::CryptoApi},
        {"Watchdata CSP v3.2", CardKind::CryptoApi},
        {"Watchdata CSP v3.3", CardKind::CryptoApi},
        {"EnterSafe ePass2000Auto CSP v1.0", CardKind::CryptoApi},
        {"EnterSafe ePassAuto CSP For MAZKW v1.0", CardKind::CryptoApi},
        {"ZGHD Cryptographic Service Provider Pro v1.0", CardKind::CryptoApi},
        {"ZGHD Cryptographic Service Provider for MINCERT v1.4", CardKind::SafeEngine},
        {"ExcelSecu CSP for MINCERT v1.0", CardKind::SafeEngine},
        {"HSIC SKF CSP For HD Provider", CardKind::SafeEngine},
    };
    QList<CardProvider> list;
    // The seven CryptoApi rows get 0 to 6 and the three SafeEngine rows 7 to 9, which is the split
    // cardKindOfIndex tests.
    int index = 0;
    for (const Row& r : rows)
        list.append({index++, QString::fromLatin1(r.name), QString(), r.kind, QString()});
    return list;
}

// There is no range check: -1 counts as CryptoApi and 12 as SafeEngine.
CardKind cardKindOfIndex(int index) { return index <= 6 ? CardKind::CryptoApi : CardKind::SafeEngine; }

QList<CardProvider> loadCardProviders(const QString& iniPath, QString* error, QList<CardProvider> base)
{
    if (iniPath.isEmpty() || !QFileInfo::exists(iniPath))
        return base;
    QSettings ini(iniPath, QSettings::IniFormat);
    QList<CardProvider> list = base;
    for (CardProvider& p : list) {
        ini.beginGroup(QStringLiteral("Provider%1").arg(p.index));
        // A missing key keeps the value from `base`, while a key present but empty clears it.
        p.name = ini.value(QStringLiteral("Name"), p.name).toString();
        p.module = ini.value(QStringLiteral("Module"), p.module).toString();
        p.tokenLabel = ini.value(QStringLiteral("Token"), p.tokenLabel).toString();
        const QString kind = ini.value(QStringLiteral("Kind")).toString();
        if (kind.compare(QLatin1String("SafeEngine"), Qt::CaseInsensitive) == 0)
            p.kind = CardKind::SafeEngine;
        else if (kind.compare(QLatin1String("CryptoApi"), Qt::CaseInsensitive) == 0)
            p.kind = CardKind::CryptoApi;
        ini.endGroup();
        // With Kind=CryptoApi under Provider7, cardKindOfIndex(7) gives SafeEngine and the file is
        // refused. Returning `base` also drops the groups already merged into `list`. `error` is
        // written only here and is left untouched on success.
        if (!kind.isEmpty() && p.kind != cardKindOfIndex(p.index)) {
            if (error)
                *error = QStringLiteral("读卡设置文件“%1”有误：Provider%2 的 Kind 不能是 %3，已改用内置的读卡设置。")
                             .arg(QDir::toNativeSeparators(iniPath))
                             .arg(p.index)
                             .arg(kind);
            return base;
        }
    }
    return list;
}

} // namespace zkw::card
