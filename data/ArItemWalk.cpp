/*
 * Visits one customer's index entries through the prefix walk, loading each item before the
 * caller's function sees it.
 */
#include "data/ArItemWalk.h"

namespace kw::data {
namespace {

constexpr const char* kItemKeyNo = "1";

}  // namespace

WalkEnd WalkCustomerItems(data::IndexAccess& index, ArRecords& ar, const std::string& itemKeyCode,
                          const std::function<void()>& entry, int fileNo) {
    return WalkPrefix(index, fileNo, kItemKeyNo, itemKeyCode, [&](const IndexPosition& at) {
        // The result is not tested, so an unreadable record still reaches entry, as an empty item.
        ar.ReadItemRecord(fileNo, at.record);
        entry();
        return true;
    });
}

}  // namespace kw::data
