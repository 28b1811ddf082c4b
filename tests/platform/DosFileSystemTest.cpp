#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/DosFileSystem.h"
#include "support/TempDir.h"

namespace kw::platform {
namespace {

using test::TempDir;

class DosFileSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        work.Write("Kw1.Mas", "file table");
        work.Write("Sub/Data.Txt", "in a folder");
        driveF.Write("KWC3.IDX", "index");
        driveF.Write("Kwc3.Mas", "data");
    }
    DosFileSystem Fs() const { return DosFileSystem({{'F', driveF.Path()}}, work.Path()); }

    TempDir work;
    TempDir driveF;
};

TEST_F(DosFileSystemTest, ResolvesNamesOnTheirDrives) {
    struct Case {
        const char* dosName;
        std::string expected;  // "" when the name is refused
    } cases[] = {
        {"Kw1.Mas", work.File("Kw1.Mas")},  // exact spelling
        {"kw1.mas", work.File("Kw1.Mas")},  // any case finds the existing file
        {"KW1.MAS", work.File("Kw1.Mas")},
        {"C:KW1.MAS", work.File("Kw1.Mas")},    // unmapped C is the working directory
        {"  kw1.mas  ", work.File("Kw1.Mas")},  // blanks around the name
        {"F:kwc3.idx", driveF.File("KWC3.IDX")},
        {"f:Kwc3.Idx", driveF.File("KWC3.IDX")},
        {"F:KWC3.MAS", driveF.File("Kwc3.Mas")},
        {"F:NEW.DAT", driveF.File("NEW.DAT")},  // a new file keeps the spelling used
        {"New.Dat", work.File("New.Dat")},
        {"C:\\SUB\\DATA.TXT", work.File("Sub/Data.Txt")},
        {"\\sub\\data.txt", work.File("Sub/Data.Txt")},
        {"SUB/.\\Data.txt", work.File("Sub/Data.Txt")},
        {"D:KW1.MAS", work.File("Kw1.Mas")},  // every unmapped drive is the working directory
        {"..\\KW1.MAS", ""},                  // never above the drive's directory
        {"F:SUB\\..\\..\\X", ""},
        {"C:", ""},  // no file name
        {"   ", ""},
        {"1:KW1.MAS", ""},  // not a drive letter
    };
    DosFileSystem fs = Fs();
    for (const Case& c : cases) EXPECT_EQ(fs.Resolve(c.dosName), c.expected) << c.dosName;
}

TEST_F(DosFileSystemTest, CurrentDriveIsCUnlessAMappedDriveIsTheWorkingDirectory) {
    EXPECT_EQ(DosFileSystem({}, work.Path()).CurrentDrive(), 'C');
    EXPECT_EQ(Fs().CurrentDrive(), 'C');
    DosFileSystem onF({{'F', work.Path() + "/"}, {'G', driveF.Path()}}, work.Path());
    EXPECT_EQ(onF.CurrentDrive(), 'F');
    EXPECT_EQ(onF.Resolve("kw1.mas"), work.File("Kw1.Mas"));
    EXPECT_EQ(onF.Resolve("g:kwc3.idx"), driveF.File("KWC3.IDX"));
    DosFileSystem cToo({{'C', work.Path()}, {'F', work.Path()}}, work.Path());
    EXPECT_EQ(cToo.CurrentDrive(), 'C');

    DosFileSystem fs = Fs();
    fs.SelectDrive('f');  // bit 0x20 cleared: upper case
    EXPECT_EQ(fs.CurrentDrive(), 'F');
    EXPECT_EQ(fs.Resolve("kwc3.idx"), driveF.File("KWC3.IDX"));
    fs.SelectDrive('!');  // not a letter: no change
    EXPECT_EQ(fs.CurrentDrive(), 'F');
}

TEST_F(DosFileSystemTest, ExistsAndRemoveWorkOnFilesOnly) {
    DosFileSystem fs = Fs();
    EXPECT_TRUE(fs.Exists("KW1.MAS"));
    EXPECT_TRUE(fs.Exists("F:kwc3.mas"));
    EXPECT_FALSE(fs.Exists("F:KW1.MAS"));
    EXPECT_FALSE(fs.Exists("SUB"));  // a folder is no file
    EXPECT_FALSE(fs.Exists("..\\KW1.MAS"));
    EXPECT_FALSE(fs.Remove("SUB"));
    EXPECT_FALSE(fs.Remove("F:NONE.DAT"));
    EXPECT_TRUE(fs.Remove("f:KWC3.MAS"));
    EXPECT_FALSE(fs.Exists("F:KWC3.MAS"));
    EXPECT_FALSE(std::filesystem::exists(driveF.File("Kwc3.Mas")));
}

TEST_F(DosFileSystemTest, FindFileDriveSearchesFromCUpwards) {
    TempDir driveE;
    driveE.Write("kwc3.idx", "another index");
    DosFileSystem fs({{'E', driveE.Path()}, {'F', driveF.Path()}}, work.Path());
    struct Case {
        const char* name;
        char drive;
    } cases[] = {
        {"KW1.MAS", 'C'},     {"F:kw1.mas", 'C'},  // the drive in the name is ignored
        {"KWC3.IDX", 'E'},    {"Kwc3.Mas", 'F'},    {"KW*.MAS", 'C'}, {"F:KWC?.M*", 'F'},
        {"*.IDX", 'E'},       {"NOWHERE.DAT", '?'}, {"", '?'},        {"   ", '?'},
        {"F:", '?'},          {"SUB", '?'},  // a folder is not found
        {"..\\KW1.MAS", '?'},
    };
    for (const Case& c : cases) EXPECT_EQ(fs.FindFileDrive(c.name), c.drive) << c.name;
}

// A name is tried as spelled, in upper and in lower case before any folder
// is read; a folder's listing is read once and again only when a name is
// not in it or the entry it gave has gone, so files made or renamed by
// another workstation meanwhile are still found. (Names of more than 16
// letters: never tried in all their spellings.)
TEST_F(DosFileSystemTest, FoldersAreReadOnlyForNamesOfOtherSpellingsAndAgainOnAMiss) {
    work.Write("CustomerMasterFile.Dat", "");
    work.Write("LOWER-CASE-ANSWERS.TXT", "");
    work.Write("upper-case-answers.txt", "");
    DosFileSystem fs = Fs();
    struct Step {
        const char* dosName;
        std::string expected;
        int reads;  // folder reads so far
    };
    auto run = [&](const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            EXPECT_EQ(fs.Resolve(step.dosName), step.expected) << step.dosName;
            EXPECT_EQ(fs.FolderReads(), step.reads) << step.dosName;
        }
    };
    run({
        {"CustomerMasterFile.Dat", work.File("CustomerMasterFile.Dat"), 0},  // as spelled
        {"Lower-Case-Answers.txt", work.File("LOWER-CASE-ANSWERS.TXT"), 0},  // all upper
        {"Upper-Case-Answers.TXT", work.File("upper-case-answers.txt"), 0},  // all lower
        {"CUSTOMERMASTERFILE.DAT", work.File("CustomerMasterFile.Dat"), 1},  // the folder is read
        {"customermasterfile.dat", work.File("CustomerMasterFile.Dat"), 1},  // and kept
    });
    work.Write("AnotherLongFileName.Txt", "made after the folder was read");
    run({{"ANOTHERLONGFILENAME.TXT", work.File("AnotherLongFileName.Txt"), 2}});  // read again
    std::filesystem::rename(work.File("CustomerMasterFile.Dat"),
                            work.File("customerMASTERfile.dat"));
    run({
        {"CustomerMasterFile.DAT", work.File("customerMASTERfile.dat"), 3},  // its entry had gone
        {"CUSTOMERmasterFILE.dat", work.File("customerMASTERfile.dat"), 3},
        {"NoSuchFileAnywhere.Dat", work.File("NoSuchFileAnywhere.Dat"), 4},  // a miss each time
        {"NoSuchFileAnywhere.Dat", work.File("NoSuchFileAnywhere.Dat"), 5},
    });
}

// A short name in a folder of many files is tried in all its spellings in
// byte order instead: the same entry a listing would give, no folder read.
TEST_F(DosFileSystemTest, AShortNameInALargeFolderIsTriedInAllItsSpellings) {
    TempDir large;
    for (int i = 0; i < 300; ++i) large.Write("other-file-" + std::to_string(i), "");
    large.Write("ab1.C", "");
    large.Write("aB1.c", "");  // the first of the two in byte order
    DosFileSystem fs({{'G', large.Path()}}, work.Path());
    EXPECT_EQ(fs.Resolve("G:Ab1.c"), large.File("aB1.c"));
    EXPECT_EQ(fs.Resolve("G:Zz9.q"), large.File("Zz9.q"));  // not there in any spelling
    EXPECT_EQ(fs.FolderReads(), 0);
    EXPECT_TRUE(fs.Exists("G:AB1.C"));
    EXPECT_FALSE(fs.Exists("G:ZZ9.Q"));
}

TEST_F(DosFileSystemTest, AWildcardLooksAtTheFolderAgainWhenItsListingHasNoMatch) {
    DosFileSystem fs = Fs();
    EXPECT_EQ(fs.FindFileDrive("*.zzz"), '?');
    const int reads = fs.FolderReads();
    work.Write("Late.Zzz", "");
    EXPECT_EQ(fs.FindFileDrive("*.ZZZ"), 'C');
    EXPECT_EQ(fs.FindFileDrive("L*.zzz"), 'C');
    EXPECT_EQ(fs.FolderReads(), reads + 1);  // the second found it in the listing
}

TEST_F(DosFileSystemTest, DriveDirectoriesAreAbsolute) {
    DosFileSystem fs({{'F', "data/f"}}, work.Path());
    EXPECT_EQ(fs.DriveDirectory('F'), work.File("data/f"));
    EXPECT_EQ(fs.DriveDirectory('f'), work.File("data/f"));
    EXPECT_EQ(fs.DriveDirectory('Q'), work.Path());
    EXPECT_EQ(fs.WorkingDirectory(), work.Path());
}

}  // namespace
}  // namespace kw::platform
