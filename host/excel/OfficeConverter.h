#pragma once
// Workbook conversion through LibreOffice's headless Calc (soffice), which writes .xls as Excel does and reads
// .xls, and workbooks whose formulas were stored without their values, with everything computed.
//
// Every conversion runs in a temporary folder of its own: the file is copied in under a plain name, soffice runs
// without a shell from an argument vector with a private user profile, and is stopped when it overruns its time
// limit. The profiles live in a temporary folder of the process, removed at exit; each serves one conversion at a
// time and is kept for the next (so that two conversions at once, or a user's own LibreOffice, never share one).

#include "platform/rtl/Exceptions.h"

#include <chrono>
#include <filesystem>
#include <string>

namespace host::excel {

// A folder of our own under the system's temporary folder, removed with everything in it.
class TTempFolder {
public:
    TTempFolder();
    ~TTempFolder();
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;
    const std::filesystem::path& Path() const { return FPath; }

private:
    std::filesystem::path FPath;
};

// A conversion that did not finish within its time limit.
class EOfficeTimeout : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// soffice (or libreoffice) found on PATH; empty when LibreOffice is not installed.
std::string OfficeProgram();

// How long one conversion may take; a 20,000-row workbook takes about three seconds.
constexpr std::chrono::seconds OfficeTimeLimit{120};

// Converts source into a file of the folder with the given extension ("xls", "xlsx") through the named export
// filter ("MS Excel 97", "Calc MS Excel 2007 XML") and answers its path. Raises EOfficeTimeout when the limit
// passes (the converter is stopped), rtl::Exception with the reason for any other failure.
std::filesystem::path ConvertWithOffice(const std::string& office, const std::filesystem::path& source,
                                        const std::string& extension, const std::string& filter,
                                        const TTempFolder& folder, std::chrono::milliseconds limit = OfficeTimeLimit);

} // namespace host::excel
