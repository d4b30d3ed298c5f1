// Reads a whole .X file: the header, the decompression, the tokens, then its template
// declarations (added to templates as they come) and its data objects.
#pragma once

#include "XDocument.h"
#include "XTemplate.h"

#include <platform/win32_types.h>

#include <string>

// Header errors (DXFILEERR_BADFILETYPE, BADFILEVERSION, BADFILEFLOATSIZE, BADFILE for damaged
// compressed data) are returned, with nothing read. Otherwise the file is read up to its end or
// its first damaged object: the objects before it stay in doc, its error goes to doc.error, and
// the result is 0.
HRESULT ReadXFile(const void* data, std::size_t size, XTemplateSet& templates, XDocument& doc);
