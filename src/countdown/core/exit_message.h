// The text of the countdown label Lab_Close.
#pragma once

#include <string>

namespace countdown {

// "Программа будет закрыта через N секунд." with N in its shortest decimal
// form: a whole number as plain digits (a sign when negative), without a
// decimal point or an exponent. The closing word is the same for every N.
std::string exitMessage(long double seconds);

}  // namespace countdown
