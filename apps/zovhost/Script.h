#pragma once
// The command-line host's scripts: one command a line, '#' starts a comment line.
//   open <export> [parameter text]   call a toolbox export of the module
//   click <control>                  press a button of the tool window
//   text <control> <value>           type a text into an edit
//   key <control> <key>              press a key in a control
//   answer <button or number>        queue the user's answer to the next question
//   file <path>                      queue the path for the next file or folder dialog (empty: cancel);
//                                    several files for a multi-select dialog as one text "a.xls|b.xls";
//                                    a save dialog's "replace it?" question takes an answer as any question
//   wait [ms]                        let the main thread run its messages and timers (default 200 ms)
//   snap <file.png>                  save the tool's window as a picture
//   close                            close the tool window

#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

namespace zovhost {

class THostSession;

struct TScriptCommand {
    int Line = 0;
    std::string Verb;
    std::vector<std::string> Args; // for text/open the last argument is the rest of the line
};

struct EScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Raises EScriptError naming the line for an unknown verb or missing arguments.
std::vector<TScriptCommand> ParseScript(const std::string& text);
// Runs the commands in order, printing each; answers the number of commands that could not be carried out.
int RunScript(THostSession& session, const std::vector<TScriptCommand>& commands, std::ostream& out);

} // namespace zovhost
