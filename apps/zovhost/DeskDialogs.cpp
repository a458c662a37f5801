/*
 * Builds a borderless modal form from scratch for one question, runs it and turns its modal result
 * into a button number. Clicks, Enter and Esc all go through SetModalResult, which ends ShowModal.
 * The form owns its controls directly or through the title panel, so they go with it when the
 * function returns.
 */
#include "apps/zovhost/DeskDialogs.h"
#include "host/modulelib/ModuleLibState.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Keys.h"

#include <memory>

namespace zovhost {

namespace {

constexpr int32_t DialogWidth = 420;
constexpr int32_t DialogHeight = 180;
constexpr int32_t CaptionHeight = 30;
constexpr int32_t ButtonWidth = 84;
constexpr int32_t ButtonHeight = 28;
// The modal results of the buttons: the first button's, then one more for each.
constexpr vcl::TModalResult FirstButtonResult = 100;

// The parent owns the label, so callers need not free it. Automatic sizing is off so that the
// label keeps the rectangle r whatever the text's length.
vcl::TLabel* Label(vcl::TWinControl* parent, const std::string& text, gdi::TRect r, gdi::TColor color, int32_t size) {
    auto* label = new vcl::TLabel(parent);
    label->SetParent(parent);
    label->SetAutoSize(false);
    label->SetTransparent(true);
    label->Font()->SetName("WenQuanYi Micro Hei");
    label->Font()->SetSize(size);
    label->Font()->SetColor(color);
    label->SetCaption(text);
    label->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    return label;
}

} // namespace

int32_t ShowDeskMessage(const std::string& kind, const std::string& caption, const std::string& text,
                        const std::vector<std::string>& buttons) {
    auto form = std::make_unique<vcl::TForm>(nullptr);
    form->SetName("frmDeskMessage");
    form->SetBorderStyle(vcl::bsNone);
    form->SetPosition(vcl::poScreenCenter);
    form->SetColor(gdi::clWhite);
    form->SetBounds(0, 0, DialogWidth, DialogHeight);
    form->SetCaption(caption);

    auto* title = new vcl::TPanel(form.get());
    title->SetParent(form.get());
    title->SetBevelOuter(vcl::bvNone);
    title->SetCaption("");
    title->SetColor(host::ModuleLibState().TopBarColor);
    title->SetBounds(0, 0, DialogWidth, CaptionHeight);
    Label(title, caption.empty() ? kind : caption, gdi::Rect(12, 6, DialogWidth - 12, CaptionHeight), gdi::clWhite, 10);
    Label(form.get(), text, gdi::Rect(20, CaptionHeight + 16, DialogWidth - 20, DialogHeight - ButtonHeight - 24),
          gdi::clBlack, 10);

    const auto count = static_cast<int32_t>(buttons.size());
    // The row ends 16 pixels from the right edge, and the last + 10 takes back the gap after the
    // last button. Two buttons start at 420 - 16 - 188 + 10 = 226 and end at 404; four start at
    // 38.
    int32_t x = DialogWidth - 16 - count * (ButtonWidth + 10) + 10;
    for (int32_t i = 0; i < count; ++i, x += ButtonWidth + 10) {
        auto* button = new vcl::TSpeedButton(form.get());
        button->SetName("btnAnswer" + std::to_string(i + 1));
        button->SetParent(form.get());
        button->SetCaption(buttons[static_cast<std::size_t>(i)]);
        button->SetBounds(x, DialogHeight - ButtonHeight - 14, ButtonWidth, ButtonHeight);
        vcl::TForm* f = form.get();
        // Captures i by value, because the click comes after the loop has moved on.
        button->OnClick = [f, i](vcl::TObject*) { f->SetModalResult(FirstButtonResult + i); };
    }
    form->SetKeyPreview(true);
    form->OnKeyDown = [&form, count](vcl::TObject*, uint16_t& key, vcl::TShiftState) {
        if (key == vcl::VK_RETURN)
            form->SetModalResult(FirstButtonResult);
        else if (key == vcl::VK_ESCAPE)
            form->SetModalResult(FirstButtonResult + count - 1);
        else
            return;
        key = 0;
    };

    const vcl::TModalResult result = form->ShowModal();
    // With two buttons, results 100 and 101 become 1 and 2. A result outside that range, as when
    // the box is closed without a button, answers count, the last button; with no buttons the
    // answer is 0.
    return result >= FirstButtonResult && result < FirstButtonResult + count ? result - FirstButtonResult + 1 : count;
}

} // namespace zovhost
