/*
 * Turns typed text into a number of seconds and back. parse drops the blanks, walks over sign,
 * digits and exponent by hand to find where the number ends, and gives just that prefix to
 * std::from_chars, so that trailing text cannot spoil the conversion. When from_chars reports a
 * value outside the range of a double, outOfRange picks infinity or zero from the same characters.
 * format works on its arguments alone, and no state is kept between calls.
 */
#include "TimeText.h"

#include <QByteArray>

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace TimeText {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A number of the grammar that std::from_chars could not represent: decide
// from its decimal magnitude whether it overflowed or underflowed.
double outOfRange(const QByteArray &number)
{
    qsizetype pos = 0;
    const bool negative = number.startsWith('-');
    if (number.startsWith('-') || number.startsWith('+'))
        ++pos;
    // The position of the first significant digit relative to the point.
    long long magnitude = 0;
    bool seenSignificant = false;
    bool afterPoint = false;
    for (; pos < number.size() && number[pos] != 'e' && number[pos] != 'E'; ++pos) {
        const char c = number[pos];
        if (c == '.') {
            afterPoint = true;
            continue;
        }
        // A leading zero counts only after the point, where it moves the first significant digit
        // one place down: 0.001 gives -2, while 123.4 gives 3.
        if (!seenSignificant && c == '0') {
            if (afterPoint)
                --magnitude;
            continue;
        }
        seenSignificant = true;
        if (!afterPoint)
            ++magnitude;
    }
    if (!seenSignificant)
        return negative ? -0.0 : 0.0;
    long long exponent = 0;
    bool exponentNegative = false;
    if (pos < number.size()) {
        ++pos;
        if (pos < number.size() && (number[pos] == '-' || number[pos] == '+'))
            exponentNegative = number[pos++] == '-';
        for (; pos < number.size(); ++pos) {
            // Digits past this bound are skipped but no longer added, so that an exponent of any
            // length cannot overflow the long long.
            if (exponent < 1'000'000'000'000LL)
                exponent = exponent * 10 + (number[pos] - '0');
        }
    }
    magnitude += exponentNegative ? -exponent : exponent;
    // The value is already known not to fit, so the sign of the magnitude settles it: 1e400 gives
    // 1 + 400 = 401 and infinity, 1e-400 gives 1 - 400 = -399 and zero.
    const double value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -value : value;
}

} // namespace

double parse(const QString &text)
{
    QByteArray chars;
    chars.reserve(text.size());
    for (const QChar c : text) {
        if (isBlank(c))
            continue;
        // Anything outside ASCII ends the number anyway.
        chars.append(c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '\x7f');
    }

    qsizetype pos = 0;
    const qsizetype n = chars.size();
    if (pos < n && (chars[pos] == '+' || chars[pos] == '-'))
        ++pos;
    // Counts digits on both sides of the point, so that "5." and ".5" are numbers while "." or a
    // lone sign gives 0.
    qsizetype digits = 0;
    while (pos < n && isDigit(chars[pos])) {
        ++pos;
        ++digits;
    }
    if (pos < n && chars[pos] == '.') {
        ++pos;
        while (pos < n && isDigit(chars[pos])) {
            ++pos;
            ++digits;
        }
    }
    if (digits == 0)
        return 0.0;
    qsizetype end = pos;
    if (pos < n && (chars[pos] == 'e' || chars[pos] == 'E')) {
        qsizetype exp = pos + 1;
        if (exp < n && (chars[exp] == '+' || chars[exp] == '-'))
            ++exp;
        const qsizetype expDigits = exp;
        while (exp < n && isDigit(chars[exp]))
            ++exp;
        // "1e" or "1e+" stop before the 'e': the number is 1.
        if (exp > expDigits)
            end = exp;
    }

    QByteArray number = chars.left(end);
    // from_chars takes no leading '+'.
    if (number.startsWith('+'))
        number.remove(0, 1);
    double value = 0.0;
    const auto [ptr, ec] =
        std::from_chars(number.constData(), number.constData() + number.size(), value);
    if (ec == std::errc::result_out_of_range)
        return outOfRange(number);
    if (ec != std::errc() || ptr != number.constData() + number.size())
        return 0.0;
    return value;
}

QString format(double seconds, const QLocale &locale)
{
    // The option is set on a copy, which leaves the caller's locale as it was.
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(seconds, 'f', QLocale::FloatingPointShortest);
}

} // namespace TimeText
