/*
 * Turns the text of a script into a list of checked commands and holds the help text of the verbs.
 * ParseScript goes through the text line by line, takes the verb off the front and shapes the rest
 * into the Args that verb calls for; ParseGrid does the same for the grid actions. A bad line ends
 * the parse with an EScriptError carrying its number, so a script with an error in it yields no
 * commands at all. TScriptRunner indexes Args without checking their size, so the shapes built
 * here must stay in step with its Execute, Grid and Expect.
 */
#include "apps/zovhost/Script.h"
#include "host/driver/ToolDriver.h"

#include <charconv>
#include <sstream>

namespace zovhost {

namespace {

// Nothing links this text to the parser: a verb added or changed in ParseScript needs its line
// changed here by hand.
const char* const Verbs = R"(  open <export> [parameter text]     call a toolbox export of the module
  click <control> [x y]              press and release the left button on the control (at x y of its client area)
  text <control> <value>             click the control, select its text and type the value
  key <control> <key>                press a key in the control (Enter, Esc, Tab, F2, A, Ctrl+A, Shift+Tab, ...)
  check <control> [on|off]           click a check box or radio button until it is checked (default) or not
  choose <combo> <item text>         drop a combo box's list down and click the item
  menu <item caption>                click an item of the open popup menu
  paste <text>                       put the text on the clipboard and press Ctrl+V in the focused control
  grid <tree> select <row>           click a row: "#0" is the first row showing, other text the text of a cell
  grid <tree> check <row>            click the row's check box
  grid <tree> header <column>        click a header column, given by index or caption
  grid <tree> dblclick <row> [col]   double-click a row, or one of its cells
  grid <tree> edit <row> <col> <text>  edit a cell in place as a user does, ending with Enter
  expect <control> <text>            the control's caption or text must be the text; for a tree "rows N", or
                                     "cell <row> <col> <text>" for one of its cells
  dump                               list the controls of the topmost window: name, class, text, state
  answer <button or number>          queue the user's answer to the next question
  file <path>                        queue the path for the next file or folder dialog (empty: cancel); several
                                     files for a multi-select dialog as one text "a.xls|b.xls"; a save dialog's
                                     "replace it?" question takes an answer as any question does
  wait [ms]                          let the main thread run its messages and timers (default 200 ms)
  snap <file.png>                    save the tool page, with its open dialogs and popups, as a picture
  close                              close the topmost window (a dialog, else the tool) as its close button does
)";

// The carriage return counts as a blank because getline leaves it at the end of a line in a file
// with CRLF ends. A text of blanks alone gives an empty string.
std::string Trim(const std::string& s) {
    const char* blanks = " \t\r";
    std::string::size_type b = s.find_first_not_of(blanks);
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(blanks) - b + 1);
}

// The first word of text, and text after it.
std::string TakeWord(std::string& text) {
    // Trimmed first so that leading blanks cannot yield an empty word: an empty result means that
    // no word was left.
    text = Trim(text);
    std::string::size_type end = text.find_first_of(" \t");
    std::string word = text.substr(0, end);
    // The remainder keeps its inner blanks: from "text edtName Ann  Lee" two calls take "text" and
    // "edtName" and leave "Ann  Lee". There is no quoting, so a word taken this way cannot hold a
    // blank.
    text = end == std::string::npos ? std::string() : Trim(text.substr(end));
    return word;
}

[[noreturn]] void Fail(int line, const std::string& why) {
    throw EScriptError("script line " + std::to_string(line) + ": " + why);
}

// The whole text must be a number: "12px" is refused, as are an empty text, a leading plus and a
// value too large for int. A minus sign is accepted, so wait checks its range itself. A false
// answer may still have changed value: "12px" leaves 12 in it.
bool ParseInt(const std::string& text, int& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// The size test comes first because the subtraction would wrap around for a text shorter than the
// ending.
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

void ParseGrid(TScriptCommand& c, std::string rest) {
    const std::string tree = TakeWord(rest);
    const std::string action = TakeWord(rest);
    if (tree.empty() || action.empty())
        Fail(c.Line, "grid needs a tree and select, check, header, dblclick or edit");
    c.Args = {tree, action};
    if (action == "select" || action == "check" || action == "header") {
        if (rest.empty())
            Fail(c.Line, "grid " + action + " needs a " + (action == "header" ? "column" : "row"));
        // The whole remainder is one argument, so the row's text or the column's caption may hold
        // blanks here, unlike the row and column of dblclick and edit.
        c.Args.push_back(rest);
    } else if (action == "dblclick") {
        const std::string row = TakeWord(rest);
        const std::string column = TakeWord(rest);
        if (row.empty() || !rest.empty())
            Fail(c.Line, "grid dblclick needs a row and may name a column");
        // The column is stored even when it is empty, so that the runner can read the fourth
        // argument in either case.
        c.Args.insert(c.Args.end(), {row, column});
    } else if (action == "edit") {
        const std::string row = TakeWord(rest);
        const std::string column = TakeWord(rest);
        // Testing the column covers the row too, since words are taken in order and a column is
        // there only after a row. An empty text is let through.
        if (column.empty())
            Fail(c.Line, "grid edit needs a row, a column and the text");
        c.Args.insert(c.Args.end(), {row, column, rest});
    } else {
        Fail(c.Line, "grid does select, check, header, dblclick or edit, not " + action);
    }
}

} // namespace

std::string ScriptVerbs() {
    return Verbs;
}

std::vector<TScriptCommand> ParseScript(std::string text) {
    // Left in place, the mark would stick to the first word of the script and make its verb
    // unknown.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        text.erase(0, 3);
    std::vector<TScriptCommand> commands;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Blank and comment lines count as well, so the number in a message is the one an editor
        // shows.
        ++lineNo;
        std::string rest = Trim(raw);
        if (rest.empty() || rest[0] == '#')
            continue;
        TScriptCommand c;
        c.Line = lineNo;
        c.Verb = TakeWord(rest);
        if (c.Verb == "open" || c.Verb == "text" || c.Verb == "key" || c.Verb == "expect" || c.Verb == "choose") {
            std::string first = TakeWord(rest);
            if (first.empty())
                Fail(lineNo, c.Verb + " needs " + (c.Verb == "open" ? "an export name" : "a control"));
            // The remainder may stay empty for open, text and expect; choose and key refuse that
            // below.
            c.Args = {first, rest};
            if (c.Verb == "choose" && rest.empty())
                Fail(lineNo, "choose needs a combo box and the text of an item");
            if (c.Verb == "key") {
                if (rest.empty())
                    Fail(lineNo, "key needs a control and a key");
                try {
                    // Parsed only to find a bad key before the script starts: the result is
                    // dropped and the runner parses the key again. The driver's error is raised
                    // anew as EScriptError to gain the line number.
                    host::ParseKey(rest);
                } catch (const host::EDriverError& e) {
                    Fail(lineNo, e.what());
                }
            }
        } else if (c.Verb == "click") {
            std::string control = TakeWord(rest);
            std::string x = TakeWord(rest), y = TakeWord(rest);
            int ignored = 0;
            // A point is two numbers or none: "click btn 5" leaves y empty, which ParseInt
            // refuses. A word after y stays in rest and is refused too.
            if (control.empty() || !rest.empty() || (!x.empty() && (!ParseInt(x, ignored) || !ParseInt(y, ignored))))
                Fail(lineNo, "click needs a control and may give a point x y");
            c.Args = {control, x, y};
        } else if (c.Verb == "check") {
            std::string control = TakeWord(rest);
            std::string state = TakeWord(rest);
            if (control.empty() || !rest.empty() || (!state.empty() && state != "on" && state != "off"))
                Fail(lineNo, "check needs a control and may say on or off");
            c.Args = {control, state.empty() ? "on" : state};
        } else if (c.Verb == "menu" || c.Verb == "paste") {
            if (rest.empty())
                Fail(lineNo, c.Verb + (c.Verb == "menu" ? " needs the caption of an item" : " needs a text"));
            c.Args = {rest};
        } else if (c.Verb == "snap") {
            std::string file = TakeWord(rest);
            if (file.empty() || !rest.empty())
                Fail(lineNo, "snap needs exactly one file name");
            // Tested apart only for the clearer message; a mixed spelling such as ".Png" falls to
            // the next test.
            if (EndsWith(file, ".PNG"))
                Fail(lineNo, "snap " + file + ": use lower-case .png");
            if (!EndsWith(file, ".png"))
                Fail(lineNo, "snap " + file + ": a snapshot is a .png file");
            c.Args = {file};
        } else if (c.Verb == "grid") {
            ParseGrid(c, rest);
        } else if (c.Verb == "answer") {
            if (rest.empty())
                Fail(lineNo, "answer needs a button caption or number");
            c.Args = {rest};
        } else if (c.Verb == "file") {
            c.Args = {rest};
        } else if (c.Verb == "wait") {
            int ms = 200;
            if (!rest.empty() && (!ParseInt(rest, ms) || ms < 0 || ms > 60000))
                Fail(lineNo, "wait takes milliseconds from 0 to 60000");
            // Written back as plain digits, so "wait 007" hands over "7" and the runner's stoi
            // cannot fail on it.
            c.Args = {std::to_string(ms)};
        } else if (c.Verb == "close" || c.Verb == "dump") {
            if (!rest.empty())
                Fail(lineNo, c.Verb + " takes nothing");
        } else {
            Fail(lineNo, "unknown command " + c.Verb);
        }
        commands.push_back(std::move(c));
    }
    return commands;
}

} // namespace zovhost
