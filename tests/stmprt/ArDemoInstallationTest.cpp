/*
 * Runs the kwdemo program on the fixture's directory, then reads the files there through the
 * record modules and compares them with known figures. The customer's items are summed by type
 * first; the terms, limit and message lookups follow, each needing its own file opened under the
 * number passed to it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "base/DecimalReal.h"
#include "data/ArItemWalk.h"
#include "tests/data/ArFixture.h"

namespace kw::stmprt {
namespace {

using base::DecimalReal;

// The fixture installation's A/R files, read back through the record modules.
TEST(ArDemoInstallation, FixtureItemsAddUpToTheCustomersFigures) {
    data::testing::ArFixture f;
    const std::string command =
        std::string(KW_BIN_DIR) + "/kwdemo " + f.dir.Path() + " --fixture >/dev/null";
    // Everything below reads what this run wrote, so a non-zero exit ends the test here.
    ASSERT_EQ(std::system(command.c_str()), 0);

    data::FilePaths paths;
    data::PrepareFileNames(f.table, data::kItemFileEntry, paths);
    f.index->OpenIndexedFile(data::kItemFileNo, paths, data::DataAccess::Read);
    // HARBOR DENTAL GROUP: payments 1000.00, charges 543.10, finance charge 3.76.
    std::map<std::string, DecimalReal> byType;
    // The walk calls back per item with the current one in f.ar->Item, and the map creates a
    // type's total at its first item.
    data::WalkCustomerItems(*f.index, *f.ar, data::ItemKeyCodeOf("HARBOR"),
                            [&] { byType[f.ar->Item.ItemType] += f.ar->Item.ItemAmount; });
    EXPECT_EQ(byType["1"] + byType["2"], DecimalReal::FromText("1000"));
    EXPECT_EQ(byType["4"], DecimalReal::FromText("543.10"));
    EXPECT_EQ(byType["3"], DecimalReal::FromText("3.76"));
    f.files->Close(data::kItemFileNo);

    ASSERT_TRUE(f.files->Open(3, "F:KWA2.DAT", platform::FileMode::RandomRead, 128));
    EXPECT_EQ(f.ar->TermsText(3, "2"), "2/10 Net 30 Days");
    EXPECT_EQ(f.ar->LookupLimitAmount(4, "10"), DecimalReal::FromInt(2500));
    ASSERT_TRUE(f.files->Open(5, "F:KWA7.DAT", platform::FileMode::RandomRead, 256));
    EXPECT_TRUE(f.ar->ReadMessageRecord(5, 30));
    EXPECT_FALSE(f.ar->Message.MessageLine1.empty());
    EXPECT_EQ(f.fx.keys.reads, 0);  // no file or index error on the way
}

}  // namespace
}  // namespace kw::stmprt
