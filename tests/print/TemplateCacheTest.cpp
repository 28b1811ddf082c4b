#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "print/TemplateCache.h"

namespace kw::print {
namespace {

// A cached template prints exactly what the template text itself prints,
// for every use and whatever buffer the text comes in.
TEST(TemplateCacheTest, EachTemplateIsParsedOnceAndPrintsAsItsText) {
    const std::vector<std::string> templates = {R"(\    \  ###### #######.##)", "$$#,###.##",
                                                "!_!!", "no fields", R"(\\ .## #)"};
    const std::vector<PrintValue> values = {"ABCDEFGH", 12, base::DecimalReal::FromText("-3.456"),
                                            "x", 1234567};
    TemplateCache cache;
    for (int pass = 0; pass < 2; ++pass) {
        for (const std::string& t : templates) {
            const std::string copy = t;  // another buffer, the same text
            EXPECT_EQ(cache.Get(copy).Format(values), FormatTemplate(t, values)) << t;
        }
    }
    EXPECT_EQ(cache.Size(), templates.size());
}

TEST(TemplateCacheTest, TemplatesComposedAtRunTimeDoNotGrowItWithoutEnd) {
    TemplateCache cache;
    for (std::size_t n = 0; n < 3 * TemplateCache::kLimit; ++n) {
        const std::string t = std::string(n, ' ') + "###";
        EXPECT_EQ(cache.Get(t).Format({7}), std::string(n + 2, ' ') + "7");
        EXPECT_LE(cache.Size(), TemplateCache::kLimit);
    }
}

}  // namespace
}  // namespace kw::print
