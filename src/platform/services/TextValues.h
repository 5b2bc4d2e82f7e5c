#pragma once
// Reading remote values from their text. The rules are fixed whatever the device's language:
// each function reads the whole text or fails (nothing is guessed from a prefix), leaving `out`
// unchanged on failure.
#include <string_view>
#include <vector>

namespace hl {

// A decimal integer: optional "-", digits only, within int range ("12", "-3"; not "+1", " 1",
// "1.0", "0x10").
bool ParseInt(std::string_view text, int& out);
// A finite real with "." as decimal point and an optional exponent ("1.5", "-2", "3e2"; not
// "1,5", "inf", "nan", "1e999").
bool ParseFloat(std::string_view text, float& out);
// The word true or false in any letter case ("TRUE", "False"; not "1", "yes").
bool ParseBool(std::string_view text, bool& out);
// Decimal integers (as ParseInt) separated by `separator`: "50*150*350" gives {50, 150, 350}.
// An empty text, an empty element or any unreadable element fails.
bool ParseIntList(std::string_view text, char separator, std::vector<int>& out);

}  // namespace hl
