#include "platform/c_numbers.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <system_error>

namespace vx {

namespace {

// The C locale, made once: newlocale's object lives for the whole run.
locale_t cLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    return c;
}

// The number is 0.d... times ten to the power this returns: once from_chars
// has refused a magnitude, a positive power is an overflow, any other an
// underflow.
long long decimalPower(std::string_view digits) {
    const std::size_t e = digits.find_first_of("eE");
    const std::string_view mantissa = digits.substr(0, e);
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_of("123456789");
    long long power = 0;
    if (first != std::string_view::npos) {
        power = first < point ? static_cast<long long>(point - first)
                              : -static_cast<long long>(first - point - 1);
    }
    if (e != std::string_view::npos) {
        std::string_view exponent = digits.substr(e + 1);
        if (!exponent.empty() && exponent[0] == '+') exponent.remove_prefix(1);
        long long value = 0;
        const auto [ptr, ec] = std::from_chars(exponent.data(), exponent.data() + exponent.size(), value);
        // An exponent past long long is far past either end.
        if (ec == std::errc::result_out_of_range) value = exponent[0] == '-' ? -1000000 : 1000000;
        power += value;
    }
    return power;
}

}  // namespace

CNumberFormat::CNumberFormat() : previous_(uselocale(cLocale())) {}

CNumberFormat::~CNumberFormat() { uselocale(previous_); }

bool readDecimal(std::string_view text, double& value) {
    std::string_view digits = text;
    // strtod took a leading plus; from_chars takes only a minus.
    if (!digits.empty() && digits[0] == '+') {
        digits.remove_prefix(1);
        if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) return false;
    }
    if (digits.empty()) return false;
    const char c = digits[0] == '-' && digits.size() > 1 ? digits[1] : digits[0];
    if (!((c >= '0' && c <= '9') || c == '.')) return false;  // no "inf", "nan"
    double parsed = 0.0;
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, parsed, std::chars_format::general);
    if (ptr != end) return false;
    if (ec == std::errc::result_out_of_range) {
        const bool negative = digits[0] == '-';
        const double magnitude = decimalPower(negative ? digits.substr(1) : digits) > 0
                                     ? std::numeric_limits<double>::infinity()
                                     : 0.0;
        value = negative ? -magnitude : magnitude;
        return true;
    }
    if (ec != std::errc{}) return false;
    value = parsed;
    return true;
}

}  // namespace vx
