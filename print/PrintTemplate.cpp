/*
 * Splits a template into literal and field segments, then prints values through that list. The
 * parse runs in the ParsedTemplate constructor and copies the characters it needs, so printing
 * only walks segments_ and appends to the caller's string. AppendTo pairs values with fields in
 * order, and the kind of the field, not the type of the value, chooses text or number formatting.
 * Printing leaves a ParsedTemplate unchanged, so one parse serves many lines.
 */
#include "print/PrintTemplate.h"

namespace kw::print {

namespace {

using base::DecimalReal;

using Segment = ParsedTemplate::Segment;
using SegmentKind = ParsedTemplate::SegmentKind;

// Reads a number field starting at tmpl[i]; i is left after it.
Segment ParseNumber(std::string_view tmpl, std::size_t& i) {
    // Parse enters here only at "#", "$$" or ".#", so at least one character is consumed and its
    // loop moves on. "$$#,###.##" gives whole = 2 + 1 + 1 + 3 = 7 and decimals = 2.
    Segment f;
    f.kind = SegmentKind::Number;
    if (tmpl.substr(i, 2) == "$$") {
        f.dollar = true;
        f.whole = 2;
        i += 2;
    }
    while (i < tmpl.size()) {
        char c = tmpl[i];
        if (c == '#') {
            ++f.whole;
        } else if (c == ',' && i + 1 < tmpl.size() && tmpl[i + 1] == '#') {
            // Only the comma is counted here; its "#" follows on the next pass. A comma with no
            // "#" behind it ends the field and prints as text.
            f.commas = true;
            ++f.whole;
        } else {
            break;
        }
        ++i;
    }
    if (i < tmpl.size() && tmpl[i] == '.') {
        f.point = true;
        ++i;
        while (i < tmpl.size() && tmpl[i] == '#') {
            ++f.decimals;
            ++i;
        }
    }
    return f;
}

std::vector<Segment> Parse(std::string_view tmpl) {
    std::vector<Segment> segments;
    auto literal = [&](char c) {
        // Neighbouring characters share one segment, so two literal segments never stand side by
        // side.
        if (segments.empty() || segments.back().kind != SegmentKind::Literal) {
            segments.push_back(Segment{});
        }
        segments.back().literal += c;
    };
    std::size_t i = 0;
    while (i < tmpl.size()) {
        char c = tmpl[i];
        char next = i + 1 < tmpl.size() ? tmpl[i + 1] : '\0';
        if (c == '_') {
            // A "_" at the very end prints itself; i then passes the end by one, which the loop
            // test allows.
            literal(i + 1 < tmpl.size() ? next : '_');
            i += 2;
        } else if (c == '\\') {
            std::size_t j = i + 1;
            while (j < tmpl.size() && tmpl[j] == ' ') ++j;
            if (j < tmpl.size() && tmpl[j] == '\\') {
                Segment f;
                f.kind = SegmentKind::Text;
                // Both backslashes count: with two blanks between them j - i is 3 and the width 4.
                f.width = j - i + 1;
                segments.push_back(f);
                i = j + 1;
            } else {
                literal(c);
                ++i;
            }
        } else if (c == '!') {
            Segment f;
            f.kind = SegmentKind::Text;
            f.width = 1;
            segments.push_back(f);
            ++i;
        } else if (c == '#' || (c == '$' && next == '$') || (c == '.' && next == '#')) {
            segments.push_back(ParseNumber(tmpl, i));
        } else {
            literal(c);
            ++i;
        }
    }
    return segments;
}

// Appends a text cut or blank-padded to its width.
void AppendFitted(std::string& out, std::string_view text, std::size_t width) {
    // Cutting first keeps width - text.size() from wrapping below zero.
    text = text.substr(0, width);
    out.append(text);
    out.append(width - text.size(), ' ');
}

void AppendText(std::string& out, const Segment& f, const PrintValue& v) {
    if (const auto* s = std::get_if<std::string>(&v.value)) {
        AppendFitted(out, *s, f.width);
    } else {
        AppendFitted(out, std::get<DecimalReal>(v.value).ToPlainText(), f.width);
    }
}

// Appends the digits of a whole part with a comma before every group of three.
void AppendGrouped(std::string& out, std::string_view digits) {
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        // For 1234567 commas fall at i = 1 and i = 4, giving 1,234,567; i > 0 prevents a leading
        // comma on 123.
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
}

void AppendNumber(std::string& out, const Segment& f, const PrintValue& v) {
    DecimalReal number;
    if (const auto* s = std::get_if<std::string>(&v.value)) {
        number = DecimalReal::FromText(*s);
    } else {
        number = std::get<DecimalReal>(v.value);
    }
    number = number.Round(f.decimals);
    // The sign is taken after rounding and printed apart from the digits, so that it can stand
    // before the dollar.
    const bool negative = number.IsNegative();
    const std::string plain = (negative ? -number : number).ToPlainText();
    const std::string_view text(plain);
    const std::size_t dot = text.find('.');
    std::string_view whole = text.substr(0, dot);
    const std::string_view fraction =
        dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1, f.decimals);
    if (whole == "0") whole = {};

    // The lead: the sign, the dollar, then the whole part's digits ("0" for
    // none, which is dropped to fit when there is no room for it, unless
    // nothing else would be printed).
    const std::size_t signs = (negative ? 1 : 0) + (f.dollar ? 1 : 0);
    const std::size_t digits =
        whole.size() + (f.commas && !whole.empty() ? (whole.size() - 1) / 3 : 0);
    const bool zeroWhole = whole.empty();
    std::size_t lead = signs + (zeroWhole ? 1 : digits);
    // In "#.##", -0.5 needs two positions but has one, so the zero goes and "-.50" is printed.
    const bool dropZero = zeroWhole && lead > f.whole && (signs > 0 || f.point);
    if (dropZero) lead = signs;

    if (lead > f.whole) {
        out += '%';  // too wide: printed whole, never cut
    } else {
        // 1234.5 in "$$#,###.##" has lead 1 + 5 = 6 of 7 positions: one blank, then "$1,234.50".
        out.append(f.whole - lead, ' ');
    }
    if (negative) out += '-';
    if (f.dollar) out += '$';
    if (zeroWhole) {
        if (!dropZero) out += '0';
    } else if (f.commas) {
        AppendGrouped(out, whole);
    } else {
        out.append(whole);
    }
    if (f.point) {
        out += '.';
        out.append(fraction);
        // The fraction was cut to f.decimals above, so this count cannot go negative.
        out.append(static_cast<std::size_t>(f.decimals) - fraction.size(), '0');
    }
}

}  // namespace

ParsedTemplate::ParsedTemplate(std::string_view tmpl) : segments_(Parse(tmpl)) {
    for (const auto& s : segments_) hasField_ = hasField_ || s.kind != SegmentKind::Literal;
}

void ParsedTemplate::AppendTo(std::string& out, std::span<const PrintValue> values) const {
    // Without this exit the search for a field below would circle the literals forever.
    if (!hasField_) {
        for (const auto& s : segments_) out += s.literal;
        return;
    }
    std::size_t i = 0;
    for (const auto& value : values) {
        for (;; ++i) {
            // The wrap waits for another value, so "##, " with 1 and 2 gives " 1,  2, ".
            if (i == segments_.size()) i = 0;
            if (segments_[i].kind != SegmentKind::Literal) break;
            out += segments_[i].literal;
        }
        if (segments_[i].kind == SegmentKind::Text) {
            AppendText(out, segments_[i], value);
        } else {
            AppendNumber(out, segments_[i], value);
        }
        ++i;
    }
    // The text after the last value, up to the next field.
    for (; i < segments_.size() && segments_[i].kind == SegmentKind::Literal; ++i) {
        out += segments_[i].literal;
    }
}

std::string ParsedTemplate::Format(const std::vector<PrintValue>& values) const {
    std::string out;
    AppendTo(out, values);
    return out;
}

std::string FormatTemplate(std::string_view tmpl, const std::vector<PrintValue>& values) {
    return ParsedTemplate(tmpl).Format(values);
}

}  // namespace kw::print
