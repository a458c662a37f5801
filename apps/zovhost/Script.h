#pragma once
// The command-line host's scripts: one command a line, '#' starts a comment line; a UTF-8 byte-order mark at the
// start is dropped. Controls are named as `dump` lists them (a dotted path where a child form holds one).
// The verbs and their arguments are listed by ScriptVerbs (zovhost --help prints them).
//
// A command that opens a modal dialog waits inside it: the commands after it run in the dialog's message loop
// until one ends the dialog; a dialog still open when the script ends is cancelled and counts as a failure.

#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

namespace zovhost {

class THostSession;

struct TScriptCommand {
    int Line = 0;
    std::string Verb;
    // For open, text, key, expect, choose, menu, paste, answer and file the last argument is the rest of the line;
    // for grid the first two are the tree and the action; check has its state, "on" when none is given.
    std::vector<std::string> Args;
};

struct EScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The verbs with their arguments, one a line, for help texts.
std::string ScriptVerbs();
// Raises EScriptError naming the line for an unknown verb, missing arguments, an unknown key or an odd snapshot
// name.
std::vector<TScriptCommand> ParseScript(std::string text);
// Runs the commands in order, printing each; answers the number of commands that could not be carried out.
int RunScript(THostSession& session, const std::vector<TScriptCommand>& commands, std::ostream& out);

} // namespace zovhost
