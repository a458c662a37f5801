/*
 * Plays the parsed commands against the session as a user would: a command is echoed, carried out
 * through the host drivers and, if it fails, reported and counted while the script goes on.
 * TCommandLoop hands out the indexes, and Run gives back the count. While a command waits in a
 * modal dialog, later ones run inside it, so RunCommand can be active several times at once. The
 * only state that changes is therefore the failure count, and windows are looked up afresh for
 * each command.
 */
#include "apps/zovhost/HostSession.h"
#include "apps/zovhost/Script.h"
#include "host/driver/CommandLoop.h"
#include "host/driver/ControlDriver.h"
#include "host/driver/GridDriver.h"
#include "host/driver/ToolDriver.h"
#include "host/ui/UIScript.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/Forms.h"
#include "platform/vtree/VirtualTrees.h"

#include <ostream>
#include <sstream>

namespace zovhost {

namespace {

// Its text already names the line and the kind of failure, so RunCommand prints it as it stands.
struct ECommandFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string FormName(const vcl::TCustomForm& form) {
    return "\"" + form.Caption() + "\" (" + form.ClassName() + ")";
}

class TScriptRunner {
public:
    TScriptRunner(THostSession& session, const std::vector<TScriptCommand>& commands, std::ostream& out)
        : FSession(session), FCommands(commands), FOut(out) {}

    int Run() {
        // The callbacks capture this; the loop is local to Run, so it ends before the runner does.
        // The second one adds a failure for each dialog it is called for, apart from those
        // RunCommand counts.
        host::TCommandLoop loop(
            FCommands.size(), [this](std::size_t index) { RunCommand(FCommands[index]); },
            [this](std::size_t index, vcl::TCustomForm& dialog) {
                ++FFailed;
                FOut << "  not done (line " << FCommands[index].Line << "): the dialog " << FormName(dialog)
                     << " was still open when the script ended: cancelled\n";
            },
            &Interrupted);
        loop.Run();
        // Next() below the size means that the loop stopped early. The commands left over are
        // announced but not added to the failures.
        if (loop.Next() < FCommands.size())
            FOut << "interrupted: the commands from line " << FCommands[loop.Next()].Line << " on are not run\n";
        return FFailed;
    }

private:
    void RunCommand(const TScriptCommand& c) {
        FOut << "> " << c.Verb;
        // The parser fills optional arguments with empty strings: "click btn" is held as three
        // arguments, and skipping the empty ones echoes it without trailing blanks.
        for (const std::string& a : c.Args)
            if (!a.empty())
                FOut << " " << a;
        FOut << "\n";
        // Caught within the single command, so that its error does not unwind through a dialog's
        // loop into the command that opened the dialog. ECommandFailed is caught first because the
        // handler for its base would put a second prefix on the text.
        try {
            Execute(c);
        } catch (const ECommandFailed& e) {
            ++FFailed;
            FOut << "  " << e.what() << "\n";
        } catch (const std::exception& e) {
            ++FFailed;
            FOut << "  not done (line " << c.Line << "): " << e.what() << "\n";
        }
        // Reached after a failed command as well. For one that waits in a dialog it comes only
        // after the commands run inside that dialog.
        FSession.Flush();
    }

    // Asked anew each time, because an earlier command may have opened or closed a window. Finding
    // none fails the command, not the script.
    vcl::TCustomForm& Top() {
        vcl::TCustomForm* form = FSession.TopForm();
        if (!form)
            throw std::runtime_error("no tool window is open");
        return *form;
    }

    vcl::TControl& Control(const std::string& path) { return host::FindControl(Top(), path); }

    vt::TBaseVirtualTree& Tree(const std::string& path) {
        vcl::TControl& control = Control(path);
        auto* tree = dynamic_cast<vt::TBaseVirtualTree*>(&control);
        if (!tree)
            throw std::runtime_error(path + " is no tree but a " + control.ClassName());
        return *tree;
    }

    vcl::TCustomComboBox& Combo(const std::string& path) {
        vcl::TControl& control = Control(path);
        auto* combo = dynamic_cast<vcl::TCustomComboBox*>(&control);
        if (!combo)
            throw std::runtime_error(path + " is no combo box but a " + control.ClassName());
        return *combo;
    }

    // The messages that the input left queued (a form's release, a tree's ended editor) are handled as the
    // host's loop would handle them next.
    void AfterInput() { vcl::Application().ProcessMessages(); }

    // There is no final else because ParseScript has already refused other verbs. Branches that
    // send input to a control end with AfterInput, so that the next command meets the settled
    // state; expect and dump only read and do without it.
    void Execute(const TScriptCommand& c) {
        const std::vector<std::string>& a = c.Args;
        if (c.Verb == "open") {
            if (!FSession.OpenTool(a[0], a[1]))
                throw ECommandFailed("not done (line " + std::to_string(c.Line) + "): no such export");
        } else if (c.Verb == "click") {
            std::optional<gdi::TPoint> at;
            // The parser stored both coordinates or neither and has read them as int, so testing x
            // is enough and stoi does not throw.
            if (!a[1].empty())
                at = gdi::TPoint{std::stoi(a[1]), std::stoi(a[2])};
            host::ClickControl(Control(a[0]), at);
            AfterInput();
        } else if (c.Verb == "text") {
            host::TypeText(Control(a[0]), a[1]);
            AfterInput();
        } else if (c.Verb == "key") {
            host::PressKey(Control(a[0]), host::ParseKey(a[1]));
            AfterInput();
        } else if (c.Verb == "check") {
            const bool on = a[1] == "on";
            // False means that the control had this state before. The script asks for a state, not
            // for a click, so this is noted and not counted as a failure.
            if (!host::CheckControl(Control(a[0]), on))
                FOut << "  " << a[0] << " is " << (on ? "checked" : "unchecked") << " already: nothing done\n";
            AfterInput();
        } else if (c.Verb == "choose") {
            host::ChooseItem(Combo(a[0]), a[1]);
            AfterInput();
        } else if (c.Verb == "menu") {
            host::ChooseMenuItem(a[0]);
            AfterInput();
        } else if (c.Verb == "paste") {
            host::PasteText(Top(), a[0]);
            AfterInput();
        } else if (c.Verb == "grid") {
            Grid(c);
            AfterInput();
        } else if (c.Verb == "expect") {
            Expect(c);
        } else if (c.Verb == "dump") {
            vcl::TCustomForm& form = Top();
            FOut << "  the controls of " << FormName(form) << ":\n";
            host::DumpControls(form, FOut);
        } else if (c.Verb == "answer" || c.Verb == "file") {
            // Both verbs feed one queue, so they must be written in the order in which the tool
            // will ask: the file first, then the answer to a save dialog's question.
            host::UIScript().PushAnswer(a[0]);
            FOut << "  queued for the next " << (c.Verb == "answer" ? "question" : "file dialog") << "\n";
        } else if (c.Verb == "wait") {
            FSession.Wait(std::stoi(a[0]));
        } else if (c.Verb == "snap") {
            std::filesystem::path file = FSession.Snap(a[0]);
            FOut << "  snapshot " << file.string()
                 << (FSession.ToolWindowOpen() ? "\n" : " (the host frame only: no tool window is open)\n");
        } else if (c.Verb == "close") {
            Close(c);
        }
    }

    void Grid(const TScriptCommand& c) {
        const std::vector<std::string>& a = c.Args;
        // The chain below ends in edit without testing for it, as ParseGrid lets no other action
        // through.
        vt::TBaseVirtualTree& tree = Tree(a[0]);
        if (a[1] == "select")
            host::GridSelect(tree, a[2]);
        else if (a[1] == "check")
            host::GridCheck(tree, a[2]);
        else if (a[1] == "header")
            host::GridHeader(tree, a[2]);
        else if (a[1] == "dblclick")
            host::GridDoubleClick(tree, a[2], a[3]);
        else
            host::GridEdit(tree, a[2], a[3], a[4]);
    }

    void Expect(const TScriptCommand& c) {
        vcl::TControl& control = Control(c.Args[0]);
        std::string expected = c.Args[1];
        std::string actual;
        auto* tree = dynamic_cast<vt::TBaseVirtualTree*>(&control);
        // "cell 2 Name Ann Lee" splits into row "2", column "Name" and the expected text "Ann
        // Lee", so row and column are single words here. On a control that is no tree the same
        // words are compared as plain text.
        if (tree && expected.rfind("cell ", 0) == 0) {
            std::istringstream words(expected.substr(5));
            std::string row, column;
            words >> row >> column;
            std::getline(words >> std::ws, expected);
            actual = host::GridCellText(*tree, row, column);
        } else {
            actual = host::ControlText(control);
        }
        if (actual != expected)
            throw ECommandFailed("expect failed (line " + std::to_string(c.Line) + "): " + c.Args[0] + " shows \"" +
                                 actual + "\", not \"" + expected + "\"");
        FOut << "  as expected\n";
    }

    void Close(const TScriptCommand& c) {
        // Taken before the close, which may empty the list: it decides below which test shows that
        // the window stayed open.
        std::vector<vcl::TCustomForm*> dialogs = host::OpenModalForms();
        vcl::TCustomForm* top = FSession.TopForm();
        // Having nothing to close is no failure, unlike for the verbs that go through Top().
        if (!top) {
            FOut << "  nothing to close: no tool window is open\n";
            return;
        }
        // Built before the close, so the messages need not read the form afterwards. For the
        // tool's form only the pointer is compared then.
        const std::string name = FormName(*top);
        const bool dialog = !dialogs.empty();
        FSession.CloseTopWindow();
        // A dialog ends once its loop sees the result; only a refusal leaves it open and showing.
        const bool open = dialog ? top->Visible() && top->ModalResult() == vcl::mrNone : FSession.ToolForm() == top;
        if (open)
            throw ECommandFailed("not done (line " + std::to_string(c.Line) + "): " + name +
                                 " stays open: it refused to close");
        FOut << "  closed " << name << "\n";
    }

    THostSession& FSession;
    const std::vector<TScriptCommand>& FCommands;
    std::ostream& FOut;
    int FFailed = 0;
};

} // namespace

int RunScript(THostSession& session, const std::vector<TScriptCommand>& commands, std::ostream& out) {
    return TScriptRunner(session, commands, out).Run();
}

} // namespace zovhost
