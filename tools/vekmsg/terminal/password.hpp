// Passwords that stand in addresses, http://USER:PASSWORD@HOST, which nobody is to see.
#pragma once

#include <string>
#include <string_view>

namespace vek::tool {

/// Where it stands in an address; empty where there is none.
std::string_view passwordIn(std::string_view address);

/// The address for people.
std::string withoutPassword(std::string address);

/// From here on the list of processes does not show them.
void hidePasswords(int argc, char **argv);

} // namespace vek::tool
