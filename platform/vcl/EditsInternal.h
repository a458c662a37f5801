#pragma once
// What the edit units share: measuring an edit's text in its font, as it is shown (a password edit shows its
// password character for every character).

#include "platform/rtl/Strings.h"
#include "platform/vcl/Edits.h"

#include <optional>

namespace vcl {

class TCustomEdit::TMeasure {
public:
    // Measures on a bitmap of its own, outside painting.
    explicit TMeasure(const TCustomEdit& edit) : FEdit(edit), FProbe(std::in_place, 1, 1) {
        FCanvas = &FProbe->Canvas();
        FCanvas->Font().Assign(*edit.Font());
    }
    // Measures on the canvas being painted, whose font is the edit's.
    TMeasure(const TCustomEdit& edit, gdi::TCanvas& canvas) : FEdit(edit), FCanvas(&canvas) {}

    std::string Shown(int32_t from, int32_t to) const {
        const std::string& t = FEdit.Text();
        if (to <= from)
            return {};
        if (FEdit.PasswordChar() == 0)
            return t.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
        size_t n = 0;
        for (auto i = static_cast<size_t>(from); i < static_cast<size_t>(to);
             i += static_cast<size_t>(rtl::CharByteLength(t, i)))
            ++n;
        return std::string(n, FEdit.PasswordChar());
    }
    int32_t Width(int32_t from, int32_t to) { return to <= from ? 0 : FCanvas->TextWidth(Shown(from, to)); }
    int32_t Height() { return FCanvas->TextHeight("0"); }

private:
    const TCustomEdit& FEdit;
    std::optional<gdi::TBitmap> FProbe;
    gdi::TCanvas* FCanvas = nullptr;
};

} // namespace vcl
