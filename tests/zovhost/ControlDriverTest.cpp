// The standard controls as a user works them: check boxes and radio buttons clicked, a combo box's item chosen in
// its dropped list, a popup menu's item clicked, text pasted; and the dropped list in a picture of the screen.

#include "host/driver/ControlDriver.h"
#include "host/driver/PopupPicture.h"
#include "host/driver/ToolDriver.h"

#include "platform/gdi/Graphics.h"
#include "platform/vcl/ButtonControls.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Messages.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Messages.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

template <class T>
T* Place(vcl::TWinControl* parent, const std::string& name, gdi::TRect r) {
    auto* c = new T(parent);
    c->SetName(name);
    c->SetParent(parent);
    c->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    return c;
}

// A form at (100, 50) with a check box, a radio pair, a combo box of twenty items showing eight at a time, a panel
// whose right click pops a menu up (five items: a separator, a disabled one, one hidden), an edit and a button that
// takes no focus; the events are noted in order.
class ControlDriver : public ::testing::Test {
public:
    void SetUp() override {
        events.clear();
        form = std::make_unique<vcl::TForm>(nullptr);
        form->SetName("frmControls");
        form->SetBounds(100, 50, 500, 400);
        chk = Place<vcl::TCheckBox>(form.get(), "chkAll", {10, 10, 150, 30});
        rbMonth = Place<vcl::TRadioButton>(form.get(), "rbMonth", {10, 40, 150, 60});
        rbYear = Place<vcl::TRadioButton>(form.get(), "rbYear", {160, 40, 300, 60});
        cbo = Place<vcl::TComboBox>(form.get(), "cboKind", {10, 70, 160, 91});
        cbo->SetStyle(vcl::csDropDownList);
        for (int i = 0; i < 20; ++i)
            cbo->Items().Add("项目" + std::to_string(i));
        pnl = Place<vcl::TPanel>(form.get(), "pnlGrid", {10, 120, 210, 220});
        edt = Place<vcl::TEdit>(form.get(), "edtName", {10, 240, 210, 261});
        menu = new vcl::TPopupMenu(form.get());
        for (const char* caption : {"＝ ", "&Copy", "-", "不可用", "隐藏"}) {
            auto* item = new vcl::TMenuItem(form.get());
            item->SetCaption(caption);
            item->OnClick = [this, caption](vcl::TObject*) { events.push_back(std::string("menu ") + caption); };
            menu->Items()->Add(item);
        }
        menu->Items()->Items(3)->SetEnabled(false);
        menu->Items()->Items(4)->SetVisible(false);
        pnl->SetPopupMenu(menu);
        chk->OnClick = [this](vcl::TObject*) { events.push_back("chk " + std::to_string(chk->State())); };
        rbMonth->OnClick = [this](vcl::TObject*) { events.push_back("month"); };
        rbYear->OnClick = [this](vcl::TObject*) { events.push_back("year"); };
        cbo->OnChange = [this](vcl::TObject*) { events.push_back("change " + cbo->Text()); };
        form->Show();
    }

    void TearDown() override { vcl::Screen().ClosePopups(); }

    // The right button pressed and released over the panel, as a user opens its menu.
    void RightClickPanel() {
        const gdi::TPoint p = pnl->ClientToParent({50, 50}, form.get());
        const auto lp = static_cast<win::LPARAM>((static_cast<uint32_t>(p.Y) << 16) | static_cast<uint32_t>(p.X));
        win::SendMessage(form->Handle(), vcl::WM_RBUTTONDOWN, 0, lp);
        win::SendMessage(form->Handle(), vcl::WM_RBUTTONUP, 0, lp);
    }

    std::unique_ptr<vcl::TForm> form;
    vcl::TCheckBox* chk = nullptr;
    vcl::TRadioButton *rbMonth = nullptr, *rbYear = nullptr;
    vcl::TComboBox* cbo = nullptr;
    vcl::TPanel* pnl = nullptr;
    vcl::TEdit* edt = nullptr;
    vcl::TPopupMenu* menu = nullptr;
    std::vector<std::string> events;
};

void ExpectRefused(const std::function<void()>& act, const std::string& message, const std::string& what) {
    try {
        act();
        ADD_FAILURE() << what << ": not refused";
    } catch (const host::EDriverError& e) {
        EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << what << ": " << e.what();
    }
}

TEST_F(ControlDriver, CheckClicksACheckBoxThroughItsStatesToTheOneAsked) {
    const struct {
        bool AllowGrayed;
        vcl::TCheckBoxState From;
        bool On;
        bool Changed;
        std::vector<std::string> Clicks;
    } cases[] = {
        {false, vcl::cbUnchecked, true, true, {"chk 1"}},
        {false, vcl::cbChecked, false, true, {"chk 0"}},
        {false, vcl::cbChecked, true, false, {}},
        {false, vcl::cbUnchecked, false, false, {}},
        // Unchecked, grayed, checked: on from unchecked takes two clicks, off from grayed too.
        {true, vcl::cbUnchecked, true, true, {"chk 2", "chk 1"}},
        {true, vcl::cbGrayed, true, true, {"chk 1"}},
        {true, vcl::cbGrayed, false, true, {"chk 1", "chk 0"}},
    };
    for (const auto& c : cases) {
        SetUp();
        chk->SetAllowGrayed(c.AllowGrayed);
        chk->SetState(c.From);
        events.clear();
        const std::string what = std::to_string(c.From) + (c.On ? " on" : " off") + (c.AllowGrayed ? " grayed" : "");
        EXPECT_EQ(host::CheckControl(*chk, c.On), c.Changed) << what;
        EXPECT_EQ(chk->State(), c.On ? vcl::cbChecked : vcl::cbUnchecked) << what;
        EXPECT_EQ(events, c.Clicks) << what;
        EXPECT_EQ(form->ActiveControl(), c.Changed ? chk : nullptr) << what << ": a click focuses it";
    }
}

TEST_F(ControlDriver, CheckTurnsARadioButtonOnAndItsSiblingOff) {
    rbMonth->SetChecked(true);
    events.clear();
    EXPECT_TRUE(host::CheckControl(*rbYear, true));
    EXPECT_TRUE(rbYear->Checked());
    EXPECT_FALSE(rbMonth->Checked());
    EXPECT_FALSE(host::CheckControl(*rbYear, true)) << "checked already";
    EXPECT_EQ(events, std::vector<std::string>{"year"});
}

TEST_F(ControlDriver, CheckRefusesWhatAClickCannotDo) {
    const struct {
        const char* Case;
        std::function<void(ControlDriver&)> Act;
        const char* Message;
    } cases[] = {
        {"radio off", [](ControlDriver& t) { host::CheckControl(*t.rbMonth, false); },
         "rbMonth is a radio button: a click cannot turn it off"},
        {"checked radio off",
         [](ControlDriver& t) {
             t.rbMonth->SetChecked(true);
             host::CheckControl(*t.rbMonth, false);
         },
         "a click cannot turn it off"},
        {"no check box", [](ControlDriver& t) { host::CheckControl(*t.pnl, true); },
         "pnlGrid is no check box or radio button but a TPanel"},
        {"disabled",
         [](ControlDriver& t) {
             t.chk->SetEnabled(false);
             host::CheckControl(*t.chk, true);
         },
         "chkAll is disabled"},
        // A screen that refuses the state sets it back in its handler.
        {"set back",
         [](ControlDriver& t) {
             t.chk->OnClick = [&t](vcl::TObject*) { t.chk->SetChecked(false); };
             host::CheckControl(*t.chk, true);
         },
         "a click does not change chkAll: it stays unchecked"},
    };
    for (const auto& c : cases) {
        SetUp();
        ExpectRefused([&] { c.Act(*this); }, c.Message, c.Case);
    }
    EXPECT_FALSE(chk->Checked());
}

TEST_F(ControlDriver, ChooseDropsTheListScrollsToTheItemAndClicksIt) {
    // Down past the eight items showing, back up to the first, and one showing at once.
    for (int index : {15, 0, 3}) {
        const std::string item = "项目" + std::to_string(index);
        host::ChooseItem(*cbo, item);
        EXPECT_EQ(cbo->ItemIndex(), index) << item;
        EXPECT_FALSE(cbo->DroppedDown()) << item;
        EXPECT_EQ(vcl::Screen().PopupCount(), 0) << item;
    }
    EXPECT_EQ(events, (std::vector<std::string>{"change 项目15", "change 项目0", "change 项目3"}));
    EXPECT_EQ(form->ActiveControl(), cbo);

    // Dropped already by the user: the list is used as it is, not closed by another click.
    events.clear();
    cbo->SetDroppedDown(true);
    host::ChooseItem(*cbo, "项目19");
    EXPECT_EQ(cbo->ItemIndex(), 19);
    EXPECT_EQ(events, std::vector<std::string>{"change 项目19"});
}

TEST_F(ControlDriver, ChooseRefusesAnItemTheComboDoesNotHold) {
    ExpectRefused([&] { host::ChooseItem(*cbo, "项目20"); },
                  "cboKind has no item \"项目20\": its items are \"项目0\", \"项目1\", \"项目2\"", "unknown");
    EXPECT_EQ(vcl::Screen().PopupCount(), 0) << "the list is not dropped for an unknown item";
    cbo->Items().Clear();
    ExpectRefused([&] { host::ChooseItem(*cbo, "项目0"); }, "cboKind has no items", "empty");
    cbo->Items().Add("项目0");
    cbo->SetEnabled(false);
    ExpectRefused([&] { host::ChooseItem(*cbo, "项目0"); }, "cboKind is disabled", "disabled");
    EXPECT_TRUE(events.empty());
}

TEST_F(ControlDriver, MenuClicksTheItemOfTheMenuOpenByItsShownCaption) {
    const struct {
        const char* Given;
        const char* Clicked;
    } cases[] = {
        {"＝", "＝ "}, // the blanks around a caption are not typed
        {"Copy", "&Copy"},
        {"&Copy", "&Copy"},
    };
    for (const auto& c : cases) {
        SetUp();
        RightClickPanel();
        ASSERT_NE(host::OpenMenu(), nullptr) << c.Given;
        host::ChooseMenuItem(c.Given);
        EXPECT_EQ(events, std::vector<std::string>{std::string("menu ") + c.Clicked}) << c.Given;
        EXPECT_EQ(host::OpenMenu(), nullptr) << c.Given;
    }
}

TEST_F(ControlDriver, MenuRefusesWithoutAMenuAndForItemsThatCannotBeChosen) {
    ExpectRefused([] { host::ChooseMenuItem("＝"); }, "no popup menu is open", "no menu");
    cbo->SetDroppedDown(true);
    ExpectRefused([] { host::ChooseMenuItem("＝"); }, "no popup menu is open", "a dropped list is no menu");
    vcl::Screen().ClosePopups();

    RightClickPanel();
    const struct {
        const char* Caption;
        const char* Message;
    } cases[] = {
        {"粘贴", "the open menu has no item \"粘贴\": its items are \"＝\", \"Copy\", \"不可用\" (disabled)"},
        {"隐藏", "has no item \"隐藏\""},
        {"-", "has no item \"-\""},
        {"不可用", "the menu item \"不可用\" is disabled"},
    };
    for (const auto& c : cases)
        ExpectRefused([&] { host::ChooseMenuItem(c.Caption); }, c.Message, c.Caption);
    EXPECT_NE(host::OpenMenu(), nullptr) << "a refusal leaves the menu open";
    EXPECT_TRUE(events.empty());
}

TEST_F(ControlDriver, PastePutsTheTextOnTheClipboardAndPressesCtrlVInTheFocusedControl) {
    host::TypeText(*edt, "姓名：");
    host::PasteText(*form, "张三 abc");
    EXPECT_EQ(edt->Text(), "姓名：张三 abc");
    EXPECT_EQ(win::GetClipboardText(), "张三 abc");

    SetUp();
    ExpectRefused([&] { host::PasteText(*form, "x"); }, "no control of frmControls has the focus", "no focus");
}

// The picture places two windows apart from where they stand on the screen; the list dropped from the second
// one's combo box must lie on it there, its highlighted item in the highlight colour.
TEST_F(ControlDriver, APictureShowsTheDroppedListBesideTheWindowThatHoldsIt) {
    vcl::TForm page(nullptr);
    page.SetBounds(0, 0, 300, 200);
    page.Show();
    cbo->SetItemIndex(1);
    cbo->SetDroppedDown(true);
    const gdi::TRect hot = cbo->List()->ItemRect(1);
    const int32_t listX = cbo->List()->Left() - form->Left(), listY = cbo->List()->Top() - form->Top();

    gdi::TBitmap picture(900, 600);
    page.PaintTo(picture.Canvas().Handle(), 0, 36);
    form->PaintTo(picture.Canvas().Handle(), 350, 80);
    host::PaintPopups(picture.Canvas().Handle(), {{&page, 0, 36}, {form.get(), 350, 80}});
    EXPECT_EQ(picture.Canvas().Pixel(350 + listX + hot.Left + 2, 80 + listY + hot.Top + 2),
              gdi::ColorToRGB(gdi::clHighlight));

    // Without the popups the spot shows the form's own face.
    gdi::TBitmap bare(900, 600);
    form->PaintTo(bare.Canvas().Handle(), 350, 80);
    EXPECT_NE(bare.Canvas().Pixel(350 + listX + hot.Left + 2, 80 + listY + hot.Top + 2),
              gdi::ColorToRGB(gdi::clHighlight));
}

} // namespace
