// A program that never crashes writes, with the journal, exactly the index
// files the kit wrote before it kept one: the fixture holds the files that
// kit produced for the same command sequence. The one difference is the
// header's commit count in bytes 20-23 (unused before): the number of
// commands that changed the index since its create.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <vector>

#include "IndexKitSameBytesSequence.h"
#include "IndexKitTestSupport.h"

namespace kw::indexkit {
namespace {
using test::TempDir;
using testing::ReadAll;

std::vector<std::string> Fields(const std::string& command) {
    std::vector<std::string> fields;
    std::stringstream in(command);
    for (std::string field; std::getline(in, field, '\\');) fields.push_back(field);
    return fields;
}

// The header file's name for an index path "F:NAME.IDX".
std::string MapOf(const std::string& path) { return path.substr(2, path.size() - 6) + ".MAP"; }

constexpr std::size_t kCommitCountAt = 20;

const char* const kFiles[] = {"SAME0.IDX", "SAME0.MAP", "SAME2.IDX", "SAME2.MAP",
                              "SAMEC.IDX", "SAMEC.MAP", "SAMEI.IDX", "SAMEI.MAP"};

TEST(IndexKitSameBytes, TheSequenceWritesTheFilesOfTheKitWithoutJournal) {
    TempDir drive;
    platform::DosFileSystem fs({{'F', drive.Path()}}, drive.Path());
    platform::RecordLocks locks;
    IndexKit kit(fs, locks);
    int failures = 0;
    std::map<std::string, std::string> mapOfFile;  // file number -> header file
    std::map<std::string, std::uint32_t> changes;  // header file -> commands that changed it
    testing::RunSameBytesSequence([&](const std::string& command) {
        std::string text = command;
        testing::SequenceReply reply;
        int offset = 0;
        kit.Command(text, reply.result, reply.record, offset);
        std::vector<std::string> f = Fields(command);
        if (reply.result == 0 && (f[0] == "C" || f[0] == "O")) mapOfFile[f.back()] = MapOf(f[1]);
        if (reply.result == 0 && f[0] == "C") changes[MapOf(f[1])] = 0;
        if (reply.result == 0 && f[0] == "I") ++changes[mapOfFile[f[1]]];
        if (reply.result == 0 && f[0] == "D") ++changes[mapOfFile[f[3]]];
        // Deletes of keys that are gone and the like are part of the sequence;
        // a write error is not.
        if (reply.result == IdxResult::kWriteError) ++failures;
        return reply;
    });
    EXPECT_EQ(failures, 0);
    const std::string fixtures =
        std::string(KW_SOURCE_DIR) + "/tests/indexkit/fixtures/same-bytes/";
    for (const char* name : kFiles) {
        testing::Bytes expected = ReadAll(fixtures + name);
        ASSERT_FALSE(expected.empty()) << name;
        testing::Bytes written = ReadAll(drive.File(name));
        if (changes.count(name) != 0) {
            ASSERT_GE(written.size(), kCommitCountAt + 4) << name;
            std::uint32_t count = 0;
            for (int i = 3; i >= 0; --i) count = (count << 8) | written[kCommitCountAt + i];
            EXPECT_EQ(count, changes[name]) << name;
            EXPECT_GT(count, 0u) << name;
            for (std::size_t i = 0; i < 4; ++i) written[kCommitCountAt + i] = 0;
        }
        EXPECT_TRUE(written == expected) << name << " differs";
    }
}

}  // namespace
}  // namespace kw::indexkit
