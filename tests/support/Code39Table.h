#pragma once
// The Code 39 characters of the standard table, kept apart from the printing
// code so that tests read bar codes back independently of it: element widths
// N narrow and W wide, bar and space alternating from a bar.
#include <map>
#include <string>

namespace kw::test {

inline const std::map<std::string, char>& Code39Table() {
    static const std::map<std::string, char> table = {
        {"NNNWWNWNN", '0'}, {"WNNWNNNNW", '1'}, {"NNWWNNNNW", '2'}, {"WNWWNNNNN", '3'},
        {"NNNWWNNNW", '4'}, {"WNNWWNNNN", '5'}, {"NNWWWNNNN", '6'}, {"NNNWNNWNW", '7'},
        {"WNNWNNWNN", '8'}, {"NNWWNNWNN", '9'}, {"WNNNNWNNW", 'A'}, {"NWWNNNWNN", ' '},
        {"NWNNWNWNN", '*'},
    };
    return table;
}

}  // namespace kw::test
