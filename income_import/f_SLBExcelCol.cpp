#include "income_import/f_SLBExcelCol.h"

#include "frame/f_Log.h"
#include "platform/rtl/Files.h"
#include "platform/tavrix/TavrixCheckBox.h"
#include "platform/win/Messages.h"

namespace zov {

using rtl::IPtr;

TExcelColItem::TExcelColItem(int32_t left, int32_t number, int32_t fileIndex, win::HWND dialog,
                             vcl::TScrollBox* scrollBox, const IPtr<ISLBTitle>& title, int32_t top)
    : FTitle(title), FFileIndex(fileIndex), FNumber(number), FDialog(dialog),
      FButton(new vcl::TSpeedButton(scrollBox)) {
    // Named by number, so that a script can click a column.
    FButton->SetName("btnCol" + std::to_string(number));
    FButton->SetParent(scrollBox);
    FButton->SetBounds(left, top, 181, 41);
    FButton->OnClick = [this](vcl::TObject*) { Click(); };
}

TExcelColItem::~TExcelColItem() {
    delete FButton;
}

void TExcelColItem::LoadGlyph(const std::string& glyphFile) {
    if (!rtl::FileExists(glyphFile)) {
        FButton->SetCaption(FTitle->GetCaption() + "（" + FTitle->GetSampleData() + "）");
        return;
    }
    vcl::TBitmap glyph;
    glyph.LoadFromFile(glyphFile);
    gdi::TCanvas& canvas = glyph.Canvas();
    canvas.Brush().SetStyle(gdi::bsClear);
    canvas.Font().SetName("宋体");
    canvas.Font().SetHeight(-13);
    canvas.Font().SetStyle({gdi::fsBold});
    canvas.Font().SetColor(gdi::clWindowText);
    canvas.TextOut(4, 4, (FFileIndex == 1 ? "(表二)" : "") + FTitle->GetCaption());
    canvas.Font().SetHeight(-11);
    canvas.Font().SetStyle({});
    canvas.Font().SetColor(0x808080);
    canvas.TextOut(4, 20, FTitle->GetSampleData());
    FButton->SetGlyph(&glyph);
}

void TExcelColItem::Click() {
    win::PostMessage(FDialog, WM_SLB_COLUMNCLICK, static_cast<win::WPARAM>(FFileIndex),
                     static_cast<win::LPARAM>(FNumber));
}

void DoInitRadioBtnList(const IPtr<ISLBFile>& file, vcl::TScrollBox* scrollBox, const vcl::TNotifyEvent& onClick) {
    try {
        const bool enabled = CountRelationTitles(file) < 2;
        IPtr<ISLBTitles> titles = file->GetTitles();
        std::vector<tavrix::TTavrixRadioButton*> buttons;
        for (int i = 0; i < scrollBox->ControlCount(); ++i)
            if (auto* b = dynamic_cast<tavrix::TTavrixRadioButton*>(scrollBox->Controls(i)))
                buttons.push_back(b);
        while (static_cast<int>(buttons.size()) < titles->GetCount()) {
            auto* b = new tavrix::TTavrixRadioButton(scrollBox);
            const int32_t position = static_cast<int32_t>(buttons.size());
            // Named by place, so that a script can pick a column: ScrollBox1's third button is ScrollBox1_2.
            b->SetName(scrollBox->Name() + "_" + std::to_string(position));
            b->SetParent(scrollBox);
            b->SetBounds(5, (b->Height() + 5) * position + 5, 180, b->Height());
            b->OnClick = onClick;
            buttons.push_back(b);
        }
        std::size_t next = 0;
        for (int i = 0; i < titles->GetCount(); ++i) {
            IPtr<ISLBTitle> title = titles->GetTitle(i);
            if (title->GetRelationTitle() == 1)
                continue;
            tavrix::TTavrixRadioButton* b = buttons[next++];
            b->SetEnabled(enabled);
            b->SetVisible(true);
            b->SetChecked(false);
            b->SetCaption(title->GetCaption() + "（" + title->GetSampleData() + "）");
            b->SetTag(i);
            b->SetColor(scrollBox->Color());
        }
        for (; next < buttons.size(); ++next)
            buttons[next]->SetVisible(false);
    } catch (const rtl::Exception& e) {
        LogMessage("[DoInitRadioBtnList]" + e.Message());
    }
}

} // namespace zov
