#pragma once

// The system's message boxes and text input, captioned with the application title.

#include "Interaction.h"

#include <QString>

#include <functional>

using zkw::ui::IDCANCEL;
using zkw::ui::IDNO;
using zkw::ui::IDOK;
using zkw::ui::IDYES;

void ShowInfo(const QString& text);
void ShowError(const QString& text);
int AskOkCancel(const QString& text);
int AskYesNo(const QString& text);
int AskInfoOkCancel(const QString& text);

// Asks for one line of text (at most 16 characters); `text` is set to initialText first and changed only
// on "确定". maskChar null = plain input.
void InputTextDialog(const QString& caption, const QString& prompt, const QString& initialText, QString& text,
                     QChar maskChar = QChar());

// The message with a link (caption, two lines, the second opening url). The forms library installs its
// form; until then the lines and the address go out in an information box.
using MsgUrlForm = std::function<void(const QString& caption, const QString& line1, const QString& line2,
                                      const QString& url)>;
void SetMsgUrlForm(MsgUrlForm form);
void ShowMsgUrl(const QString& caption, const QString& line1, const QString& line2, const QString& url);
