#pragma once

// The notice forms as the rest of the system reaches them.

#include <QString>

class QWidget;

// The link message (Label1, the link Label2 opening url) on the form TfMsgUrl.
void ShowMsgUrlForm(const QString& caption, const QString& line1, const QString& line2, const QString& url);
// The same on the 15-digit-ID tip, with its download button.
void ShowFifteenIdTips(const QString& caption, const QString& line1, const QString& line2, const QString& url);

// Lets rules code reach the forms: the link message of ShowMsgUrl and the network test's status form and
// web pop-up (owned by `owner`). The main window calls it when it is created.
void InstallNoticeForms(QWidget* owner);
