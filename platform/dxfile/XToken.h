// The token stream that both .X encodings are read into, so that one parser serves text and
// binary files alike. Binary integer and float lists become one token per value.
#pragma once

#include "XTemplate.h"

#include <platform/win32_types.h>

#include <string_view>
#include <vector>

enum class XTok : BYTE {
    End,
    Bad, // bytes that formed no token: reading stops with DXFILEERR_PARSEERROR here
    Name,
    String,
    Integer,
    Float,
    Guid,
    OBrace,
    CBrace,
    OParen,
    CParen,
    OBracket,
    CBracket,
    Dot,
    Comma,
    Semicolon,
    Template,
    Array,
    Type, // a primitive type keyword; the type is in XToken::prim
};

struct XToken {
    XTok kind = XTok::End;
    XPrim prim = XPrim::None;
    DWORD integer = 0; // Integer; for Guid the index into XTokenList::guids
    double number = 0; // Float
    std::string_view text; // Name and String: views into the (decoded) file bytes
};

struct XTokenList {
    std::vector<XToken> tokens; // ends with an End token once the file is read
    std::vector<GUID> guids;
};

// Both return DXFILEERR_PARSEERROR for bytes that form no token, with the tokens before them in
// out (not yet ended). floatBytes is 4 or 8.
HRESULT LexTextX(std::string_view body, XTokenList& out);
HRESULT LexBinaryX(std::string_view body, unsigned floatBytes, XTokenList& out);

// "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX"
bool ParseGuidText(std::string_view text, GUID& out);
