// The import rule file: any bytes load or raise rtl::Exception; what loads can be walked, saved, and loads again
// with the same captions.
#include "income_import/f_SLBRulesXMLParser.h"
#include "tests/fuzz/FuzzFile.h"

#include <cstdlib>
#include <vector>

namespace {

std::vector<std::string> Captions(const rtl::IPtr<zov::ISLBImportRules>& rules) {
    std::vector<std::string> out;
    auto files = rules->GetFiles();
    for (int i = 0; i < files->GetCount(); ++i) {
        auto file = files->GetFile(i);
        out.push_back(file->GetFilePath() + "|" + file->GetFileBm() + "|" + std::to_string(file->GetStartRow()));
        auto titles = file->GetTitles();
        for (int j = 0; j < titles->GetCount(); ++j) {
            auto title = titles->GetTitle(j);
            out.push_back(title->GetCaption() + "|" + title->GetSampleData() + "|" +
                          std::to_string(title->GetColIndex()) + "|" + std::to_string(title->GetRelationTitle()));
        }
    }
    auto relations = rules->GetFileRelations();
    for (int i = 0; i < relations->GetCount(); ++i)
        out.push_back(relations->GetRelation(i));
    auto settings = rules->GetImportSettings();
    for (int i = 0; i < settings->GetCount(); ++i) {
        auto s = settings->GetImportSetting(i);
        out.push_back(s->GetPropName() + "|" + s->GetCaption() + "|" + s->GetSetting() + "|" + s->GetSampleData() +
                      "|" + std::to_string(s->GetCanCalc()) + std::to_string(s->GetCanConst()) +
                      std::to_string(s->GetMustSet()));
    }
    out.push_back(std::to_string(rules->GetImportMode()));
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = zovfuzz::WriteInput("rules.xml", data, size);
    std::vector<std::string> before;
    try {
        auto rules = zov::LoadImportRules(path);
        before = Captions(rules);
        zov::SaveImportRules(path, rules);
    } catch (const rtl::Exception&) {
        return 0;
    }
    if (Captions(zov::LoadImportRules(path)) != before)
        std::abort(); // what was saved did not load as it was
    return 0;
}
