#pragma once
// What the stand-in host's user answers, and what it was shown.
//
// Tests and the command-line host queue answers; every call of the UI service takes the next one when it needs
// a choice and appends a line to the transcript. A question asked with an empty queue takes its last button,
// the cautious choice (no, cancel, close), a file or folder dialog is cancelled, and the line is marked, so a
// run never waits for a user who is not there. Boxes with a single button take no answer.

#include "host/RecordOrder.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace host {

// Where a line's answer came from.
enum class TUIAnswerSource {
    Fixed,   // nothing to choose
    Queue,   // the queued answer
    Default, // the queue was empty
    Invalid, // the queued answer named no button; the last button was taken
    Desk     // the person at the desk chose
};

struct TUILine {
    std::string Kind; // "Info", "Warning", "Error", "Confirm", "YesNoCancel", "AskText", "TextResult",
                      // "ResultText", "SaveFile", "OpenFile", "Directory", "Progress", "Busy", "ProgressEnd",
                      // "WaitHint", "WaitHintEnd", "HostFunction", "Print"
    std::string Caption;
    std::string Text;
    std::string Buttons;
    int32_t Answer = 0;     // the button, 1 for the first; 1/0 for a dialog confirmed or cancelled
    std::string AnswerText; // the chosen button's caption, or the chosen path
    TUIAnswerSource Source = TUIAnswerSource::Fixed;
    uint64_t Order = NextRecordOrder();
};

class TUIScript {
public:
    // A person at a desk (the command-line host's window): shows the box and answers the button chosen, from 1.
    using TDesk = std::function<int32_t(const std::string& kind, const std::string& caption, const std::string& text,
                                        const std::vector<std::string>& buttons)>;
    // With a desk, what the queue does not answer is asked there: the questions, and the Info, Warning and Error
    // boxes are shown. Only the thread that sets it asks; other threads go on as without. Empty: no desk.
    void SetDesk(TDesk desk);

    // For a question: the button's number ("2") or its caption ("取消"). For a file or folder dialog: the path;
    // an empty text cancels (several files of the module's dialogs: host/ui/FileDialogs.h).
    void PushAnswer(const std::string& answer);
    std::size_t PendingAnswers() const;
    std::vector<TUILine> Transcript() const;
    // One line a call: "Kind [Caption] Text {Buttons} -> AnswerText", with "(no answer queued)" or
    // "(answer X names no button)" after the lines that did not take a queued answer.
    std::string TranscriptText() const;
    // Empties the queue and the transcript.
    void Clear();

    // The UI service's side. Buttons separated by ';'; answers the chosen button from 1.
    int32_t Choose(const std::string& kind, const std::string& caption, const std::string& text,
                   const std::string& buttons);
    // A dialog that answers a path; false when cancelled.
    bool ChoosePath(const std::string& kind, const std::string& caption, const std::string& text, std::string& path);
    void Record(const std::string& kind, const std::string& caption, const std::string& text);

private:
    // The desk when the calling thread may ask it; called with FLock held.
    TDesk DeskHere() const;

    mutable std::mutex FLock;
    std::deque<std::string> FAnswers;
    std::vector<TUILine> FLines;
    TDesk FDesk;
    std::thread::id FDeskThread;
};

// The stand-in host's one user.
TUIScript& UIScript();

// Buttons of a ';'-separated text; an empty text gives one button "确定".
std::vector<std::string> SplitButtons(const std::string& buttons);

} // namespace host
