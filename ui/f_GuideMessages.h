#pragma once
// The messages between a host page that embeds working screens and those screens (the guide pages of the
// taxpayer tools, the planning wizard and its result screen). They are delivered by a direct call of the
// receiver's message dispatch, never through the window queue:
//
//     WM_GUIDE_EMBED  page to child    WParam: the panel to embed into   LParam: the page to show
//     WM_GUIDE_BACK   child to page    WParam: the child that returns    LParam: 0
//     WM_GUIDE_CLOSE  child to page    WParam: the child                 LParam: 0

#include "platform/vcl/Forms.h"

#include <cstdint>

namespace zov {

constexpr win::UINT WM_GUIDE_BACK = 2025;
constexpr win::UINT WM_GUIDE_CLOSE = 2026;
constexpr win::UINT WM_GUIDE_EMBED = 2027;

// Puts control in front of its siblings: painted last and hit first.
void BringToFront(vcl::TControl& Control);

// Builds the message through the host's base functions and dispatches it to Target; Result is not read.
void SendGuideMessage(vcl::TControl& Target, win::UINT Msg, vcl::TObject* Sender, intptr_t Number);

// A child's side. On WM_GUIDE_EMBED: the child goes into the panel named in WParam, without border, filling it,
// shown. Nothing for a message without a panel.
void EmbedGuideChild(vcl::TForm& Child, const vcl::TMessage& Msg);
// The child's back and page-close buttons: the message goes to the child's owner, its guide; nothing for a child
// without one.
void ReturnToGuide(vcl::TForm& Child);
void CloseGuidePage(vcl::TForm& Child);

} // namespace zov
