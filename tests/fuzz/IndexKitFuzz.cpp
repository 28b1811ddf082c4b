// libFuzzer target: index files of any bytes, worked on by commands of any
// text. Input: byte 0 the number of free-record entries that follow the
// header, bytes 1-2 the length of the node file (low byte first), then the
// header file (128 bytes and the stack), the node file, and command lines
// separated by line feeds. Nothing may crash, hang or leak.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "indexkit/IndexKit.h"
#include "indexkit/IndexKitCheck.h"
#include "indexkit/IndexKitCommand.h"
#include "platform/DosFileSystem.h"
#include "platform/RecordLocks.h"

namespace {

const std::string& WorkDir() {
    static const std::string dir = [] {
        std::string pattern = "/tmp/kwidx-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern.data());
        if (!made) std::abort();
        return std::string(made);
    }();
    return dir;
}

void Write(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string_view Take(std::string_view& in, std::size_t n) {
    n = n < in.size() ? n : in.size();
    std::string_view part = in.substr(0, n);
    in.remove_prefix(n);
    return part;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    if (in.size() < 3) return 0;
    std::size_t stack = static_cast<std::uint8_t>(in[0]) % 32;
    std::size_t nodeLength = static_cast<std::uint8_t>(in[1]) |
                             (static_cast<std::size_t>(static_cast<std::uint8_t>(in[2])) << 8);
    in.remove_prefix(3);
    std::string map(Take(in, 128 + 4 * stack));
    std::string_view nodes = Take(in, nodeLength % (16 * 1024));
    const std::string& dir = WorkDir();
    Write(dir + "/FUZZ.MAP", map);
    Write(dir + "/FUZZ.IDX", nodes);

    kw::platform::DosFileSystem fs({{'F', dir}}, dir);
    kw::platform::RecordLocks locks(std::chrono::milliseconds(10));
    kw::indexkit::IndexKit kit(fs, locks);
    int result = 0, record = 0, offset = 0;
    std::string open = "O\\F:FUZZ.IDX\\1";
    kit.Command(open, result, record, offset);
    for (int n = 0; n < 64 && !in.empty(); ++n) {
        std::size_t end = in.find('\n');
        std::string line(Take(in, end == std::string_view::npos ? in.size() : end));
        Take(in, 1);
        kw::indexkit::IndexCommand parsed;
        bool ok = kw::indexkit::ParseIndexCommand(line, parsed);
        // Creating and opening other files is left out: the fuzzer works on its one index.
        if (ok && (parsed.letter == 'C' || parsed.letter == 'O')) continue;
        kit.Command(line, result, record, offset);
        if (result == 0 && (offset < 0 || offset >= 1024)) std::abort();
        if (record < 0 || record > 0xFFFF) std::abort();
    }
    auto report = kw::indexkit::CheckIndex(dir + "/FUZZ.IDX", dir + "/FUZZ.MAP");
    (void)report;
    return 0;
}
