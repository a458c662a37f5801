#pragma once
// The stand-in host's income items: normal wages ("0101"), the annual one-off bonus ("0103") and labour
// remuneration ("0401"), calculated by the host's tax engine.

#include "host/ErrorInfo.h"
#include "host/HostBusinessObject.h"
#include "host/tax/TaxEngine.h"
#include "platform/hostapi/TaxItem.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace host {

inline constexpr const char* ItemCodeZCGZXJ = "0101";
inline constexpr const char* ItemCodeQNYCXJJ = "0103";
inline constexpr const char* ItemCodeLWBC = "0401";

// The failing fields of a check: field code and reason, in the order found.
using TFieldFailures = std::vector<std::pair<std::string, std::string>>;

// The fields and behaviour every kind shares. Money is kept exactly; SL is published as the rate text ("20%").
class TTaxItem : public THostBusinessObject, public virtual ITaxItem {
    RTL_DECLARE_PUBLISHED(TTaxItem, THostBusinessObject);

public:
    int32_t Calculate(int32_t Flags) override;
    int32_t CheckFields(std::string& FieldCodes, int32_t Flags) override;
    void GetErrorInfo(rtl::IPtr<IErrorInfo>& ErrorInfo) override { ErrorInfo = Errors(); }
    std::string GetItemCode() override { return FItemCode; }
    std::string GetPeriod() override { return FSDYF; }
    void SetPeriod(const std::string& Value) override { FSDYF = Value; }
    int32_t GetCalcMode() override { return FCalcMode; }
    void SetCalcMode(int32_t Value) override { FCalcMode = Value; }
    std::string GetOptions() override { return FOptions; }
    void SetOptions(const std::string& Value) override { FOptions = Value; }
    std::string GetExtraProp(const std::string& Name) override;
    void SetExtraProp(const std::string& Name, const std::string& Value) override;
    void GetNsr(rtl::IPtr<INsrItem>& Nsr) override { Nsr = FNsr; }
    void SetNsr(INsrItem* Nsr) override { FNsr = rtl::IPtr<INsrItem>(Nsr); }

    std::string GetGH() override { return FGH; }
    void SetGH(const std::string& Value) override { FGH = Value; }
    std::string GetXM() override { return FXM; }
    void SetXM(const std::string& Value) override { FXM = Value; }
    std::string GetZZLX() override { return FZZLX; }
    void SetZZLX(const std::string& Value) override { FZZLX = Value; }
    std::string GetZZHM() override { return FZZHM; }
    void SetZZHM(const std::string& Value) override { FZZHM = Value; }

    rtl::Currency GetSRE() override { return FSRE; }
    void SetSRE(rtl::Currency Value) override { FSRE = Value; }
    rtl::Currency GetAfterTaxIncome() override { return FSRE_BHS; }
    void SetAfterTaxIncome(rtl::Currency Value) override { FSRE_BHS = Value; }
    rtl::Currency GetNetPay() override { return FSRE_SF; }
    void SetNetPay(rtl::Currency Value) override { FSRE_SF = Value; }
    rtl::Currency GetTaxPayable() override { return FYNSE; }
    void SetTaxPayable(rtl::Currency Value) override { FYNSE = Value; }
    rtl::Currency GetTax() override { return FYNSE; }
    rtl::Currency GetJMSE() override { return FJMSE; }
    void SetJMSE(rtl::Currency Value) override { FJMSE = Value; }
    rtl::Currency GetZYKCJZE() override { return FZYKCJZE; }
    void SetZYKCJZE(rtl::Currency Value) override { FZYKCJZE = Value; }
    rtl::Currency GetSJJZE() override { return FSJJZE; }
    void SetSJJZE(rtl::Currency Value) override { FSJJZE = Value; }
    rtl::Currency GetExtraAmount() override { return FFYKCBZ; }

    // Also copies the state that is no field (mode, options, extra values, taxpayer link) from another host item.
    void Assign(IBusinessObject* source) override;

    // The row of the host database the item was loaded from or saved to; 0 when it is not stored.
    int64_t StoredID() const { return FStoredID; }
    void SetStoredID(int64_t id) { FStoredID = id; }
    // True when the linked taxpayer's nationality is not the home country.
    bool IsForeigner();

protected:
    // itemCode: one of the ItemCode constants, which outlive every item.
    explicit TTaxItem(const char* itemCode);
    bool GetInterface(const rtl::TGUID& iid, void** obj) override;

    // The kind's calculation in FCalcMode; raises with the reason.
    virtual void DoCalculate() = 0;
    // Appends the kind's failing fields (code and reason).
    virtual void CheckKindFields(TFieldFailures& failures);
    void StoreResult(const TTaxResult& result);
    [[noreturn]] void RaiseUnsupportedMode(const char* kindName);
    // The starting figure of a reverse calculation, not below 0.
    rtl::Currency StartingFigure(rtl::Currency value, const char* caption);

    // The item's messages; made when first asked for.
    const rtl::IPtr<TErrorInfo>& Errors();

    // An import holds a hundred thousand items: what most items never have is made only when it is needed.
    rtl::IPtr<TErrorInfo> FErrorInfo;
    const char* FItemCode;
    std::string FSDYF;
    int32_t FCalcMode = TAX_CALC_FORWARD;
    int FSL = 0;
    std::string FOptions;
    std::unique_ptr<std::map<std::string, std::string>> FExtra;
    rtl::IPtr<INsrItem> FNsr;
    int64_t FStoredID = 0;

    std::string FGH, FXM, FZZLX, FZZHM;
    rtl::Currency FSRE_CJ, FSRE, FSRE_BHS, FSRE_SF, FYNSSDE, FSSKCS, FYNSE, FJMSE, FZYKCJZE, FSJJZE, FFYKCBZ;
};

class TTaxItemZCGZXJ : public TTaxItem, public virtual ITaxItemZCGZXJ {
    RTL_DECLARE_PUBLISHED(TTaxItemZCGZXJ, TTaxItem);

public:
    TTaxItemZCGZXJ() : TTaxItem(ItemCodeZCGZXJ) {}

    rtl::Currency GetBaseAmount() override;
    rtl::Currency GetYLBX() override { return FYLBX; }
    void SetYLBX(rtl::Currency Value) override { FYLBX = Value; }
    rtl::Currency GetYLOBX() override { return FYLOBX; }
    void SetYLOBX(rtl::Currency Value) override { FYLOBX = Value; }
    rtl::Currency GetSYBX() override { return FSYBX; }
    void SetSYBX(rtl::Currency Value) override { FSYBX = Value; }
    rtl::Currency GetZFGJJ() override { return FZFGJJ; }
    void SetZFGJJ(rtl::Currency Value) override { FZFGJJ = Value; }
    rtl::Currency GetAnnuity() override { return FQTNJ; }
    void SetAnnuity(rtl::Currency Value) override { FQTNJ = Value; }
    rtl::Currency GetQT() override { return FQTQTFY; }
    void SetQT(rtl::Currency Value) override { FQTQTFY = Value; }
    rtl::Currency GetMSSD() override { return FMSSD; }
    void SetMSSD(rtl::Currency Value) override { FMSSD = Value; }
    rtl::Currency GetNJGRBF() override { return FNJGRBF; }
    void SetNJGRBF(rtl::Currency Value) override { FNJGRBF = Value; }
    rtl::Currency GetYXKCSF() override { return FYXKCSF; }
    void SetYXKCSF(rtl::Currency Value) override { FYXKCSF = Value; }
    rtl::Currency GetSYJKBXF() override { return FSYJKBXF; }
    void SetSYJKBXF(rtl::Currency Value) override { FSYJKBXF = Value; }
    rtl::Currency GetExtraDeduction() override { return FYXKCSF; }
    int32_t GetYXLZJZBL() override { return FYXLZJZBL; }
    void SetYXLZJZBL(int32_t Value) override { FYXLZJZBL = Value; }
    std::string GetBZ() override { return FBZ; }
    void SetBZ(const std::string& Value) override { FBZ = Value; }

    // The engine's input from the item's fields (SRE as it stands).
    TWageInput WageInput() const;

protected:
    bool GetInterface(const rtl::TGUID& iid, void** obj) override;
    void DoCalculate() override;
    void CheckKindFields(TFieldFailures& failures) override;

private:
    rtl::Currency FMSSD, FYLBX, FYLOBX, FSYBX, FZFGJJ, FQTNJ, FQTQTFY, FNJGRBF, FSYJKBXF, FYXKCSF;
    int32_t FYXLZJZBL = 0;
    int32_t FRZYS = 0;
    std::string FBZ;
    rtl::Currency FZXFJKC, FLJSRE, FLJMSSD, FLJKC, FLJJCFY, FLJZXFJKC, FLJYNSE, FLJJMSE, FLJYKJSE;
};

class TTaxItemQNYCXJJ : public TTaxItem, public virtual ITaxItemQNYCXJJ {
    RTL_DECLARE_PUBLISHED(TTaxItemQNYCXJJ, TTaxItem);

public:
    TTaxItemQNYCXJJ() : TTaxItem(ItemCodeQNYCXJJ) {}

    rtl::Currency GetBaseAmount() override { return FYNSSDE; }
    void SetMonthWage(rtl::Currency Value) override;
    rtl::Currency GetMonthWage() override { return FMonthWage; }
    void SetBelowStandardDiff(rtl::Currency Value) override;
    rtl::Currency GetBelowStandardDiff() override { return FBelowStandardDiff; }
    void Assign(IBusinessObject* source) override;

protected:
    bool GetInterface(const rtl::TGUID& iid, void** obj) override;
    void DoCalculate() override;

private:
    rtl::Currency Shortfall();

    rtl::Currency FGZXJDYFYKCBZCE;
    rtl::Currency FMonthWage, FBelowStandardDiff;
    bool FMonthWageGiven = false;
    bool FBelowStandardDiffGiven = false;
};

class TTaxItemLWBC : public TTaxItem {
    RTL_DECLARE_PUBLISHED(TTaxItemLWBC, TTaxItem);

public:
    TTaxItemLWBC() : TTaxItem(ItemCodeLWBC) {}

    rtl::Currency GetBaseAmount() override { return FYNSSDE; }

protected:
    void DoCalculate() override;
    void CheckKindFields(TFieldFailures& failures) override;

private:
    rtl::Currency FYXKCSF;
};

// A new item of the income code; raises rtl::EConvertError for a code the host has no items of.
rtl::IPtr<TTaxItem> NewTaxItem(const std::string& itemCode);

} // namespace host
