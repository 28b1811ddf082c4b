/*
 * Checks the search for a file's drive and the reading and changing of the current drive, using
 * temporary directories in place of real drives. A test puts small files into these directories,
 * builds a DosFileSystem over them and looks at the string that the function under test changed in
 * place.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "screen/Drives.h"
#include "support/TempDir.h"

namespace kw::screen {
namespace {

namespace fs = std::filesystem;

// D and E are not mapped, so a search from C up to F has to pass letters that have no drive.
class DrivesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* d : {"c", "f", "g", "work"}) fs::create_directories(root.File(d));
    }
    void Touch(const char* dir, const char* name) {
        root.Write(std::string(dir) + "/" + name, "x");
    }
    platform::DosFileSystem Drives() {
        return platform::DosFileSystem(
            {{'C', root.File("c")}, {'F', root.File("f")}, {'G', root.File("g")}},
            root.File("work"));
    }

    test::TempDir root;
};

TEST_F(DrivesTest, FindFileDriveSearchesFromCUpwards) {
    Touch("f", "Kw1.Mas");
    Touch("g", "Kw1.Mas");
    Touch("g", "KWC3.IDX");
    Touch("c", "both.dat");
    Touch("g", "both.dat");
    const auto drives = Drives();
    const std::vector<std::pair<std::string, char>> cases = {
        {"KW1.MAS", 'F'},     {"G:kw1.mas", 'F'},  // the drive in the name is ignored
        {"Kwc3.Idx", 'G'},    {"both.dat", 'C'},  {"  KW1.MAS", 'F'},
        {"missing.dat", '?'}, {"F:", '?'},        {"   ", '?'},
    };
    for (const auto& [name, want] : cases) {
        // The answer overwrites the first character and nothing else, so the search works on a
        // copy. "both.dat" lies on C and G and becomes "Coth.dat"; a name found nowhere gets '?'
        // there.
        std::string text = name;
        FindFileDrive(drives, text);
        EXPECT_EQ(text[0], want) << name;
        EXPECT_EQ(text.size(), name.size()) << name;
        EXPECT_EQ(text.substr(1), name.substr(1)) << name;
    }
}

TEST_F(DrivesTest, CurrentAndSelectedDrive) {
    auto drives = Drives();
    std::string drive = "?:";
    GetCurrentDrive(drives, drive);
    EXPECT_EQ(drive, "C:");

    SelectDrive(drives, "f");  // made upper case
    GetCurrentDrive(drives, drive);
    EXPECT_EQ(drive, "F:");

    SelectDrive(drives, "");  // no letter: nothing changes
    std::string empty;
    GetCurrentDrive(drives, empty);
    EXPECT_EQ(empty, "");
    GetCurrentDrive(drives, drive);
    EXPECT_EQ(drive, "F:");
}

}  // namespace
}  // namespace kw::screen
