/*
 * Checks that a walk over one customer's items visits them in key order and visits no others. The
 * fixture inserts keys through the index kit, writes the matching item records, then opens index
 * and data together through IndexAccess. Walk collects the ticket found in f.ar->Item at each
 * callback, and the tests compare that list with the expected order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ArItemWalk.h"
#include "tests/data/ArFixture.h"

namespace kw::data {
namespace {

using testing::ArFixture;

// An item file with its index of key 1 (20 characters), the items inserted
// out of key order.
class ArItemWalkTest : public ::testing::Test {
  protected:
    struct Entry {
        std::string code, kind, number;
    };

    ArItemWalkTest() {
        Send("C\\F:KWA1.IDX\\20\\1\\A\\2");
        const std::vector<Entry> entries = {
            {"5551234", "4", "300"}, {"5551234", "1", "12"}, {"555123", "4", "7"},
            {"55512345", "4", "1"},  {"5551234", "4", "25"}, {"SMITH J", "3", "9"},
            {"5551299", "2", "5"},
        };
        std::vector<std::string> records;
        for (const Entry& e : entries) {
            // MakeItemKey rewrites its arguments in padded form, so it gets copies; the entry
            // keeps the plain text used for the ticket below.
            std::string code = e.code, kind = e.kind, number = e.number, key;
            MakeItemKey(code, kind, number, key);
            // The record number returned must match the position in records, because WriteFile
            // stores them as records 1, 2 and so on.
            EXPECT_EQ(Send("I\\2\\" + key), static_cast<int>(records.size()) + 1);
            ItemRecord item;
            item.ItemType = e.kind;
            item.ItemTicket = e.code + "/" + e.number;
            records.push_back(*EncodeItemRecord(item));
        }
        // File 2 is closed in the kit before OpenIndexedFile opens the same index again.
        Send("K\\2");
        f.WriteFile(kItemFileEntry, records);
        data::FilePaths paths;
        data::PrepareFileNames(f.table, kItemFileEntry, paths);
        f.index->OpenIndexedFile(kItemFileNo, paths, DataAccess::Read);
    }

    int Send(std::string command) {
        int result = 0, record = 0, offset = 0;
        f.kit->Command(command, result, record, offset);
        EXPECT_EQ(result, 0) << command;
        return record;
    }

    std::vector<std::string> Walk(const std::string& code) {
        std::vector<std::string> tickets;
        WalkCustomerItems(*f.index, *f.ar, ItemKeyCodeOf(code),
                          [&] { tickets.push_back(f.ar->Item.ItemTicket); });
        return tickets;
    }

    ArFixture f;
};

TEST_F(ArItemWalkTest, VisitsTheCustomersItemsInKeyOrderAndNoOther) {
    struct Case {
        std::string code;
        std::vector<std::string> tickets;
    };
    // The items of 5551234 lie in records 2, 5 and 1, so a walk in record order would fail.
    const std::vector<Case> cases = {
        // Kind, then the number right-justified: 12 (kind 1), then 25 before 300.
        {"5551234", {"5551234/12", "5551234/25", "5551234/300"}},
        // A code that is the beginning of other codes reaches only its own items.
        {"555123", {"555123/7"}},
        {"55512345", {"55512345/1"}},
        {"SMITH J", {"SMITH J/9"}},
        {"5551299", {"5551299/5"}},  // the last key of the index
        {"555", {}},
        {"9999999", {}},  // beyond the last key
        {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Walk(c.code), c.tickets) << c.code;
        EXPECT_EQ(f.vars.IdxKeyNo, "1");
    }
    EXPECT_TRUE(f.fx.keys.events.empty());
    EXPECT_EQ(f.fx.keys.reads, 0);  // no index message waited for a key
}

// The callback moves the index to another customer's key, so the walk has to resume from its own
// place rather than from wherever the index was left.
TEST_F(ArItemWalkTest, EntryMayUseTheIndexMeanwhile) {
    std::vector<std::string> tickets;
    WalkCustomerItems(*f.index, *f.ar, ItemKeyCodeOf("5551234"), [&] {
        tickets.push_back(f.ar->Item.ItemTicket);
        data::FindKeyPrefix(*f.index, kItemFileNo, ItemKeyCodeOf("SMITH J"));
    });
    EXPECT_EQ(tickets, (std::vector<std::string>{"5551234/12", "5551234/25", "5551234/300"}));
}

}  // namespace
}  // namespace kw::data
