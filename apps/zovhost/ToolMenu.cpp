/*
 * Holds the fixed table of tools and builds the title bar whose button drops a menu of them.
 * Lookup, name list and menu all read the same table, so an entry added there appears in each. A
 * click on a menu item passes its entry to the callback given to the bar, which leaves the opening
 * of the tool to its creator.
 */
#include "apps/zovhost/ToolMenu.h"
#include "host/modulelib/ModuleLibState.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"

#include <algorithm>
#include <iterator>

namespace zovhost {

namespace {

// The order here is the order of the menu and the help text. The table lasts for the whole run, so
// pointers to its entries stay valid.
const TToolMenuEntry Entries[] = {
    {"ShowPLXXXGProc", "0301080002", "工具箱-数据批量修改"},
    {"ShowSetIncome", "0301080003", "工具箱-个税速录宝-收入信息导入规则"},
    {"ShowImportIncome", "0402010004", "工具箱-个税速录宝-收入信息导入"},
    {"ShowBHSFSQ", "0301080004", "工具箱-不含税反算器"},
    {"ShowSFZHMZHProc", "0301080005", "工具箱-身份证号验证转换"},
    {"ShowSJQL", "0301080007", "工具箱-数据清理"},
    {"ShowViewDetailDlg", "0301080009", "工具箱-全年一次性奖金筹划"},
    {"ShowTaxChanger", "", "换证工具"},
    {"ShowSBDYTX", "0402010002", "工具箱-申报提醒订阅"},
    {"ShowHY", "0402010003", "工具箱-衡苑"},
};

constexpr int32_t ButtonWidth = 80;
constexpr int32_t ButtonHeight = 26;

} // namespace

const TToolMenuEntry* ToolMenu(std::size_t& count) {
    count = std::size(Entries);
    return Entries;
}

// The name must match exactly, upper and lower case included.
const TToolMenuEntry* FindToolMenuEntry(const std::string& exportName) {
    for (const TToolMenuEntry& e : Entries)
        if (exportName == e.Export)
            return &e;
    return nullptr;
}

std::string ToolMenuNames() {
    std::string names;
    for (const TToolMenuEntry& e : Entries)
        names += (names.empty() ? "" : ", ") + std::string(e.Export);
    return names;
}

// The panel has no owner, so FBar alone frees it. The label, menu, items and button are created
// with the panel as owner and go with it, which is why their raw pointers are not kept.
TToolMenuBar::TToolMenuBar(const std::string& title, TOpenTool openTool) : FBar(new vcl::TPanel(nullptr)) {
    FBar->SetName("pnlTitleBar");
    FBar->SetBevelOuter(vcl::bvNone);
    FBar->SetCaption("");
    FBar->SetColor(host::ModuleLibState().TopBarColor);
    FBar->SetBounds(0, 0, host::ToolPageWidth, BarHeight);

    auto* label = new vcl::TLabel(FBar.get());
    label->SetName("lblTitle");
    label->SetParent(FBar.get());
    label->SetTransparent(true);
    label->Font()->SetName("WenQuanYi Micro Hei");
    label->Font()->SetSize(11);
    label->Font()->SetColor(gdi::clWhite);
    label->SetAutoSize(false);
    label->SetCaption(title);
    label->SetBounds(12, 8, host::ToolPageWidth - ButtonWidth - 30, 22);

    auto* menu = new vcl::TPopupMenu(FBar.get());
    menu->SetName("pmToolbox");
    for (const TToolMenuEntry& e : Entries) {
        auto* item = new vcl::TMenuItem(FBar.get());
        item->SetCaption(e.Title);
        // The callback is copied because the parameter ends with the constructor; the entry can be
        // held by reference since it lies in the static table.
        item->OnClick = [openTool, &e](vcl::TObject*) { openTool(e); };
        menu->Items()->Add(item);
    }

    auto* button = new vcl::TSpeedButton(FBar.get());
    button->SetName("btnToolbox");
    button->SetParent(FBar.get());
    button->SetCaption("工具箱");
    button->SetBounds(host::ToolPageWidth - ButtonWidth - 6, (BarHeight - ButtonHeight) / 2, ButtonWidth, ButtonHeight);
    // A press on the button while its menu is open only closes the menu.
    menu->SetPopupComponent(button);
    button->OnClick = [menu, button](vcl::TObject*) {
        const gdi::TPoint under = button->ClientToScreen({button->Width(), button->Height()});
        // The width is known only once the menu has its window, so it opens at the corner and is
        // then moved: with the corner at 894 and a width of 300 its left edge goes to 594.
        menu->Popup(under.X, under.Y);
        // The menu hangs from the button's right edge, inside the frame.
        if (vcl::TMenuWindow* window = menu->Window())
            window->SetLeft(std::max(under.X - window->Width(), 0));
    };
}

// Defined here because the header only declares TPanel, and unique_ptr needs the complete type to
// delete it.
TToolMenuBar::~TToolMenuBar() = default;

vcl::TWinControl& TToolMenuBar::Bar() const {
    return *FBar;
}

void TToolMenuBar::SetWidth(int32_t width) {
    FBar->SetWidth(width);
    // Found by the name the constructor gave it, so the two strings must agree; otherwise the
    // button silently stays put. For a width of 900 its left edge is 900 - 80 - 6 = 814.
    if (auto* button = dynamic_cast<vcl::TControl*>(FBar->FindComponent("btnToolbox")))
        button->SetLeft(width - ButtonWidth - 6);
}

} // namespace zovhost
