#pragma once

// The system's message boxes and text input, captioned with the application title.

#include "Interaction.h"

#include <QString>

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
