#pragma once

#include <locale.h>

#include <string_view>

namespace vx {

// Numbers in files, fields and on the command line are written and read in
// the C locale's form ("0.3", never "0,3"), whatever locale the user runs
// the program in (the window's toolkit adopts the user's at start-up).

// While it lives, printf-family calls on this thread format numbers in the
// C locale; the thread's locale before it comes back at its end.
class CNumberFormat {
public:
    CNumberFormat();
    ~CNumberFormat();
    CNumberFormat(const CNumberFormat&) = delete;
    CNumberFormat& operator=(const CNumberFormat&) = delete;

private:
    locale_t previous_;
};

// The whole of `text` as a decimal number in the C locale's form: an
// optional sign, digits with an optional point, an optional exponent. A
// magnitude too large for a double reads as an infinity of its sign, one too
// small as a zero of its sign (as strtod rounds them). Nothing else is read:
// no spaces, no hexadecimal, no "inf" or "nan".
bool readDecimal(std::string_view text, double& value);

}  // namespace vx
