#pragma once
// The import-rule file "ZcgzxjImportRules.xml" of one withholding agent: which templates it expects, their column
// titles, how the rows of two files are paired, how each target field of a wage record is filled and how a new
// import is merged with the month's records. Code never walks the DOM: each node kind has its typed interface.
//
// Reading a value that the file lacks adds it, empty, to the document; an integer read of an empty or missing value
// raises EConvertError (there is no default).

#include "platform/xml/XMLDoc.h"

#include <cstdint>
#include <string>

namespace zov {

struct ISLBFiles;
struct ISLBFile;
struct ISLBTitles;
struct ISLBTitle;
struct ISLBFileRelations;
struct ISLBImportSettings;
struct ISLBImportSetting;

struct ISLBImportRules : virtual xmldoc::IXMLNode {
    RTL_IID("{B616D324-2FAB-4807-AE98-3648009AE878}");
    virtual rtl::IPtr<ISLBFiles> GetFiles() = 0;
    virtual rtl::IPtr<ISLBFileRelations> GetFileRelations() = 0;
    virtual rtl::IPtr<ISLBImportSettings> GetImportSettings() = 0;
    virtual int32_t GetImportMode() = 0;
    virtual void SetImportMode(int32_t value) = 0;
};

struct ISLBFiles : virtual xmldoc::IXMLNodeCollection {
    RTL_IID("{3A31CCCF-EBF5-4B07-800C-A8D47EF9C85C}");
    virtual rtl::IPtr<ISLBFile> GetFile(int index) = 0;
    virtual rtl::IPtr<ISLBFile> Add() = 0;
    virtual rtl::IPtr<ISLBFile> Insert(int index) = 0;
};

struct ISLBFile : virtual xmldoc::IXMLNode {
    RTL_IID("{2BB341DE-1B40-41DC-96A2-34DE41279468}");
    virtual rtl::IPtr<ISLBTitles> GetTitles() = 0;
    virtual int32_t GetStartRow() = 0;
    virtual std::string GetFileBm() = 0;
    virtual std::string GetFilePath() = 0;
    virtual void SetStartRow(int32_t value) = 0;
    virtual void SetFileBm(const std::string& value) = 0;
    virtual void SetFilePath(const std::string& value) = 0;
};

struct ISLBTitles : virtual xmldoc::IXMLNodeCollection {
    RTL_IID("{E3E98B9A-63C0-4AF0-9A75-09A23309C988}");
    virtual rtl::IPtr<ISLBTitle> GetTitle(int index) = 0;
    virtual rtl::IPtr<ISLBTitle> Add() = 0;
    virtual rtl::IPtr<ISLBTitle> Insert(int index) = 0;
};

struct ISLBTitle : virtual xmldoc::IXMLNode {
    RTL_IID("{476BF514-4DAD-4EE0-8AC7-511ADCD391A0}");
    virtual std::string GetCaption() = 0;
    virtual std::string GetSampleData() = 0;
    virtual int32_t GetColIndex() = 0;
    virtual int32_t GetRelationTitle() = 0;
    virtual void SetCaption(const std::string& value) = 0;
    virtual void SetSampleData(const std::string& value) = 0;
    virtual void SetColIndex(int32_t value) = 0;
    virtual void SetRelationTitle(int32_t value) = 0;
};

struct ISLBFileRelations : virtual xmldoc::IXMLNodeCollection {
    RTL_IID("{9C72E774-069B-4DF0-B1A4-D93ED420D98F}");
    virtual std::string GetRelation(int index) = 0;
    virtual rtl::IPtr<xmldoc::IXMLNode> Add(const std::string& relation) = 0;
    virtual rtl::IPtr<xmldoc::IXMLNode> Insert(int index, const std::string& relation) = 0;
};

struct ISLBImportSettings : virtual xmldoc::IXMLNodeCollection {
    RTL_IID("{BB89B206-B98C-40FE-BD3E-6C3637A53AFA}");
    virtual rtl::IPtr<ISLBImportSetting> GetImportSetting(int index) = 0;
    virtual rtl::IPtr<ISLBImportSetting> Add() = 0;
    virtual rtl::IPtr<ISLBImportSetting> Insert(int index) = 0;
};

struct ISLBImportSetting : virtual xmldoc::IXMLNode {
    RTL_IID("{62B0296C-DC72-43A3-9EA3-337F77F38FBD}");
    virtual std::string GetPropName() = 0;
    virtual std::string GetCaption() = 0;
    virtual std::string GetSampleData() = 0;
    virtual int32_t GetCanCalc() = 0;
    virtual int32_t GetCanConst() = 0;
    virtual std::string GetSetting() = 0;
    virtual int32_t GetMustSet() = 0;
    virtual void SetPropName(const std::string& value) = 0;
    virtual void SetCaption(const std::string& value) = 0;
    virtual void SetSampleData(const std::string& value) = 0;
    virtual void SetCanCalc(int32_t value) = 0;
    virtual void SetCanConst(int32_t value) = 0;
    virtual void SetSetting(const std::string& value) = 0;
    virtual void SetMustSet(int32_t value) = 0;
};

// The agent's rule file lives in "<base folder>Rules/SLB/<agent folder>/": the settings screen writes it there and
// the import reads it from there.
inline constexpr const char* SLBRuleFileName = "ZcgzxjImportRules.xml";
// The rule file's folder, made with its missing parents; raises EOSError when it cannot be made.
std::string ForceRuleFolder(const std::string& baseFolder, const std::string& agentFolder);

// Parses the file and binds its document element; raises the parser's error for a file that is not well-formed
// XML and EXMLDocError when its document element is not ImportRules.
rtl::IPtr<ISLBImportRules> LoadImportRules(const std::string& fileName);
// An empty document with version "1.0" and the element ImportRules.
rtl::IPtr<ISLBImportRules> NewImportRules();
// Saves the whole document that node belongs to, replacing the file.
void SaveImportRules(const std::string& fileName, const rtl::IPtr<xmldoc::IXMLNode>& node);

// Both hold as many titles and every caption of a occurs among the captions of b (exact comparison).
bool TitlesMatch(const rtl::IPtr<ISLBTitles>& a, const rtl::IPtr<ISLBTitles>& b);
// "【" + caption + "】"
std::string BracketCaption(const std::string& caption);
// The text without its first and its last character; given only texts made by BracketCaption.
std::string UnbracketCaption(const std::string& text);
// Titles of the file that are key columns of the relation between two files.
int CountRelationTitles(const rtl::IPtr<ISLBFile>& file);

} // namespace zov
