// Reading a block behind an HGLOBAL handle without locking it, for the stream over it.
#pragma once

#include <platform/win32_types.h>

namespace oleimage {

// Copies up to bytes bytes from offset of the block into buffer; how many were copied (0 for a
// handle that names no block).
SIZE_T CopyFromBlock(HGLOBAL block, SIZE_T offset, void* buffer, SIZE_T bytes);

} // namespace oleimage
