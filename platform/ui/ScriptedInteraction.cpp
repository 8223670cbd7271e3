/*
 * Plays the user from a queue of prepared steps. The expect methods append a step and return the
 * object, so that a script can be chained; the interaction calls take steps from the front through
 * one shared function and return the stored answer. A call that does not fit is noted as a failure
 * and gets a refusing or neutral answer, so the code under test runs on. Several calls also record
 * what they were asked, before matching, so that unexpected ones show up there too. Failures
 * should be read at the end, since steps still queued count as unmet.
 */
#include "ScriptedInteraction.h"

namespace zkw::ui {

namespace {

// Indexed by the numeric value of Kind, so the names must stay in the order of its enumerators.
const char* kindName(int k)
{
    static const char* names[] = {"message", "input", "file dialog", "link", "modal form", "report"};
    return names[k];
}

class ScriptedProgress : public Progress {
public:
    // The texts go straight into the list of the ScriptedInteraction that made this object, held
    // by reference, so the object must not outlive it. The cancel flag is a copy: a later
    // setCancelProgress() affects progress windows begun after it.
    ScriptedProgress(QStringList& texts, bool cancel) : texts_(texts), cancel_(cancel) {}
    void setRange(int, int) override {}
    void setValue(int) override {}
    void setText(const QString& text) override { texts_.append(text); }
    bool wasCanceled() const override { return cancel_; }

private:
    QStringList& texts_;
    bool cancel_;
};

} // namespace

ScriptedInteraction& ScriptedInteraction::expectMessage(const QString& text, int answer,
                                                        std::optional<MsgIcon> icon,
                                                        std::optional<MsgButtons> buttons)
{
    queue_.push_back({.kind = Kind::Message, .text = text, .answer = answer, .icon = icon, .buttons = buttons});
    return *this;
}

ScriptedInteraction& ScriptedInteraction::expectInput(std::optional<QString> answer, const QString& prompt)
{
    // An answer of std::nullopt plays a cancelled dialog; an empty string plays an accepted empty
    // line.
    queue_.push_back({.kind = Kind::Input, .text = prompt, .input = std::move(answer)});
    return *this;
}

ScriptedInteraction& ScriptedInteraction::expectFileDialog(QStringList answer, std::optional<FileDialogKind> kind)
{
    queue_.push_back({.kind = Kind::File, .files = std::move(answer), .fileKind = kind});
    return *this;
}

ScriptedInteraction& ScriptedInteraction::expectOpenUrl(bool answer)
{
    queue_.push_back({.kind = Kind::Url, .answer = answer ? 1 : 0});
    return *this;
}

ScriptedInteraction& ScriptedInteraction::expectModal(std::function<int(QDialog*)> handler)
{
    queue_.push_back({.kind = Kind::Modal, .modal = std::move(handler)});
    return *this;
}

ScriptedInteraction& ScriptedInteraction::expectReport(const QString& templateName, bool printed)
{
    queue_.push_back({.kind = Kind::Report, .text = templateName, .answer = printed ? 1 : 0});
    return *this;
}

// Looks at the front step alone and does not search further back. On a mismatch the step stays
// queued for a later call: with a message and then an input queued, an input asked first fails,
// and the message asked next still matches.
std::optional<ScriptedInteraction::Step> ScriptedInteraction::take(Kind kind, const QString& what)
{
    if (queue_.empty()) {
        failures_.append(QStringLiteral("unexpected %1: %2").arg(QLatin1String(kindName(int(kind))), what));
        return std::nullopt;
    }
    // Copied, because pop_front() destroys the element while the caller still needs its answer.
    Step s = queue_.front();
    if (s.kind != kind) {
        failures_.append(QStringLiteral("expected %1 \"%2\" but got %3: %4")
                             .arg(QLatin1String(kindName(int(s.kind))), s.text,
                                  QLatin1String(kindName(int(kind))), what));
        return std::nullopt;
    }
    queue_.pop_front();
    return s;
}

int ScriptedInteraction::message(const MessageRequest& request)
{
    messages_.append(request);
    // The refusal for the case that nothing fits. A message with a sole OK button has nothing to
    // refuse and gets IDOK below.
    const int refusal = request.buttons == MsgButtons::YesNo ? IDNO : IDCANCEL;
    auto s = take(Kind::Message, request.text);
    if (!s)
        return request.buttons == MsgButtons::Ok ? IDOK : refusal;
    // A wrong text, icon or buttons is noted, but the step is used up and its answer returned, so
    // one difference does not throw the following steps out of line.
    if (!s->text.isEmpty() && s->text != request.text)
        failures_.append(QStringLiteral("message text \"%1\", expected \"%2\"").arg(request.text, s->text));
    if (s->icon && *s->icon != request.icon)
        failures_.append(QStringLiteral("message \"%1\" has another icon").arg(request.text));
    if (s->buttons && *s->buttons != request.buttons)
        failures_.append(QStringLiteral("message \"%1\" has other buttons").arg(request.text));
    return s->answer;
}

std::optional<QString> ScriptedInteraction::inputText(const InputRequest& request)
{
    inputs_.append(request);
    auto s = take(Kind::Input, request.prompt);
    if (!s)
        return std::nullopt;
    if (!s->text.isEmpty() && s->text != request.prompt)
        failures_.append(QStringLiteral("input prompt \"%1\", expected \"%2\"").arg(request.prompt, s->text));
    return s->input;
}

QStringList ScriptedInteraction::fileDialog(const FileDialogRequest& request)
{
    auto s = take(Kind::File, request.caption);
    if (!s)
        return {};
    if (s->fileKind && *s->fileKind != request.kind)
        failures_.append(QStringLiteral("file dialog \"%1\" of another kind").arg(request.caption));
    return s->files;
}

bool ScriptedInteraction::openUrl(const QUrl& url)
{
    urls_.append(url);
    auto s = take(Kind::Url, url.toString());
    // True needs both a matching step and a positive answer; an unexpected link counts as not
    // opened.
    return s && s->answer != 0;
}

std::unique_ptr<Progress> ScriptedInteraction::beginProgress(const QString&, const QString& text, int)
{
    progressTexts_.append(text);
    return std::make_unique<ScriptedProgress>(progressTexts_, cancelProgress_);
}

int ScriptedInteraction::runModal(QDialog* dialog)
{
    auto s = take(Kind::Modal, QStringLiteral("dialog"));
    if (!s)
        return 0;
    // The dialog is not executed here. The handler gets it, can fill in fields or press buttons,
    // and its return value stands for the result of exec(). Without a handler the result is 0, as
    // for a rejected dialog.
    return s->modal ? s->modal(dialog) : 0;
}

bool ScriptedInteraction::previewReport(ReportPreview& report)
{
    // The report's contents are stored as values, so a test can examine them after the report
    // object is gone.
    reports_.append({report.templateName(), report.variables(), report.dataSources(), report.pageCount()});
    auto s = take(Kind::Report, report.templateName());
    if (!s)
        return false;
    if (!s->text.isEmpty() && s->text != report.templateName())
        failures_.append(QStringLiteral("report \"%1\", expected \"%2\"").arg(report.templateName(), s->text));
    return s->answer != 0;
}

QStringList ScriptedInteraction::failures() const
{
    QStringList all = failures_;
    // Steps left over are added to a copy, so calling this changes nothing and it can be called
    // again.
    for (const Step& s : queue_)
        all.append(QStringLiteral("expected %1 \"%2\" never came").arg(QLatin1String(kindName(int(s.kind))), s.text));
    return all;
}

} // namespace zkw::ui
