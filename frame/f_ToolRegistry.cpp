#include "frame/f_ToolRegistry.h"
#include "platform/rtl/Exceptions.h"

#include <map>
#include <mutex>

namespace zov {

namespace {

struct TRegistry {
    std::mutex Lock;
    std::map<std::string, TToolFormClass> Forms;
};

TRegistry& Registry() {
    static TRegistry registry;
    return registry;
}

} // namespace

void RegisterToolForm(const std::string& exportName, TToolFormClass formClass) {
    TRegistry& r = Registry();
    std::lock_guard lock(r.Lock);
    r.Forms[exportName] = std::move(formClass);
}

void UnregisterToolForm(const std::string& exportName) {
    TRegistry& r = Registry();
    std::lock_guard lock(r.Lock);
    r.Forms.erase(exportName);
}

bool IsToolFormRegistered(const std::string& exportName) {
    TRegistry& r = Registry();
    std::lock_guard lock(r.Lock);
    return r.Forms.count(exportName) != 0;
}

TToolFormClass FindToolForm(const std::string& exportName, const std::string& title) {
    TRegistry& r = Registry();
    std::lock_guard lock(r.Lock);
    auto it = r.Forms.find(exportName);
    if (it == r.Forms.end() || !it->second.Create)
        throw rtl::Exception("“" + title + "”的工具窗体尚未安装，无法打开！");
    return it->second;
}

TToolFormRegistrar::TToolFormRegistrar(const std::string& exportName, TToolFormClass formClass) {
    RegisterToolForm(exportName, std::move(formClass));
}

} // namespace zov
