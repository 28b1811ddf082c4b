#pragma once
// Print templates: printed lines (and some screen lines) are formatted from a
// template and its values, in order.
//
// Fields of a template:
//  - "\" + n blanks + "\" (n >= 0): a text field of n + 2 characters; the text is
//    left-aligned, blank-padded or cut to the width. A backslash without such a
//    partner prints as it stands.
//  - "!": a one-character text field (the first character of the text).
//  - a number field: "#" digit positions; "," before the point asks for thousands
//    separators and takes a position itself; "." places the decimal point; "$$"
//    in front takes two positions and puts a dollar sign just before the first
//    digit. A field begins at "#", at "$$", or at "." followed by "#". A minus
//    sign of a negative number takes a position. Numbers are rounded half away
//    from zero to the field's decimals and right-aligned; a zero whole part is
//    printed as "0" when there is room. A number too wide for its field is
//    printed whole with "%" before it, never cut.
//  - "_" prints the next template character as it stands; any other character
//    prints as it stands.
//
// Values are used in order. A template with fewer fields than values is used
// again from its start; after the last value, the template's text is printed up
// to its next field (or its end). A template without fields prints once, whatever
// the values. A text given for a number field is read by its numeric value; a
// number given for a text field is printed as its text without a leading blank.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/DecimalReal.h"

namespace kw::print {

struct PrintValue {
    PrintValue(std::string text) : value(std::move(text)) {}
    PrintValue(const char* text) : value(std::string(text)) {}
    PrintValue(std::string_view text) : value(std::string(text)) {}
    PrintValue(base::DecimalReal number) : value(number) {}
    PrintValue(int number) : value(base::DecimalReal::FromInt(number)) {}
    PrintValue(long number) : value(base::DecimalReal::FromInt(number)) {}
    PrintValue(long long number) : value(base::DecimalReal::FromInt(number)) {}

    std::variant<std::string, base::DecimalReal> value;
};

// A template taken apart once, then printed with any values.
class ParsedTemplate {
  public:
    explicit ParsedTemplate(std::string_view tmpl);
    std::string Format(const std::vector<PrintValue>& values) const;
    // The same, appended to out.
    void AppendTo(std::string& out, std::span<const PrintValue> values) const;

    enum class SegmentKind { Literal, Text, Number };
    struct Segment {
        SegmentKind kind = SegmentKind::Literal;
        std::string literal;    // Literal: the characters to print
        std::size_t width = 0;  // Text: the field width
        std::size_t whole = 0;  // Number: positions before the point ($$ and commas included)
        int decimals = 0;       // Number: digits after the point
        bool point = false;     // Number: the field has a decimal point
        bool commas = false;    // Number: thousands separators
        bool dollar = false;    // Number: "$$" in front
    };

  private:
    std::vector<Segment> segments_;
    bool hasField_ = false;
};

std::string FormatTemplate(std::string_view tmpl, const std::vector<PrintValue>& values);

}  // namespace kw::print
