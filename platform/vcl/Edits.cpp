/*
 * Edits a UTF-8 text in response to messages, keys and the mouse. The selection is two byte
 * offsets, FAnchor staying put while FCaret moves, and Snap keeps them off the middle of a
 * character or of a "\r\n". Typed and pasted text goes through UserInsert, which applies the
 * edit's limits, and then ReplaceSelection, which also serves the deletions and makes the only
 * SetText call. The notice of that change arrives in CMTextChanged, where FUserChange tells the
 * edit's own change from one made outside. Whoever moves the caret sets both offsets first, then
 * calls ScrollToCaret and Invalidate.
 */
#include "platform/vcl/Edits.h"
#include "platform/rtl/Encoding.h"

#include "platform/rtl/Strings.h"
#include "platform/vcl/EditsInternal.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/Resources.h"
#include "platform/win/Clipboard.h"

#include <algorithm>
#include <utility>

namespace vcl {

namespace {

const TResourceClasses<TEdit, TMemo> Registered;

// UTF-8 marks the trailing bytes of a character with the top bits 10.
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Every line break as "\r\n" (a memo's), or none at all (a single-line edit's).
std::string FitLineBreaks(const std::string& text, bool multiLine) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            out += c;
            continue;
        }
        // A pair counts as one break. From "a\r\nb" a memo keeps "a\r\nb" and a single-line edit
        // gets "ab"; a lone "\n" in a memo grows to "\r\n".
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        if (multiLine)
            out += "\r\n";
    }
    return out;
}

// The longest head of text, in whole characters (a "\r\n" whole), that takes at most room code-page bytes.
std::string HeadThatFits(const std::string& text, int room) {
    size_t end = 0;
    int used = 0;
    while (end < text.size()) {
        size_t n = static_cast<size_t>(rtl::CharByteLength(text, end));
        if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            n = 2;
        // The cost is counted in the code page, while end counts UTF-8 bytes, so the two advance
        // separately. "a\r\nb" with room for 3 gives "a\r\n"; with room for 2 only "a", since the
        // pair is not split.
        const int cost = rtl::AnsiLength(std::string_view(text).substr(end, n));
        if (used + cost > room)
            break;
        used += cost;
        end += n;
    }
    return text.substr(0, end);
}

// Everything but blanks and line breaks belongs to a word, punctuation included. Trailing UTF-8
// bytes pass too, which lets SelectWordAt test the single byte before a position.
bool IsWordChar(char c) {
    return c != ' ' && c != '\t' && c != '\r' && c != '\n';
}

} // namespace

RTL_PUBLISHED(TCustomEdit) {}

VCL_MESSAGES(TCustomEdit) {
    table.Add(CM_TEXTCHANGED, &TCustomEdit::CMTextChanged);
    table.Add(win::WM_CHAR, &TCustomEdit::WMChar);
    table.Add(WM_NCCALCSIZE, &TCustomEdit::WMNCCalcSize);
    table.Add(WM_NCPAINT, &TCustomEdit::WMNCPaint);
    table.Add(WM_CUT, &TCustomEdit::WMCut);
    table.Add(WM_COPY, &TCustomEdit::WMCopy);
    table.Add(WM_PASTE, &TCustomEdit::WMPaste);
    table.Add(WM_CLEAR, &TCustomEdit::WMClear);
    table.Add(EM_SETSEL, &TCustomEdit::EMSetSel);
    table.Add(EM_GETRECT, &TCustomEdit::EMGetRect);
    table.Add(EM_SETRECT, &TCustomEdit::EMSetRect);
    table.Add(EM_GETMARGINS, &TCustomEdit::EMGetMargins);
    table.Add(EM_SETMARGINS, &TCustomEdit::EMSetMargins);
}

TCustomEdit::TCustomEdit(TComponent* owner) : TCustomControl(owner) {
    SetParentColor(false);
    SetColor(gdi::clWindow);
    SetTabStop(true);
    // Inside the constructor this calls TCustomEdit's own SetBounds, even when a derived class is
    // being built.
    SetBounds(Left(), Top(), 121, 21);
}

void TCustomEdit::SetAlignment(TAlignment value) {
    if (value == FAlignment)
        return;
    FAlignment = value;
    // The old scroll was worked out for the old line offsets.
    FScrollX = 0;
    Invalidate();
}

void TCustomEdit::SetBorderStyle(TBorderStyle value) {
    if (value == FBorderStyle)
        return;
    FBorderStyle = value;
    UpdateClientInset();
    Invalidate();
}

void TCustomEdit::SetCtl3D(bool value) {
    if (value == FCtl3D)
        return;
    FCtl3D = value;
    UpdateClientInset();
    Invalidate();
}

void TCustomEdit::SetHideSelection(bool value) {
    FHideSelection = value;
    Invalidate();
}

void TCustomEdit::SetPasswordChar(char value) {
    FPasswordChar = value;
    Invalidate();
}

// Must agree with what PaintFrame draws: a sunken edge takes two pixels, the flat frame one.
// WMNCCalcSize takes this much off each side.
int32_t TCustomEdit::FrameWidth() const {
    if (FBorderStyle == bsNone)
        return 0;
    return FCtl3D ? 2 : 1;
}

void TCustomEdit::WMNCCalcSize(TMessage& msg) {
    TCustomControl::WMNCCalcSize(msg);
    // The rectangle is shrunk in place, after the inherited handler has taken its share. A frame
    // of 2 costs 4 pixels in each direction.
    auto* r = reinterpret_cast<TRect*>(msg.LParam);
    *r = gdi::InflateRect(*r, -FrameWidth(), -FrameWidth());
}

void TCustomEdit::WMNCPaint(TMessage& msg) {
    if (auto* dc = reinterpret_cast<gdi::HDC>(msg.WParam))
        PaintFrame(dc);
}

void TCustomEdit::PaintFrame(gdi::HDC dc) {
    TRect r{0, 0, Width(), Height()};
    if (FBorderStyle == bsNone)
        return;
    if (FCtl3D) {
        gdi::DrawEdge(dc, &r, gdi::EDGE_SUNKEN, gdi::BF_RECT);
        return;
    }
    gdi::HBRUSH brush = gdi::CreateSolidBrush(gdi::clWindowFrame);
    gdi::FrameRect(dc, r, brush);
    // The brush was created for this call and is freed here; otherwise each repaint would leak
    // one.
    gdi::DeleteObject(brush);
}

void TCustomEdit::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    // Read before the inherited call changes them. The comparison uses the size that really
    // resulted, so a mere move keeps a rectangle set by EMSetRect.
    const int32_t oldW = Width(), oldH = Height();
    TCustomControl::SetBounds(left, top, width, height);
    // As the system's edit does, a new size lays the text out in the whole client area again.
    if (oldW != Width() || oldH != Height())
        FFormatRectSet = false;
}

// A rectangle from EMSetRect wins until the next change of size; otherwise it is the client area
// less one pixel at the top.
TRect TCustomEdit::FormattingRect() const {
    if (FFormatRectSet)
        return FFormatRect;
    TRect r = ClientRect();
    r.Top += 1;
    return r;
}

// WParam the start, LParam the end of the selection in bytes; a start of -1 drops the selection, an end of -1
// reaches the end of the text, as the system edit takes them.
void TCustomEdit::EMSetSel(TMessage& msg) {
    const auto length = static_cast<int32_t>(Text().size());
    const auto start = static_cast<int32_t>(msg.WParam);
    const auto end = static_cast<int32_t>(msg.LParam);
    // The casts to 32 bits turn the message's -1 back into a negative number. Dropping the
    // selection leaves the caret where it is.
    if (start < 0) {
        SetSelStart(FCaret);
        return;
    }
    FAnchor = Snap(std::min(start, length));
    // For "hello", start 1 with end -1 or 99 both give anchor 1 and caret 5. A start behind the
    // end is kept as it is, with the caret in front of the anchor.
    FCaret = end < 0 ? length : Snap(std::min(end, length));
    ScrollToCaret();
    Invalidate();
}

void TCustomEdit::EMGetRect(TMessage& msg) {
    if (auto* r = reinterpret_cast<TRect*>(msg.LParam))
        *r = FormattingRect();
}

void TCustomEdit::EMSetRect(TMessage& msg) {
    if (const auto* r = reinterpret_cast<const TRect*>(msg.LParam)) {
        FFormatRect = *r;
        FFormatRectSet = true;
    }
    Invalidate();
}

void TCustomEdit::EMGetMargins(TMessage& msg) {
    // Left in the low 16 bits, right in the high ones: 3 and 5 give 0x00050003. The mask stops a
    // negative left margin from overwriting the right one.
    msg.Result = (FRightMargin << 16) | (FLeftMargin & 0xFFFF);
}

void TCustomEdit::EMSetMargins(TMessage& msg) {
    // Only the margins flagged in WParam change; the 16-bit cast restores the sign of a negative
    // one.
    if (msg.WParam & EC_LEFTMARGIN)
        FLeftMargin = static_cast<int16_t>(msg.LParam & 0xFFFF);
    if (msg.WParam & EC_RIGHTMARGIN)
        FRightMargin = static_cast<int16_t>((msg.LParam >> 16) & 0xFFFF);
    Invalidate();
}

// ---- Text and selection

void TCustomEdit::CMTextChanged(TMessage& msg) {
    TCustomControl::CMTextChanged(msg);
    // Read and cleared in one step, before OnChange runs: a handler that sets the text itself is
    // then treated as an outside change, which puts the caret back to 0.
    const bool user = std::exchange(FUserChange, false);
    if (!user) {
        FAnchor = FCaret = 0;
        FScrollX = 0;
        FTopLine = 0;
    } else {
        FAnchor = Snap(FAnchor);
        FCaret = Snap(FCaret);
        ScrollToCaret();
    }
    // Comes last, so that a handler finds caret and scrolling already valid for the new text.
    Change();
}

void TCustomEdit::Change() {
    if (OnChange)
        OnChange(this);
}

// Moves down to the nearest boundary, never up. In "a中b" the middle character takes bytes 1 to 3,
// so 3 becomes 1; a position between "\r" and "\n" goes before the pair. The end of the text
// counts as a boundary.
int32_t TCustomEdit::Snap(int32_t pos) const {
    const std::string& t = Text();
    pos = std::clamp<int32_t>(pos, 0, static_cast<int32_t>(t.size()));
    while (pos > 0 && pos < static_cast<int32_t>(t.size()) && IsContinuation(t[static_cast<size_t>(pos)]))
        --pos;
    if (pos > 0 && pos < static_cast<int32_t>(t.size()) && t[static_cast<size_t>(pos)] == '\n' &&
        t[static_cast<size_t>(pos - 1)] == '\r')
        --pos;
    return pos;
}

// Expects pos on a boundary. At the end of the text it returns pos unchanged, which callers can
// rely on to stop.
int32_t TCustomEdit::NextPos(int32_t pos) const {
    const std::string& t = Text();
    if (pos >= static_cast<int32_t>(t.size()))
        return pos;
    if (t.compare(static_cast<size_t>(pos), 2, "\r\n") == 0)
        return pos + 2;
    return pos + rtl::CharByteLength(t, static_cast<size_t>(pos));
}

int32_t TCustomEdit::PrevPos(int32_t pos) const {
    // One byte back lands somewhere inside the previous character, and Snap finds its start. In
    // "a\r\nb", 3 leads to 2 and from there to 1.
    return pos <= 0 ? 0 : Snap(pos - 1);
}

void TCustomEdit::SetSelStart(int32_t value) {
    FAnchor = FCaret = Snap(value);
    ScrollToCaret();
    Invalidate();
}

void TCustomEdit::SetSelLength(int32_t value) {
    // Taken before FAnchor changes, since the start depends on both ends of the selection.
    const int32_t start = SelStart();
    FAnchor = start;
    // A negative length counts as 0, and a length that ends inside a character is cut back to that
    // character's start.
    FCaret = std::max(start, Snap(start + std::max(value, 0)));
    ScrollToCaret();
    Invalidate();
}

void TCustomEdit::SelectAll() {
    FAnchor = 0;
    // The caret goes to the end, so a text too long for the edit is scrolled to show its tail.
    FCaret = static_cast<int32_t>(Text().size());
    ScrollToCaret();
    Invalidate();
}

std::string TCustomEdit::SelText() const {
    return Text().substr(static_cast<size_t>(SelStart()), static_cast<size_t>(SelLength()));
}

void TCustomEdit::SetSelText(const std::string& value) {
    ReplaceSelection(value);
}

void TCustomEdit::ReplaceSelection(const std::string& text) {
    std::string s = Text();
    const int32_t start = SelStart();
    s.replace(static_cast<size_t>(start), static_cast<size_t>(SelLength()), text);
    // Both offsets and the flag must be set before SetText, because CMTextChanged uses them during
    // that call. Replacing 1 to 3 of "abcd" with "X" gives "aXd" with the caret at 2. Read-only is
    // not tested here, so SetSelText works on a read-only edit.
    FAnchor = FCaret = start + static_cast<int32_t>(text.size());
    FUserChange = true;
    SetText(s);
    // An unchanged text sends no notice; the caret has moved all the same.
    FUserChange = false;
    ScrollToCaret();
    Invalidate();
}

void TCustomEdit::UserInsert(std::string text) {
    if (FReadOnly)
        return;
    // Line breaks and case come before the length limit, because they can change how many bytes
    // the text takes.
    text = FitLineBreaks(text, FMultiLine);
    if (FCharCase == ecUpperCase)
        text = rtl::UpperCase(text);
    else if (FCharCase == ecLowerCase)
        text = rtl::LowerCase(text);
    if (FMaxLength > 0) {
        // The selection is about to go, so its bytes count as free: a limit of 10 with 8 used and
        // 3 selected leaves 5. A text set by the program may exceed the limit, hence the floor of
        // 0 below.
        const int room = FMaxLength - rtl::AnsiLength(Text()) + rtl::AnsiLength(SelText());
        text = HeadThatFits(text, std::max(room, 0));
    }
    // With nothing left to insert, the selection must survive and the edit stay unmodified.
    if (text.empty())
        return;
    FModified = true;
    ReplaceSelection(text);
}

void TCustomEdit::ClearSelection() {
    if (SelLength() > 0)
        ReplaceSelection({});
}

void TCustomEdit::DeleteBackward() {
    if (FReadOnly)
        return;
    if (SelLength() == 0) {
        if (FCaret == 0)
            return;
        // Selects the previous character, so that one ReplaceSelection call serves both cases. A
        // "\r\n" goes as a whole. At the start of the text the method returns earlier, without
        // setting FModified.
        FAnchor = PrevPos(FCaret);
    }
    FModified = true;
    ReplaceSelection({});
}

void TCustomEdit::DeleteForward() {
    if (FReadOnly)
        return;
    if (SelLength() == 0) {
        if (FCaret >= static_cast<int32_t>(Text().size()))
            return;
        // The anchor moves ahead of the caret; the selection's start is still the caret, which
        // therefore stays in place after the deletion.
        FAnchor = NextPos(FCaret);
    }
    FModified = true;
    ReplaceSelection({});
}

// A password edit gives nothing to the clipboard, as the system's does.
void TCustomEdit::CopyToClipboard() {
    if (SelLength() > 0 && FPasswordChar == 0)
        win::SetClipboardText(SelText());
}

void TCustomEdit::CutToClipboard() {
    // Repeats the conditions of CopyToClipboard, so nothing is deleted that was not copied first.
    if (FReadOnly || FPasswordChar != 0 || SelLength() == 0)
        return;
    CopyToClipboard();
    FModified = true;
    ReplaceSelection({});
}

void TCustomEdit::PasteFromClipboard() {
    // Goes the way of typed text, so read-only, case, line breaks and the length limit apply to it
    // as well.
    UserInsert(win::GetClipboardText());
}

void TCustomEdit::WMCut(TMessage&) {
    CutToClipboard();
}

void TCustomEdit::WMCopy(TMessage&) {
    CopyToClipboard();
}

void TCustomEdit::WMPaste(TMessage&) {
    PasteFromClipboard();
}

void TCustomEdit::WMClear(TMessage&) {
    if (!FReadOnly)
        ClearSelection();
}

// ---- Keys and mouse

void TCustomEdit::WMChar(TMessage& msg) {
    TCustomControl::WMChar(msg);
    // A result of 0 from the inherited handler ends the matter: the character is not inserted.
    if (msg.Result == 0)
        return;
    const WPARAM c = msg.WParam;
    if (c == '\b')
        DeleteBackward();
    else if (c == '\r' || c == '\n') {
        if (FMultiLine && FWantReturns)
            UserInsert("\r\n");
    } else if (c == '\t') {
        if (FMultiLine && FWantTabs)
            UserInsert("\t");
    } else if (std::string utf8; c >= 0x20 && c != 0x7F && rtl::AppendUtf8(utf8, static_cast<uint32_t>(c))) {
        UserInsert(utf8);
    }
}

void TCustomEdit::MoveCaret(int32_t pos, bool extend) {
    FCaret = Snap(pos);
    if (!extend)
        FAnchor = FCaret;
    ScrollToCaret();
    Invalidate();
}

void TCustomEdit::KeyDown(uint16_t& key, TShiftState shift) {
    // Runs first and takes key by reference: a change to it decides which case is reached below.
    // Size and lines are read afterwards, so they fit a text changed during this call.
    TCustomControl::KeyDown(key, shift);
    const bool extend = shift.Contains(ssShift);
    const bool ctrl = shift.Contains(ssCtrl);
    const auto size = static_cast<int32_t>(Text().size());
    const std::vector<TEditLine> lines = Layout();
    const TEditLine& line = lines[static_cast<size_t>(LineOf(lines, FCaret))];
    switch (key) {
    case VK_LEFT:
        // Without Shift a selection collapses to its start before the caret moves on.
        MoveCaret(!extend && SelLength() > 0 ? SelStart() : PrevPos(FCaret), extend);
        break;
    case VK_RIGHT:
        MoveCaret(!extend && SelLength() > 0 ? SelStart() + SelLength() : NextPos(FCaret), extend);
        break;
    case VK_HOME:
        MoveCaret(ctrl || !FMultiLine ? 0 : line.Start, extend);
        break;
    case VK_END:
        MoveCaret(ctrl || !FMultiLine ? size : line.Start + line.Length, extend);
        break;
    case VK_UP:
    case VK_DOWN:
        if (FMultiLine)
            MoveVertically(key == VK_UP ? -1 : 1, extend);
        break;
    case VK_DELETE:
        if (extend)
            CutToClipboard();
        else
            DeleteForward();
        break;
    case VK_INSERT:
        if (ctrl)
            CopyToClipboard();
        else if (extend)
            PasteFromClipboard();
        break;
    // The virtual key codes of letters equal their capital ASCII characters, whatever the state of
    // Shift.
    case 'A':
    case 'C':
    case 'V':
    case 'X':
        if (!ctrl)
            break;
        if (key == 'A')
            SelectAll();
        else if (key == 'C')
            CopyToClipboard();
        else if (key == 'V')
            PasteFromClipboard();
        else
            CutToClipboard();
        break;
    default:
        break;
    }
}

void TCustomEdit::MoveVertically(int32_t lines, bool extend) {
    TMeasure m(*this);
    const std::vector<TEditLine> all = Layout();
    const int32_t from = LineOf(all, FCaret);
    const int32_t to = std::clamp<int32_t>(from + lines, 0, static_cast<int32_t>(all.size()) - 1);
    if (to == from)
        return;
    const TEditLine& a = all[static_cast<size_t>(from)];
    // The column is kept in pixels, not characters, so the caret stays in place with a
    // proportional font. It is worked out anew at each step: after passing a short line the caret
    // goes on from that line's end.
    const int32_t x = LineOffset(m, a) + m.Width(a.Start, FCaret);
    MoveCaret(PosAt(m, all[static_cast<size_t>(to)], x), extend);
}

// Grows both ways from pos in whole characters: in "one two", position 5 selects 4 to 7. Between
// two blanks nothing is selected.
void TCustomEdit::SelectWordAt(int32_t pos) {
    const std::string& t = Text();
    int32_t a = pos, b = pos;
    while (a > 0 && IsWordChar(t[static_cast<size_t>(a - 1)]))
        a = PrevPos(a);
    while (b < static_cast<int32_t>(t.size()) && IsWordChar(t[static_cast<size_t>(b)]))
        b = NextPos(b);
    FAnchor = a;
    FCaret = b;
    ScrollToCaret();
    Invalidate();
}

void TCustomEdit::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
    if (button == mbLeft) {
        // The focus comes before the caret is placed, because DoEnter may select the whole text
        // and the click has to have the last word.
        if (!Focused() && CanFocus() && GetParentForm(this))
            SetFocus();
        const int32_t pos = PosFromPoint(x, y);
        // A double click does not set FSelecting, so a small movement of the mouse afterwards
        // cannot undo the selected word.
        if (shift.Contains(ssDouble))
            SelectWordAt(pos);
        else {
            MoveCaret(pos, shift.Contains(ssShift));
            FSelecting = true;
        }
    }
    TCustomControl::MouseDown(button, shift, x, y);
}

void TCustomEdit::MouseMove(TShiftState shift, int32_t x, int32_t y) {
    // The anchor stays where the button went down. Points outside the edit work too, since
    // PosFromPoint limits the row and MoveCaret scrolls.
    if (FSelecting)
        MoveCaret(PosFromPoint(x, y), true);
    TCustomControl::MouseMove(shift, x, y);
}

void TCustomEdit::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
    if (button == mbLeft)
        FSelecting = false;
    TCustomControl::MouseUp(button, shift, x, y);
}

void TCustomEdit::DoEnter() {
    if (FAutoSelect && !FMultiLine)
        SelectAll();
    Invalidate();
    TCustomControl::DoEnter();
}

void TCustomEdit::DoExit() {
    // Losing the focus ends a drag even if the button's release is not reported here.
    FSelecting = false;
    Invalidate();
    TCustomControl::DoExit();
}

// ---- TEdit

RTL_PUBLISHED(TEdit) {
    // Shared edit properties come from this call; the two below are added for TEdit, with the
    // defaults that give a sunken frame.
    PublishEditProperties(reg);
    reg.Enum("BorderStyle", &TEdit::BorderStyle, &TEdit::SetBorderStyle, bsSingle).TypeName("TBorderStyle");
    reg.Enum("Ctl3D", &TEdit::Ctl3D, &TEdit::SetCtl3D, true);
}

} // namespace vcl
