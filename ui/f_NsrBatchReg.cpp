#include "ui/f_NsrBatchReg.h"

#include "frame/f_Log.h"
#include "frame/f_ServiceAccess.h"
#include "platform/hostapi/CodeDict.h"
#include "platform/hostapi/TaxNsr.h"
#include "platform/hostapi/UIService.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "ui/f_HandOver.h"

namespace zov {

namespace {

TInitTaxRelateNSR& Installed() {
    static TInitTaxRelateNSR routine;
    return routine;
}

} // namespace

bool LinkRegisteredTaxpayers(host::ITaxItems* Items, host::ITaxItems* Linked) {
    LogEnter("InitTaxRelateNSR");
    bool result = false;
    try {
        if (!Items || !Linked)
            throw rtl::Exception("没有收入信息列表。");
        rtl::IPtr<host::ITaxNsrManager> taxpayers;
        GetTaxNsrManager(taxpayers);
        rtl::IPtr<host::IGJCodeDict> countries;
        GetGJDict(countries);
        if (!taxpayers || !countries)
            throw rtl::Exception("获取纳税人管理接口失败！");
        const std::string home = countries->HomeCountryCode();
        std::string missing;
        for (int32_t i = 0; i < Items->GetCount(); ++i) {
            rtl::IPtr<host::ITaxItem> item;
            Items->GetTaxItem(i, item);
            if (!item)
                continue;
            rtl::IPtr<host::INsrItem> nsr;
            taxpayers->FindNsr(item->GetZZLX(), item->GetZZHM(), nsr);
            if (nsr && nsr->GetNSRZT() == 0 && nsr->GetGJ() == home && nsr->IsEmployee()) {
                item->SetNsr(nsr.get());
                Linked->AddTaxItem(item.get());
            } else {
                missing += rtl::Format("[%s]%s", {item->GetXM(), item->GetZZHM()}) + "\r\n";
            }
        }
        result = missing.empty();
        if (!result) {
            rtl::IPtr<host::IUIService> ui;
            GetUIService(ui);
            if (ui)
                ui->AskText(ReportHeading("如下纳税人尚未登记为正常状态的境内雇员，不能导入代扣代缴。") + missing +
                                "\r\n请先在纳税人信息中登记后再导入。",
                            "确定", "结果");
        }
    } catch (const rtl::Exception& e) {
        LogMessage("[InitTaxRelateNSR]" + e.Message());
        result = false;
    }
    LogLeave("InitTaxRelateNSR");
    return result;
}

bool InitTaxRelateNSR(host::ITaxItems* Items, host::ITaxItems* Linked) {
    const TInitTaxRelateNSR& routine = Installed();
    return routine ? routine(Items, Linked) : LinkRegisteredTaxpayers(Items, Linked);
}

void SetInitTaxRelateNSR(TInitTaxRelateNSR Routine) {
    Installed() = std::move(Routine);
}

} // namespace zov
