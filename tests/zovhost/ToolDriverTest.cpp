// Input as a user gives it: controls found by name, the mouse and the keyboard through the windows.

#include "host/driver/ToolDriver.h"

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Keys.h"
#include "platform/win/Keyboard.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace {

// The owner and the parent are given apart, so a panel can belong to one component and sit inside
// another. The rectangle holds edges in the parent's coordinates, not a size: {10, 10, 90, 40}
// makes a panel 80 wide and 30 high. The caller gets a plain pointer and does not delete it; the
// panel goes with its owner.
vcl::TPanel* Panel(vcl::TComponent* owner, vcl::TWinControl* parent, const std::string& name, gdi::TRect r) {
    auto* p = new vcl::TPanel(owner);
    p->SetName(name);
    p->SetParent(parent);
    p->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    return p;
}

// A tool form with a button and a child form embedded in a panel, as a guide holds its screens; both hold a
// control named btnOK.
class ToolDriver : public ::testing::Test {
public:
    // This may run more than once in a test. Assigning the new form destroys the old one with the
    // controls it owns, so pointers taken before the call are dead, and the recorded clicks start
    // empty again.
    void SetUp() override {
        clicks.clear();
        form = std::make_unique<vcl::TForm>(nullptr);
        form->SetName("frmTool");
        form->SetBounds(0, 0, 400, 300);
        btnOK = Panel(form.get(), form.get(), "btnOK", {10, 10, 90, 40});
        pnlClient = Panel(form.get(), form.get(), "pnlClient", {0, 100, 400, 300});
        // The child is owned by the form but parented to the panel, so a search or a dump must go
        // down through pnlClient to reach its controls.
        child = new vcl::TForm(form.get());
        child->SetName("frmChild");
        child->SetParent(pnlClient);
        child->SetBounds(0, 0, 400, 200);
        child->SetBorderStyle(vcl::bsNone);
        childOK = Panel(child, child, "btnOK", {20, 20, 120, 60});
        edtName = Panel(child, child, "edtName", {20, 80, 220, 100});
        child->Show();
        form->Show();
        // The handlers record only the name, so a click on either btnOK adds the same entry. The
        // pointer is captured by value because the loop variable is gone when the handler runs.
        for (vcl::TPanel* p : {btnOK, childOK, edtName})
            p->OnClick = [this, p](vcl::TObject*) { clicks.push_back(p->Name()); };
    }

    std::unique_ptr<vcl::TForm> form;
    vcl::TForm* child = nullptr;
    vcl::TPanel *btnOK = nullptr, *pnlClient = nullptr, *childOK = nullptr, *edtName = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(ToolDriver, FindsControlsByNameOrPathAndSaysWhatIsWrong) {
    EXPECT_EQ(&host::FindControl(*form, "edtName"), edtName);
    EXPECT_EQ(&host::FindControl(*form, "frmChild.btnOK"), childOK);
    EXPECT_EQ(&host::FindControl(*form, "frmTool.btnOK"), btnOK) << "the form itself holds its own btnOK";
    EXPECT_EQ(&host::FindControl(*form, "pnlClient.edtName"), edtName) << "a panel holding it may be named too";

    // The first name is refused because it fits two controls, the second because it fits none, and
    // the third because its first step names no form or panel here.
    const struct {
        const char* Path;
        const char* Message;
    } errors[] = {
        {"btnOK", "several controls answer to btnOK (btnOK, frmChild.btnOK): give the path"},
        {"btnNope", "no control btnNope on frmTool (TForm): `dump` lists the names"},
        {"frmOther.btnOK", "no control frmOther.btnOK"},
    };
    for (const auto& e : errors) {
        try {
            // The call must throw; the failure after it is reached only if a control was returned.
            host::FindControl(*form, e.Path);
            ADD_FAILURE() << e.Path;
        } catch (const host::EDriverError& error) {
            // Only a part of the text is compared, so a message may say more around it.
            EXPECT_NE(std::string(error.what()).find(e.Message), std::string::npos) << error.what();
        }
    }
}

TEST_F(ToolDriver, AClickReachesTheControlThroughTheWindowThatHoldsIt) {
    host::ClickControl(*childOK);
    // The point is counted from the control's own corner, so {2, 2} is just inside btnOK.
    host::ClickControl(*btnOK, gdi::TPoint{2, 2});
    EXPECT_EQ(clicks, (std::vector<std::string>{"btnOK", "btnOK"}));
    EXPECT_TRUE(form->HandleAllocated());
}

TEST_F(ToolDriver, WhatAUserCouldNotClickIsRefused) {
    // Arrange gets the fixture as an argument because the controls are made anew for each case.
    const struct {
        const char* Case;
        std::function<void(ToolDriver&)> Arrange;
        const char* Message;
    } cases[] = {
        {"hidden", [](ToolDriver& t) { t.childOK->Hide(); }, "btnOK is hidden"},
        {"disabled", [](ToolDriver& t) { t.childOK->SetEnabled(false); }, "btnOK is disabled"},
        {"parent disabled", [](ToolDriver& t) { t.child->SetEnabled(false); },
         "btnOK is disabled: frmChild, which holds it, is"},
        // A panel laid over the page takes the click, as the guide's front panel does.
        {"covered",
         [](ToolDriver& t) {
             // The cover has the same bounds as pnlClient and is added later, so it lies over
             // childOK, which itself stays visible and enabled.
             Panel(t.form.get(), t.form.get(), "pnlCover", {0, 100, 400, 300});
         },
         "btnOK is covered there by pnlCover (TPanel)"},
    };
    for (const auto& c : cases) {
        // A fresh form keeps one case's hidden or disabled control out of the next.
        SetUp();
        c.Arrange(*this);
        try {
            host::ClickControl(*childOK);
            ADD_FAILURE() << c.Case;
        } catch (const host::EDriverError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << c.Case << ": " << e.what();
        }
        EXPECT_TRUE(clicks.empty()) << c.Case;
    }
    // btnOK is 80 wide, so its columns run from 0 to 79 and x = 80 is the first one outside, while
    // y = 5 is within its height.
    EXPECT_THROW(host::ClickControl(*btnOK, gdi::TPoint{80, 5}), host::EDriverError) << "outside the control";
}

TEST(ToolDriverKeys, KeyNamesGiveTheKeyTheCharacterAndTheModifiers) {
    // Key is the key itself, so a letter is upper case with or without Shift. Char is what it
    // types, and 0 when it types nothing, as with F2 or Down.
    const struct {
        const char* Name;
        uint16_t Key;
        uint32_t Char;
        bool Shift, Ctrl, Alt;
    } cases[] = {
        {"Enter", vcl::VK_RETURN, '\r', false, false, false},
        {"esc", vcl::VK_ESCAPE, 0x1B, false, false, false},
        {"F2", vcl::VK_F2, 0, false, false, false},
        {"F12", 0x7B, 0, false, false, false},
        {"a", 'A', 'a', false, false, false},
        {"Shift+A", 'A', 'A', true, false, false},
        // Ctrl with a letter types its control character, as the system does: Ctrl+V is 22 (paste).
        {"Ctrl+V", 'V', 22, false, true, false},
        {"Shift+Tab", vcl::VK_TAB, '\t', true, false, false},
        {"Alt+Down", vcl::VK_DOWN, 0, false, false, true},
        {"7", '7', '7', false, false, false},
        {"Del", vcl::VK_DELETE, 0, false, false, false},
    };
    for (const auto& c : cases) {
        host::TKeyStroke k = host::ParseKey(c.Name);
        EXPECT_EQ(k.Key, c.Key) << c.Name;
        EXPECT_EQ(k.Char, c.Char) << c.Name;
        EXPECT_EQ(k.Shift, c.Shift) << c.Name;
        EXPECT_EQ(k.Ctrl, c.Ctrl) << c.Name;
        EXPECT_EQ(k.Alt, c.Alt) << c.Name;
    }
    // F0 and F13 lie just outside the accepted function keys, and Enterr shows that a name must
    // match to its end.
    for (const char* bad : {"F13", "Hyper+A", "Enterr", "F0"})
        EXPECT_THROW(host::ParseKey(bad), host::EDriverError) << bad;
}

TEST_F(ToolDriver, KeysGoThroughTheFormToTheFocusedControlWithTheirShiftState) {
    std::vector<std::string> seen;
    // With the preview on, the form's handler sees a key down before the focused control does.
    form->SetKeyPreview(true);
    form->OnKeyDown = [&](vcl::TObject*, uint16_t& key, vcl::TShiftState shift) {
        seen.push_back("form " + std::to_string(key) + (shift.Contains(vcl::ssCtrl) ? " ctrl" : ""));
    };
    edtName->OnKeyDown = [&](vcl::TObject*, uint16_t& key, vcl::TShiftState) {
        seen.push_back("edit " + std::to_string(key));
    };
    edtName->OnKeyPress = [&](vcl::TObject*, char& key) { seen.push_back("char " + std::to_string(key)); };
    // A is key 65, and with Ctrl it types 65 - 64 = 1, hence "char 1" after the two key-down
    // entries.
    host::PressKey(*edtName, host::ParseKey("Ctrl+A"));
    host::PressKey(*edtName, host::ParseKey("Enter"));
    EXPECT_EQ(seen, (std::vector<std::string>{"form 65 ctrl", "edit 65", "char 1", "form 13", "edit 13", "char 13"}));
    EXPECT_EQ(form->ActiveControl(), edtName);
    EXPECT_EQ(win::GetKeyState(vcl::VK_CONTROL), 0) << "the modifier is let go after the key";
}

TEST_F(ToolDriver, TypedTextArrivesOneCharacterAtATimeChineseAsItsLeadByte) {
    std::string bytes;
    // The byte is recorded before it is cleared, so the swallowed '-' still shows in the result.
    edtName->OnKeyPress = [&](vcl::TObject*, char& key) {
        bytes += key;
        if (key == '-')
            key = 0;
    };
    host::TypeText(*edtName, "a-中");
    EXPECT_EQ(clicks, std::vector<std::string>{"edtName"}) << "the control is clicked to focus it";
    EXPECT_EQ(form->ActiveControl(), edtName);
    // The Chinese character is three bytes in UTF-8, E4 B8 AD, but the handler is called once for
    // it, with E4.
    EXPECT_EQ(bytes, std::string("a-\xE4"));
    EXPECT_THROW(host::TypeText(*edtName, "\xE4\xB8"), host::EDriverError) << "a cut UTF-8 sequence";
}

TEST_F(ToolDriver, DumpListsEveryControlWithItsState) {
    btnOK->SetCaption("确定");
    edtName->SetEnabled(false);
    // A hidden control must still be listed, with its state in place of being left out.
    childOK->Hide();
    std::ostringstream out;
    host::DumpControls(*form, out);
    const std::string text = out.str();
    // Each level of parents indents by two more spaces: frmTool 2, btnOK 4, frmChild 6 because
    // pnlClient lies between, and its btnOK 8.
    for (const char* line :
         {"  frmTool  TForm  \"\"  enabled visible\n", "    btnOK  TPanel  \"确定\"  enabled visible\n",
          "      frmChild  TForm  \"\"  enabled visible\n", "        btnOK  TPanel  \"\"  enabled hidden\n",
          "        edtName  TPanel  \"\"  disabled visible\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

} // namespace
