// The MSZIP compression of compressed .X files: after the 16-byte header, the whole file's
// size as a DWORD, then blocks of {WORD uncompressed size, WORD compressed size, "CK", deflate
// data}, each block inflated with the previous block's output as its dictionary.
#pragma once

#include <platform/win32_types.h>

#include <string>
#include <string_view>

// afterHeader: the bytes that follow the 16-byte header. out: the decompressed body (without
// the header). DXFILEERR_BADFILE for damaged or truncated data.
HRESULT InflateMszipX(std::string_view afterHeader, std::string& out);
