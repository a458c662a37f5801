#pragma once
// The Tavrix package's combo box: the class library's combo box with a flat look of its own, a one-pixel frame and
// a flat drop-down button whose colours follow the state: "selected" (focused, hovered or dropped) or not.

#include "platform/vcl/ComboBox.h"

namespace tavrix {

class TTavrixComboBox : public vcl::TCustomComboBox {
    RTL_DECLARE_PUBLISHED(TTavrixComboBox, vcl::TCustomComboBox);
    VCL_DECLARE_MESSAGES(TTavrixComboBox, vcl::TCustomComboBox);

public:
    explicit TTavrixComboBox(vcl::TComponent* owner);

    gdi::TColor SelectBorderColor() const { return FSelectBorderColor; }
    void SetSelectBorderColor(gdi::TColor value) { SetColour(FSelectBorderColor, value); }
    gdi::TColor SelectButtonColor() const { return FSelectButtonColor; }
    void SetSelectButtonColor(gdi::TColor value) { SetColour(FSelectButtonColor, value); }
    gdi::TColor UnSelectBorderColor() const { return FUnSelectBorderColor; }
    void SetUnSelectBorderColor(gdi::TColor value) { SetColour(FUnSelectBorderColor, value); }
    gdi::TColor UnSelectButtonColor() const { return FUnSelectButtonColor; }
    void SetUnSelectButtonColor(gdi::TColor value) { SetColour(FUnSelectButtonColor, value); }
    // Drawn in the selected colours.
    bool Selected() const;

protected:
    void Paint() override;
    void CMMouseEnter(vcl::TMessage& msg);
    void CMMouseLeave(vcl::TMessage& msg);

private:
    void SetColour(gdi::TColor& field, gdi::TColor value);
    gdi::TColor FSelectBorderColor = 0x800000;
    gdi::TColor FSelectButtonColor = 0xC78D8D;
    gdi::TColor FUnSelectBorderColor = 0x808080;
    gdi::TColor FUnSelectButtonColor = 0xDEBCBC;
    bool FHover = false;
};

} // namespace tavrix
