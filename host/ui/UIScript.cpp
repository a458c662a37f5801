#include "host/ui/UIScript.h"

#include "platform/rtl/Strings.h"

namespace host {

std::vector<std::string> SplitButtons(const std::string& buttons) {
    std::vector<std::string> result;
    std::size_t start = 0;
    while (start <= buttons.size()) {
        std::size_t end = buttons.find(';', start);
        if (end == std::string::npos)
            end = buttons.size();
        std::string button = rtl::Trim(buttons.substr(start, end - start));
        if (!button.empty())
            result.push_back(button);
        start = end + 1;
    }
    if (result.empty())
        result.push_back("确定");
    return result;
}

void TUIScript::PushAnswer(const std::string& answer) {
    std::lock_guard lock(FLock);
    FAnswers.push_back(answer);
}

std::size_t TUIScript::PendingAnswers() const {
    std::lock_guard lock(FLock);
    return FAnswers.size();
}

std::vector<TUILine> TUIScript::Transcript() const {
    std::lock_guard lock(FLock);
    return FLines;
}

std::string TUIScript::TranscriptText() const {
    std::lock_guard lock(FLock);
    std::string out;
    for (const TUILine& line : FLines) {
        out += line.Kind;
        if (!line.Caption.empty())
            out += " [" + line.Caption + "]";
        if (!line.Text.empty())
            out += " " + line.Text;
        if (!line.Buttons.empty())
            out += " {" + line.Buttons + "}";
        if (line.Source != TUIAnswerSource::Fixed)
            out += " -> " + line.AnswerText;
        if (line.Source == TUIAnswerSource::Default)
            out += " (no answer queued)";
        else if (line.Source == TUIAnswerSource::Invalid)
            out += " (answer names no button)";
        else if (line.Source == TUIAnswerSource::Desk)
            out += " (chosen at the desk)";
        out += "\n";
    }
    return out;
}

void TUIScript::Clear() {
    std::lock_guard lock(FLock);
    FAnswers.clear();
    FLines.clear();
}

void TUIScript::SetDesk(TDesk desk) {
    std::lock_guard lock(FLock);
    FDesk = std::move(desk);
    FDeskThread = std::this_thread::get_id();
}

TUIScript::TDesk TUIScript::DeskHere() const {
    return FDesk && FDeskThread == std::this_thread::get_id() ? FDesk : TDesk();
}

int32_t TUIScript::Choose(const std::string& kind, const std::string& caption, const std::string& text,
                          const std::string& buttons) {
    std::vector<std::string> names = SplitButtons(buttons);
    const int32_t count = static_cast<int32_t>(names.size());
    std::unique_lock lock(FLock);
    TUILine line{kind, caption, text, buttons, count, names.back(), TUIAnswerSource::Default};
    if (!FAnswers.empty()) {
        std::string answer = rtl::Trim(FAnswers.front());
        FAnswers.pop_front();
        int32_t number = 0;
        int32_t chosen = 0;
        if (rtl::TryStrToInt(answer, number) && number >= 1 && number <= count)
            chosen = number;
        for (int32_t i = 0; i < count && chosen == 0; ++i)
            if (names[i] == answer)
                chosen = i + 1;
        if (chosen > 0) {
            line.Answer = chosen;
            line.AnswerText = names[chosen - 1];
            line.Source = TUIAnswerSource::Queue;
        } else {
            line.Source = TUIAnswerSource::Invalid;
        }
    } else if (TDesk desk = DeskHere()) {
        // The desk's dialog runs a message loop that may ask again: the lock is not held meanwhile.
        lock.unlock();
        const int32_t chosen = desk(kind, caption, text, names);
        lock.lock();
        line.Answer = chosen >= 1 && chosen <= count ? chosen : count;
        line.AnswerText = names[line.Answer - 1];
        line.Source = TUIAnswerSource::Desk;
    }
    FLines.push_back(line);
    return line.Answer;
}

bool TUIScript::ChoosePath(const std::string& kind, const std::string& caption, const std::string& text,
                           std::string& path) {
    std::lock_guard lock(FLock);
    TUILine line{kind, caption, text, "", 0, "", TUIAnswerSource::Default};
    if (!FAnswers.empty()) {
        line.AnswerText = FAnswers.front();
        FAnswers.pop_front();
        line.Answer = line.AnswerText.empty() ? 0 : 1;
        line.Source = TUIAnswerSource::Queue;
    }
    FLines.push_back(line);
    if (line.Answer == 0)
        return false;
    path = line.AnswerText;
    return true;
}

void TUIScript::Record(const std::string& kind, const std::string& caption, const std::string& text) {
    std::unique_lock lock(FLock);
    FLines.push_back({kind, caption, text, "", 1, "", TUIAnswerSource::Fixed});
    if (kind != "Info" && kind != "Warning" && kind != "Error")
        return;
    if (TDesk desk = DeskHere()) {
        lock.unlock();
        desk(kind, caption, text, {"确定"});
    }
}

TUIScript& UIScript() {
    static TUIScript script;
    return script;
}

} // namespace host
