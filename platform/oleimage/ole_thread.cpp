#include "ole_thread.h"

#include <platform/ole.h>
#include <platform/win32.h>

namespace oleimage {
namespace {

// OleInitialize calls on this thread not yet matched by OleUninitialize.
thread_local int startCount = 0;

} // namespace

bool OleStartedOnThisThread() { return startCount > 0; }

} // namespace oleimage

HRESULT OleInitialize(LPVOID reserved)
{
    if (reserved != nullptr)
        return E_INVALIDARG;
    return oleimage::startCount++ == 0 ? S_OK : S_FALSE;
}

void OleUninitialize()
{
    if (oleimage::startCount > 0)
        --oleimage::startCount;
}
