#pragma once

// The centre's JSON answers: the envelope every JSON service wraps its data in, and the readers that
// turn the data into records. JSON texts of values (result_date, jb, bc, url) keep their members in the
// order the centre sent them.

#include <QList>
#include <QString>
#include <QStringList>

struct TUnitInfoNew;

struct TWebRetInfo {
    QString sResult;     // trimmed string value of "result"
    QString sRetMsg;     // trimmed string value of "result_msg"
    QString sResultJson; // trimmed JSON text of "result_date" (a string keeps its quotes)
};
extern TWebRetInfo WebRetInfo;

struct TInfo_UpdateVersion {
    QString setupUrl;
    QString serVersion;
    QString memos;
};

struct TInfo_WLCS {
    QString sFlagURL;
    QString sFlagCardCheckInfo;
    QString sFlagTime;
    QString sFlagZL;
    QString sFlagIsJSTZ;
    QString sFlagIsNewUnit;
    QString sFlagBusinessTime;
    QString sFlagFinishedJSTZ;
    QString sFlagYQHJNew;
    QString updateUnitClick;
    QString unitFifteenClick;
};

struct TADVTInfo {
    QString msg;
    QString img;
    QString Url; // JSON text: a string keeps its quotes
};
struct TJSTZNoticeInfo {
    QString componentName;
    QString formName;
    QString msg;
    QString status;
};
// The home frame's pictures and the base-adjustment notices, fetched after sign-in.
extern QList<TADVTInfo> ADVTInfoList;
extern QList<TJSTZNoticeInfo> JSTZNoticeList;

// Each reader takes one JSON text; a missing key or a value of another kind ends it with false. Texts
// deeper than 64 levels or larger than the transport's reply limit are not read.
class TJsonParser {
public:
    // The envelope: false when the text is no object or lacks result, result_msg or result_date.
    // `unreadable` (when given) is set when the keys are there but result or result_msg is no text.
    bool ParseJson(const QString& json, TWebRetInfo& info, bool* unreadable = nullptr) const;
    bool ParseJson_UpdateVersion(const QString& json, TInfo_UpdateVersion& info) const;
    bool ParseJson_UnitInfoNew(const QString& json, TUnitInfoNew& info) const;
    // Elements read before a bad one stay in the list.
    bool ParseJson_zkwxcList(const QString& json, QList<TADVTInfo>& list) const;
    bool ParseJson_JSTZNoticeList(const QString& json, QList<TJSTZNoticeInfo>& list) const;
    bool ParseJson_JcdYearList(const QString& json, QStringList& list) const;
    bool ParseJson_JCJS(const QString& json, QList<QStringList>& rows) const;
};
extern TJsonParser JsonParser;

// The network test's data; fields read before a missing key stay filled.
bool ParseJson_WLCS(const QString& json, TInfo_WLCS& info);

// "(code)name" items of a register code list {"list":[{"code":…,"name":…}, …]}, trimmed; what was added
// before a fault (not JSON, no "list", not an array, an element that is no object) is kept.
QStringList JsonListToCodeList(const QString& jsonText);
