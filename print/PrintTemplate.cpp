#include "print/PrintTemplate.h"

namespace kw::print {

namespace {

using base::DecimalReal;

using Segment = ParsedTemplate::Segment;
using SegmentKind = ParsedTemplate::SegmentKind;

// Reads a number field starting at tmpl[i]; i is left after it.
Segment ParseNumber(std::string_view tmpl, std::size_t& i) {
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
            literal(i + 1 < tmpl.size() ? next : '_');
            i += 2;
        } else if (c == '\\') {
            std::size_t j = i + 1;
            while (j < tmpl.size() && tmpl[j] == ' ') ++j;
            if (j < tmpl.size() && tmpl[j] == '\\') {
                Segment f;
                f.kind = SegmentKind::Text;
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

std::string FormatText(const Segment& f, const PrintValue& v) {
    std::string text;
    if (const auto* s = std::get_if<std::string>(&v.value)) {
        text = *s;
    } else {
        text = std::get<DecimalReal>(v.value).ToPlainText();
    }
    text.resize(f.width, ' ');
    return text;
}

std::string GroupThousands(const std::string& digits) {
    std::string out;
    std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string FormatNumber(const Segment& f, const PrintValue& v) {
    DecimalReal number;
    if (const auto* s = std::get_if<std::string>(&v.value)) {
        number = DecimalReal::FromText(*s);
    } else {
        number = std::get<DecimalReal>(v.value);
    }
    number = number.Round(f.decimals);
    bool negative = number.IsNegative();
    std::string plain = (negative ? -number : number).ToPlainText();
    std::size_t dot = plain.find('.');
    std::string whole = dot == std::string::npos ? plain : plain.substr(0, dot);
    std::string fraction = dot == std::string::npos ? "" : plain.substr(dot + 1);
    if (whole == "0") whole.clear();
    fraction.resize(f.decimals, '0');

    std::string sign = std::string(negative ? "-" : "") + (f.dollar ? "$" : "");
    std::string digits = f.commas ? GroupThousands(whole) : whole;
    std::string lead = sign + (digits.empty() ? "0" : digits);
    if (lead.size() > f.whole && digits.empty()) lead = sign;  // drop a zero whole part to fit
    std::string tail = f.point ? "." + fraction : "";
    if (lead.empty() && tail.empty()) lead = "0";  // a zero in a field of no positions
    if (lead.size() > f.whole) return "%" + lead + tail;
    return std::string(f.whole - lead.size(), ' ') + lead + tail;
}

}  // namespace

ParsedTemplate::ParsedTemplate(std::string_view tmpl) : segments_(Parse(tmpl)) {
    for (const auto& s : segments_) hasField_ = hasField_ || s.kind != SegmentKind::Literal;
}

std::string ParsedTemplate::Format(const std::vector<PrintValue>& values) const {
    std::string out;
    if (!hasField_) {
        for (const auto& s : segments_) out += s.literal;
        return out;
    }
    std::size_t i = 0;
    for (const auto& value : values) {
        for (;; ++i) {
            if (i == segments_.size()) i = 0;
            if (segments_[i].kind != SegmentKind::Literal) break;
            out += segments_[i].literal;
        }
        out += segments_[i].kind == SegmentKind::Text ? FormatText(segments_[i], value)
                                                      : FormatNumber(segments_[i], value);
        ++i;
    }
    // The text after the last value, up to the next field.
    for (; i < segments_.size() && segments_[i].kind == SegmentKind::Literal; ++i) {
        out += segments_[i].literal;
    }
    return out;
}

std::string FormatTemplate(std::string_view tmpl, const std::vector<PrintValue>& values) {
    return ParsedTemplate(tmpl).Format(values);
}

}  // namespace kw::print
