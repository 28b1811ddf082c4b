/*
 * Converts the statement settings between file text and arrays, and loads them from disk. Numbers
 * come before texts in both directions, so the two loops of the decoder and the encoder must keep
 * the same order and counts.
 */
#include "data/StatementSettings.h"

#include <vector>

#include "base/ItemList.h"
#include "screen/FileErrors.h"

namespace kw::data {

StatementSettings DecodeStatementSettings(std::string_view text) {
    base::ItemReader r = base::ItemReader::ForTextFile(text);
    StatementSettings settings;
    for (int i = 1; i <= kStmtNumberCount; ++i) settings.StmtNumbers[i] = r.NextInteger();
    for (int i = 1; i <= kStmtTextCount; ++i) settings.StmtTexts[i] = r.NextText();
    return settings;
}

platform::Result<std::string> EncodeStatementSettings(const StatementSettings& settings) {
    std::vector<base::Item> numbers;
    for (int i = 1; i <= kStmtNumberCount; ++i) numbers.emplace_back(settings.StmtNumbers[i]);
    // All the numbers go into one call to share a line, while each text gets its own call and so
    // its own line.
    auto text = base::WriteItems(numbers, 0);
    if (!text) return text;
    std::string file = *text;
    for (int i = 1; i <= kStmtTextCount; ++i) {
        auto line = base::WriteItems({settings.StmtTexts[i]}, 0);
        if (!line) return line;
        file += *line;
    }
    return file;
}

StatementSettings ReadStmtSettings(screen::Screen& screen, platform::FileSet& files,
                                   const FileTable& table, Network& network) {
    FilePaths paths;
    PrepareFileNames(table, kSettingsFileEntry, paths);
    StatementSettings settings;
    // Both failure branches leave the settings at their defaults, so the caller cannot tell them
    // from a file of zeros and empty texts.
    if (!files.Open(kSettingsFileNo, paths.DataPath, platform::FileMode::Input)) {
        screen::ShowFileError(screen, paths.DataPath);
    } else {
        auto text = files.ReadAll(kSettingsFileNo);
        if (text) {
            settings = DecodeStatementSettings(*text);
        } else {
            screen::ShowFileError(screen, paths.DataPath);
        }
        files.Close(kSettingsFileNo);
    }
    // The release runs after a failed open too, and comes after the close.
    network.ClearFile(paths.DataPath);
    return settings;
}

}  // namespace kw::data
