// libFuzzer target: the configuration files the start-up and the tools read,
// of any bytes. Byte 0 picks the reader: the file table (Kw1.Mas) with the
// record lengths it gives and the paths of every entry, a record of an
// item-list file (the workstation table, the department and A/R tables),
// a text file of items (KwB1.Mas), or the statement settings. Nothing may
// crash, hang or leak, and what is read must stay within what was given.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/ItemList.h"
#include "data/FileTable.h"
#include "data/RecordLengths.h"
#include "data/StatementSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
        case 0: {
            const kw::data::DecodedFileTable decoded = kw::data::DecodeFileTable(text);
            if (decoded.itemsFound < 0 || decoded.itemsFound > kw::data::kFileTableItems)
                std::abort();
            (void)kw::data::RecordLengthProblem(decoded.table);
            for (int entry = 0; entry <= kw::data::FileTable::kEntries + 1; ++entry) {
                kw::data::FilePaths paths;
                kw::data::PrepareFileNames(decoded.table, entry, paths);
                (void)kw::data::TakesRecordLength(entry, paths.RecordLength);
            }
            break;
        }
        case 1: {
            kw::base::ItemReader reader(text);
            const int count = reader.CountItems();
            for (int i = 0; i < 64 && !reader.AtEnd(); ++i) {
                if (reader.NextText().size() > text.size()) std::abort();
                (void)reader.NextNumber();
                (void)reader.NextInteger();
            }
            if (count < 0) std::abort();
            break;
        }
        case 2: {
            kw::base::ItemReader reader = kw::base::ItemReader::ForTextFile(text);
            (void)reader.CountItems();
            for (int i = 0; i < 256 && !reader.AtEnd(); ++i) (void)reader.NextText();
            break;
        }
        default:
            (void)kw::data::DecodeStatementSettings(text);
            break;
    }
    return 0;
}
