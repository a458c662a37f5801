#pragma once
// The stand-in host's debugger: every line is kept in memory for tests and, when the service library was started
// with a log file, appended to it. A file that takes no more lines (a full disk) is reported once on stderr.

#include "host/RecordOrder.h"
#include "platform/hostapi/Debugger.h"

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace host {

enum class TLogKind { Enter, Leave, LogW, Log, Trace };

struct TLogLine {
    TLogKind Kind;
    std::string Msg;
    std::string Extra;
    int32_t Level = 0;
    uint64_t Order = NextRecordOrder();
};

class TDebugger : public rtl::TInterfacedObject, public IDebugger {
public:
    explicit TDebugger(std::filesystem::path logFile = {});

    bool GetEnabled() override;
    void Enter(const std::string& Name, const std::string& Extra) override;
    void Leave(const std::string& Name, const std::string& Extra) override;
    void WriteLogW(const std::string& Msg, const std::string& Extra, int32_t Level) override;
    void WriteLog(const char* Msg, const char* Extra, int32_t Level) override;
    void WriteTrace(const char* Msg, const char* Extra, int32_t Level) override;

    void SetEnabled(bool enabled);
    std::vector<TLogLine> Lines() const;
    void ClearLines();

protected:
    bool GetInterface(const rtl::TGUID& iid, void** obj) override;

private:
    void Add(TLogKind kind, std::string msg, std::string extra, int32_t level);

    mutable std::mutex FLock;
    bool FEnabled = true;
    std::vector<TLogLine> FLines;
    std::filesystem::path FLogFile;
    bool FLogFailed = false;
};

} // namespace host
