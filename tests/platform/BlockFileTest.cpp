#include <gtest/gtest.h>

#include "platform/BlockFile.h"
#include "support/TempDir.h"

namespace kw::platform {
namespace {

using test::TempDir;

TEST(BlockFileTest, ReadsAndWritesAtOffsets) {
    TempDir dir;
    auto created = BlockFile::Open(dir.File("NODES.IDX"), BlockFile::Mode::Create);
    ASSERT_TRUE(created.ok()) << created.message();
    BlockFile file = std::move(*created);
    ASSERT_TRUE(file.WriteAt(4, "WXYZ").ok());
    ASSERT_TRUE(file.WriteAt(0, "ab").ok());
    EXPECT_EQ(*file.Size(), 8u);
    char buffer[16] = {};
    auto got = file.ReadAt(0, buffer, sizeof buffer);  // short at the end
    ASSERT_TRUE(got.ok());
    EXPECT_EQ(std::string(buffer, *got), std::string("ab\0\0WXYZ", 8));
    EXPECT_EQ(*file.ReadAt(100, buffer, 4), 0u);
    ASSERT_TRUE(file.Truncate(2).ok());
    EXPECT_EQ(*file.Size(), 2u);

    BlockFile moved;
    moved = std::move(file);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_TRUE(moved.IsOpen());
    EXPECT_EQ(moved.Path(), dir.File("NODES.IDX"));
    moved.Close();
    EXPECT_FALSE(moved.WriteAt(0, "x").ok());
}

TEST(BlockFileTest, ModesGuardTheFile) {
    TempDir dir;
    EXPECT_FALSE(BlockFile::Open(dir.File("MISSING"), BlockFile::Mode::ReadOnly).ok());
    EXPECT_FALSE(BlockFile::Open(dir.File("MISSING"), BlockFile::Mode::ReadWrite).ok());
    EXPECT_FALSE(BlockFile::Open(dir.Path(), BlockFile::Mode::ReadOnly).ok());
    EXPECT_FALSE(BlockFile::Open("", BlockFile::Mode::Create).ok());
    dir.Write("HEAD.MAP", "header");
    auto readOnly = BlockFile::Open(dir.File("HEAD.MAP"), BlockFile::Mode::ReadOnly);
    ASSERT_TRUE(readOnly.ok());
    EXPECT_FALSE(readOnly->WriteAt(0, "x").ok());
    auto emptied = BlockFile::Open(dir.File("HEAD.MAP"), BlockFile::Mode::Create);
    ASSERT_TRUE(emptied.ok());
    EXPECT_EQ(*emptied->Size(), 0u);
}

}  // namespace
}  // namespace kw::platform
