#include "fault_hook.h"

#include <atomic>

namespace dsound {

namespace {
// Read from the audio thread, set from the test's thread.
std::atomic<HRESULT> g_faults[4] = {DS_OK, DS_OK, DS_OK, DS_OK};
} // namespace

HRESULT InjectedFault(DSoundTestCall call) { return g_faults[int(call)].load(); }

} // namespace dsound

void DSoundTestFail(DSoundTestCall call, HRESULT result) { dsound::g_faults[int(call)].store(result); }
