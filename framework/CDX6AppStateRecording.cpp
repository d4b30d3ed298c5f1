// Putting back the states that a drawing step changed through the device wrapper. The wrapper's
// SetRenderState and SetTextureStageState save each state's old value on its first change;
// restoring walks those saves newest first, straight on the real device, so nothing is recorded
// or recovered while the old values go back.
#include <framework/CDX6App.h>

// Recording does not nest: a Begin while recording keeps the list that is being built.
void CDX6App::BeginStateRecording()
{
    if (!recordingRenderStates) {
        renderStateHead = -1;
        recordingRenderStates = true;
    }
    if (!recordingStageStates) {
        stageStateHead = {-1, -1};
        recordingStageStates = true;
    }
}

void CDX6App::EndStateRecording()
{
    RestoreRenderStates();
    RestoreTextureStageStates();
}

void CDX6App::RestoreRenderStates()
{
    if (!recordingRenderStates)
        return;
    for (std::int32_t state = renderStateHead; state >= 0; state = renderStateNext[state]) {
        realDevice->SetRenderState(static_cast<D3DRENDERSTATETYPE>(state), renderStateSaved[state]);
        renderStateMarked[state] = false;
    }
    recordingRenderStates = false;
}

void CDX6App::RestoreTextureStageStates()
{
    if (!recordingStageStates)
        return;
    for (StageStateLink entry = stageStateHead; entry.stage >= 0;
         entry = stageStateNext[entry.stage][entry.type]) {
        realDevice->SetTextureStageState(static_cast<DWORD>(entry.stage),
                                         static_cast<D3DTEXTURESTAGESTATETYPE>(entry.type),
                                         stageStateSaved[entry.stage][entry.type]);
        stageStateMarked[entry.stage][entry.type] = 0;
    }
    recordingStageStates = false;
}
