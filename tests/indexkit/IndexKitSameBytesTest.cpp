// A program that never crashes writes, with the journal, exactly the index
// files the kit wrote before it kept one: the fixture holds the files that
// kit produced for the same command sequence.
#include <gtest/gtest.h>

#include "IndexKitSameBytesSequence.h"
#include "IndexKitTestSupport.h"

namespace kw::indexkit {
namespace {
using test::TempDir;
using testing::ReadAll;

const char* const kFiles[] = {"SAME0.IDX", "SAME0.MAP", "SAME2.IDX", "SAME2.MAP",
                              "SAMEC.IDX", "SAMEC.MAP", "SAMEI.IDX", "SAMEI.MAP"};

TEST(IndexKitSameBytes, TheSequenceWritesTheFilesOfTheKitWithoutJournal) {
    TempDir drive;
    platform::DosFileSystem fs({{'F', drive.Path()}}, drive.Path());
    platform::RecordLocks locks;
    IndexKit kit(fs, locks);
    int failures = 0;
    testing::RunSameBytesSequence([&](const std::string& command) {
        std::string text = command;
        testing::SequenceReply reply;
        int offset = 0;
        kit.Command(text, reply.result, reply.record, offset);
        // Deletes of keys that are gone and the like are part of the sequence;
        // a write error is not.
        if (reply.result == IdxResult::kWriteError) ++failures;
        return reply;
    });
    EXPECT_EQ(failures, 0);
    const std::string fixtures = std::string(KW_SOURCE_DIR) + "/tests/indexkit/fixtures/same-bytes/";
    for (const char* name : kFiles) {
        testing::Bytes expected = ReadAll(fixtures + name);
        ASSERT_FALSE(expected.empty()) << name;
        EXPECT_TRUE(ReadAll(drive.File(name)) == expected) << name << " differs";
    }
}

}  // namespace
}  // namespace kw::indexkit
