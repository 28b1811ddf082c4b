#pragma once
// The customer lookup keys of the A/R module: the key under which a customer
// is filed, made from what an operator typed (a telephone number or
// "LAST,FIRST"), and the checks of typed names and telephone numbers.
//
// Key characters: A-Z, 1-9 and the blank (the digit 0 is not one). A name key
// is 10 characters: the first 7 of the last name and the first 3 of the first
// name, blank-padded, upper case, every other character a blank.
#include <string>

#include "base/DecimalReal.h"

namespace kw::data {

// The numeric value of the first 7 characters of a code or a typed entry:
// the value of the decimal number they begin with (DecimalReal::FromText),
// decimals included, so "0.12345" is above 0.
base::DecimalReal LeadingCodeValue(const std::string& text);

// Splits at the first ",": last = the part before it with surrounding blanks
// removed, first = the rest as typed. Without a comma: last = text in upper
// case with surrounding blanks removed, first = "".
void SplitLastFirst(const std::string& text, std::string& last, std::string& first);

// text is made upper case and every character other than A-Z, 1-9 and the
// blank replaced by a blank, in place; result = the cleaned text.
void CleanKeyText(std::string& text, std::string& result);

// last and first are made upper case in place; key = the 10-character name key.
void MakeNameKey(std::string& last, std::string& first, std::string& key);

// True when a typed entry (upper case, trimmed) reads as a number above 0 in
// its first 7 characters, a decimal point and decimals included: a telephone
// key, filed under key number 1.
bool IsTelephoneEntry(const std::string& text);

// The key of a typed entry: the first 10 characters (upper case, trimmed) when
// its first 7 characters read as a number above 0, else the name key of
// "LAST,FIRST".
void MakeCustomerKey(const std::string& text, std::string& key);

// error = true when the name breaks the rules: mode 1 checks a last name, mode
// 2 a first name, mode 0 (or less) a whole "LAST,FIRST" entry.
void CheckNameEntry(int mode, const std::string& text, bool& error);

// text loses its surrounding blanks in place. Mode 1 checks nothing more;
// otherwise error = true when it is empty or its first 7 characters do not
// read as a number from 1000000 to 9999999.
void CheckPhoneEntry(int mode, std::string& text, bool& error);

}  // namespace kw::data
