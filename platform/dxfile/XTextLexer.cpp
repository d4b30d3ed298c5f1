/*
 * Turns the text form of a file into tokens in one forward pass, choosing the kind of each token
 * from its first byte and a little lookahead. Names and strings are views into the input, so that
 * buffer must outlive the tokens; a GUID goes to a side list and its token holds the index.
 * Numbers take a fast decimal path first and the library conversion when that declines. The pass
 * stops at the first bytes that form no token and leaves the earlier ones in place. It adds no End
 * token, even on success, so that is left to the caller.
 */
#include "XToken.h"

#include <platform/dxfile.h>

#include <cctype>
#include <charconv>

namespace {

struct Keyword {
    std::string_view word;
    XTok kind;
    XPrim prim;
};

// Matched through XNameEqual, so in any case: an object called "Array" comes out as a keyword
// token, not as a Name. Several spellings share one primitive, as BYTE and UCHAR do.
constexpr Keyword kKeywords[] = {
    {"template", XTok::Template, XPrim::None}, {"array", XTok::Array, XPrim::None},
    {"WORD", XTok::Type, XPrim::Word},         {"DWORD", XTok::Type, XPrim::Dword},
    {"FLOAT", XTok::Type, XPrim::Float},       {"DOUBLE", XTok::Type, XPrim::Double},
    {"CHAR", XTok::Type, XPrim::Char},         {"UCHAR", XTok::Type, XPrim::Uchar},
    {"BYTE", XTok::Type, XPrim::Uchar},        {"SWORD", XTok::Type, XPrim::Sword},
    {"SDWORD", XTok::Type, XPrim::Sdword},     {"STRING", XTok::Type, XPrim::String},
    {"LPSTR", XTok::Type, XPrim::String},      {"CSTRING", XTok::Type, XPrim::String},
    {"UNICODE", XTok::Type, XPrim::String},
};

// The C locale's classes, without a library call per byte.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; }
// Deliberately wide, since it only finds where the run ends. "1-2" is taken as one run, and the
// conversion then rejects it because it stops after the 1.
bool IsNumberChar(char c) { return IsDigit(c) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'; }

// Plain decimals of up to 15 digits ("-0.309017"), which is what exporters write: the digits
// and the power of ten are both exact doubles, so one division rounds correctly, as the full
// conversion would. Anything else is left to it.
bool FastDecimal(const char* p, const char* end, double& out)
{
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    bool negative = false;
    if (p < end && *p == '-') {
        negative = true;
        ++p;
    }
    std::uint64_t mantissa = 0;
    int digits = 0;
    // Stays -1 until a point is seen, then counts the digits after it. "-0.309017" gives mantissa
    // 309017 and fraction 6, so 309017 / 1e6, then the sign.
    int fraction = -1;
    for (; p < end; ++p) {
        if (IsDigit(*p)) {
            mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
            // Leading zeros count too. The limit keeps the mantissa below 2^53 and the fraction
            // within the 16 entries of kPowers.
            if (++digits > 15)
                return false;
            if (fraction >= 0)
                ++fraction;
        } else if (*p == '.' && fraction < 0) {
            fraction = 0;
        } else {
            return false;
        }
    }
    if (digits == 0)
        return false;
    double value = static_cast<double>(mantissa) / kPowers[fraction < 0 ? 0 : fraction];
    out = negative ? -value : value;
    return true;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads exactly the given number of digits and moves pos past them; on failure pos stays at the
// character that did not fit. At most 16 digits fit in value.
bool ReadHex(std::string_view text, std::size_t& pos, int digits, std::uint64_t& value)
{
    value = 0;
    for (int i = 0; i < digits; ++i, ++pos) {
        if (pos >= text.size())
            return false;
        int h = HexValue(text[pos]);
        if (h < 0)
            return false;
        value = value * 16 + static_cast<unsigned>(h);
    }
    return true;
}

bool Expect(std::string_view text, std::size_t& pos, char c)
{
    if (pos >= text.size() || text[pos] != c)
        return false;
    ++pos;
    return true;
}

} // namespace

// On failure out may already hold the leading fields, so callers must use it only when the result
// is true.
bool ParseGuidText(std::string_view text, GUID& out)
{
    std::size_t pos = 0;
    std::uint64_t v = 0;
    if (!ReadHex(text, pos, 8, v))
        return false;
    out.Data1 = static_cast<DWORD>(v);
    if (!Expect(text, pos, '-') || !ReadHex(text, pos, 4, v))
        return false;
    out.Data2 = static_cast<WORD>(v);
    if (!Expect(text, pos, '-') || !ReadHex(text, pos, 4, v))
        return false;
    out.Data3 = static_cast<WORD>(v);
    if (!Expect(text, pos, '-'))
        return false;
    for (int i = 0; i < 8; ++i) {
        // The last two groups of the text are one array of eight bytes, with a dash after the
        // second byte.
        if (i == 2 && !Expect(text, pos, '-'))
            return false;
        if (!ReadHex(text, pos, 2, v))
            return false;
        out.Data4[i] = static_cast<BYTE>(v);
    }
    // Anything left after the last digit makes the text invalid.
    return pos == text.size();
}

HRESULT LexTextX(std::string_view s, XTokenList& out)
{
    std::size_t i = 0;
    const std::size_t n = s.size();
    // A guess of one token per six bytes, to save regrowth; the list still grows past it when
    // needed.
    out.tokens.reserve(out.tokens.size() + n / 6);
    auto push = [&out](XTok kind) {
        XToken t;
        t.kind = kind;
        out.tokens.push_back(t);
    };
    while (i < n) {
        char c = s[i];
        if (IsSpace(c) || c == '\0') {
            ++i;
            continue;
        }
        // The newline is left for the blank test above. A single '/' is no comment and ends in the
        // parse error at the bottom.
        if (c == '#' || (c == '/' && i + 1 < n && s[i + 1] == '/')) {
            while (i < n && s[i] != '\n')
                ++i;
            continue;
        }
        switch (c) {
        case '{': push(XTok::OBrace); ++i; continue;
        case '}': push(XTok::CBrace); ++i; continue;
        case '(': push(XTok::OParen); ++i; continue;
        case ')': push(XTok::CParen); ++i; continue;
        case '[': push(XTok::OBracket); ++i; continue;
        case ']': push(XTok::CBracket); ++i; continue;
        case ',': push(XTok::Comma); ++i; continue;
        case ';': push(XTok::Semicolon); ++i; continue;
        default: break;
        }
        if (c == '<') {
            std::size_t close = s.find('>', i + 1);
            if (close == std::string_view::npos)
                return DXFILEERR_PARSEERROR;
            std::string_view inner = s.substr(i + 1, close - i - 1);
            // Blanks just inside the brackets are dropped, as ParseGuidText accepts none.
            while (!inner.empty() && std::isspace(static_cast<unsigned char>(inner.front())))
                inner.remove_prefix(1);
            while (!inner.empty() && std::isspace(static_cast<unsigned char>(inner.back())))
                inner.remove_suffix(1);
            GUID g{};
            if (!ParseGuidText(inner, g))
                return DXFILEERR_PARSEERROR;
            XToken t;
            t.kind = XTok::Guid;
            t.integer = static_cast<DWORD>(out.guids.size());
            out.guids.push_back(g);
            out.tokens.push_back(t);
            i = close + 1;
            continue;
        }
        if (c == '"') {
            std::size_t close = s.find('"', i + 1);
            if (close == std::string_view::npos)
                return DXFILEERR_PARSEERROR;
            XToken t;
            t.kind = XTok::String;
            // There are no escapes: a backslash stays as it is, a line break may be part of the
            // string, and the next quote ends it.
            t.text = s.substr(i + 1, close - i - 1);
            out.tokens.push_back(t);
            i = close + 1;
            continue;
        }
        // A sign or a point starts a number only when a digit follows, so "-.5" is one number
        // while "..." gives three Dot tokens.
        auto digitAt = [&](std::size_t k) { return k < n && IsDigit(s[k]); };
        bool numberStart = digitAt(i) || (c == '.' && digitAt(i + 1)) ||
                           ((c == '-' || c == '+') && (digitAt(i + 1) || (i + 1 < n && s[i + 1] == '.' && digitAt(i + 2))));
        if (numberStart) {
            std::size_t start = i;
            bool isFloat = false;
            while (i < n && IsNumberChar(s[i])) {
                if (s[i] == '.' || s[i] == 'e' || s[i] == 'E')
                    isFloat = true;
                ++i;
            }
            const char* first = s.data() + start;
            const char* last = s.data() + i;
            // std::from_chars accepts a leading minus but no plus.
            if (*first == '+')
                ++first;
            XToken t;
            if (isFloat) {
                t.kind = XTok::Float;
                if (!FastDecimal(first, last, t.number)) {
                    auto [end, ec] = std::from_chars(first, last, t.number);
                    // The whole run must be used up: "1.5e" converts to 1.5 but leaves the 'e', so
                    // it is an error.
                    if (ec != std::errc() || end != last)
                        return DXFILEERR_PARSEERROR;
                }
            } else {
                t.kind = XTok::Integer;
                bool negative = *first == '-';
                if (negative)
                    ++first;
                std::uint64_t v = 0;
                auto [end, ec] = std::from_chars(first, last, v);
                // The magnitude is checked without its sign, so that overflow is refused before
                // the narrowing below.
                if (ec != std::errc() || end != last || v > 0xFFFFFFFFull)
                    return DXFILEERR_PARSEERROR;
                // Both forms are kept because the member's type is not known here. "-1" gives
                // integer 0xFFFFFFFF, its two's complement, and number -1.0.
                t.integer = static_cast<DWORD>(negative ? (~v + 1) : v);
                t.number = negative ? -static_cast<double>(v) : static_cast<double>(v);
            }
            out.tokens.push_back(t);
            continue;
        }
        if (c == '.') {
            push(XTok::Dot);
            ++i;
            continue;
        }
        if (IsNameStart(c)) {
            std::size_t start = i;
            while (i < n && IsNameChar(s[i]))
                ++i;
            XToken t;
            t.kind = XTok::Name;
            t.text = s.substr(start, i - start);
            // The run may hold dashes, so "Node-1" is one Name. Keywords are tested on the whole
            // run, and "templates" stays a Name.
            for (const Keyword& k : kKeywords) {
                if (XNameEqual(k.word, t.text)) {
                    t.kind = k.kind;
                    t.prim = k.prim;
                    break;
                }
            }
            out.tokens.push_back(t);
            continue;
        }
        return DXFILEERR_PARSEERROR;
    }
    return DXFILE_OK;
}
