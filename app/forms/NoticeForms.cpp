/*
 * Shows the notice forms modally and hands callbacks to code that reaches them only through hooks.
 * The callbacks must be installed before a message or network test needs them.
 */
#include "NoticeForms.h"

#include "MainMenu.h"
#include "Messages.h"
#include "NetworkTest.h"
#include "TfMsgFifteenIdCardTips.h"
#include "TfShuJuXiaZai.h"

#include <QPointer>

namespace {

template <typename Form>
void showLinkMessage(const QString& caption, const QString& line1, const QString& line2, const QString& url)
{
    Form form;
    form.SetMessage(caption, line1, line2, url);
    form.ShowModal();
}

} // namespace

void ShowMsgUrlForm(const QString& caption, const QString& line1, const QString& line2, const QString& url)
{
    showLinkMessage<TfMsgUrl>(caption, line1, line2, url);
}

void ShowFifteenIdTips(const QString& caption, const QString& line1, const QString& line2, const QString& url)
{
    showLinkMessage<TfMsgFifteenIdCardTips>(caption, line1, line2, url);
}

void InstallNoticeForms(QWidget* owner)
{
    SetMsgUrlForm(ShowMsgUrlForm);
    // The QPointer becomes null when the owner is destroyed, so a later call makes a form without
    // a parent instead of using a dead pointer.
    NetworkTestForms().showStatus = [owner = QPointer<QWidget>(owner)] {
        TfShuJuXiaZai form(owner);
        form.ShowModal();
    };
    NetworkTestForms().showAdvertising = [owner = QPointer<QWidget>(owner)](int iType) {
        OpenForm(QStringLiteral("TfAdvertising"), owner, {{QStringLiteral("iType"), iType}});
    };
}
