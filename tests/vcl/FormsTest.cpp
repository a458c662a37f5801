/*
 * These tests cover the life of a form: reading it from resource text, laying out its children,
 * showing and closing it, and passing messages and focus to its controls. Resource tests read text
 * into a form, then look its components up by name and check their properties or the exception
 * raised. Loop tests post messages or start a timer before the loop runs, since only what is
 * pending there can end it. Controls are created with the form as owner, while SetParent()
 * separately decides where they are shown. The application object and the resource registry are
 * shared by the tests.
 */
#include "platform/vcl/Forms.h"
#include "platform/tavrix/PngImage.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Resources.h"
#include "platform/win/Window.h"

#include <gtest/gtest.h>

using namespace vcl;

namespace {

TEST(FormResourceTest, CompiledInResourceLoadsWithItsPicture) {
    TForm form(nullptr);
    ReadComponentResource(form, "ResourceTestForm");
    EXPECT_EQ(form.Name(), "ResourceTestForm");
    EXPECT_TRUE(form.KeyPreview());
    auto* logo = dynamic_cast<TImage*>(form.FindComponent("Logo"));
    auto* title = dynamic_cast<TLabel*>(form.FindComponent("Title"));
    // Either pointer is null if the name is absent or the class is another one, and both are
    // dereferenced below.
    ASSERT_TRUE(logo && title);
    EXPECT_NE(dynamic_cast<tavrix::TPNGObject*>(logo->Picture()->Graphic()), nullptr);
    EXPECT_EQ(logo->Width(), 24); // AutoSize after the picture was read
    EXPECT_EQ(logo->Height(), 12);
    EXPECT_EQ(title->Caption(), "个税\r\n工具");
    auto bmp = form.PaintToBitmap();
    // Painting the form checks that the decoded picture really reaches the screen image: one
    // sample lies on the logo, the other on the white ground away from it.
    EXPECT_EQ(bmp->Canvas().Pixel(12, 12), gdi::RGB(255, 128, 0));
    EXPECT_EQ(bmp->Canvas().Pixel(5, 50), gdi::clWhite);
}

TEST(FormResourceTest, MissingResourceAndBadText) {
    TForm form(nullptr);
    EXPECT_THROW(ReadComponentResource(form, "TNoSuchForm"), rtl::EFilerError);
    EXPECT_THROW(ReadComponentText(form, "object F: TForm\n  Caption = 'open\nend\n", {}), rtl::EFilerError);
    // An unknown class has an exception type of its own, apart from the general filer error for
    // malformed text.
    EXPECT_THROW(ReadComponentText(form, "object F: TForm\n object X: TNoSuchClass\n end\nend\n", {}),
                 rtl::EClassNotFound);
    // The message is compared as well, because it must name the path to the property, F.OnClick,
    // and the missing handler.
    try {
        ReadComponentText(form, "object F: TForm\n  OnClick = NoSuchHandler\nend\n", {});
        FAIL();
    } catch (const rtl::EFilerError& e) {
        EXPECT_EQ(e.Message(), "Error reading F.OnClick: Method NoSuchHandler not found");
    }
}

TEST(FormResourceTest, DamagedNumbersCharactersAndNestingAreFilerErrors) {
    // Each panel is opened inside the one before and none is closed. Such depth must end in an
    // error that can be caught, not in an exhausted stack.
    std::string nested;
    for (int i = 0; i < 20000; ++i)
        nested += "object P" + std::to_string(i) + ": TPanel\n";
    // The codes sit right at the borders: 1114112 is 0x110000, one past the last Unicode code
    // point; 55296 is 0xD800, the first surrogate; and $1 with sixteen zeros is 2^64, one more
    // than 64 bits hold.
    const struct {
        const char* Name;
        std::string Text;
    } cases[] = {
        {"huge character code", "object F: TForm\n  Caption = #99999999999999999999\nend\n"},
        {"code beyond U+10FFFF", "object F: TForm\n  Caption = #1114112\nend\n"},
        {"surrogate code", "object F: TForm\n  Caption = #55296\nend\n"},
        {"hex beyond 64 bits", "object F: TForm\n  Tag = $10000000000000000\nend\n"},
        {"huge decimal", "object F: TForm\n  Tag = 99999999999999999999\nend\n"},
        {"20000 nested objects", "object F: TForm\n" + nested},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh form for each row keeps what a failed read left behind out of the next one.
        TForm form(nullptr);
        EXPECT_THROW(ReadComponentText(form, c.Text, {}), rtl::EFilerError);
    }
}

TEST(FormResourceTest, TheWidestNumbersAndCharactersStillRead) {
    TForm form(nullptr);
    // 20320 and 22909 are 你 and 好, and 1114111 is U+10FFFF, four bytes in UTF-8. The magnitude of
    // the Tag, 2^63, is one more than the largest signed value, so it fits only together with its
    // minus sign.
    ReadComponentText(form, "object F: TForm\n  Caption = #20320#22909#1114111\n  Tag = -$8000000000000000\nend\n", {});
    EXPECT_EQ(form.Caption(), "你好\xF4\x8F\xBF\xBF");
    EXPECT_EQ(form.Tag(), INTPTR_MIN);
    ReadComponentText(form, "object F: TForm\n  Tag = $00000000000000000FF\nend\n", {});
    EXPECT_EQ(form.Tag(), 255); // leading zeros are no digits of the value
}

TEST(FormResourceTest, ANameTakenByOtherBytesIsRefusedAndTheFirstStays) {
    const unsigned char first[] = {'a', 'b'};
    const unsigned char other[] = {'a', 'c'};
    // This registration is the one that must survive; the rows below try to repeat or replace it.
    RegisterResource("twice.png", first, sizeof(first));
    const struct {
        const char* Name;
        const unsigned char* Data;
        size_t Size;
        bool Refused;
    } cases[] = {
        {"twice.png", first, sizeof(first), false}, // the same library's resources again
        {"twice.png", other, sizeof(other), true},
        {"TWICE.PNG", other, sizeof(other), true}, // names are found with case ignored
        {"twice.png", first, 1, true},
    };
    for (const auto& c : cases) {
        try {
            RegisterResource(c.Name, c.Data, c.Size);
            // Reached only when the registration was accepted; a refusal goes to the handler
            // below, which checks the opposite.
            EXPECT_FALSE(c.Refused) << c.Name;
        } catch (const rtl::Exception& e) {
            EXPECT_TRUE(c.Refused) << c.Name;
            // The message quotes the name as it was passed in, so the row in capitals expects
            // TWICE.PNG and not the stored spelling.
            EXPECT_EQ(e.Message(), std::string("Two resources are named ") + c.Name +
                                       ": give each file of the forms' folders its own name");
        }
        ASSERT_NE(FindResource("twice.png"), nullptr);
        // Checked after accepted and refused rows alike: a refusal must not have replaced or
        // shortened the first bytes.
        EXPECT_EQ(*FindResource("twice.png"), (std::vector<uint8_t>{'a', 'b'})) << c.Name;
    }
}

TEST(FormResourceTest, SetsIdentifiersReferencesAndSubObjects) {
    TForm form(nullptr);
    // ActiveControl names P before P is declared, so the reader has to remember the name until the
    // object exists.
    ReadComponentText(form,
                      "object F: TForm\n  ActiveControl = P\n  object P: TPanel\n    Anchors = [akLeft, akRight]\n"
                      "    Font.Style = [fsBold]\n    Font.Color = $0000FF\n    BevelOuter = bvNone\n"
                      "    Constraints.MaxWidth = 50\n    Width = 80\n  end\nend\n",
                      {});
    auto* p = dynamic_cast<TPanel*>(form.FindComponent("P"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(form.ActiveControl(), p); // bound by name after the whole form was read
    EXPECT_EQ(p->Anchors(), (TAnchors{akLeft, akRight}));
    EXPECT_TRUE(p->Font()->Style().Contains(gdi::fsBold));
    // A colour keeps red in its lowest byte, so $0000FF is red and not blue.
    EXPECT_EQ(p->Font()->Color(), gdi::clRed);
    // Giving the panel font properties of its own detaches it from the parent's font; otherwise a
    // later change there would overwrite them.
    EXPECT_FALSE(p->ParentFont());
    EXPECT_EQ(p->BevelOuter(), bvNone);
    // The constraint is read before the width and caps it: 80 becomes 50.
    EXPECT_EQ(p->Width(), 50);
}

TEST(AlignTest, BandsInInsertOrderAndAnchors) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 100);
    // The panel gets its size and parent before its alignment, so the alignment already finds the
    // thickness of the band.
    auto make = [&](TAlign a, int size) {
        auto* p = new TPanel(&form);
        p->SetBounds(0, 0, size, size);
        p->SetParent(&form);
        p->SetAlign(a);
        return p;
    };
    TPanel* top = make(alTop, 10);
    TPanel* bottom = make(alBottom, 20);
    TPanel* left = make(alLeft, 30);
    TPanel* client = make(alClient, 5);
    // Top and bottom take the full width first, leaving y 10 to 80. Left takes x 0 to 30 of that,
    // and the client panel fills the rest.
    EXPECT_EQ(top->BoundsRect(), gdi::Rect(0, 0, 200, 10));
    EXPECT_EQ(bottom->BoundsRect(), gdi::Rect(0, 80, 200, 100));
    EXPECT_EQ(left->BoundsRect(), gdi::Rect(0, 10, 30, 80));
    EXPECT_EQ(client->BoundsRect(), gdi::Rect(30, 10, 200, 80));
    auto* anchored = new TPanel(&form);
    anchored->SetParent(&form);
    anchored->SetBounds(150, 40, 20, 20);
    // Anchored right and bottom only, the panel keeps its distances of 30 and 40 to those sides.
    // Growing the form by 50 and 20 therefore moves it from (150, 40) to (200, 60) without
    // resizing it.
    anchored->SetAnchors({akRight, akBottom});
    form.SetBounds(0, 0, 250, 120);
    EXPECT_EQ(anchored->BoundsRect(), gdi::Rect(200, 60, 220, 80));
    EXPECT_EQ(client->BoundsRect(), gdi::Rect(30, 10, 250, 100));

    // A custom-aligned child goes where the handler puts it, inside what the bands left.
    form.OnAlignPosition = [](TWinControl*, TControl*, int32_t& l, int32_t& t, int32_t& w, int32_t& h,
                              const gdi::TRect& r) {
        l = r.Right - w;
        t = r.Top;
        h = 5;
    };
    TPanel* custom = make(alCustom, 40);
    // The bands leave (30, 10) to (250, 100), and the client panel takes nothing away from that.
    // With a width of 40 the handler sets left to 250 - 40 = 210, top to 10 and height to 5.
    EXPECT_EQ(custom->BoundsRect(), gdi::Rect(210, 10, 250, 15));
}

TEST(FormTest, CloseActions) {
    // The form is created on the heap because caFree deletes it; a local form would be destroyed
    // twice.
    auto* form = new TForm(nullptr);
    TCloseAction action = caHide;
    bool destroyed = false;
    // The handler reads action by reference, so each Close() below gets the value assigned just
    // before it.
    form->OnClose = [&](TObject*, TCloseAction& a) { a = action; };
    form->OnDestroy = [&](TObject*) { destroyed = true; };
    form->Show();
    action = caNone;
    form->Close();
    EXPECT_TRUE(form->Visible());
    action = caHide;
    form->Close();
    EXPECT_FALSE(form->Visible());
    form->Show();
    action = caFree;
    form->Close();
    EXPECT_FALSE(destroyed); // freed from the loop, not inside its own handler
    // The deletion waits for the message loop, so the form is still valid until this call and must
    // not be used after it.
    Application().ProcessMessages();
    EXPECT_TRUE(destroyed);
}

TEST(FormTest, ShowModalRunsALoopUntilTheResultSticks) {
    TForm form(nullptr);
    int asked = 0;
    form.OnCloseQuery = [&](TObject*, bool& canClose) {
        // The first request is refused; the loop goes on until the next one.
        canClose = ++asked > 1;
        if (!canClose)
            win::PostMessage(form.Handle(), win::WM_CLOSE, 0, 0);
    };
    // Posted before the loop starts, the request waits in the queue; nothing else would wake the
    // loop and end it.
    win::PostMessage(form.Handle(), win::WM_CLOSE, 0, 0);
    // Closing a modal form this way yields mrCancel. Two questions were asked: the refused one and
    // the one its handler posted.
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(form.Visible());
    EXPECT_FALSE(form.Modal());
}

TEST(FormTest, TimerEndsAModalLoop) {
    TForm form(nullptr);
    auto* timer = new TTimer(&form);
    timer->SetInterval(1);
    int ticks = 0;
    timer->SetOnTimer([&](TObject*) {
        // The third tick sets the result and the loop ends on it, so the count must stay at
        // exactly 3.
        if (++ticks == 3)
            form.SetModalResult(mrOk);
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(ticks, 3);
}

TEST(FormTest, KeyPreviewAndSwallowedKeys) {
    TForm form(nullptr);
    auto* edit = new TPanel(&form);
    edit->SetParent(&form);
    form.Show();
    // Keys sent to the form are passed on to its active control, so the handlers of that control
    // see them.
    form.SetActiveControl(edit);
    std::vector<uint16_t> seen;
    edit->OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) { seen.push_back(key); };
    form.OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) {
        if (key == 'A')
            key = 0;
    };
    form.Perform(win::WM_KEYDOWN, 'A');
    form.Perform(win::WM_KEYDOWN, 'B');
    EXPECT_EQ(seen, (std::vector<uint16_t>{'A', 'B'})); // without preview the form's handler is not asked
    form.SetKeyPreview(true);
    // With preview on, the form's handler sees A first and clears it, so only C is added to the
    // list.
    form.Perform(win::WM_KEYDOWN, 'A');
    form.Perform(win::WM_KEYDOWN, 'C');
    EXPECT_EQ(seen, (std::vector<uint16_t>{'A', 'B', 'C'}));

    edit->OnKeyPress = [](TObject*, char& key) {
        if (key == '\r')
            key = 0;
    };
    // The result is 0 when the handler cleared the character and 1 when it was left unhandled.
    EXPECT_EQ(edit->Perform(win::WM_CHAR, '\r'), 0);
    EXPECT_EQ(edit->Perform(win::WM_CHAR, 'x'), 1);
}

TEST(FormTest, FocusRaisesExitAndEnter) {
    TForm form(nullptr);
    auto* a = new TPanel(&form);
    auto* b = new TPanel(&form);
    a->SetParent(&form);
    b->SetParent(&form);
    std::string log;
    a->OnEnter = [&](TObject*) { log += "+a"; };
    a->OnExit = [&](TObject*) { log += "-a"; };
    b->OnEnter = [&](TObject*) { log += "+b"; };
    form.Show();
    a->SetFocus();
    b->SetFocus();
    // The old control's exit comes before the new one's enter, and the first focus has no exit to
    // report.
    EXPECT_EQ(log, "+a-a+b");
    EXPECT_TRUE(b->Focused());
    // Deleting the active control must clear the form's reference to it, or the form would keep a
    // dangling pointer.
    delete b;
    EXPECT_EQ(form.ActiveControl(), nullptr);
    // A disabled control cannot take the focus, and asking for it raises an error instead of being
    // ignored.
    a->SetEnabled(false);
    EXPECT_THROW(form.SetActiveControl(a), EComponentError);
}

TEST(ApplicationTest, HandleExceptionShowsTheMessage) {
    std::string shown;
    Application().ShowMessage = [&](const std::string& text) { shown = text; };
    Application().HandleException(rtl::EConvertError("'x' is not a valid integer value"));
    EXPECT_EQ(shown, "'x' is not a valid integer value");
    shown.clear();
    // EAbort is the silent exception: it ends an operation without telling the user anything.
    Application().HandleException(rtl::EAbort("Operation aborted"));
    EXPECT_EQ(shown, "");
    // The application outlives this test and the hook refers to a local string, so it has to be
    // removed before returning.
    Application().ShowMessage = nullptr;
}

} // namespace

namespace {

TEST(FormResourceTest, DescendantResourceChangesAndAddsToTheAncestors) {
    TForm form(nullptr);
    ReadComponentText(form,
                      "object Base: TForm\n  object Bar: TPanel\n    Align = alTop\n    Height = 20\n  end\nend\n", {});
    // The second text is read into the same form: an inherited entry finds the existing Bar and
    // changes it, while object adds a new component.
    ReadComponentText(form,
                      "inherited Child: TForm\n  Caption = 'Child'\n  inherited Bar: TPanel\n    Height = 30\n"
                      "    object Inner: TLabel\n      Caption = 'x'\n    end\n  end\nend\n",
                      {});
    auto* bar = dynamic_cast<TPanel*>(form.FindComponent("Bar"));
    ASSERT_NE(bar, nullptr);
    // The form owns Inner as well as Bar, although Inner is shown inside Bar, so both count here.
    EXPECT_EQ(form.ComponentCount(), 2);
    EXPECT_EQ(bar->Height(), 30);
    EXPECT_EQ(form.Caption(), "Child");
    auto* inner = dynamic_cast<TLabel*>(form.FindComponent("Inner"));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->Parent(), bar);
    EXPECT_GT(inner->Width(), 0); // sized to its caption once loaded
    // An inherited entry needs a component of that name to change, and the form has no Nope.
    EXPECT_THROW(ReadComponentText(form, "inherited Child: TForm\n  inherited Nope: TPanel\n  end\nend\n", {}),
                 rtl::EFilerError);
}

// A panel that records one user message, to show that what arrives at a window is dispatched to a
// method of its control.
class TWindowProbe : public TPanel {
    VCL_DECLARE_MESSAGES(TWindowProbe, TPanel);

public:
    using TPanel::TPanel;
    std::vector<std::pair<WPARAM, LPARAM>> Seen;
    void WMUser(TMessage& m) {
        Seen.emplace_back(m.WParam, m.LParam);
        // The result set here is what SendMessage returns to its caller.
        m.Result = 99;
    }
};
VCL_MESSAGES(TWindowProbe) {
    // Maps the message number to the method, so other messages keep their usual handling.
    table.Add(win::WM_USER + 5, &TWindowProbe::WMUser);
}

TEST(WindowProcTest, WindowMessagesReachTheControl) {
    TForm form(nullptr);
    auto* probe = new TWindowProbe(&form);
    probe->SetParent(&form);
    win::HWND wnd = probe->Handle();
    EXPECT_EQ(win::GetParent(wnd), form.Handle());
    EXPECT_EQ(win::SendMessage(wnd, win::WM_USER + 5, 1, 2), 99);
    // SendMessage runs the handler before it returns, whereas a posted message waits until the
    // queue is processed. The recorded order is therefore {1, 2}, then {3, 4}.
    EXPECT_TRUE(win::PostMessage(wnd, win::WM_USER + 5, 3, 4));
    Application().ProcessMessages();
    EXPECT_EQ(probe->Seen, (std::vector<std::pair<WPARAM, LPARAM>>{{1, 2}, {3, 4}}));
    delete probe;
    // The window belongs to its control and goes with it, so the handle kept from before is no
    // longer valid.
    EXPECT_FALSE(win::IsWindow(wnd));
}

} // namespace
