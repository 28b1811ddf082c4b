#pragma once
// The command strings of the index kit: one letter, then fields separated by
// "\". Numbers are decimal digits without blanks or sign.
//
//   Y\mode                      mode 0-4 (2: every command locks its index)
//   O\path\f                    open an index under file number f (1-20)
//   C\path\keylen\keys\type\f   create an index (key length 1-120, 1-254 key
//                               numbers, type A or I) and bind it to f
//   K\f                         close
//   F\k\f                       first entry of key number k
//   A\k\rec\f\key               entry after key and record rec
//   G\k\f\text                  first entry whose key begins with text
//   S\k\f\text                  first entry whose key equals text
//   I\f\key1\key2...            insert one key per key number, new record number
//   D\rec\flag\f\key1\key2...   delete the keys of record rec, one per key
//                               number; flag "Y" puts rec on the free-record
//                               stack, "N" does not
//
// For A, G and S the key is the last field and may itself hold "\". Record
// numbers are 1-65535 (A: 0-65535). On an integer-key index a key is a
// number 0-65535, kept in two bytes, most significant first, so that the
// byte order of the entries is the order of the numbers.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kw::indexkit {

// The fields of a parsed command; path and keys are views into the command
// text, valid while it lives. One object may be used again and again: it
// keeps its lists' room.
struct IndexCommand {
    char letter = 0;
    int mode = 0;                          // Y
    std::string_view path;                 // O, C
    int fileNo = 0;                        // all but Y
    int keyLength = 0;                     // C
    int keyNumbers = 0;                    // C
    char keyType = 'A';                    // C
    int keyNo = 0;                         // F, A, G, S
    std::uint32_t recordNo = 0;            // A, D
    bool pushFree = false;                 // D
    std::vector<std::string_view> keys;    // A, G, S: one; I, D: one per key number
    std::vector<std::string_view> fields;  // the command split at "\" (working room)
};

// Parses a command; false when the letter is unknown or a field is missing or
// malformed (result 8).
bool ParseIndexCommand(std::string_view text, IndexCommand& command);

}  // namespace kw::indexkit
