#pragma once
// The list of the ID-number conversion screen: copies of registered taxpayers whose 15-digit resident ID number
// is to become an 18-digit one, each with the warning about its pair of numbers in its remark (TAG). The list is
// filled by the host's search or from a workbook, converted through the host's taxpayer manager, and exported.
// The host checks and derives every number; this side only measures lengths and compares the first 17
// characters.

#include "platform/hostapi/ColumnInfo.h"
#include "platform/hostapi/TaxNsr.h"

#include <cstdint>
#include <string>

namespace zov {

class TSFZChangeManager {
public:
    // The grid's columns, in order.
    enum { colGH, colXM, colSFZ15, colSFZ18, colTAG };
    // The remark of a pair whose numbers belong to different people.
    static constexpr const char* MismatchRemark =
        "15位身份证号码和18位不匹配，不是同一个人，若确认无误，您也可以直接转换。";

    // Raises rtl::Exception when the host gives no taxpayer manager or list.
    TSFZChangeManager();

    rtl::IPtr<host::INsrItems> List() const { return FList; }
    rtl::IPtr<host::IColumnInfos> Columns() const { return FColumns; }
    int32_t Count() const { return FList->GetCount(); }
    std::string CellText(int32_t Row, int32_t Column);
    bool HasRemark(int32_t Row);

    // The remark from the host's check of the 18-digit number, replaced by the mismatch warning when its first 17
    // characters differ from those of the host's 18-digit form of the 15-digit number.
    void ApplyPairRule(host::INsrItem& Nsr);
    // The user's 18-digit number for the taxpayer in Row, then the pair rule.
    void SetSFZ18(int32_t Row, const std::string& Text);

    // The host's taxpayers with upgradable 15-digit numbers replace the list; on failure the user is told and the
    // list stays.
    void SmartRecognize();
    // Pairs of numbers from a workbook the user picks, each row reported.
    void Import();
    // Converts the list from the last taxpayer to the first; the converted leave it.
    void Convert();

    // The import template in the host's template folder.
    std::string TemplateFile();
    // Writes the list into a copy of the export template saved as FileName, and tells the user how it went.
    void Export(const std::string& FileName);

    void Clear() { FList->Clear(); }

private:
    rtl::IPtr<host::INsrItem> NewCopy(host::INsrItem& Registered);
    std::string SFZ18Of(host::INsrItem& Nsr);

    rtl::IPtr<host::ITaxNsrManager> FManager;
    rtl::IPtr<host::INsrItems> FList;
    rtl::IPtr<host::IColumnInfos> FColumns;
};

} // namespace zov
