#include "data/ArItemWalk.h"

namespace kw::data {
namespace {

constexpr const char* kItemKeyNo = "1";

}  // namespace

void WalkCustomerItems(data::IndexAccess& index, ArRecords& ar, const std::string& itemKeyCode,
                       const std::function<void()>& entry, int fileNo) {
    data::IndexVariables& vars = index.Vars();
    vars.IdxKeyNo = kItemKeyNo;
    bool found = data::FindKeyPrefix(index, fileNo, itemKeyCode);
    while (found) {
        // The whole current key and its record, taken before the entry runs so
        // that the step does not depend on what the entry does.
        const int record = vars.IdxRecord;
        int start = 1;
        index.GetFoundKey(start, kItemKeyLength);
        const std::string key = vars.IdxKey;

        ar.ReadItemRecord(fileNo, record);
        entry();

        vars.IdxKeyNo = kItemKeyNo;
        vars.IdxRecord = record;
        index.IndexStepCommand("A", fileNo, key);
        if (vars.IdxStatus != 0) return;
        start = 1;
        index.GetFoundKey(start, kItemKeyCodeLength);
        found = vars.IdxKey == itemKeyCode;
    }
}

}  // namespace kw::data
