/*
 * Formats a list of typed arguments by a printf-style format, without trusting the format to
 * describe them. Each conversion is parsed here, paired with the next argument, turned into that
 * argument's own type and passed to Format as a small specification rebuilt from checked pieces.
 * The lenient entry point always yields a text, whatever the format holds; the strict one first
 * walks the whole format, refuses on a mismatch, and only then calls the lenient one.
 */
#include "platform/Text.h"

#include <algorithm>
#include <cinttypes>

namespace platform {

namespace {

constexpr unsigned kMaxWidth = 4096;

// Mask of the low bytes of a value: 4 gives 0xFFFFFFFF. Eight bytes take their own branch because
// shifting a 64-bit value by 64 is undefined.
uint64_t WidthMask(unsigned bytes)
{
    return bytes >= 8 ? ~uint64_t(0) : (uint64_t(1) << (bytes * 8)) - 1;
}

} // namespace

int64_t FormatArg::asSigned() const
{
    switch (m_kind) {
    case Kind::Signed:
        return m_signed;
    case Kind::Unsigned:
        return static_cast<int64_t>(m_unsigned);
    case Kind::Real:
        // Only NaN differs from itself. It and the two limits below are dealt with first, since
        // casting a double that does not fit int64_t is undefined; values from 9.2e18 up become
        // INT64_MAX, a little before the true limit.
        if (!(m_real == m_real))
            return 0;
        if (m_real >= 9.2e18)
            return INT64_MAX;
        if (m_real <= -9.2e18)
            return INT64_MIN;
        return static_cast<int64_t>(m_real);
    case Kind::Text:
        break;
    }
    return 0;
}

// A negative number is cut to the width the argument had, so that hexadecimal output does not grow
// to 64 bits: -1 held in 4 bytes gives 0xFFFFFFFF, not sixteen F digits. Reals go through asSigned
// and so share its limits, and text gives 0.
uint64_t FormatArg::asUnsigned() const
{
    if (m_kind == Kind::Signed)
        return static_cast<uint64_t>(m_signed) & WidthMask(m_bytes);
    if (m_kind == Kind::Unsigned)
        return m_unsigned;
    return static_cast<uint64_t>(asSigned());
}

double FormatArg::asReal() const
{
    switch (m_kind) {
    case Kind::Signed:
        return static_cast<double>(m_signed);
    case Kind::Unsigned:
        return static_cast<double>(m_unsigned);
    case Kind::Real:
        return m_real;
    case Kind::Text:
        break;
    }
    return 0;
}

std::string FormatArg::asText() const
{
    switch (m_kind) {
    case Kind::Signed:
        return Format("%" PRId64, m_signed);
    case Kind::Unsigned:
        return Format("%" PRIu64, m_unsigned);
    case Kind::Real:
        return Format("%g", m_real);
    case Kind::Text:
        break;
    }
    return std::string(m_text);
}

// Copies literal text up to each '%', then parses one conversion and appends its result. Arguments
// are taken strictly in order; surplus ones are ignored, and a conversion left without an argument
// adds nothing. The format and the list need to live only until the call returns.
std::string FormatArgs(std::string_view format, std::initializer_list<FormatArg> args)
{
    std::string out;
    const FormatArg* next = args.begin();
    size_t pos = 0;
    while (pos < format.size()) {
        const size_t percent = format.find('%', pos);
        if (percent == std::string_view::npos) {
            out.append(format.substr(pos));
            break;
        }
        out.append(format.substr(pos, percent - pos));
        size_t i = percent + 1;
        if (i < format.size() && format[i] == '%') {
            out += '%';
            pos = i + 1;
            continue;
        }
        // Parse flags, width, precision and length; the length letters are
        // dropped because every argument knows its own width.
        std::string flags;
        while (i < format.size() && std::string_view("-+ #0").find(format[i]) != std::string_view::npos)
            flags += format[i++];
        // Reads digits at i and stops the value at kMaxWidth on every step, so a long run cannot
        // overflow: "99999" goes 9, 99, 999, 4096, 4096. The flag tells a missing number from a
        // written zero.
        const auto readNumber = [&](bool& present) {
            unsigned value = 0;
            present = false;
            while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
                present = true;
                value = std::min(kMaxWidth, value * 10 + static_cast<unsigned>(format[i++] - '0'));
            }
            return value;
        };
        bool hasWidth = false;
        bool hasPrecision = false;
        const unsigned width = readNumber(hasWidth);
        unsigned precision = 0;
        if (i < format.size() && format[i] == '.') {
            ++i;
            bool digits = false;
            precision = readNumber(digits);
            // A '.' without digits still counts as precision 0, as in C: "%.f" prints 2.7 as 3.
            hasPrecision = true;
        }
        while (i < format.size() && std::string_view("hlLqjzt").find(format[i]) != std::string_view::npos)
            ++i;
        // No argument is consumed on this path, so later conversions keep their pairing. For "%*d"
        // the text "%*" is copied and the 'd' then follows as a literal; a format that ends inside
        // a conversion is copied to its end.
        if (i >= format.size() || std::string_view("diouxXcsfFeEgGaApn").find(format[i]) == std::string_view::npos) {
            // Not a conversion this formatter knows ('*' included): shown as written.
            const size_t end = std::min(format.size(), i + 1);
            out.append(format.substr(percent, end - percent));
            pos = end;
            continue;
        }
        const char conv = format[i];
        pos = i + 1;
        if (next == args.end())
            continue;
        const FormatArg& arg = *next++;
        // The argument is skipped but nothing is written through it, and the conversion never
        // reaches the C library.
        if (conv == 'n')
            continue;

        // Flags and precision a conversion does not define are dropped, so
        // that the C library is only ever given well-defined specifications.
        const auto specFor = [&](char kindConv) {
            std::string spec = "%";
            for (const char f : flags) {
                const bool textual = kindConv == 's' || kindConv == 'c';
                if (textual && f != '-')
                    continue;
                if (f == '#' && (kindConv == 'd' || kindConv == 'u'))
                    continue;
                if ((f == '+' || f == ' ') && (kindConv == 'u' || kindConv == 'x'))
                    continue;
                spec += f;
            }
            if (hasWidth)
                spec += std::to_string(width);
            if (hasPrecision && kindConv != 'c') {
                spec += '.';
                spec += std::to_string(precision);
            }
            return spec;
        };

        std::string piece;
        switch (conv) {
        // A text argument under a numeric conversion is laid out as a string, keeping width and
        // '-': "%5d" with "ab" gives three spaces and "ab". The other kinds are widened to 64 bits
        // to match the "ll" placed in the specification.
        case 'd':
        case 'i':
            piece = arg.kind() == FormatArg::Kind::Text
                ? Format((specFor('s') + "s").c_str(), arg.asText().c_str())
                : Format((specFor('d') + "lld").c_str(), static_cast<long long>(arg.asSigned()));
            break;
        case 'o':
        case 'u':
        case 'x':
        case 'X':
            piece = arg.kind() == FormatArg::Kind::Text
                ? Format((specFor('s') + "s").c_str(), arg.asText().c_str())
                : Format((specFor(conv == 'u' ? 'u' : 'x') + "ll" + conv).c_str(),
                      static_cast<unsigned long long>(arg.asUnsigned()));
            break;
        // Printed as plain hexadecimal rather than through the library's own %p, whose form
        // differs between systems; "0x" appears only if the format has '#'.
        case 'p':
            piece = Format((specFor('x') + "llx").c_str(), static_cast<unsigned long long>(arg.asUnsigned()));
            break;
        case 'c': {
            const std::string text = arg.asText();
            // Empty text gives a zero byte. It stays in the result, because FormatV builds its
            // string from the counted length and not up to the first zero.
            const int byte = arg.kind() == FormatArg::Kind::Text
                ? (text.empty() ? 0 : static_cast<unsigned char>(text[0]))
                : static_cast<int>(arg.asUnsigned() & 0xFF);
            piece = Format((specFor('c') + "c").c_str(), byte);
            break;
        }
        // Numbers are turned into text first, so a precision cuts their digits: 12345 under "%.3s"
        // gives "123".
        case 's':
            piece = Format((specFor('s') + "s").c_str(), arg.asText().c_str());
            break;
        default: // f F e E g G a A
            piece = arg.kind() == FormatArg::Kind::Text
                ? Format((specFor('s') + "s").c_str(), arg.asText().c_str())
                : Format((specFor('f') + conv).c_str(), arg.asReal());
            break;
        }
        out += piece;
    }
    return out;
}

// Accepts a format only if each conversion suits the kind of its argument and the two run out
// together; otherwise it returns nullopt before any text is built. The parsing steps must stay in
// line with those of FormatArgs, which reads the format again.
std::optional<std::string> FormatChecked(std::string_view format, std::initializer_list<FormatArg> args)
{
    const FormatArg* next = args.begin();
    size_t i = 0;
    const auto readNumber = [&](unsigned& value) {
        value = 0;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
            // Stops one above the limit, so that the limit itself passes the test below and larger
            // numbers still fail it after saturating.
            value = std::min(kMaxCheckedWidth + 1, value * 10 + static_cast<unsigned>(format[i++] - '0'));
        }
    };
    while ((i = format.find('%', i)) != std::string_view::npos) {
        ++i;
        if (i < format.size() && format[i] == '%') {
            ++i;
            continue;
        }
        while (i < format.size() && std::string_view("-+ #0").find(format[i]) != std::string_view::npos)
            ++i;
        unsigned width = 0;
        unsigned precision = 0;
        readNumber(width);
        if (i < format.size() && format[i] == '.') {
            ++i;
            readNumber(precision);
        }
        if (width > kMaxCheckedWidth || precision > kMaxCheckedWidth)
            return std::nullopt;
        while (i < format.size() && std::string_view("hlLqjzt").find(format[i]) != std::string_view::npos)
            ++i;
        if (i >= format.size() || next == args.end())
            return std::nullopt;
        const char conv = format[i++];
        const FormatArg::Kind kind = (next++)->kind();
        const bool whole = kind == FormatArg::Kind::Signed || kind == FormatArg::Kind::Unsigned;
        // Stays false for letters outside the three groups, which is how 'n', 'p' and '*' are
        // refused. Integers do not pass for reals, nor reals for integers.
        bool suits = false;
        if (conv == 's')
            suits = kind == FormatArg::Kind::Text;
        else if (std::string_view("diouxXc").find(conv) != std::string_view::npos)
            suits = whole;
        else if (std::string_view("fFeEgGaA").find(conv) != std::string_view::npos)
            suits = kind == FormatArg::Kind::Real;
        if (!suits)
            return std::nullopt;
    }
    if (next != args.end())
        return std::nullopt;
    return FormatArgs(format, args);
}

} // namespace platform
