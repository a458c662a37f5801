#pragma once
// Flat tool buttons: TSpeedButton (a windowless button with a glyph and a caption that may stay down within a
// group), TImageList (pictures of one size drawn by index), TToolBar and TToolButton (buttons laid out in a row).

#include "platform/vcl/Controls.h"
#include "platform/vcl/Pictures.h"

#include <vector>

namespace vcl {

class TImageList : public TComponent {
    RTL_DECLARE_PUBLISHED(TImageList, TComponent);

public:
    explicit TImageList(TComponent* owner) : TComponent(owner) {}
    int32_t Width() const { return FWidth; }
    void SetWidth(int32_t value);
    int32_t Height() const { return FHeight; }
    void SetHeight(int32_t value);
    int Count() const { return static_cast<int>(FImages.size()); }
    // A picture wider than the list is cut into Width-wide images; answers the index of the first.
    int Add(const gdi::TImage& image);
    void Clear() { FImages.clear(); }
    // A disabled image is drawn at a third of its opacity. An index outside the list draws nothing.
    void Draw(gdi::TCanvas& canvas, int32_t x, int32_t y, int index, bool enabled = true) const;
    // Picture data of a form resource: one picture strip, cut as Add does.
    void DefineProperties(TFiler& filer) override;

private:
    int32_t FWidth = 16;
    int32_t FHeight = 16;
    std::vector<gdi::TImage> FImages;
};

enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };
RTL_ENUM_NAMES(TButtonState, "bsUp", "bsDisabled", "bsDown", "bsExclusive")

class TSpeedButton : public TGraphicControl {
    RTL_DECLARE_PUBLISHED(TSpeedButton, TGraphicControl);

public:
    explicit TSpeedButton(TComponent* owner);
    TBitmap* Glyph() const { return FGlyph.get(); }
    void SetGlyph(TBitmap* value) { FGlyph->Assign(value); }
    int32_t GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int32_t value) { FGroupIndex = value; }
    bool Down() const { return FDown; }
    void SetDown(bool value);
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool value) { FAllowAllUp = value; }
    bool Flat() const { return FFlat; }
    void SetFlat(bool value) { FFlat = value, Invalidate(); }
    TButtonState State() const { return FState; }

    void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    void Click() override;

protected:
    void Paint() override;
    // The colour of the button's face, up or down.
    virtual TColor FaceColor(bool) const { return gdi::clBtnFace; }

private:
    void ReleaseGroup();
    std::unique_ptr<TBitmap> FGlyph;
    int32_t FGroupIndex = 0;
    bool FDown = false;
    bool FAllowAllUp = false;
    bool FFlat = false;
    bool FDragging = false;
    TButtonState FState = bsUp;
};

enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };
RTL_ENUM_NAMES(TToolButtonStyle, "tbsButton", "tbsCheck", "tbsDropDown", "tbsSeparator", "tbsDivider")

class TToolBar;

class TToolButton : public TGraphicControl {
    RTL_DECLARE_PUBLISHED(TToolButton, TGraphicControl);

public:
    explicit TToolButton(TComponent* owner);
    int32_t ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int32_t value) { FImageIndex = value, Invalidate(); }
    TToolButtonStyle Style() const { return FStyle; }
    void SetStyle(TToolButtonStyle value);
    bool Down() const { return FDown; }
    void SetDown(bool value);
    bool Grouped() const { return FGrouped; }
    void SetGrouped(bool value) { FGrouped = value; }
    void Click() override;

protected:
    void Paint() override;

private:
    TToolBar* ToolBar() const;
    int32_t FImageIndex = -1;
    TToolButtonStyle FStyle = tbsButton;
    bool FDown = false;
    bool FGrouped = false;
};

// Lays its buttons out from the left in their order, each ButtonWidth wide (separators 8) and ButtonHeight high.
class TToolBar : public TWinControl {
    RTL_DECLARE_PUBLISHED(TToolBar, TWinControl);

public:
    explicit TToolBar(TComponent* owner);
    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* value);
    int32_t ButtonWidth() const { return FButtonWidth; }
    void SetButtonWidth(int32_t value);
    int32_t ButtonHeight() const { return FButtonHeight; }
    void SetButtonHeight(int32_t value);
    bool ShowCaptions() const { return FShowCaptions; }
    void SetShowCaptions(bool value) { FShowCaptions = value, Invalidate(); }
    bool Flat = true;
    bool List = false;
    bool Transparent = false;
    void Notification(TComponent* component, TOperation operation) override;

protected:
    void AlignControls(TControl* control, TRect& rect) override;
    bool CanAutoSize(int32_t& width, int32_t& height) override;

private:
    TImageList* FImages = nullptr;
    int32_t FButtonWidth = 23;
    int32_t FButtonHeight = 22;
    bool FShowCaptions = false;
};

} // namespace vcl
