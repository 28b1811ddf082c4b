#pragma once
// The customer index's name key of a customer's names, as the customer lookup
// keys form it (data::MakeNameKey), for the writers of the installation.
#include <string>

namespace kw::demo {

std::string NameKey(const std::string& lastName, const std::string& firstName);

}  // namespace kw::demo
