#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/CustomerKeys.h"

namespace kw::data {
namespace {

TEST(CustomerKeys, SplitLastFirst) {
    struct Case {
        std::string text, last, first;
    };
    const std::vector<Case> cases = {
        {"SMITH,JOHN", "SMITH", "JOHN"},
        {"  Smith , John ", "Smith", " John "},  // with a comma: the case as typed
        {"  mcdonald  ", "MCDONALD", ""},        // without: upper case, trimmed
        {"A,B,C", "A", "B,C"},
        {",PAT", "", "PAT"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        std::string last = "old", first = "old";
        SplitLastFirst(c.text, last, first);
        EXPECT_EQ(last, c.last) << c.text;
        EXPECT_EQ(first, c.first) << c.text;
    }
}

TEST(CustomerKeys, CleanKeyText) {
    struct Case {
        std::string text, cleaned;
    };
    const std::vector<Case> cases = {
        {"o'brien", "O BRIEN"}, {"A0B9z", "A B9Z"}, {"-/&.", "    "}, {"", ""}, {"ab cd", "AB CD"}};
    for (const auto& c : cases) {
        std::string text = c.text, result;
        CleanKeyText(text, result);
        EXPECT_EQ(result, c.cleaned) << c.text;
        EXPECT_EQ(text, c.cleaned);  // cleaned in place
    }
}

TEST(CustomerKeys, NameKey) {
    struct Case {
        std::string last, first, key;
    };
    const std::vector<Case> cases = {
        {"SMITH", "JOHN", "SMITH  JOH"},
        {"O'BRIEN", "PAT", "O BRIENPAT"},
        {"mcdonald", "", "MCDONAL   "},
        {"LEE", "J0E", "LEE    J E"},  // the digit 0 is no key character
        {"", "", std::string(10, ' ')},
    };
    for (const auto& c : cases) {
        std::string last = c.last, first = c.first, key;
        MakeNameKey(last, first, key);
        EXPECT_EQ(key, c.key) << c.last << "," << c.first;
    }
    std::string last = "smith", first = "john", key;
    MakeNameKey(last, first, key);
    EXPECT_EQ(last, "SMITH");  // both made upper case in place
    EXPECT_EQ(first, "JOHN");
}

TEST(CustomerKeys, CustomerKey) {
    struct Case {
        std::string text, key;
    };
    const std::vector<Case> cases = {
        {"SMITH,JOHN", "SMITH  JOH"},
        {"smith, john", "SMITH   JO"},  // the first name as typed, blank included
        {"O'BRIEN,PAT", "O BRIENPAT"},
        {"MCDONALD", "MCDONAL   "},
        {"5551234", "5551234"},            // a telephone key, not padded
        {" 5551234abc99 ", "5551234ABC"},  // its first 10 characters, upper case
        {"0000000", "          "},         // no number above 0: a name key of zeros
    };
    for (const auto& c : cases) {
        std::string key;
        MakeCustomerKey(c.text, key);
        EXPECT_EQ(key, c.key) << c.text;
    }
}

TEST(CustomerKeys, CheckNameEntry) {
    struct Case {
        int mode;
        std::string text;
        bool error;
    };
    const std::vector<Case> cases = {
        {0, "SMITH,JOHN", false},
        {0, "O'BRIEN,PAT", false},
        {0, "MCDONALD", false},
        {0, "ST. JAMES-COX,MARY ANN", false},
        {0, "SMITH,J0HN", true},    // 0 is no name character
        {0, "SMITH,JOHN2", false},  // 1-9 are allowed in a first name
        {0, "SMITH2,JOHN", true},   // but not in a last name
        {0, "123,JOHN", true},      // a last name that is a number
        {0, "'OBRIEN,PAT", true},   // begins with a blank after cleaning
        {0, "---,PAT", true},       // empty after cleaning
        {0, "   ", true},
        {0, "", true},
        {0, "SMITH,JO_N", true},
        {0, "smith,john", false},  // checked in upper case
        {1, "SMITH", false},
        {1, "SMITH,JOHN", true},  // mode 1: one part, the comma not allowed
        {2, "MARY 2", false},
        {2, "MARY@", true},
    };
    for (const auto& c : cases) {
        bool error = !c.error;
        CheckNameEntry(c.mode, c.text, error);
        EXPECT_EQ(error, c.error) << c.mode << " " << c.text;
    }
}

TEST(CustomerKeys, CheckPhoneEntry) {
    struct Case {
        int mode;
        std::string text, trimmed;
        bool error;
    };
    const std::vector<Case> cases = {
        {0, "999999", "999999", true},  // six digits: below 1000000
        {0, "1000000", "1000000", false},
        {0, " 9999999 ", "9999999", false},
        {0, "5551234ABC", "5551234ABC", false},
        {0, "0555123", "0555123", true},
        {0, "", "", true},
        {0, "   ", "", true},
        {0, "SMITH", "SMITH", true},
        {1, "  anything  ", "anything", false},  // mode 1 only trims
        {1, "", "", false},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        bool error = !c.error;
        CheckPhoneEntry(c.mode, text, error);
        EXPECT_EQ(error, c.error) << c.mode << " '" << c.text << "'";
        EXPECT_EQ(text, c.trimmed);
    }
}

}  // namespace
}  // namespace kw::data
