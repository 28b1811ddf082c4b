#pragma once
// The templates of a print run, each taken apart the first time it is
// printed and kept: a report prints the same few templates on every line.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "print/PrintTemplate.h"

namespace kw::print {

class TemplateCache {
  public:
    // The template taken apart; the reference holds until the next call.
    const ParsedTemplate& Get(std::string_view tmpl);
    std::size_t Size() const { return parsed_.size(); }

    // Templates kept at most; templates composed at run time cannot make the cache grow without
    // end.
    static constexpr std::size_t kLimit = 256;

  private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    std::unordered_map<std::string, ParsedTemplate, Hash, std::equal_to<>> parsed_;
};

}  // namespace kw::print
