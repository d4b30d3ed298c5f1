/*
 * Keeps movable memory blocks in one process-wide map and hands out numeric keys as their handles.
 * One mutex guards the map and the lock counts. CopyFromBlock copies while holding it, but a
 * pointer from GlobalLock is used after it is released, so the caller must not free the block
 * until done with the pointer.
 */
#include "global_memory.h"

#include <platform/ole.h>
#include <platform/win32.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace oleimage {
namespace {

struct Block {
    std::vector<BYTE> bytes;
    int locks = 0;
};

std::mutex blockLock;
std::map<HGLOBAL, std::unique_ptr<Block>> blocks;
// Starts above zero, so no handle looks null, and moves on by 8 per block without reusing freed
// numbers; a stale handle finds nothing.
std::uintptr_t nextBlock = 0x6B000;

// Call with blockLock held, and use the result only while holding it, since GlobalFree may erase
// the block afterwards.
Block* Find(HGLOBAL handle)
{
    auto it = blocks.find(handle);
    return it == blocks.end() ? nullptr : it->second.get();
}

// The block, or null with ERROR_INVALID_HANDLE.
Block* FindOrFail(HGLOBAL handle)
{
    Block* block = Find(handle);
    if (!block)
        SetLastError(ERROR_INVALID_HANDLE);
    return block;
}

} // namespace

SIZE_T CopyFromBlock(HGLOBAL handle, SIZE_T offset, void* buffer, SIZE_T bytes)
{
    std::lock_guard guard(blockLock);
    Block* block = Find(handle);
    // Checked before the subtraction below, which would otherwise wrap. In a 10-byte block, asking
    // for 5 bytes at offset 8 copies 2.
    if (!block || offset >= block->bytes.size())
        return 0;
    const SIZE_T count = std::min(bytes, block->bytes.size() - offset);
    std::memcpy(buffer, block->bytes.data() + offset, count);
    return count;
}

} // namespace oleimage

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes)
{
    if (flags != GMEM_MOVEABLE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto block = std::make_unique<oleimage::Block>();
    try {
        block->bytes.resize(bytes);
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    std::lock_guard guard(oleimage::blockLock);
    auto handle = reinterpret_cast<HGLOBAL>(oleimage::nextBlock);
    oleimage::nextBlock += 8;
    oleimage::blocks[handle] = std::move(block);
    return handle;
}

LPVOID GlobalLock(HGLOBAL handle)
{
    std::lock_guard guard(oleimage::blockLock);
    oleimage::Block* block = oleimage::FindOrFail(handle);
    if (!block)
        return nullptr;
    // A block of no bytes is a discarded one: it has nothing to lock.
    if (block->bytes.empty()) {
        SetLastError(ERROR_DISCARDED);
        return nullptr;
    }
    ++block->locks;
    return block->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL handle)
{
    std::lock_guard guard(oleimage::blockLock);
    oleimage::Block* block = oleimage::FindOrFail(handle);
    if (!block)
        return FALSE;
    if (block->locks == 0) {
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    if (--block->locks > 0)
        return TRUE;
    // FALSE also means the last lock is gone; the cleared error marks that as success. After two
    // locks, unlocking gives TRUE, then FALSE with ERROR_SUCCESS, then FALSE with
    // ERROR_NOT_LOCKED.
    SetLastError(ERROR_SUCCESS);
    return FALSE;
}

SIZE_T GlobalSize(HGLOBAL handle)
{
    std::lock_guard guard(oleimage::blockLock);
    oleimage::Block* block = oleimage::Find(handle);
    return block ? block->bytes.size() : 0;
}

HGLOBAL GlobalFree(HGLOBAL handle)
{
    std::lock_guard guard(oleimage::blockLock);
    // Erasing destroys the bytes whatever the lock count. Success returns null, failure the handle
    // itself.
    if (oleimage::blocks.erase(handle) == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return handle;
    }
    return nullptr;
}
