/*
 * Turns the --where and --order texts into the customer report's own choices. Names are looked up
 * in the report's menu texts, whose position is the option number, so the menus stay the one
 * source of the field names. ChoicesFor splits each condition, finds its option, has the report
 * code check the value and fills the numbered include and sort slots. The first thing wrong ends
 * the work with an error and no choices.
 */
#include "tools/kwexport/CustomerQuery.h"

#include <cctype>

#include "cusrep/FieldTables.h"
#include "cusrep/Selection.h"

namespace kw::kwexport {
namespace {

// A menu item text without its letter and padding: "J  Ytd Sales > " -> "Ytd Sales >".
std::string MenuName(const char* itemText) {
    // Three characters are cut from the front, the letter and two blanks; a text of three
    // characters or fewer gives an empty name.
    std::string text = itemText;
    text = text.size() > 3 ? text.substr(3) : "";
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Both sides of a comparison go through this, so "ytd_sales>" and "Ytd Sales >" both become
// "ytdsales>". The ">" is kept, as it is part of the name.
std::string Folded(const std::string& name) {
    std::string out;
    for (unsigned char c : name) {
        if (c == ' ' || c == '_' || c == '-' || c == '.') continue;
        out += static_cast<char>(std::tolower(c));
    }
    return out;
}

template <typename Texts>
platform::Result<int> OptionNamed(const Texts& texts, const std::string& name, const char* what) {
    // Slot 0 of the texts is passed over, so the index found is the option number itself. When two
    // names fold alike, the first wins. An empty name is refused even if some menu text has no
    // name; otherwise "=X" could match it.
    const std::string wanted = Folded(name);
    for (std::size_t n = 1; n < texts.size(); ++n) {
        if (Folded(MenuName(texts[n])) == wanted && !wanted.empty()) return static_cast<int>(n);
    }
    std::string names;
    for (std::size_t n = 1; n < texts.size(); ++n)
        names += (n > 1 ? ", " : "") + MenuName(texts[n]);
    return platform::Error{"\"" + name + "\" is not " + what + "; the fields are: " + names};
}

template <typename Texts>
std::vector<std::string> NamesOf(const Texts& texts) {
    std::vector<std::string> names;
    for (std::size_t n = 1; n < texts.size(); ++n) names.push_back(MenuName(texts[n]));
    return names;
}

}  // namespace

platform::Result<int> IncludeOptionNamed(const std::string& name) {
    return OptionNamed(cusrep::IncludeMenuTexts(), name, "an include field");
}

platform::Result<int> SortOptionNamed(const std::string& name) {
    return OptionNamed(cusrep::SortMenuTexts(), name, "a sort field");
}

std::vector<std::string> IncludeOptionNames() { return NamesOf(cusrep::IncludeMenuTexts()); }
std::vector<std::string> SortOptionNames() { return NamesOf(cusrep::SortMenuTexts()); }

platform::Result<cusrep::ReportChoices> ChoicesFor(const std::vector<std::string>& where,
                                                   const std::vector<std::string>& order) {
    // The limits are tested before any slot is filled, because the loops below count up through
    // the slots without a test of their own.
    if (where.size() > kMaxWhere)
        return platform::Error{"at most " + std::to_string(kMaxWhere) +
                               " --where conditions, as in the customer report"};
    if (order.size() > kMaxOrder)
        return platform::Error{"at most " + std::to_string(kMaxOrder) +
                               " --order fields, as in the customer report"};
    cusrep::ReportChoices choices;
    choices.CustomerSelection = 3;
    // Slot 1 holds the fixed status condition and counts as one, so the user's conditions take
    // slots 2 to 4 at most.
    choices.IncludeChoice[1] = {std::to_string(cusrep::kFixedIncludeRow), "O"};
    choices.IncludeCount = 1;
    for (const std::string& condition : where) {
        // The first "=" splits the condition, so a value may hold further ones: "City=A=B" has the
        // value "A=B".
        const std::size_t eq = condition.find('=');
        if (eq == std::string::npos)
            return platform::Error{"--where wants FIELD=VALUE, not \"" + condition + "\""};
        auto option = IncludeOptionNamed(condition.substr(0, eq));
        if (!option) return platform::Error{option.message()};
        auto value = cusrep::IncludeValueFromEntry(*option, condition.substr(eq + 1));
        if (!value)
            return platform::Error{
                "--where " + condition + ": " +
                MenuName(cusrep::IncludeMenuTexts()[static_cast<std::size_t>(*option)]) + ": " +
                value.message()};
        // The count is raised before it is used as the index: the first condition moves it from 1
        // to 2 and fills slot 2.
        choices.IncludeChoice[static_cast<std::size_t>(++choices.IncludeCount)] = {
            std::to_string(*option), *value};
    }
    // Without --order the sort choices that ReportChoices starts with are kept. With it the count
    // restarts at 0, so the given fields fill the slots from 1 on, the first being the leading
    // sort key.
    if (!order.empty()) {
        choices.SortCount = 0;
        for (const std::string& field : order) {
            auto option = SortOptionNamed(field);
            if (!option) return platform::Error{option.message()};
            choices.SortChoice[static_cast<std::size_t>(++choices.SortCount)] =
                std::to_string(*option);
        }
    }
    return choices;
}

}  // namespace kw::kwexport
