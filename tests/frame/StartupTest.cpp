/*
 * Drives program start-up against real files in a temporary folder, then checks the returned
 * outcome, the text on a headless screen, the shared site data and the locks. Most tests alter one
 * item of a good installation, build a ProgramRun on it and call Start. A ProgramRun keeps its
 * context after Start returns, so a started program goes on holding its station number until the
 * object is destroyed; tests that run several programs depend on those lifetimes. The lock tests
 * use a second lock holder inside the same process to play another workstation. The last test
 * calls two formatting helpers directly, without an installation.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "frame/ProgramRunner.h"
#include "frame/SmallInstallation.h"
#include "frame/Startup.h"
#include "platform/ByteLock.h"
#include "platform/ProgramEnd.h"
#include "platform/RecordLocks.h"

namespace kw::frame {
namespace {

using test::TempDir;

// One program run on a temporary installation with a fixed clock.
struct ProgramRun {
    // Without a station argument the setting stays empty, which start-up treats as station 1. Two
    // runs left at the default on one folder therefore compete for the same number if both are
    // alive.
    explicit ProgramRun(const TempDir& dir, platform::DateTime date = {2026, 12, 22, 9, 5, 0},
                        std::optional<int> station = std::nullopt) {
        ProgramEnvironment env;
        env.settings.station = station;
        env.workingDir = dir.Path();
        env.clock = platform::MakeFixedClock(date);
        env.display = platform::MakeHeadlessDisplay("");
        env.keys = platform::MakeScriptKeySource("");
        ctx = std::make_unique<ProgramContext>(std::move(env));
    }
    ProgramOutcome Start(const ProgramProfile& profile = CusrepProfile()) {
        return RunProgramIn(*ctx, profile, nullptr);
    }
    std::string Row(int row) const { return ctx->screen.video.RowText(row); }
    // Columns count from 1 as on the screen, so column 10 is string index 9. A column more than
    // one past the row's end makes substr throw.
    std::string Text(int row, int col, int length) const {
        return Row(row).substr(col - 1, length);
    }
    bool RowBlank(int row) const { return Row(row).find_first_not_of(' ') == std::string::npos; }

    // Owns everything the run holds. Destroying it is how a test ends a program:
    // StationNumberInUseIsRefused gets station 1 back only after the first run is reset.
    std::unique_ptr<ProgramContext> ctx;
};

class StartupTest : public ::testing::Test {
  protected:
    void SetUp() override { test::WriteSmallInstallation(dir); }
    // The fixture outlives the runs a test body creates as locals, so each program is gone before
    // its folder object is. Tests with their own TempDir keep this order by declaring it before
    // the run.
    TempDir dir;
};

TEST_F(StartupTest, ReadsTheSiteAndHandsOverToTheExitProgram) {
    ProgramRun run(dir);
    auto outcome = run.Start();
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.exitProgram, "MENU0");
    const auto& shared = run.ctx->shared;
    EXPECT_EQ(shared.TodayDate, "12/22/26");
    EXPECT_EQ(shared.WorkstationNumber(), " 1");
    EXPECT_EQ(shared.StationCount(), "3");
    // Six options of two digits each, taken from the record "7,0,0,0,0,0": 7 becomes 07 and each 0
    // becomes 00.
    EXPECT_EQ(shared.StationOptions(), "070000000000");
    EXPECT_EQ(shared.PrinterType, 7);
    EXPECT_EQ(run.ctx->printerStrings.PrnFormFull, "\x1b&l66P");
    EXPECT_EQ(shared.BusinessName(), "Kingsway Cleaners");
    EXPECT_EQ(shared.HomeBranch(), "7");
    EXPECT_EQ(shared.SiteInfo[kSiteTelephone], "(714) 555-0142");
    // Built from three items: " Fullerton " loses its outer blanks, then come two blanks, the
    // state, four blanks and the zip.
    EXPECT_EQ(shared.SiteInfo[kSiteCityLine], "Fullerton  CA    92835");
    // The first index is the field counted from 0 and the second is the entry counted from 1:
    // KWC1.DAT is the sixth of the seven items in entry 1.
    EXPECT_EQ(shared.FileTable(5, 1), "KWC1.DAT");
    EXPECT_EQ(shared.SiteInfo[kSiteStatement13], "");  // only the statement program reads 15 items
    EXPECT_TRUE(shared.CurrentFileName.empty());
    EXPECT_EQ(run.ctx->screen.keyTables.TableCount(), 10);
    // File number 1 carries the file table while it is read; a completed start must have closed it
    // again.
    EXPECT_FALSE(run.ctx->files.IsOpen(1));
}

TEST_F(StartupTest, EachProgramHasItsOwnExitProgramAndBusinessItems) {
    struct Case {
        ProgramProfile profile;
        std::string exitProgram;
        std::string item13;
        int printerType;
    };
    // All three cases read the same station record, whose first item is 7. The expected 0 for
    // BilctrProfile shows that this program leaves the printer type unset.
    for (const auto& c :
         {Case{CusrepProfile(), "MENU0", "", 7}, Case{StmprtProfile(), "ARMENU", "Thirteen", 7},
          Case{BilctrProfile(), "CUSMNT", "", 0}}) {
        ProgramRun run(dir);
        auto outcome = run.Start(c.profile);
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.exitProgram, c.exitProgram);
        EXPECT_EQ(run.ctx->shared.SiteInfo[kSiteStatement13], c.item13) << c.exitProgram;
        EXPECT_EQ(run.ctx->shared.PrinterType, c.printerType) << c.exitProgram;
    }
}

TEST_F(StartupTest, RefusesOnlyDatesBefore1986) {
    struct Case {
        platform::DateTime date;
        bool refused;
    };
    // The two middle dates pin the boundary to the day. The years 2000, 2026 and 2085 would all
    // fall below 86 if only two digits were compared, so they prove that the full year is used.
    for (const auto& c :
         {Case{{1985, 6, 1}, true}, Case{{1985, 12, 31}, true}, Case{{1986, 1, 1}, false},
          Case{{2000, 2, 29}, false}, Case{{2026, 12, 22}, false}, Case{{2085, 1, 1}, false}}) {
        ProgramRun run(dir, c.date);
        auto outcome = run.Start();
        EXPECT_EQ(outcome.status, c.refused ? 1 : 0) << c.date.year;
    }
}

TEST_F(StartupTest, RefusedDateScreen) {
    ProgramRun run(dir, {1985, 6, 1});
    auto outcome = run.Start();
    EXPECT_EQ(outcome.status, platform::kExitFatal);
    EXPECT_NE(outcome.message.find("Invalid System Date 06/01/85"), std::string::npos);
    // The leading blank belongs to the text: 29 characters from column 28 end at column 56, and
    // the attribute is checked at both ends so that the blank is covered too.
    const std::string invalid = " Invalid System Date 06/01/85";
    EXPECT_EQ(run.Text(10, 28, invalid.size()), invalid);
    EXPECT_EQ(run.ctx->screen.video.AttributeAt(10, 28), 0x70);
    EXPECT_EQ(run.ctx->screen.video.AttributeAt(10, 28 + invalid.size() - 1), 0x70);
    EXPECT_EQ(run.Text(18, 1, 18), " Reenter The Date ");
    for (int row = 1; row <= 25; ++row) {
        if (row == 10 || row == 18) continue;
        EXPECT_TRUE(run.RowBlank(row)) << row;
    }
}

TEST_F(StartupTest, MissingConfigurationFileEndsWithItsName) {
    for (std::string name : {"Kw1.Mas", "Kw2.Mas", "KwB1.Mas", "KW3.MAS"}) {
        // Each name needs a complete installation of its own, otherwise the file removed in the
        // previous round would still be missing and would be reported first.
        TempDir other;
        test::WriteSmallInstallation(other);
        other.Remove(name);
        ProgramRun run(other);
        auto outcome = run.Start();
        EXPECT_EQ(outcome.status, platform::kExitFatal) << name;
        std::string tested = name == "KwB1.Mas" ? "KwB1.MAS" : name;  // the name as tested
        std::string message = "File " + tested + " Not Found";
        EXPECT_EQ(outcome.message, message);
        EXPECT_EQ(run.Text(10, 10, message.size()), message);
        EXPECT_TRUE(run.RowBlank(1));
    }
}

TEST_F(StartupTest, FileNamesMatchWhateverTheirCase) {
    // The copy is written before the old name is removed because Read needs the old file. The test
    // relies on a file system that keeps the two spellings apart; elsewhere Remove would delete
    // the only copy.
    dir.Write("KW1.MAS", dir.Read("Kw1.Mas"));
    dir.Remove("Kw1.Mas");
    ProgramRun run(dir);
    EXPECT_EQ(run.Start().status, 0);
}

TEST_F(StartupTest, ShortConfigurationFileNamesTheFileAndItsCount) {
    // An entry has seven items, so 19 entries give 133 and the full 20 give 140.
    dir.Write("Kw1.Mas", test::FileTableText(19));  // 133 of 140 items
    ProgramRun run(dir);
    auto outcome = run.Start();
    EXPECT_EQ(outcome.status, platform::kExitFatal);
    EXPECT_EQ(outcome.message, "File Kw1.Mas Holds 133 Of 140 Items");

    dir.Write("Kw1.Mas", test::FileTableText());
    dir.Write("KwB1.Mas", test::BusinessText("92835", 8));
    {
        // The refused run above still exists here and would also be station 1, so this start shows
        // that a start-up which failed on its configuration does not keep the number.
        ProgramRun cusrep(dir);
        EXPECT_EQ(cusrep.Start(CusrepProfile()).status, 0);  // reads 8 items
    }                                                        // its station is free again
    ProgramRun stmprt(dir);
    auto statement = stmprt.Start(StmprtProfile());  // reads 15
    EXPECT_EQ(statement.message, "File KwB1.Mas Holds 8 Of 15 Items");
}

// A running program holds its station number: a second program on the same
// number is refused, one on another number starts, and the number is free
// again once the first has ended.
TEST_F(StartupTest, StationNumberInUseIsRefused) {
    // Held by pointer so that the program can be ended in the middle of the test. It has no
    // station setting and so occupies station 1.
    auto first = std::make_unique<ProgramRun>(dir);
    ASSERT_EQ(first->Start(CusrepProfile()).status, 0);

    // Both programs live in one process, so the station lock has to conflict between two contexts
    // and not merely between two processes.
    ProgramRun second(dir, {2026, 12, 22, 9, 5, 0}, 1);
    auto refused = second.Start(StmprtProfile());
    EXPECT_EQ(refused.status, platform::kExitFatal);
    const std::string problem =
        "Station 1 is in use by another program running on this installation.";
    // Only the first line of the message is compared in full; the advice after the line break is
    // checked by the names it must contain.
    EXPECT_EQ(refused.message.substr(0, refused.message.find('\n')), problem);
    EXPECT_NE(refused.message.find("KW_STATION"), std::string::npos);
    EXPECT_EQ(second.Text(10, 1, problem.size()), problem);
    EXPECT_TRUE(second.RowBlank(1));

    ProgramRun otherStation(dir, {2026, 12, 22, 9, 5, 0}, 2);
    EXPECT_EQ(otherStation.Start(CusrepProfile()).status, 0);

    dir.Write("Kw5.Mas", "");  // one workstation: KW_STATION is not asked
    // With Kw5.Mas present the setting 2 is ignored and the run becomes station 1, which the first
    // program still holds. The message must then point to Kw5.Mas, since changing KW_STATION would
    // not help.
    ProgramRun single(dir, {2026, 12, 22, 9, 5, 0}, 2);
    auto singleRefused = single.Start(CusrepProfile());
    EXPECT_EQ(singleRefused.status, platform::kExitFatal);
    EXPECT_NE(singleRefused.message.find("Kw5.Mas"), std::string::npos) << singleRefused.message;
    dir.Remove("Kw5.Mas");

    // The refused runs are still alive at this point, so the next start also proves that a refusal
    // leaves no claim on station 1.
    first.reset();
    ProgramRun again(dir, {2026, 12, 22, 9, 5, 0}, 1);
    EXPECT_EQ(again.Start(BilctrProfile()).status, 0);
}

// A lock that a running program of an earlier version holds in the lock
// folder stops the start-up: the two versions would not see each other's
// locks. The station is named when the lock tells it.
TEST_F(StartupTest, AWorkstationOfAnEarlierVersionIsRefused) {
    struct Case {
        const char* file;  // in .kwlock
        // In STATIONS the byte is the station number itself, which is why only that case can name
        // a station. Station 4 lies above the 3 stations of this installation, so the check must
        // not stop at the configured count.
        long byte;
        const char* says;  // "" when the start-up goes on
    };
    const Case cases[] = {
        {"STATIONS", 4, "Station 4 is running an earlier version of the programs"},
        {"KWC1.IDX", 65536, "A workstation is running an earlier version of the programs"},
        {"KWC1.DAT", 7, "A workstation is running an earlier version of the programs"},
        {"KWC3.MAS", 65537, ""},  // the billing-center build lock, the same in both
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string folder = dir.File(".kwlock");
        std::filesystem::create_directories(folder);
        const std::string path = folder + "/" + c.file;
        // The descriptor must stay open across Start, because closing it gives up the lock. The
        // file is then removed so that the next case meets only its own lock.
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0664);
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(platform::SetByteLock(fd, c.byte, F_WRLCK));
        ProgramRun run(dir, {2026, 12, 22, 9, 5, 0}, 2);
        auto outcome = run.Start(CusrepProfile());
        ::close(fd);
        std::filesystem::remove(path);
        if (*c.says == 0) {
            EXPECT_EQ(outcome.status, 0) << outcome.message;
            continue;
        }
        EXPECT_EQ(outcome.status, platform::kExitFatal);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(outcome.message.rfind(c.says, 0), 0u) << outcome.message;
        EXPECT_NE(outcome.message.find("Every workstation must run the same version"),
                  std::string::npos)
            << outcome.message;
        EXPECT_EQ(run.Text(10, 1, 20), std::string(c.says).substr(0, 20));
    }
    ProgramRun after(dir, {2026, 12, 22, 9, 5, 0}, 2);  // the earlier version has ended
    EXPECT_EQ(after.Start(CusrepProfile()).status, 0);
}

// A lock folder this account cannot use stops the start-up with a message
// naming the folder and what is missing, instead of index errors later.
TEST_F(StartupTest, UnusableLockFolderIsNamedAtStartUp) {
    struct Case {
        const char* name;
        std::function<void(const std::string& lockFolder)> spoil;
        const char* says;
        bool needsUnprivileged;
    };
    const Case cases[] = {
        {"a file in its place", [](const std::string& f) { std::ofstream(f) << "x"; },
         " is not a folder", false},
        {"no write permission",
         [](const std::string& f) {
             // Read and execute let the program enter and list the folder, but without write
             // permission no lock file can be created in it.
             std::filesystem::create_directory(f);
             std::filesystem::permissions(
                 f, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
         },
         " lacks write permission", true},
        {"a lock file that cannot be written",
         [](const std::string& f) {
             // Here the folder itself is usable and only one existing lock file is read-only, so
             // checking the folder's permissions alone would not catch it.
             std::filesystem::create_directory(f);
             std::ofstream(f + "/KWC1.DAT") << "";
             std::filesystem::permissions(f + "/KWC1.DAT", std::filesystem::perms::owner_read);
         },
         " lacks write permission", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsUnprivileged && geteuid() == 0) continue;  // root is never refused
        TempDir install;
        test::WriteSmallInstallation(install);
        const std::string lockFolder = install.Path() + "/.kwlock";
        c.spoil(lockFolder);
        ProgramRun run(install);
        auto outcome = run.Start();
        EXPECT_EQ(outcome.status, platform::kExitFatal);
        EXPECT_NE(outcome.message.find(lockFolder), std::string::npos) << outcome.message;
        EXPECT_NE(outcome.message.find(c.says), std::string::npos) << outcome.message;
        EXPECT_EQ(run.Text(10, 1, 9), "The lock ");  // folder or file
        // Removing the entries of a folder needs write permission on it, so the rights are
        // restored before the temporary installation is cleaned up.
        std::filesystem::permissions(lockFolder, std::filesystem::perms::owner_all);
    }
}

TEST_F(StartupTest, KeyTableFileEndingEarlyStops) {
    // The 13 items are the table count, its ten sizes and one pair. The 39 comes from the sizes
    // read: they add up to 14 pairs, so 1 + 10 + 28.
    dir.Write("KW3.MAS", "10\r\n1,1,1,4,1,1,3,1,0,1\r\n\"27\",\"ESC\"\r\n");
    ProgramRun run(dir);
    auto outcome = run.Start();
    EXPECT_EQ(outcome.status, platform::kExitFatal);
    EXPECT_EQ(outcome.message, "File KW3.MAS Holds 13 Of 39 Items");
}

TEST_F(StartupTest, StationAboveTheCountStops) {
    // Station 5 would use record 6, which exists here, so the stop comes from the count of 4 and
    // not from a missing record.
    dir.Write("Kw2.Mas", test::StationTable({"4,0,0", "7", "7", "7", "7", "7", "7"}));
    ProgramRun run(dir, {2026, 12, 22}, 5);
    auto outcome = run.Start();
    EXPECT_EQ(outcome.status, platform::kExitFatal);
    EXPECT_EQ(outcome.message, "ERROR STATION # 5 > 4");
    EXPECT_NE(run.ctx->screen.video.RowText(1).find("ERROR STATION # 5 > 4"), std::string::npos);
}

TEST_F(StartupTest, StationTableWithoutTheStationsRecordStops) {
    struct Case {
        std::vector<std::string> records;
        std::optional<int> station;
        std::string message;
    };
    // Station n uses record n + 1, because record 1 holds the count. Station 1 thus needs 2
    // records and station 3 needs 4, while an empty file already fails on record 1.
    for (const auto& c : {Case{{"3,0,0"}, std::nullopt, "File Kw2.Mas Holds 1 Of 2 Records"},
                          Case{{"3,0,0", "7", "9"}, 3, "File Kw2.Mas Holds 3 Of 4 Records"},
                          Case{{}, std::nullopt, "File Kw2.Mas Holds 0 Of 1 Records"}}) {
        dir.Write("Kw2.Mas", test::StationTable(c.records));
        ProgramRun run(dir, {2026, 12, 22}, c.station);
        auto outcome = run.Start();
        EXPECT_EQ(outcome.status, platform::kExitFatal);
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_EQ(run.Text(10, 10, c.message.size()), c.message);
    }
}

TEST_F(StartupTest, SingleWorkstationMarkerRunsAsStationOne) {
    // The count of 4 would refuse station 5 if the marker file did not force station 1. Its record
    // also shows the padding: " 12 " is trimmed, and the empty third item and the two absent ones
    // become 00.
    dir.Write("Kw2.Mas", test::StationTable({"4,0,0", "9, 12 ,,7", "7", "7", "7", "7", "7"}));
    dir.Write("Kw5.Mas", "");
    ProgramRun run(dir, {2026, 12, 22}, 5);
    auto outcome = run.Start();
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(run.ctx->shared.WorkstationNumber(), " 1");
    EXPECT_EQ(run.ctx->shared.StationOptions(), "091200070000");
    EXPECT_EQ(run.ctx->screen.workstationNumber, " 1");
}

TEST_F(StartupTest, ConnectionNumberChoosesTheStationRecord) {
    struct Case {
        std::optional<int> station;
        std::string number;
        std::string options;
    };
    // No setting, 0 and 21 all fall back to station 1, unlike the 5 of StationAboveTheCountStops,
    // which is refused. Each run ends with its round, so station 1 is free for the next case.
    for (const auto& c : {Case{std::nullopt, " 1", "070000000000"}, Case{0, " 1", "070000000000"},
                          Case{2, " 2", "090102030405"}, Case{3, " 3", "120000000000"},
                          Case{21, " 1", "070000000000"}}) {
        ProgramRun run(dir, {2026, 12, 22}, c.station);
        EXPECT_EQ(run.Start().status, 0);
        EXPECT_EQ(run.ctx->shared.WorkstationNumber(), c.number);
        EXPECT_EQ(run.ctx->shared.StationOptions(), c.options);
    }
}

// Kw1.Mas with entry 1 as given and the other entries unused.
std::string FileTableWithFirstEntry(const std::string& entry) {
    // The entry is raw text so that a field can be left empty or malformed. It must still hold
    // seven items, or the total of 140 no longer comes out.
    std::string text = entry + "\r\n";
    for (int i = 2; i <= 20; ++i) text += "\"Unused\",\"C\",\"C\",\"C\",0,\"\",0\r\n";
    return text;
}

// Whether another workstation can lock record 1 of a file of the installation now.
bool OtherCanLock(const ProgramRun& run, const std::string& dosName) {
    platform::RecordLocks other(std::chrono::milliseconds(10));
    other.LogRecord(run.ctx->fs.Resolve(dosName), 1);
    return other.LockRecordSet().ok();
}

// This workstation holds a lock on record 1 of each file, as an earlier run may have left it.
void HoldLocks(ProgramRun& run, const std::vector<std::string>& dosNames) {
    for (const auto& name : dosNames) run.ctx->locks.LogRecord(run.ctx->fs.Resolve(name), 1);
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but carries
    // on.
    ASSERT_TRUE(run.ctx->locks.LockRecordSet().ok());
}

TEST_F(StartupTest, ReleasesTheConfigurationFilesTheProgramFileAndListedDataFiles) {
    struct Case {
        std::string length;  // record length of the entry listing KWC1.DAT
        bool dataFileReleased;
    };
    // The data file is released only when its length is above zero. An empty length counts as
    // zero, and .5 shows that the value is not cut to a whole number before the comparison.
    for (const auto& c : {Case{"248", true}, Case{"0", false}, Case{"", false}, Case{".5", true},
                          Case{"-1", false}}) {
        TempDir other;
        test::WriteSmallInstallation(other);
        other.Write("Kw1.Mas", FileTableWithFirstEntry("\"Customers\",\"C\",\"C\",\"C\"," +
                                                       c.length + ",\"KWC1.DAT\",2"));
        other.Write("KWC1.DAT", "");
        other.Write("CUSREP.Exe", "");  // the program's own file, locked on itself
        ProgramRun run(other);
        const std::vector<std::string> touched = {"Kw1.Mas", "Kw2.Mas", "KwB1.Mas", "KW3.MAS",
                                                  "CUSREP.Exe"};
        std::vector<std::string> held = touched;
        held.push_back("KWC1.DAT");
        // The locks must be in place before Start, since the test is about start-up clearing what
        // it finds held.
        HoldLocks(run, held);
        ASSERT_EQ(run.Start().status, 0) << c.length;
        for (const auto& name : touched) EXPECT_TRUE(OtherCanLock(run, name)) << name;
        EXPECT_EQ(OtherCanLock(run, "KWC1.DAT"), c.dataFileReleased)
            << "length '" << c.length << "'";
    }
}

TEST_F(StartupTest, DataFilesAreReleasedBeforeTheFileTableIsClosedAndReleased) {
    // A listed data file whose name the network shell refuses ends the program
    // while it is released: the file table is then still open and logged.
    dir.Write("Kw1.Mas", FileTableWithFirstEntry("\"Odd\",\"C\",\"C\",\"C\",10,\" X.DAT\",0"));
    dir.Write(" X.DAT", "");
    ProgramRun run(dir);
    HoldLocks(run, {"Kw1.Mas"});
    try {
        // Called directly rather than through Start, so the exception arrives here and the context
        // can be examined as it stood at that moment.
        ReadFileTable(*run.ctx);
        ADD_FAILURE() << "the odd name did not end the program";
    } catch (const platform::ProgramEnd& end) {
        EXPECT_EQ(end.message, "Illegal FCB Passed In >C: X.DAT");
    }
    EXPECT_TRUE(run.ctx->files.IsOpen(1));
    EXPECT_FALSE(OtherCanLock(run, "Kw1.Mas"));
}

TEST(StartupRules, StationCodesAndCityLine) {
    EXPECT_EQ(StationCode("7"), "07");
    EXPECT_EQ(StationCode(" 12 "), "12");
    EXPECT_EQ(StationCode(""), "00");
    // Codes keep the last two characters after trimming, so the 1 of "123" is dropped.
    EXPECT_EQ(StationCode("123"), "23");
    // A nine-character zip gets a hyphen after the fifth. Other lengths pass unchanged, and the
    // zip is not trimmed: " 02134 " keeps both its blanks, unlike the city.
    EXPECT_EQ(CityLine(" Boston ", "MA", "123456789"), "Boston  MA    12345-6789");
    EXPECT_EQ(CityLine("Boston", "MA", "02134"), "Boston  MA    02134");
    EXPECT_EQ(CityLine("Boston", "MA", " 02134 "), "Boston  MA     02134 ");
}

}  // namespace
}  // namespace kw::frame
