#pragma once
// The column pickers of the rule set-up: the radio buttons of a template's titles in the wizard's key-column
// step, and the column buttons of the column setting dialog, which tell the dialog of a click by a posted message.

#include "income_import/f_SLBRulesXMLParser.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ScrollBox.h"
#include "platform/win/Window.h"

#include <cstdint>
#include <memory>

namespace zov {

// Column button to its dialog: WParam the file index, LParam the button number.
constexpr win::UINT WM_SLB_COLUMNCLICK = 0x600;

// One column button: a title of one template, placed in the dialog's scroll box.
class TExcelColItem {
public:
    // The button (181 x 41) at left, top in ScrollBox; Number runs over all titles of all files.
    TExcelColItem(int32_t Left, int32_t Number, int32_t FileIndex, win::HWND Dialog, vcl::TScrollBox* ScrollBox,
                  const rtl::IPtr<ISLBTitle>& Title, int32_t Top);
    ~TExcelColItem();
    TExcelColItem(const TExcelColItem&) = delete;
    TExcelColItem& operator=(const TExcelColItem&) = delete;

    // Takes GlyphFile as the button's face with the caption and the sample drawn on it; without that file the
    // button shows caption（sample） as text.
    void LoadGlyph(const std::string& GlyphFile);
    // Posts WM_SLB_COLUMNCLICK to the dialog.
    void Click();

    const rtl::IPtr<ISLBTitle>& Title() const { return FTitle; }
    int32_t FileIndex() const { return FFileIndex; }
    int32_t Number() const { return FNumber; }
    vcl::TSpeedButton* Button() const { return FButton; }

private:
    rtl::IPtr<ISLBTitle> FTitle;
    int32_t FFileIndex;
    int32_t FNumber;
    win::HWND FDialog;
    vcl::TSpeedButton* FButton;
};

// Fills ScrollBox with one radio button a title of File that is not yet a key column; buttons are made as needed
// and never destroyed, the ones left over are hidden. They are enabled while File has fewer than two key columns.
void DoInitRadioBtnList(const rtl::IPtr<ISLBFile>& File, vcl::TScrollBox* ScrollBox, const vcl::TNotifyEvent& OnClick);

} // namespace zov
