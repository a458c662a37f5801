#pragma once
// Form resources: text in the manner of the class library's form files, compiled into the program.
//
//     object MainForm: TMainForm
//       Caption = '导入'#13'明细'        strings in UTF-8; #n adds a character by its code
//       Font.Color = clWhite             sub-object properties by path; colours by name
//       Anchors = [akLeft, akTop]        sets
//       OnClick = ButtonClick            handlers: published methods of the root, bound after the read
//       object Logo: TPNGImageButton
//         PngImg.Data = {file 'logo.png'}   picture data: a file beside the resource (or hexadecimal digits)
//       end
//     end
//
// A descendant form's resource starts with "inherited" and names the components of its ancestor's resource with
// "inherited" too. Properties are set in the order they are written, through the published-property information;
// component references and handlers are bound by name once the whole form is read, components are stored into the
// root's published fields of the same name, and Loaded is called on every component read, the root first.

#include "platform/vcl/Component.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

// The resources compiled into the program: form texts and the files beside them, by file name (case ignored).
// Registering a name again is accepted with the same bytes (a module built from the same library) and raises
// rtl::Exception with other bytes, so that no resource silently replaces another.
void RegisterResource(const std::string& name, const unsigned char* data, size_t size);
// nullptr when no resource of that name (case ignored) was compiled in.
const std::vector<uint8_t>* FindResource(std::string_view name);

struct TResourceRegistrar {
    TResourceRegistrar(const char* name, const unsigned char* data, size_t size) { RegisterResource(name, data, size); }
};

// Where "{file 'x'}" data comes from; raises when the file is unknown.
using TResourceFileLookup = std::function<std::vector<uint8_t>(const std::string& name)>;

// Reads the text into root. Raises rtl::EFilerError "Error reading <Component>.<Property>: <reason>" (or another
// reason at the position) on bad input; a form partly read keeps what was read.
void ReadComponentText(TComponent& root, std::string_view text, const TResourceFileLookup& files);
// The compiled-in resource "<name>.dfm" (a form unit's resource, named as the unit) with the pictures beside it;
// EFilerError "Resource <name> not found" when missing.
void ReadComponentResource(TComponent& root, const std::string& name);

// The colour of a colour name of the class library ("clWhite", "clBtnFace", ...); false for another name.
bool IdentToColor(std::string_view ident, int32_t& color);

} // namespace vcl
