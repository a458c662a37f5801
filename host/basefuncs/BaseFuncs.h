#pragma once
// The stand-in host's base functions.

#include "platform/hostapi/BaseFuncs.h"

namespace host {

class TBaseFuncs : public rtl::TInterfacedObject, public IBaseFuncs {
public:
    int32_t CheckIDCard(const std::string& IDCard, std::string& Reason) override;
    void IDCard15To18(const std::string& IDCard, std::string& IDCard18) override;
    void IDCard18To15(const std::string& IDCard, std::string& IDCard15) override;
    void IDCardBirthday(const std::string& IDCard, std::string& Birthday) override;
    int32_t IDCardSex(const std::string& IDCard) override;
    bool IsNumber(const std::string& Text) override;
    bool IsDigits(const std::string& Text) override;
    bool IsPhoneNumber(const std::string& Text) override;
    std::string PadNumber(const std::string& Text, int32_t Width) override;
    std::string GetParamValue(const std::string& Params, const std::string& Name) override;
    void SetParamValue(std::string& Params, const std::string& Name, const std::string& Value) override;
    std::string GetTempFileName(const std::string& Extension) override;
    bool IsFileInUse(const std::string& FileName) override;
    bool CanWriteFile(const std::string& FileName) override;
    std::string FormatPeriod(const std::string& Period, const std::string& Pattern) override;
    std::string GetPrevPeriod(const std::string& Period) override;
    int32_t CompareNumText(const std::string& A, const std::string& B) override;
    TColor TextToColor(const std::string& Text) override;
    std::string GetClipboardText() override;
    int32_t FieldCount(const std::string& Text, char Separator) override;
    std::string GetField(const std::string& Text, int32_t Index, char Separator) override;
    void MakeModuleMessage(uint32_t Msg, vcl::TObject* Sender, TModuleMessage& Message, intptr_t Number) override;
    std::string ReadIniValue(const std::string& FileName, const std::string& Section, const std::string& Key,
                             const std::string& Default) override;
    std::string GetFileNameStamp() override;
    void NewPrintDataSet(rtl::IPtr<IPrintDataSet>& DataSet) override;

protected:
    bool GetInterface(const rtl::TGUID& iid, void** obj) override {
        return rtl::QueryAs<IBaseFuncs>(this, iid, obj) || TInterfacedObject::GetInterface(iid, obj);
    }
};

// Puts the text on the process's clipboard (win::SetClipboardText), where the module's edits paste from; tests
// and the command-line host call it.
void SetHostClipboardText(const std::string& text);

} // namespace host
