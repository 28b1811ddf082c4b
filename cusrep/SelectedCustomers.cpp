#include "cusrep/SelectedCustomers.h"

#include <cstddef>
#include <cstdint>
#include <utility>

#include "screen/FileErrors.h"

namespace kw::cusrep {

namespace {

constexpr std::size_t kEntryLength = 2;

}  // namespace

const std::optional<std::string>& SelectedCustomers::Entries() {
    if (!loaded_) {
        loaded_ = true;
        auto read = session_.ctx.files.ReadRecords(kResultFileNo, 1, count_);
        if (read) entries_ = std::move(*read);
    }
    return entries_;
}

bool SelectedCustomers::Read(int i) {
    auto& ctx = session_.ctx;
    auto& state = session_.data.customerState;
    const auto& entries = Entries();
    const std::size_t at = static_cast<std::size_t>(i - 1) * kEntryLength;
    if (i < 1 || !entries || at + kEntryLength > entries->size()) {
        screen::ShowFileError(ctx.screen, ctx.files.DosName(kResultFileNo));
        state.Customer = data::CustomerRecord{};
        lastReadFailed_ = true;
        return false;
    }
    // A 2-byte little-endian record number, as the sort kit writes it.
    const auto low = static_cast<std::uint8_t>((*entries)[at]);
    const auto high = static_cast<std::uint8_t>((*entries)[at + 1]);
    session_.data.customers.ReadCustomer(low | (high << 8));
    // A customer that could not be read comes back empty: no stored code
    // ever reads back as an empty text.
    lastReadFailed_ = state.Customer.Code.empty();
    return !lastReadFailed_;
}

bool SelectedCustomers::PassesKindFilter() const {
    if (lastReadFailed_) return false;
    const std::string& type = session_.data.customerState.Customer.CustomerType;
    const int selection = session_.choices.CustomerSelection;
    if (type == "A" && selection == 1) return false;
    if (type == "C" && selection == 2) return false;
    return true;
}

}  // namespace kw::cusrep
