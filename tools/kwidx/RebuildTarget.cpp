/*
 * Works out which index a rebuild is asked for and what is needed to do it. The argument becomes a
 * full path, which is compared with the index paths of three file-table entries and then with a
 * fixed name on the customer file's drive. A match on the ticket or item entry ends in an error
 * giving the reason; a match on one of the other two fills in names, lengths and the two functions
 * that judge a record and form its keys. Nothing is opened or changed here.
 */
#include "tools/kwidx/RebuildTarget.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "data/ArItem.h"
#include "data/CustomerFile.h"

namespace kw::kwidx {
namespace {

namespace fs = std::filesystem;
using platform::Error;
using platform::Result;

constexpr int kTicketFileEntry = 2;
constexpr const char* kBillingCenterIndex = "Kwc3.Idx";
constexpr const char* kBillingCenterData = "Kwc3.Mas";
constexpr int kBillingCenterRecordLength = 32;

std::string Canonical(const std::string& path) {
    // A path that cannot be made whole (an empty one, of a drive the file
    // table gives no folder) is compared as it stands.
    std::error_code ec;
    // Made absolute first because weakly_canonical can leave a relative name relative when no part
    // of it exists, and such a name would not match a full path.
    const fs::path whole = fs::absolute(path, ec);
    if (ec) return path;
    fs::path p = fs::weakly_canonical(whole, ec);
    return ec ? path : p.string();
}

// Compares names, not open files, so an index that is missing from the disk can still be
// recognised.
bool SameFile(const std::string& a, const std::string& b) {
    std::string ca = Canonical(a), cb = Canonical(b);
    // std::equal reads as many characters of cb as ca has, so the lengths must agree before it
    // runs.
    if (ca.size() != cb.size()) return false;
    // Names are matched without regard to case, as everywhere in the installation.
    return std::equal(ca.begin(), ca.end(), cb.begin(), [](char x, char y) {
        // The casts keep characters above 127 from reaching tolower as negative values, which it
        // does not accept.
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

Result<RebuildTarget> RebuildTargetFor(const installation::Installation& inst,
                                       const std::string& arg) {
    std::error_code ec;
    // A colon in second place marks a DOS name, resolved through the installation; anything else
    // is taken from the current folder. When fs::absolute fails it gives an empty path, which the
    // next test refuses.
    const std::string given =
        arg.size() > 1 && arg[1] == ':' ? inst.Resolve(arg) : fs::absolute(arg, ec).string();
    if (given.empty()) return Error{"\"" + arg + "\" names no file"};
    const data::FilePaths customers = inst.Paths(data::kCustomerFileEntry);
    // An entry that is not in use or has no index path matches nothing, so its name is not
    // resolved.
    auto names = [&](int entry) {
        const data::FilePaths p = inst.Paths(entry);
        return inst.InUse(entry) && !p.IndexPath.empty() &&
               SameFile(given, inst.Resolve(p.IndexPath));
    };
    if (names(kTicketFileEntry))
        return Error{
            "the ticket index cannot be rebuilt: the contents of its keys 1 and 3 are "
            "not defined well enough to be formed from the ticket records"};
    if (names(data::kItemFileEntry))
        return Error{
            "the A/R item index cannot be rebuilt: an item record holds neither its "
            "customer's code nor the entry number its key ends with, so key 1 cannot be "
            "formed from the item file"};
    if (names(data::kCustomerFileEntry))
        return RebuildTarget{customers.IndexPath,
                             customers.DataPath,
                             customers.RecordLength,
                             10,
                             2,
                             installation::HoldsNoCustomer,
                             installation::CustomerKeysOf};
    // The billing-center index is looked for on the drive of the customer data file: a data path
    // starting with "C:" gives C:Kwc3.Idx. A data path shorter than two characters cannot hold a
    // drive, so the search is skipped.
    if (inst.InUse(data::kCustomerFileEntry) && customers.DataPath.size() >= 2) {
        const std::string drive = customers.DataPath.substr(0, 2);
        if (SameFile(given, inst.Resolve(drive + kBillingCenterIndex)))
            return RebuildTarget{drive + kBillingCenterIndex,
                                 drive + kBillingCenterData,
                                 kBillingCenterRecordLength,
                                 22,
                                 1,
                                 installation::BlankRecord,
                                 installation::BillingCenterKeysOf};
    }
    return Error{arg +
                 " is not an index kwidx can rebuild: give the customer index of the file "
                 "table or the billing-center index Kwc3.Idx"};
}

}  // namespace kw::kwidx
