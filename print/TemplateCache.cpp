/*
 * Finds a template by its text and parses it on the first miss.
 */
#include "print/TemplateCache.h"

namespace kw::print {

const ParsedTemplate& TemplateCache::Get(std::string_view tmpl) {
    if (auto found = parsed_.find(tmpl); found != parsed_.end()) return found->second;
    // A full cache is emptied whole, which ends references handed out earlier.
    if (parsed_.size() >= kLimit) parsed_.clear();
    return parsed_.try_emplace(std::string(tmpl), tmpl).first->second;
}

}  // namespace kw::print
