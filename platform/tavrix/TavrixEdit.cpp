#include "platform/tavrix/TavrixEdit.h"

#include "platform/vcl/Resources.h"

namespace tavrix {

namespace {

const vcl::TResourceClasses<TTavrixEdit, TTavrixEditEx, TTavrixMemo> Registered;

// The package's flat frame; a memo's scroll bar is drawn inside it by the memo.
void PaintFlatFrame(gdi::HDC dc, int32_t width, int32_t height) {
    gdi::HBRUSH brush = gdi::CreateSolidBrush(gdi::clBtnShadow);
    gdi::FrameRect(dc, {0, 0, width, height}, brush);
    gdi::DeleteObject(brush);
}

} // namespace

RTL_PUBLISHED(TTavrixEdit) {
    vcl::PublishEditProperties(reg);
}

RTL_PUBLISHED(TTavrixEditEx) {}

TTavrixEdit::TTavrixEdit(vcl::TComponent* owner) : TCustomEdit(owner) {
    SetCtl3D(false);
}

void TTavrixEdit::PaintFrame(gdi::HDC dc) {
    PaintFlatFrame(dc, Width(), Height());
}

RTL_PUBLISHED(TTavrixMemo) {
    vcl::PublishEditProperties(reg);
    reg.Enum("ScrollBars", &TTavrixMemo::ScrollBars, &TTavrixMemo::SetScrollBars, vcl::ssNone);
    reg.Enum("WantReturns", &TTavrixMemo::WantReturns, &TTavrixMemo::SetWantReturns, true);
    reg.Enum("WantTabs", &TTavrixMemo::WantTabs, &TTavrixMemo::SetWantTabs, false);
    reg.Enum("WordWrap", &TTavrixMemo::WordWrap, &TTavrixMemo::SetWordWrap, true);
}

TTavrixMemo::TTavrixMemo(vcl::TComponent* owner) : TCustomMemo(owner) {
    SetCtl3D(false);
}

void TTavrixMemo::PaintFrame(gdi::HDC dc) {
    TCustomMemo::PaintFrame(dc);
    PaintFlatFrame(dc, Width(), Height());
}

} // namespace tavrix
