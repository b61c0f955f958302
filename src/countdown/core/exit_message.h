// The text of the countdown label Lab_Close.
#pragma once

#include <string>

namespace countdown {

// "Программа будет закрыта через N секунд." with N in its shortest decimal
// form: a whole number as plain digits (a sign when negative), without a
// decimal point or an exponent. The closing word agrees with N as Russian
// wants it: "1 секунду", "3 секунды", "5 секунд", "21 секунду", "12 секунд".
std::string exitMessage(long double seconds);

// The word for "seconds" after "через N": секунду, секунды or секунд. A count
// that is not whole (never shown) takes "секунды", as a fraction does.
const char* secondsWord(long double seconds);

}  // namespace countdown
