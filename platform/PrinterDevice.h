#pragma once
// The workstation's printer device (KW_PRINTER): a file that print runs are
// appended to, or "|command" that each run is piped into. A print run is one
// job: the device is opened at its first byte and closed when it ends.
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/DosFileSystem.h"
#include "platform/Result.h"

namespace kw::platform {

class PrinterDevice {
public:
    PrinterDevice(std::string setting, const DosFileSystem& fs);
    ~PrinterDevice();  // ends an open job
    PrinterDevice(const PrinterDevice&) = delete;
    PrinterDevice& operator=(const PrinterDevice&) = delete;

    Status Write(std::string_view bytes);
    Status EndJob();
    bool JobOpen() const { return out_ != nullptr; }

private:
    std::string setting_;
    const DosFileSystem& fs_;
    std::FILE* out_ = nullptr;
    bool piped_ = false;
};

}  // namespace kw::platform
