/*
 * Holds the fixed label-size tables and turns sizes into and out of text: five-digit thousandths
 * codes that identify a size, row texts rounded to one place, and numbers a person types or sees
 * with a locale separator. LabelSizeCode and LabelSizeCodeWithin share one rounding through
 * thousandths, so a bound compares exactly as a code made from the same inches would.
 */
#include "printercfg/core/LabelSize.h"

#include <charconv>
#include <cmath>

namespace printercfg {

const std::vector<LabelSizeRow>& LabelLengthRows() {
    // Each row's millimetres is its inches times 25.4 (1.5 gives 38.1); the function-local static
    // is built once, on first call.
    static const std::vector<LabelSizeRow> rows = {{1.0f, 25.4f},  {1.5f, 38.1f},  {2.0f, 50.8f}, {3.0f, 76.2f},
                                                   {4.0f, 101.6f}, {6.0f, 152.4f}, {8.0f, 203.2f}};
    return rows;
}

const std::vector<LabelSizeRow>& LabelWidthRows() {
    static const std::vector<LabelSizeRow> rows = {{1.5f, 38.1f},  {2.0f, 50.8f},  {2.5f, 63.5f}, {3.0f, 76.2f},
                                                   {4.0f, 101.6f}, {6.0f, 152.4f}, {8.0f, 203.2f}};
    return rows;
}

namespace {

// Rounds halves away from zero after scaling in float: 4.1f gives 4100, 0.25f gives 250.
long thousandths(float inches) { return std::lround(inches * 1000.0f); }

}  // namespace

std::string LabelSizeCode(float inches) {
    const long n = thousandths(inches);
    std::string digits = std::to_string(n < 0 ? -n : n);
    // Only the magnitude is padded, so 0.25 gives "00250" and -0.5 gives "-00500"; 100 inches or
    // more gives six digits or more.
    if (digits.size() < 5) digits.insert(0, 5 - digits.size(), '0');
    return n < 0 ? "-" + digits : digits;
}

bool LabelSizeCodeWithin(const std::string& code, float least, std::optional<float> most) {
    long n = 0;
    const auto r = std::from_chars(code.data(), code.data() + code.size(), n);
    // from_chars accepts a leading '-', so it is turned away here, as are other lengths, parse
    // errors and trailing characters: "-0250" and "0250x" both fail.
    if (code.size() != 5 || r.ec != std::errc{} || r.ptr != code.data() + code.size() || code[0] == '-') return false;
    // The bounds pass through the same rounding, so with least 0.25 the code "00250" is inside;
    // with no most there is no upper limit.
    return n >= thousandths(least) && (!most || n <= thousandths(*most));
}

std::string LabelSizeText(float inches, float millimetres) {
    return RoundedText(inches, 1) + "\" (" + RoundedText(millimetres, 1) + "mm)";
}

std::string RoundedText(float value, int decimals) {
    char buf[64];
    // Fixed notation with no precision gives the shortest text that reads back as the same float,
    // so rounding works on that text's digits and not on the exact binary value.
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    std::string s(buf, r.ptr);
    if (!std::isfinite(value)) return s;
    const bool negative = !s.empty() && s[0] == '-';
    if (negative) s.erase(0, 1);
    const auto point = s.find('.');
    std::string whole = s.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string{} : s.substr(point + 1);
    const auto places = static_cast<std::size_t>(decimals);
    // The fraction is cut or zero-padded to one digit past the kept places, and that digit decides
    // the rounding.
    fraction.resize(places + 1, '0');
    std::string digits = whole + fraction.substr(0, places);
    // With one place, 9.96 gives digits "99" and deciding digit '6'; the carry turns both nines to
    // zeros and prepends 1, so "100" becomes "10.0".
    if (fraction[places] >= '5') {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        if (i == 0)
            digits.insert(0, 1, '1');
        else
            ++digits[i - 1];
    }
    std::string out = digits.substr(0, digits.size() - places);
    if (places > 0) out += "." + digits.substr(digits.size() - places);
    // A result that rounds to all zeros drops its sign: -0.04 at one place gives "0.0".
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    return negative && !zero ? "-" + out : out;
}

std::optional<double> ParseNumber(const std::string& text, const std::string& decimalSeparator) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::nullopt;
    // Only spaces and tabs are trimmed; "  3,5 " with separator "," becomes "3.5", and "." is
    // still accepted whatever the separator.
    std::string s = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    if (!decimalSeparator.empty() && decimalSeparator != ".")
        for (auto at = s.find(decimalSeparator); at != std::string::npos; at = s.find(decimalSeparator, at + 1))
            s.replace(at, decimalSeparator.size(), ".");
    // from_chars takes no leading '+', so one is dropped; "+-1" keeps it and fails, and a lone "+"
    // also fails.
    if (s.size() > 1 && s[0] == '+' && s[1] != '-') s.erase(0, 1);
    double value = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), value);
    // Trailing text, a second separator as in "1,2,3", an out-of-range value, an infinity or a NaN
    // all give nothing.
    if (r.ec != std::errc{} || r.ptr != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string NumberText(float value, const std::string& decimalSeparator) {
    char buf[64];
    // Seven significant digits in general format, as with %.7g: 4.1f gives "4.1", and very small
    // or large values take exponent form, such as "1e-05".
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 7);
    std::string s(buf, r.ptr);
    if (const auto point = s.find('.'); point != std::string::npos) s.replace(point, 1, decimalSeparator);
    return s;
}

}  // namespace printercfg
