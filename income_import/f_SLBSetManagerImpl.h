#pragma once
// The rule manager's classes: TSLBSetManager holds what does not depend on the income kind, the wage manager
// adds the rule file's name and the wage targets.

#include "income_import/f_SLBSetManagerIntf.h"

#include <functional>

namespace zov {

class TSLBSetManager : public rtl::TInterfacedObject, public virtual ISLBSetManager {
public:
    TSLBSetManager();
    ~TSLBSetManager() override;

    void GetImportRules(rtl::IPtr<ISLBImportRules>& Rules) override { Rules = FRules; }
    void GetErrorInfo(rtl::IPtr<host::IErrorInfo>& ErrorInfo) override { ErrorInfo = FErrorInfo; }
    int32_t SaveRules() override;
    int32_t verifySet() override;
    int32_t ADDFile(const std::string& FilePath) override;
    int32_t ReInit(ISLBFile* File, host::IProgressView* Progress) override;
    void FuzzyMatch() override;
    bool HasNumericTitle(ISLBFile* File) override;
    std::string GetTitleDisplayName(ISLBFile* File, int32_t TitleIndex) override;
    rtl::IPtr<ISLBTitle> FindTitleByDisplayName(const std::string& Text) override;
    rtl::IPtr<ISLBFile> FindFileByBm(const std::string& Bm) override;
    rtl::IPtr<ISLBTitle> FindTitleByCaption(ISLBFile* File, const std::string& Caption) override;
    int32_t GetStartRowDefault(const std::string& FilePath) override;
    int32_t GetMaxDataRow() override;

    virtual int32_t Init();
    virtual int32_t InitPropList() = 0;
    int32_t InitTitles(ISLBFile* File, host::IProgressView* Progress);
    int32_t Final();
    const std::string& RulePath() const { return FRulePath; }

    // The agent's rule file exists but could not be read: the manager works on new rules and refuses to save them
    // over that file until it has been set aside.
    bool RuleFileUnreadable() const { return !FUnreadableReason.empty(); }
    // Why the rule file could not be read; empty when it was read or there is none.
    const std::string& UnreadableReason() const { return FUnreadableReason; }
    // Renames the unreadable rule file to a free name beside it ("ZcgzxjImportRules.xml.bad", ".bad2", ...) and
    // answers that name, so that the new rules may be saved; empty with the reason collected when it fails.
    std::string SetAsideRuleFile();

protected:
    // The guess of GetStartRowDefault, adding to the errors collected so far.
    int32_t StartRowDefault(const std::string& FilePath);
    // The operation Cls.Name under the error guard, collected in the manager's errors.
    int32_t Guarded(const char* Cls, const char* Name, int32_t Failure, const std::function<int32_t()>& Body);

    rtl::IPtr<host::IErrorInfo> FErrorInfo;
    rtl::IPtr<ISLBImportRules> FRules;
    std::string FRulePath;
    std::string FUnreadableReason;
};

class TZCGZXJSLBSetManager : public TSLBSetManager, public virtual IZCGZXJSLBSetManager {
public:
    // Sets the manager up at once (Init), as the wizard expects of a new manager.
    TZCGZXJSLBSetManager();

    int32_t Init() override;
    int32_t InitPropList() override;

protected:
    bool GetInterface(const rtl::TGUID& iid, void** obj) override;
};

} // namespace zov
