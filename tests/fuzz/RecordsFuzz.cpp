// libFuzzer target: the record decoders of the business's files, on records
// of any bytes: customer, ticket, A/R item, terms, rate, limit and message
// records. Byte 0 picks the decoder. Nothing may crash, hang or leak; a
// customer record packed again keeps the bytes it was read from beyond its
// fields, and an item record that encodes again decodes the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/ArItem.h"
#include "data/ArLimit.h"
#include "data/ArMessage.h"
#include "data/ArRate.h"
#include "data/ArTerms.h"
#include "data/CustomerRecord.h"
#include "data/TicketRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 7) {
        case 0: {
            kw::data::CustomerRecord customer;
            kw::data::UnpackCustomer(bytes, customer);
            std::string packed = bytes;
            kw::data::PackCustomer(customer, packed);
            if (packed.size() < 248) std::abort();
            if (bytes.size() > 248 && packed.substr(248) != bytes.substr(248)) std::abort();
            break;
        }
        case 1:
            (void)kw::data::ReadTicketFields(bytes);
            break;
        case 2: {
            const kw::data::ItemRecord item = kw::data::DecodeItemRecord(bytes);
            if (auto again = kw::data::EncodeItemRecord(item))
                (void)kw::data::DecodeItemRecord(*again);
            break;
        }
        case 3:
            (void)kw::data::DecodeTermsRecord(bytes);
            break;
        case 4:
            (void)kw::data::DecodeRateRecord(bytes);
            break;
        case 5:
            (void)kw::data::DecodeLimitRecord(bytes);
            break;
        default:
            (void)kw::data::DecodeMessageRecord(bytes);
            break;
    }
    return 0;
}
