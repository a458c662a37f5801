#pragma once
// Messages as the class library sees them: a record of number, parameters and result, the window messages the
// controls handle, the library's own control messages, and per-class tables of handlers chosen by number.
//
// A class lists its handlers in its table; dispatch looks in the object's own class first and then up the
// parents, and a message nobody handles goes to DefaultHandler.
//
//     class TFoo : public TControl {
//         VCL_DECLARE_MESSAGES(TFoo, TControl);
//         void CMMouseEnter(TMessage& msg);
//     };
//     VCL_MESSAGES(TFoo) { table.Add(CM_MOUSEENTER, &TFoo::CMMouseEnter); }

#include "platform/win/Messages.h"
#include "platform/win/WinTypes.h"

#include <functional>
#include <memory>
#include <unordered_map>

namespace vcl {

using win::LPARAM;
using win::LRESULT;
using win::UINT;
using win::WPARAM;

struct TMessage {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};

// Window messages beyond those of platform/win that the controls handle.
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
constexpr UINT WM_NCCALCSIZE = 0x0083;
constexpr UINT WM_NCPAINT = 0x0085;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
// The clipboard commands of edits.
constexpr UINT WM_CUT = 0x0300;
constexpr UINT WM_COPY = 0x0301;
constexpr UINT WM_PASTE = 0x0302;
constexpr UINT WM_CLEAR = 0x0303;
// WParam's high word: the wheel's turn, 120 a notch, positive away from the user.
constexpr UINT WM_MOUSEWHEEL = 0x020A;
// Combo boxes: the width of the dropped list (WParam; CB_ERR below the control's width), whether it is dropped.
constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
constexpr UINT CB_SETDROPPEDWIDTH = 0x0160;
constexpr UINT CB_GETDROPPEDWIDTH = 0x015F;
constexpr UINT CB_SHOWDROPDOWN = 0x014F;
constexpr LRESULT CB_ERR = -1;
// Edit controls: the formatting rectangle (LParam a TRect*) and the margins (WParam EC_LEFTMARGIN and/or
// EC_RIGHTMARGIN, LParam the left margin in its low word and the right one in its high word).
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT EM_GETRECT = 0x00B2;
constexpr UINT EM_SETRECT = 0x00B3;
constexpr UINT EM_SETMARGINS = 0x00D3;
constexpr UINT EM_GETMARGINS = 0x00D4;
constexpr WPARAM EC_LEFTMARGIN = 0x0001;
constexpr WPARAM EC_RIGHTMARGIN = 0x0002;

// The class library's control messages.
constexpr UINT CM_BASE = 0xB000;
constexpr UINT CM_ACTIVATE = CM_BASE + 0;
constexpr UINT CM_DEACTIVATE = CM_BASE + 1;
constexpr UINT CM_PARENTFONTCHANGED = CM_BASE + 8;
constexpr UINT CM_PARENTCOLORCHANGED = CM_BASE + 9;
constexpr UINT CM_VISIBLECHANGED = CM_BASE + 11;
constexpr UINT CM_ENABLEDCHANGED = CM_BASE + 12;
constexpr UINT CM_COLORCHANGED = CM_BASE + 13;
constexpr UINT CM_FONTCHANGED = CM_BASE + 14;
constexpr UINT CM_TEXTCHANGED = CM_BASE + 18;
constexpr UINT CM_MOUSEENTER = CM_BASE + 19;
constexpr UINT CM_MOUSELEAVE = CM_BASE + 20;
constexpr UINT CM_SHOWINGCHANGED = CM_BASE + 22;
constexpr UINT CM_RELEASE = CM_BASE + 33;
// WParam the control, LParam 1 when it is inserted and 0 when it is removed.
constexpr UINT CM_CONTROLLISTCHANGE = CM_BASE + 44;
constexpr UINT CM_DOCKCLIENT = CM_BASE + 47;
// Asked of a container by the toolbox's tool windows: 1 when it takes part in their tool handling.
constexpr UINT CM_ISTOOLCONTROL = CM_BASE + 83;

template <class Base>
class TMessageTable {
public:
    using THandler = std::function<void(Base&, TMessage&)>;
    explicit TMessageTable(const TMessageTable* parent) : FParent(parent) {}

    template <class C>
    void Add(UINT msg, void (C::*handler)(TMessage&)) {
        FHandlers[msg] = [handler](Base& obj, TMessage& m) { (static_cast<C&>(obj).*handler)(m); };
    }
    // True when a handler of this class or a parent took the message.
    bool Dispatch(Base& obj, TMessage& msg) const {
        for (const TMessageTable* t = this; t; t = t->FParent)
            if (auto it = t->FHandlers.find(msg.Msg); it != t->FHandlers.end()) {
                it->second(obj, msg);
                return true;
            }
        return false;
    }
    // A handler that wants the inherited handling of its message asks the parent's table.
    const TMessageTable* Parent() const { return FParent; }

private:
    const TMessageTable* FParent;
    std::unordered_map<UINT, THandler> FHandlers;
};

} // namespace vcl

// In the class body: the class's message table, derived from Parent's.
#define VCL_DECLARE_MESSAGES(Class, Parent)                                                                            \
public:                                                                                                                \
    static const ::vcl::TControlMessageTable& StaticMessageTable();                                                    \
    const ::vcl::TControlMessageTable& MessageTable() const override {                                                 \
        return StaticMessageTable();                                                                                   \
    }                                                                                                                  \
                                                                                                                       \
private:                                                                                                               \
    using TMessageParent = Parent;                                                                                     \
    static void FillMessageTable(::vcl::TControlMessageTable& table)

#define VCL_MESSAGES(Class)                                                                                            \
    const ::vcl::TControlMessageTable& Class::StaticMessageTable() {                                                   \
        static const std::unique_ptr<::vcl::TControlMessageTable> table = [] {                                         \
            auto t = std::make_unique<::vcl::TControlMessageTable>(&TMessageParent::StaticMessageTable());             \
            FillMessageTable(*t);                                                                                      \
            return t;                                                                                                  \
        }();                                                                                                           \
        return *table;                                                                                                 \
    }                                                                                                                  \
    void Class::FillMessageTable([[maybe_unused]] ::vcl::TControlMessageTable& table)
