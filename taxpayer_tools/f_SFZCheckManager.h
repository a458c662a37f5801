#pragma once
// What the ID-number check screen reads from one typed number, and its list of registered taxpayers waiting to
// have their 15-digit number upgraded. Every piece of ID arithmetic is the host's; this side only measures
// lengths and groups the characters for display.

#include "platform/hostapi/TaxNsr.h"

#include <cstdint>
#include <string>

namespace zov {

// The input as the bordered box shows it: a space, then groups of 6, 6 and 3 characters for a 15-digit number and
// 6, 8 and 4 from the sixteenth character on.
std::string GroupedIDText(const std::string& Text);

struct TSFZCheckResult {
    // The host's check: -1 invalid, 1 only the check digit is wrong, 0 valid.
    int32_t Answer = -1;
    bool Valid() const { return Answer != -1; }
    // "18位身份证号码：" for a 15-digit number, "15位身份证号码：" for an 18-digit one, and that number.
    std::string OtherCaption;
    std::string OtherNumber;
    std::string Birthday;
    // 1 male, 2 female, 0 unknown; SexName from the host's sex dictionary.
    int32_t Sex = 0;
    std::string SexName;
    std::string ZoneName;
};

class TSFZCheckManager {
public:
    static constexpr int32_t MaxPending = 30;

    TSFZCheckManager();

    // Number trimmed, 15 or 18 characters: what the host reads from it. Raises rtl::Exception when a host service
    // is missing.
    TSFZCheckResult Check(const std::string& Number);

    enum TOffer { ofNone, ofAdded, ofAlreadyPending, ofFull };
    // A 15-digit number of a registered taxpayer whose number is not yet upgraded goes on the pending list once.
    TOffer OfferPending(const std::string& Number);

    int32_t PendingCount() const { return FPending->GetCount(); }
    rtl::IPtr<host::INsrItem> Pending(int32_t Index) const { return FPending->GetNsr(Index); }
    // Nothing for an index without a taxpayer.
    void RemovePending(int32_t Index);
    void ClearPending();

    // "下列号码在<host>中已存在，是否将其转换成18位身份证号码？"
    std::string QuestionText();

    // Upgrades the pending taxpayers from the last to the first; the converted leave the list, the others stay
    // and are reported to the user. Answers how many were converted.
    int32_t ConvertPending();

private:
    rtl::IPtr<host::ITaxNsrManager> NsrManager();
    rtl::IPtr<host::INsrItems> FPending;
};

} // namespace zov
