/*
 * Turns the body of a binary .X file into the token list that the parser works on. LexBinaryX
 * reads a WORD token number and then the payload that number calls for, through Reader, which
 * tracks the position and the bytes left. Numbers without payload are mapped by Simple. Names and
 * strings are views into the body, so the body must outlive the tokens; GUIDs go to a side table
 * and their tokens carry the index. On an error the tokens already stored stay in out, and
 * ReadXFile still parses them.
 */
#include "XToken.h"

#include <platform/dxfile.h>

#include <cstring>

namespace {

// Token numbers of the binary encoding.
enum : WORD {
    kName = 1,
    kString = 2,
    kInteger = 3,
    kGuid = 5,
    kIntegerList = 6,
    kFloatList = 7,
    kOBrace = 10,
    kCBrace = 11,
    kOParen = 12,
    kCParen = 13,
    kOBracket = 14,
    kCBracket = 15,
    kOAngle = 16,
    kCAngle = 17,
    kDot = 18,
    kComma = 19,
    kSemicolon = 20,
    kTemplate = 31,
    kWord = 40,
    kDword = 41,
    kFloat = 42,
    kDouble = 43,
    kChar = 44,
    kUchar = 45,
    kSword = 46,
    kSdword = 47,
    kVoid = 48,
    kLpstr = 49,
    kUnicode = 50,
    kCstring = 51,
    kArray = 52,
};

class Reader {
public:
    explicit Reader(std::string_view body) : s_(body) {}
    // The subtraction cannot wrap while pos_ stays at or below the size. Written as pos_ + bytes,
    // a huge count from the file could wrap and pass the test.
    bool Left(std::size_t bytes) const { return s_.size() - pos_ >= bytes; }
    bool AtEnd() const { return pos_ >= s_.size(); }
    template <class T>
    bool Read(T& v)
    {
        if (!Left(sizeof(T)))
            return false;
        // Copied with memcpy because a value can start at an odd offset, for example after a name
        // of 3 characters.
        std::memcpy(&v, s_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return true;
    }
    bool Text(DWORD count, std::string_view& v)
    {
        if (!Left(count))
            return false;
        v = s_.substr(pos_, count);
        pos_ += count;
        return true;
    }
    bool PeekWord(WORD& v) const
    {
        if (!Left(2))
            return false;
        std::memcpy(&v, s_.data() + pos_, 2);
        return true;
    }
    // Checks nothing itself: call it only after PeekWord has shown that the bytes exist, or the
    // subtraction in Left breaks.
    void Skip(std::size_t bytes) { pos_ += bytes; }

private:
    std::string_view s_;
    std::size_t pos_ = 0;
};

// Returns false for an unknown number, which ends the lex with a parse error. The three string
// types fold into one XPrim, so the parser stores them alike.
bool Simple(WORD token, XTok& kind, XPrim& prim)
{
    prim = XPrim::None;
    switch (token) {
    case kOBrace: kind = XTok::OBrace; return true;
    case kCBrace: kind = XTok::CBrace; return true;
    case kOParen: kind = XTok::OParen; return true;
    case kCParen: kind = XTok::CParen; return true;
    case kOBracket: kind = XTok::OBracket; return true;
    case kCBracket: kind = XTok::CBracket; return true;
    case kDot: kind = XTok::Dot; return true;
    case kComma: kind = XTok::Comma; return true;
    case kSemicolon: kind = XTok::Semicolon; return true;
    case kTemplate: kind = XTok::Template; return true;
    case kArray: kind = XTok::Array; return true;
    default: break;
    }
    kind = XTok::Type;
    switch (token) {
    case kWord: prim = XPrim::Word; return true;
    case kDword: prim = XPrim::Dword; return true;
    case kFloat: prim = XPrim::Float; return true;
    case kDouble: prim = XPrim::Double; return true;
    case kChar: prim = XPrim::Char; return true;
    case kUchar: prim = XPrim::Uchar; return true;
    case kSword: prim = XPrim::Sword; return true;
    case kSdword: prim = XPrim::Sdword; return true;
    case kLpstr:
    case kUnicode:
    case kCstring: prim = XPrim::String; return true;
    default: return false;
    }
}

} // namespace

HRESULT LexBinaryX(std::string_view body, unsigned floatBytes, XTokenList& out)
{
    Reader r(body);
    while (!r.AtEnd()) {
        WORD token = 0;
        if (!r.Read(token))
            return DXFILEERR_PARSEERROR;
        XToken t;
        switch (token) {
        case kName:
        case kString: {
            DWORD count = 0;
            if (!r.Read(count) || !r.Text(count, t.text))
                return DXFILEERR_PARSEERROR;
            t.kind = token == kName ? XTok::Name : XTok::String;
            out.tokens.push_back(t);
            if (token == kString) {
                // The terminator is written as a token word; some writers widen it to a DWORD,
                // whose high word (zero) is no token and is dropped here.
                WORD term = 0;
                // Peeks first, so that a word that is no separator stays for the main loop. With
                // the bytes 14 00 00 00 after the text, 0x14 is 20, a semicolon, and the zero word
                // after it is skipped too; left in place, it would fail as an unknown token 0.
                if (r.PeekWord(term) && (term == kComma || term == kSemicolon)) {
                    r.Skip(2);
                    XToken sep;
                    sep.kind = term == kComma ? XTok::Comma : XTok::Semicolon;
                    out.tokens.push_back(sep);
                    WORD high = 1;
                    if (r.PeekWord(high) && high == 0)
                        r.Skip(2);
                }
            }
            break;
        }
        case kInteger:
            if (!r.Read(t.integer))
                return DXFILEERR_PARSEERROR;
            t.kind = XTok::Integer;
            // Filled in as well so that the parser can take an integer token for a float member.
            t.number = t.integer;
            out.tokens.push_back(t);
            break;
        case kGuid: {
            GUID g{};
            if (!r.Read(g.Data1) || !r.Read(g.Data2) || !r.Read(g.Data3) || !r.Read(g.Data4))
                return DXFILEERR_PARSEERROR;
            t.kind = XTok::Guid;
            t.integer = static_cast<DWORD>(out.guids.size());
            out.guids.push_back(g);
            out.tokens.push_back(t);
            break;
        }
        case kIntegerList: {
            DWORD count = 0;
            // The whole list is checked once, so the reads in the loop cannot fail. The count is
            // widened before it is multiplied: as a DWORD, 0x40000000 * 4 would wrap to 0 and
            // pass.
            if (!r.Read(count) || !r.Left(std::size_t{count} * 4))
                return DXFILEERR_PARSEERROR;
            t.kind = XTok::Integer;
            for (DWORD k = 0; k < count; ++k) {
                r.Read(t.integer);
                t.number = t.integer;
                out.tokens.push_back(t);
            }
            break;
        }
        case kFloatList: {
            DWORD count = 0;
            if (!r.Read(count) || !r.Left(std::size_t{count} * floatBytes))
                return DXFILEERR_PARSEERROR;
            t.kind = XTok::Float;
            for (DWORD k = 0; k < count; ++k) {
                if (floatBytes == 8) {
                    r.Read(t.number);
                } else {
                    // Goes through a float so that the value is converted; reading 4 bytes
                    // straight into t.number would not give the same number.
                    float f = 0;
                    r.Read(f);
                    t.number = f;
                }
                out.tokens.push_back(t);
            }
            break;
        }
        case kOAngle:
        case kCAngle:
        case kVoid:
            break; // grammar tokens that carry nothing the parser needs
        default:
            if (!Simple(token, t.kind, t.prim))
                return DXFILEERR_PARSEERROR;
            out.tokens.push_back(t);
            break;
        }
    }
    return DXFILE_OK;
}
