// The JSON envelope, its handling and every reader of the services' data, over any text; also the
// notices' link addresses.

#include "OnlineFuzzSupport.h"
#include "DashboardReply.h"
#include "FuzzSupport.h"
#include "JsonServices.h"
#include "Messages.h"
#include "SqlHelpers.h"
#include "WebUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    installSilentInteraction();
    SetMsgUrlForm([](const QString&, const QString&, const QString&, const QString&) {});
    const QString text = inputText(data, size);
    TransportReply reply;
    reply.outcome = SendOutcome::Answered;
    reply.text = text;
    HandleJsonReply(reply);

    TWebRetInfo envelope;
    TInfo_UpdateVersion version;
    TUnitInfoNew unit;
    QList<TADVTInfo> pictures;
    QList<TJSTZNoticeInfo> notices;
    QStringList years;
    QList<QStringList> rows;
    TInfo_WLCS wlcs;
    JsonParser.ParseJson(text, envelope);
    JsonParser.ParseJson_UpdateVersion(text, version);
    JsonParser.ParseJson_UnitInfoNew(text, unit);
    JsonParser.ParseJson_zkwxcList(text, pictures);
    JsonParser.ParseJson_JSTZNoticeList(text, notices);
    JsonParser.ParseJson_JcdYearList(text, years);
    JsonParser.ParseJson_JCJS(text, rows);
    ParseJson_WLCS(text, wlcs);
    (void)JsonListToCodeList(text);
    if (const auto dashboard = ParseDashboardReply(text)) {
        for (const auto& points : dashboard->series)
            for (const DashboardPoint& p : points)
                zkwfuzz::check(p.date.isValid());
    }
    // The notices' link addresses, as a click on their picture reads them.
    (void)CentreLinkUrl(text);
    for (const TADVTInfo& item : pictures)
        (void)CentreLinkUrl(item.Url);
    return 0;
}
