/*
 * Reads the start-up's text configuration files, one at a time under a single file number, and
 * turns a missing, short or unusable one into a fatal end of the program. OpenConfigText and
 * CloseConfigFile bracket a read, and ReadConfigItems wraps that pair for files that are plain
 * lists of items. The fatal ends go through EndWithMessageAtRow10, which throws and so never
 * returns to its caller.
 */
#include "frame/ConfigFile.h"

#include "base/ItemList.h"
#include "platform/ProgramEnd.h"

namespace kw::frame {
namespace {

constexpr int kConfigFileNo = 1;

[[noreturn]] void EndWithMessageAtRow10(ProgramContext& ctx, const std::string& message) {
    ctx.screen.video.ClearToEnd(1, 1);
    ctx.screen.video.WriteText(10, 10, message);
    throw platform::ProgramEnd{platform::kExitFatal, message, ""};
}

}  // namespace

void CheckFileExists(ProgramContext& ctx) {
    if (ctx.fs.Exists(ctx.shared.CurrentFileName)) return;
    EndWithMessageAtRow10(ctx, "File " + ctx.shared.CurrentFileName + " Not Found");
}

[[noreturn]] void EndShortConfigFile(ProgramContext& ctx, const std::string& fileName, int found,
                                     int wanted, const std::string& what) {
    EndWithMessageAtRow10(ctx, "File " + fileName + " Holds " + std::to_string(found) + " Of " +
                                   std::to_string(wanted) + " " + what);
}

void EndOnBadConfigFile(ProgramContext& ctx, const std::string& message) {
    EndWithMessageAtRow10(ctx, message);
}

std::string OpenConfigText(ProgramContext& ctx, const std::string& fileName) {
    // A failed open gives the same "" as an empty file, so the caller cannot tell the two apart
    // from the text.
    if (!ctx.files.Open(kConfigFileNo, fileName, platform::FileMode::Input)) return "";
    auto content = ctx.files.ReadAll(kConfigFileNo);
    return content ? std::move(content.value()) : std::string();
}

void CloseConfigFile(ProgramContext& ctx, const std::string& fileName) {
    ctx.files.Close(kConfigFileNo);
    ctx.network.ClearFile(fileName);
}

ConfigItems ReadConfigItems(ProgramContext& ctx, const std::string& fileName, int count) {
    const std::string text = OpenConfigText(ctx, fileName);
    auto reader = base::ItemReader::ForTextFile(text);
    ConfigItems items;
    items.reserve(count);
    while (static_cast<int>(items.size()) < count && !reader.AtEnd())
        items.push_back(reader.NextText());
    // Closed before the count is checked, because EndShortConfigFile throws and would leave the
    // file open and unreleased.
    CloseConfigFile(ctx, fileName);
    if (static_cast<int>(items.size()) < count)
        EndShortConfigFile(ctx, fileName, static_cast<int>(items.size()), count);
    return items;
}

}  // namespace kw::frame
