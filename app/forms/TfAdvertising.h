#pragma once

// A page of the centre's web sites by iType (WebPages.h): the static agreement pages are shown in the
// form; the registration page, which needs a full browser, opens in the desktop's browser instead.

#include "FormBase.h"

class QTextBrowser;

class TfAdvertising : public zkw::ui::TForm {
    Q_OBJECT
    Q_PROPERTY(int iType MEMBER iType)
public:
    explicit TfAdvertising(QWidget* owner = nullptr);

    int iType = 0;
    QTextBrowser* wb1;

    // Caption, size and address by iType. A page for the desktop's browser is opened there and the form
    // is not shown (false); so is a page that could not be fetched (the user is told).
    bool initInfo();
    // Shows the page's HTML: no scripts, nothing loaded from elsewhere, links through the seam.
    void ShowPage(const QString& html);

    QString url;
};
