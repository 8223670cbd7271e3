/*
 * Puts messages and questions to the user through interaction(). The boxes captioned with
 * SysInfo.AppName share one helper, while text input and the link message take their caption from
 * the caller. The link message prefers an installed form over a plain box.
 */
#include "Messages.h"

#include "Records.h"

using namespace zkw::ui;

namespace {

MsgUrlForm& msgUrlForm()
{
    // Built on the first call, so a form can be installed even during another file's static
    // initialisation.
    static MsgUrlForm form;
    return form;
}

int ask(const QString& text, MsgIcon icon, MsgButtons buttons)
{
    return interaction().message({SysInfo.AppName, text, icon, buttons});
}

} // namespace

void ShowInfo(const QString& text) { ask(text, MsgIcon::Information, MsgButtons::Ok); }
void ShowError(const QString& text) { ask(text, MsgIcon::Error, MsgButtons::Ok); }
int AskOkCancel(const QString& text) { return ask(text, MsgIcon::Question, MsgButtons::OkCancel); }
int AskYesNo(const QString& text) { return ask(text, MsgIcon::Information, MsgButtons::YesNo); }
int AskInfoOkCancel(const QString& text) { return ask(text, MsgIcon::Information, MsgButtons::OkCancel); }

void InputTextDialog(const QString& caption, const QString& prompt, const QString& initialText, QString& text,
                     QChar maskChar)
{
    text = initialText;
    if (auto answer = interaction().inputText({caption, prompt, initialText, maskChar, 16})) {
        // Cut here as well, so a 20-character answer would still give 16; without an answer, text
        // stays at initialText.
        text = answer->left(16);
        answer->fill(QChar(u'\0')); // it may be a PIN: no copy left behind
    }
}

// Setting an empty function brings the plain box back.
void SetMsgUrlForm(MsgUrlForm form) { msgUrlForm() = std::move(form); }

void ShowMsgUrl(const QString& caption, const QString& line1, const QString& line2, const QString& url)
{
    if (msgUrlForm())
        msgUrlForm()(caption, line1, line2, url);
    else
        interaction().message({caption, line1 + u'\n' + line2 + QStringLiteral("：") + url, MsgIcon::Information,
                               MsgButtons::Ok});
}
