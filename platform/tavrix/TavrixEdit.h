#pragma once
// The edits of the Tavrix package: TTavrixEdit and TTavrixEditEx (the same edit that the tool windows use where the
// package's extended look is wanted) and the memo TTavrixMemo. They are the class library's edits with the
// package's flat look: a one-pixel frame in the button-shadow colour, and the input-method settings published.

#include "platform/vcl/Edits.h"

#include <string>

namespace tavrix {

using vcl::TImeMode;
using enum vcl::TImeMode;

class TTavrixEdit : public vcl::TCustomEdit {
    RTL_DECLARE_PUBLISHED(TTavrixEdit, vcl::TCustomEdit);

public:
    explicit TTavrixEdit(vcl::TComponent* owner);

protected:
    void PaintFrame(gdi::HDC dc) override;
};

class TTavrixEditEx : public TTavrixEdit {
    RTL_DECLARE_PUBLISHED(TTavrixEditEx, TTavrixEdit);

public:
    explicit TTavrixEditEx(vcl::TComponent* owner) : TTavrixEdit(owner) {}
};

class TTavrixMemo : public vcl::TCustomMemo {
    RTL_DECLARE_PUBLISHED(TTavrixMemo, vcl::TCustomMemo);

public:
    explicit TTavrixMemo(vcl::TComponent* owner);

protected:
    void PaintFrame(gdi::HDC dc) override;
};

} // namespace tavrix
