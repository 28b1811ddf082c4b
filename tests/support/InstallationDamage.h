#pragma once
// A demo installation in a temporary folder for the tests of the tools that
// check and repair one, the ways a shop damages one, and the tools run on it
// the way a user runs them.
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "indexkit/IndexKit.h"
#include "indexkit/IndexKitCheck.h"
#include "indexkit/IndexKitFormat.h"
#include "platform/DosFileSystem.h"
#include "platform/RecordLocks.h"
#include "support/TempDir.h"

namespace kw::test {

class DemoInstallation {
  public:
    // kwdemo DIR --fixture, or kwdemo DIR --customers n.
    explicit DemoInstallation(int customers = 0) {
        std::string command = std::string(KW_BIN_DIR) + "/kwdemo " + dir.Path() +
                              (customers > 0 ? " --customers " + std::to_string(customers)
                                             : std::string(" --fixture")) +
                              " >/dev/null";
        ok = std::system(command.c_str()) == 0;
    }

    // A tool run in the installation folder: its exit status, its output in out.
    int Run(const std::string& tool, const std::string& args, std::string* out = nullptr) const {
        const std::string output = dir.File("tool-output.txt");
        const std::string command = "cd '" + dir.Path() + "' && '" + std::string(KW_BIN_DIR) + "/" +
                                    tool + "' " + args + " >'" + output + "' 2>&1";
        const int status = std::system(command.c_str());
        if (out) *out = dir.Read("tool-output.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // A command of the index kit on one of the installation's indexes (mode 0).
    int Kit(const std::string& indexName, const std::string& command, int* record = nullptr) {
        platform::DosFileSystem fs({}, dir.Path());
        platform::RecordLocks locks;
        indexkit::IndexKit kit(fs, locks);
        int result = 0, rec = 0, offset = 0;
        std::string open = "O\\C:" + indexName + "\\1";
        kit.Command(open, result, rec, offset);
        if (result != 0) return result;
        std::string text = command;
        kit.Command(text, result, rec, offset);
        if (record) *record = rec;
        std::string close = "K\\1";
        int ignored = 0;
        kit.Command(close, ignored, rec, offset);
        return result;
    }

    indexkit::IndexCheckReport Check(const std::string& indexName) const {
        return indexkit::CheckIndex(dir.File(indexName), dir.File(indexkit::MapNameFor(indexName)));
    }

    // The entry of key number keyNo that points at record `from` now points at `to`
    // (the tree's order stays: the record number only orders equal keys).
    bool RepointEntry(const std::string& indexName, int keyNo, std::uint32_t from,
                      std::uint32_t to) {
        const indexkit::IndexCheckReport report = Check(indexName);
        const int keyLength = report.header.keyFieldLength - 1;
        std::string nodes = dir.Read(indexName);
        for (const indexkit::IndexEntry& e : report.entries) {
            if (e.keyNo != keyNo || e.record != from) continue;
            std::string entry(1, static_cast<char>(keyNo));
            entry += e.key;
            entry.resize(static_cast<std::size_t>(1 + keyLength), '\0');
            entry += Be32(from);
            const std::size_t at = nodes.find(entry);
            if (at == std::string::npos) return false;
            nodes.replace(at + entry.size() - 4, 4, Be32(to));
            dir.Write(indexName, nodes);
            return true;
        }
        return false;
    }

    // Record n of a record file, replaced whole.
    void WriteRecord(const std::string& name, int length, long n, std::string bytes) {
        std::string file = dir.Read(name);
        bytes.resize(static_cast<std::size_t>(length), ' ');
        const std::size_t at = static_cast<std::size_t>((n - 1) * length);
        if (file.size() < at + bytes.size()) file.resize(at + bytes.size(), ' ');
        file.replace(at, bytes.size(), bytes);
        dir.Write(name, file);
    }
    std::string ReadRecord(const std::string& name, int length, long n) const {
        return dir.Read(name).substr(static_cast<std::size_t>((n - 1) * length),
                                     static_cast<std::size_t>(length));
    }

    static std::string Be32(std::uint32_t v) {
        return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                static_cast<char>(v)};
    }

    TempDir dir;
    bool ok = false;
};

}  // namespace kw::test
