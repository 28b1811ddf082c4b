#include "frame/Startup.h"

#include <cstdio>

#include "base/DecimalReal.h"
#include "base/ItemList.h"
#include "data/FileTable.h"
#include "data/RecordLengths.h"
#include "frame/ConfigFile.h"
#include "frame/SharedInstallation.h"
#include "platform/ProgramEnd.h"
#include "screen/KeyTableLoader.h"

namespace kw::frame {
namespace {

constexpr int kConfigFileNo = 1;
constexpr int kStationRecordLength = 64;
constexpr int kStationCodes = 6;
constexpr int kFirstValidYear = 1986;

long NumericValue(const std::string& text) { return data::NumericValueOf(text); }

// Whether the numeric value of a text (not only its integer part) is above 0.
bool IsAboveZero(const std::string& text) {
    const base::DecimalReal value = base::DecimalReal::FromText(text);
    return !value.IsZero() && !value.IsNegative();
}

std::string Trim(const std::string& text) {
    auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

std::string TwoDigits(int value) {
    char buffer[8];
    // The remainder keeps the last two digits of a year: 2005 gives 05.
    std::snprintf(buffer, sizeof buffer, "%02d", value % 100);
    return buffer;
}

// The fields of one Kw2.Mas record; a record that cannot be read (one
// beyond the end of the file) reads as empty fields, giving codes of 00.
// The fields of one Kw2.Mas record. The station table is a configuration
// file: a record it does not hold stops the start-up with the count it has,
// rather than running the workstation with empty options (no printer strings).
std::vector<std::string> ReadStationRecord(ProgramContext& ctx, long recordNo, int fields) {
    auto record = ctx.files.ReadRecord(kConfigFileNo, recordNo);
    if (!record) {
        // Counted while the file is still open under its number; only then is it closed and
        // released.
        const long held = ctx.files.RecordCount(kConfigFileNo);
        ctx.files.Close(kConfigFileNo);
        ctx.network.ClearFile("Kw2.Mas");
        EndShortConfigFile(ctx, "Kw2.Mas", static_cast<int>(held), static_cast<int>(recordNo),
                           "Records");
    }
    base::ItemReader reader(*record);
    std::vector<std::string> values;
    for (int i = 0; i < fields; ++i) values.push_back(reader.NextText());
    return values;
}

}  // namespace

std::string CityLine(const std::string& city, const std::string& state, const std::string& zip) {
    std::string shownZip = zip;
    // The length test ignores outer blanks, so 12345 padded to nine characters gets no hyphen,
    // while 123456789 becomes 12345-6789. The cut itself counts from the first character of the
    // untrimmed zip.
    if (Trim(zip).size() > 5) shownZip = zip.substr(0, 5) + "-" + zip.substr(5);
    return Trim(city) + "  " + state + "    " + shownZip;
}

std::string StationCode(const std::string& field) {
    // The zeros in front make sure two characters can be taken: an empty field gives 00, 7 gives
    // 07 and 123 gives 23.
    std::string code = "00" + Trim(field);
    return code.substr(code.size() - 2);
}

void CheckSystemDate(ProgramContext& ctx) {
    platform::DateTime now = ctx.Clock().Now();
    ctx.shared.TodayDate =
        TwoDigits(now.month) + "/" + TwoDigits(now.day) + "/" + TwoDigits(now.year);
    // Only a date before 1986, judged on the four-digit year, is refused.
    if (now.year >= kFirstValidYear) return;
    auto& video = ctx.screen.video;
    video.ClearToEnd(1, 1);
    video.SetAttribute(2);
    video.WriteText(10, 28, " Invalid System Date " + ctx.shared.TodayDate);
    video.WriteText(18, 1, " Reenter The Date ");
    video.SetAttribute(1);
    throw platform::ProgramEnd{
        platform::kExitFatal, "Invalid System Date " + ctx.shared.TodayDate + " - Reenter The Date",
        ""};
}

void ReadFileTable(ProgramContext& ctx) {
    const std::string fileName = data::kFileTableName;
    ctx.shared.CurrentFileName = fileName;
    CheckFileExists(ctx);
    data::DecodedFileTable decoded = data::DecodeFileTable(OpenConfigText(ctx, fileName));
    if (!decoded.Complete()) {
        CloseConfigFile(ctx, fileName);
        EndShortConfigFile(ctx, fileName, decoded.itemsFound, data::kFileTableItems);
    }
    // Each listed data file is released while the table is still open; the
    // table itself is closed and released after its last entry.
    auto& table = ctx.shared.FileTable;
    table = std::move(decoded.table);
    for (int entry = 1; entry <= data::FileTable::kEntries; ++entry) {
        if (!IsAboveZero(table(4, entry))) continue;
        const std::string path = table(1, entry) + ":" + table(5, entry);
        if (ctx.fs.Exists(path)) ctx.network.ClearFile(path);
    }
    CloseConfigFile(ctx, fileName);
    // A record length the record module of its entry does not take would
    // read garbage (too short) or take memory and time without end.
    if (const std::string problem = data::RecordLengthProblem(table); !problem.empty())
        EndOnBadConfigFile(ctx, problem);
}

void ReadWorkstation(ProgramContext& ctx) {
    auto& site = ctx.shared.SiteInfo;
    ctx.shared.CurrentFileName = "Kw2.Mas";
    CheckFileExists(ctx);
    ctx.files.Open(kConfigFileNo, "Kw2.Mas", platform::FileMode::RandomRead, kStationRecordLength);
    auto first = ReadStationRecord(ctx, 1, 3);
    site[kSiteStationCount] = first[0];
    site[kSiteStationField2] = first[1];
    site[kSiteStationField3] = first[2];
    site[kSiteWorkstationNumber] = " 1";

    if (!ctx.fs.Exists("Kw5.Mas")) {
        // 99 lies outside 1 to 20, so if the call leaves the text alone, or gives a number out of
        // that range, the station stays 1.
        std::string s = "99";
        ctx.network.GetStationNumber(s);
        long n = NumericValue(s);
        if (n > 0 && n < 21) {
            std::string number = std::to_string(n);
            // The range test above limits the number to two digits, so 2 - number.size() cannot
            // wrap below zero; 3 gets a blank in front and is as wide as 12.
            site[kSiteWorkstationNumber] = std::string(2 - number.size(), ' ') + number;
            // Station 5 with a count of 4 stops here. The preset station 1 is not compared with
            // the count.
            if (n > NumericValue(site[kSiteStationCount])) {
                std::string message = "ERROR STATION #" + site[kSiteWorkstationNumber] + " > " +
                                      site[kSiteStationCount];
                ctx.files.Close(kConfigFileNo);
                ctx.screen.video.PrintAtCursor(message, true);
                throw platform::ProgramEnd{platform::kExitFatal, message, ""};
            }
        }
    }

    // Record 1 belongs to the whole site, so station n has record n + 1: station 3 reads record 4.
    auto codes =
        ReadStationRecord(ctx, NumericValue(site[kSiteWorkstationNumber]) + 1, kStationCodes);
    site[kSiteStationOptions].clear();
    // Six codes of two digits make 12 characters, the first two of which SetUpPrinter reads as the
    // printer type.
    for (const auto& code : codes) site[kSiteStationOptions] += StationCode(code);
    ctx.files.Close(kConfigFileNo);
    ctx.network.ClearFile("Kw2.Mas");
    ctx.screen.workstationNumber = site[kSiteWorkstationNumber];
}

void ReadBusinessIdentity(ProgramContext& ctx, int itemCount) {
    auto& site = ctx.shared.SiteInfo;
    ctx.shared.CurrentFileName = "KwB1.MAS";
    CheckFileExists(ctx);
    auto items = ReadConfigItems(ctx, "KwB1.Mas", itemCount);
    // The item count has to be 8 or more, as items[7] is read whatever number the caller asked
    // for.
    site[kSiteHomeBranch] = items[0];
    site[kSiteBusinessName] = items[1];
    site[kSiteAddress1] = items[2];
    site[kSiteAddress2] = items[3];
    site[kSiteTelephone] = Trim(items[7]);
    site[kSiteCityLine] = CityLine(items[4], items[5], items[6]);
    // Of the profiles in ProgramProfile.cpp only STMPRT asks for 15 items; for the others these
    // entries keep what they held.
    if (itemCount >= 15) {
        site[kSiteStatement13] = items[12];
        site[kSiteStatement14] = items[13];
        site[kSiteStatement15] = items[14];
    }
    ctx.shared.CurrentFileName.clear();
    ctx.screen.companyName = site[kSiteBusinessName];
}

void SetUpPrinter(ProgramContext& ctx) {
    ctx.shared.PrinterType =
        static_cast<int>(NumericValue(ctx.shared.StationOptions().substr(0, 2)));
    print::SelectPrinter(ctx.printerStrings, ctx.shared.PrinterType);
}

void LoadProgramKeyTables(ProgramContext& ctx, int fileNo) {
    const std::string fileName = "KW3.MAS";
    ctx.shared.CurrentFileName = fileName;
    CheckFileExists(ctx);
    ctx.shared.CurrentFileName.clear();
    auto loaded = screen::LoadKeyTables(ctx.screen.keyTables, ctx.files, fileNo, fileName);
    ctx.network.ClearFile(fileName);
    if (!loaded) EndOnBadConfigFile(ctx, loaded.Problem(fileName));
}

void RunStartup(ProgramContext& ctx, const ProgramProfile& profile) {
    ctx.screen.input = screen::InputState{};
    CheckSystemDate(ctx);
    ReadFileTable(ctx);
    ReadWorkstation(ctx);
    CheckLockFolders(ctx);
    if (profile.makesWorkFiles) CheckWorkFolder(ctx);
    TakeStationLock(ctx);
    ReadBusinessIdentity(ctx, profile.businessItems);

    auto releaseOwnFile = [&] { ctx.network.ClearFile(profile.ownProgramFile); };
    auto loadKeys = [&] { LoadProgramKeyTables(ctx, profile.keyTableFileNo); };
    if (profile.setsUpPrinter) SetUpPrinter(ctx);
    using Order = ProgramProfile::ClosingOrder;
    switch (profile.closingOrder) {
        case Order::PrinterReleaseKeys:
        case Order::ReleaseKeys:
            releaseOwnFile();
            ctx.shared.ExitProgram = profile.exitProgram;
            loadKeys();
            break;
        case Order::PrinterKeysRelease:
            ctx.shared.ExitProgram = profile.exitProgram;
            loadKeys();
            releaseOwnFile();
            break;
    }
}

}  // namespace kw::frame
