// Input from the desk window: points of the picture taken back to the windows shown there, keys and typed text.

#include "host/driver/DeskInput.h"

#include "platform/vcl/Edits.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Keys.h"
#include "platform/win/Keyboard.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A form drawn at (100, 50) of the picture, holding a panel and an edit; the rest of the picture shows nothing.
class DeskInput : public ::testing::Test {
public:
    void SetUp() override {
        form = std::make_unique<vcl::TForm>(nullptr);
        form->SetName("frmTool");
        form->SetBorderStyle(vcl::bsNone);
        form->SetBounds(0, 0, 300, 200);
        panel = new vcl::TPanel(form.get());
        panel->SetParent(form.get());
        panel->SetBounds(10, 10, 100, 40);
        panel->OnMouseDown = [this](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int32_t x, int32_t y) {
            events.push_back("down " + std::to_string(x) + " " + std::to_string(y));
        };
        panel->OnMouseUp = [this](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int32_t x, int32_t y) {
            events.push_back("up " + std::to_string(x) + " " + std::to_string(y));
        };
        panel->OnDblClick = [this](vcl::TObject*) { events.push_back("double"); };
        edit = new vcl::TEdit(form.get());
        edit->SetParent(form.get());
        edit->SetBounds(10, 100, 200, 24);
        form->Show();
    }
    void TearDown() override { win::ResetKeyStates(); }

    host::TDeskInput Input() {
        return host::TDeskInput(
            [this](gdi::TPoint p) {
                const bool inside = p.X >= 100 && p.Y >= 50 && p.X < 400 && p.Y < 250;
                return inside ? host::TPlacedWindow{form.get(), 100, 50} : host::TPlacedWindow{};
            },
            [this] { return form.get(); });
    }
    void Click(host::TDeskInput& input, gdi::TPoint p) {
        input.MouseMove(p);
        input.MouseDown(p, host::TDeskButton::Left, false);
        input.MouseUp(p, host::TDeskButton::Left);
    }
    void Stroke(host::TDeskInput& input, std::vector<uint16_t> keys) {
        for (uint16_t k : keys)
            input.KeyDown(k);
        for (auto k = keys.rbegin(); k != keys.rend(); ++k)
            input.KeyUp(*k);
    }

    std::unique_ptr<vcl::TForm> form;
    vcl::TPanel* panel = nullptr;
    vcl::TEdit* edit = nullptr;
    std::vector<std::string> events;
};

TEST_F(DeskInput, APictureClickReachesTheControlThereInItsOwnCoordinates) {
    host::TDeskInput input = Input();
    Click(input, {100 + 10 + 5, 50 + 10 + 7});
    EXPECT_EQ(events, (std::vector<std::string>{"down 5 7", "up 5 7"}));
    // Outside the form nothing is hit: nothing happens.
    Click(input, {20, 20});
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(DeskInput, TheWindowPressedOnKeepsTheMouseUntilTheButtonIsUp) {
    host::TDeskInput input = Input();
    input.MouseDown({115, 65}, host::TDeskButton::Left, false);
    // Released far outside the form, over nothing of the picture: the panel still hears it, in its coordinates.
    input.MouseMove({500, 400});
    input.MouseUp({500, 400}, host::TDeskButton::Left);
    EXPECT_EQ(events, (std::vector<std::string>{"down 5 5", "up 390 340"}));
    // A release whose press the window never saw goes nowhere.
    input.MouseUp({115, 65}, host::TDeskButton::Left);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(DeskInput, TheSecondPressOfADoubleClickIsTheDoubleClick) {
    host::TDeskInput input = Input();
    Click(input, {115, 65});
    input.MouseDown({115, 65}, host::TDeskButton::Left, true);
    input.MouseUp({115, 65}, host::TDeskButton::Left);
    EXPECT_NE(std::find(events.begin(), events.end(), "double"), events.end());
}

TEST_F(DeskInput, TypedTextAndEditingKeysReachTheFocusedEdit) {
    host::TDeskInput input = Input();
    Click(input, {100 + 50, 50 + 110});
    ASSERT_TRUE(edit->Focused());
    input.Text("张三 A1");
    EXPECT_EQ(edit->Text(), "张三 A1");
    Stroke(input, {vcl::VK_BACK});
    EXPECT_EQ(edit->Text(), "张三 A");
    // Ctrl+A selects all (its control character), and what the keyboard typed meanwhile is no text: Ctrl is held.
    input.KeyDown(vcl::VK_CONTROL);
    input.KeyDown('A');
    input.Text("a");
    input.KeyUp('A');
    input.KeyUp(vcl::VK_CONTROL);
    EXPECT_EQ(edit->Text(), "张三 A");
    EXPECT_EQ(win::GetKeyState(vcl::VK_CONTROL), 0);
    input.Text("李");
    EXPECT_EQ(edit->Text(), "李");
}

TEST_F(DeskInput, LosingTheKeyboardReleasesHeldKeysAndTheCapture) {
    host::TDeskInput input = Input();
    input.KeyDown(vcl::VK_SHIFT);
    input.MouseDown({115, 65}, host::TDeskButton::Left, false);
    input.Deactivate();
    EXPECT_EQ(win::GetKeyState(vcl::VK_SHIFT), 0);
    input.MouseUp({500, 400}, host::TDeskButton::Left);
    EXPECT_EQ(events, (std::vector<std::string>{"down 5 5"}));
}

} // namespace
