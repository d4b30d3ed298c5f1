/*
 * Checks that render and texture stage states changed between BeginStateRecording and
 * EndStateRecording get their old values back. The first change of a state through app.device
 * reads its old value from the real device and links the state into a list; later changes add
 * nothing. The end walks the list from the newest entry and writes straight to the real device.
 * The guard classes do the same for one value and one scope. StateDevice keeps the tables and the
 * log of sets that the tests compare.
 */
#include "RecordingApp.h"
#include <testing/FakeWin32.h>
#include <testing/MockDirectX.h>

#include <framework/CRenderStateGuard.h>
#include <framework/CTextureGuard.h>
#include <framework/CTextureStageStateGuard.h>

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace {

using testing::_;
using testing::Invoke;

constexpr auto A = D3DRENDERSTATE_ZENABLE;
constexpr auto B = D3DRENDERSTATE_ALPHABLENDENABLE;
constexpr auto C = D3DRENDERSTATE_CULLMODE;

// A real device reduced to its states: gets and sets work on tables, and every set is logged.
class StateDevice : public testing::NiceMock<MockDevice3> {
public:
    // Reading a state that was never set creates an entry with value 0, as std::map does.
    std::map<DWORD, DWORD> renderStates;
    std::map<std::pair<DWORD, DWORD>, DWORD> stageStates;
    std::map<DWORD, LPDIRECT3DTEXTURE2> textures;
    // Filled by the default action only: a set that a test answers with its own action appears
    // neither here nor in the table.
    std::vector<std::pair<DWORD, DWORD>> renderSets;
    // Counts reads of render states, not of stage states or textures.
    int gets = 0;

    StateDevice()
    {
        ON_CALL(*this, GetRenderState(_, _)).WillByDefault(Invoke([this](D3DRENDERSTATETYPE s, LPDWORD v) {
            ++gets;
            *v = renderStates[s];
            return HRESULT(0);
        }));
        ON_CALL(*this, SetRenderState(_, _)).WillByDefault(Invoke([this](D3DRENDERSTATETYPE s, DWORD v) {
            renderStates[s] = v;
            renderSets.emplace_back(s, v);
            return HRESULT(0);
        }));
        ON_CALL(*this, GetTextureStageState(_, _, _))
            .WillByDefault(Invoke([this](DWORD stage, D3DTEXTURESTAGESTATETYPE t, LPDWORD v) {
                *v = stageStates[{stage, t}];
                return HRESULT(0);
            }));
        ON_CALL(*this, SetTextureStageState(_, _, _))
            .WillByDefault(Invoke([this](DWORD stage, D3DTEXTURESTAGESTATETYPE t, DWORD v) {
                stageStates[{stage, t}] = v;
                return HRESULT(0);
            }));
        ON_CALL(*this, GetTexture(_, _)).WillByDefault(Invoke([this](DWORD stage, LPDIRECT3DTEXTURE2* out) {
            // As on the platform, the caller gets a reference of its own.
            *out = textures[stage];
            if (*out)
                (*out)->AddRef();
            return HRESULT(0);
        }));
        ON_CALL(*this, SetTexture(_, _)).WillByDefault(Invoke([this](DWORD stage, LPDIRECT3DTEXTURE2 t) {
            // Stores the pointer without a reference, so the counts expected of a texture come
            // from GetTexture and the guard alone.
            textures[stage] = t;
            return HRESULT(0);
        }));
    }
};

class StateRecording : public testing::Test {
protected:
    void SetUp() override
    {
        fakewin32::Reset();
        app.realDevice = &device;
        app.directDraw4 = &directDraw4;
        // The starting values differ from the small numbers the tests set, so a restored value is
        // easy to tell from a drawn one.
        device.renderStates = {{A, 10}, {B, 20}, {C, 30}};
    }

    // The sets that restoring made, after the drawing step's own.
    std::vector<std::pair<DWORD, DWORD>> SetsFrom(std::size_t first)
    {
        // first is the number of sets the test made itself and must not exceed the number logged.
        return {device.renderSets.begin() + static_cast<std::ptrdiff_t>(first), device.renderSets.end()};
    }

    testing::NiceMock<MockDirectDraw4> directDraw4;
    StateDevice device;
    RecordingApp app;
};

TEST_F(StateRecording, OnlyTheValueBeforeTheFirstChangeIsRestored)
{
    app.BeginStateRecording();
    app.device->SetRenderState(A, 1);
    app.device->SetRenderState(A, 2);
    // Setting the original value again does not remove the entry: the end still writes 10, as the
    // fourth set.
    app.device->SetRenderState(A, 10);
    app.EndStateRecording();
    EXPECT_EQ(device.renderStates[A], 10u);
    // The old value is read at the first change only; reading again at the second would have saved
    // 1 instead of 10.
    EXPECT_EQ(device.gets, 1);
    const std::vector<std::pair<DWORD, DWORD>> restored{{A, 10}};
    EXPECT_EQ(SetsFrom(3), restored);
}

TEST_F(StateRecording, StatesAreRestoredNewestFirst)
{
    app.BeginStateRecording();
    app.device->SetRenderState(A, 1);
    app.device->SetRenderState(B, 2);
    app.device->SetRenderState(C, 3);
    app.EndStateRecording();
    const std::vector<std::pair<DWORD, DWORD>> restored{{C, 30}, {B, 20}, {A, 10}};
    EXPECT_EQ(SetsFrom(3), restored);
}

TEST_F(StateRecording, RecordingDoesNotNest)
{
    app.BeginStateRecording();
    // The second begin adds no level, so a single end closes the recording.
    app.BeginStateRecording();
    app.device->SetRenderState(A, 1);
    app.EndStateRecording();
    EXPECT_EQ(device.renderStates[A], 10u);
    // Made after the recording has closed, so the extra end below finds nothing to undo and B
    // keeps 2.
    app.device->SetRenderState(B, 2);
    app.EndStateRecording();
    EXPECT_EQ(device.renderStates[B], 2u);
}

TEST_F(StateRecording, EndWithoutBeginDoesNothing)
{
    app.EndStateRecording();
    app.device->SetRenderState(A, 1);
    app.EndStateRecording();
    EXPECT_EQ(device.renderStates[A], 1u);
    // Outside a recording the wrapper does not read old values at all.
    EXPECT_EQ(device.gets, 0);
}

TEST_F(StateRecording, EveryEndClearsTheMarksSoTheNextRecordingStartsEmpty)
{
    app.BeginStateRecording();
    app.device->SetRenderState(A, 1);
    app.device->SetRenderState(B, 2);
    app.EndStateRecording();
    // Changed behind the wrapper's back. The next recording must read 11 afresh; a mark left over
    // from the first one would bring back 10.
    device.renderStates[A] = 11;
    app.BeginStateRecording();
    app.device->SetRenderState(A, 3);
    app.EndStateRecording();
    EXPECT_EQ(device.renderStates[A], 11u);
    EXPECT_EQ(device.renderStates[B], 20u);
    // The second end restored A alone.
    EXPECT_EQ(device.renderSets.back(), std::make_pair(DWORD(A), DWORD(11)));
    // The last two sets are A to 3 and A to 11, so no write for B came between them.
    EXPECT_EQ(device.renderSets[device.renderSets.size() - 2], std::make_pair(DWORD(A), DWORD(3)));
}

TEST_F(StateRecording, TextureStageStatesAreRecordedPerStageAndRestoredNewestFirst)
{
    device.stageStates[{0, D3DTSS_COLOROP}] = D3DTOP_MODULATE;
    device.stageStates[{1, D3DTSS_COLOROP}] = D3DTOP_DISABLE;
    app.BeginStateRecording();
    app.device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    app.device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
    // Stage 0 is already recorded and keeps its first place, so the list runs 0, 1 and is restored
    // as 1, 0.
    app.device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_ADD);
    std::vector<DWORD> restoredStages;
    // Placed after the drawing sets so that it catches the restoring ones alone. It replaces the
    // default action and so has to update the table itself.
    EXPECT_CALL(device, SetTextureStageState(_, D3DTSS_COLOROP, _))
        .WillRepeatedly(Invoke([&](DWORD stage, D3DTEXTURESTAGESTATETYPE t, DWORD v) {
            restoredStages.push_back(stage);
            device.stageStates[{stage, t}] = v;
            return HRESULT(0);
        }));
    app.EndStateRecording();
    EXPECT_EQ(restoredStages, (std::vector<DWORD>{1, 0}));
    EXPECT_EQ((device.stageStates[{0, D3DTSS_COLOROP}]), DWORD(D3DTOP_MODULATE));
    EXPECT_EQ((device.stageStates[{1, D3DTSS_COLOROP}]), DWORD(D3DTOP_DISABLE));
}

TEST_F(StateRecording, StatesOutsideTheTablesAreForwardedWithoutRecording)
{
    app.BeginStateRecording();
    EXPECT_CALL(device, GetTextureStageState(_, _, _)).Times(0);
    // Exactly one call each: the set is passed on, and the end does not write it a second time.
    EXPECT_CALL(device, SetTextureStageState(8, D3DTSS_COLOROP, 1u)).Times(1);
    EXPECT_CALL(device, SetTextureStageState(0, static_cast<D3DTEXTURESTAGESTATETYPE>(100), 1u)).Times(1);
    app.device->SetTextureStageState(8, D3DTSS_COLOROP, 1);
    app.device->SetTextureStageState(0, static_cast<D3DTEXTURESTAGESTATETYPE>(100), 1);
    app.device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(256), 1);
    app.EndStateRecording();
    EXPECT_EQ(device.gets, 0);
}

TEST_F(StateRecording, FailedSetStaysMarkedAndIsRestored)
{
    // Lets other sets through to the tables. It has to come first, as the newer expectation below
    // is tried before it.
    EXPECT_CALL(device, SetRenderState(_, _)).Times(testing::AnyNumber());
    // Answers repeatedly because the wrapper tries the rejected set again after its recovery.
    EXPECT_CALL(device, SetRenderState(A, 5)).WillRepeatedly(testing::Return(E_INVALIDARG));
    app.BeginStateRecording();
    app.device->SetRenderState(A, 5);
    app.EndStateRecording();
    // The rejected value never reached the log, so this last entry is the write of the end. The
    // old value was recorded before the set was tried.
    EXPECT_EQ(device.renderSets.back(), std::make_pair(DWORD(A), DWORD(10)));
}

TEST_F(StateRecording, RestoringBypassesTheRecovery)
{
    app.BeginStateRecording();
    app.device->SetRenderState(A, 1);
    // Sent through app.device, this failure would run the hook and a retry. WillOnce allows a
    // single attempt.
    EXPECT_CALL(device, SetRenderState(A, 10)).WillOnce(testing::Return(DDERR_SURFACELOST));
    app.EndStateRecording();
    EXPECT_EQ(app.Count("RestoreDeviceObjects"), 0);
}

TEST_F(StateRecording, GuardInsideARecordingLeavesTheGuardedValueAndOneEntry)
{
    app.BeginStateRecording();
    {
        // The guard sets A back to 10 through the wrapper while recording is on. A is already
        // marked by then, so this counts as a further change and not as a new entry.
        CRenderStateGuard guard(app.device, A);
        app.device->SetRenderState(A, 1);
    }
    EXPECT_EQ(device.renderStates[A], 10u);
    app.EndStateRecording();
    EXPECT_EQ(device.renderStates[A], 10u);
    // The guard's get, and the one get of the first change.
    EXPECT_EQ(device.gets, 2);
    // The end leaves the links readable: A is the head, and -1 closes the list behind it. A second
    // entry would show up as another link.
    EXPECT_EQ(app.renderStateHead, static_cast<std::int32_t>(A));
    EXPECT_EQ(app.renderStateNext[A], -1);
}

TEST_F(StateRecording, GuardsMadeOneAfterAnotherSetBackInReverseOrder)
{
    {
        // C++ destroys locals in reverse order, so second writes B back before first writes A. No
        // recording is active here.
        CRenderStateGuard first(app.device, A);
        CRenderStateGuard second(app.device, B);
        app.device->SetRenderState(A, 1);
        app.device->SetRenderState(B, 2);
    }
    const std::vector<std::pair<DWORD, DWORD>> restored{{B, 20}, {A, 10}};
    EXPECT_EQ(SetsFrom(2), restored);
}

TEST_F(StateRecording, StageStateAndTextureGuardsSetTheirValueBack)
{
    testing::NiceMock<MockTexture2> texture;
    // The single reference is taken when the guard asks for the current texture.
    EXPECT_CALL(texture, AddRef()).WillOnce(testing::Return(2));
    device.textures[2] = &texture;
    device.stageStates[{1, D3DTSS_ALPHAOP}] = D3DTOP_SELECTARG2;
    {
        CTextureGuard textureGuard(app.device, 2);
        CTextureStageStateGuard stateGuard(app.device, 1, D3DTSS_ALPHAOP);
        app.device->SetTexture(2, nullptr);
        app.device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        // The reference that GetTexture handed out goes back once the texture is set again.
        EXPECT_CALL(texture, Release()).WillOnce(testing::Return(1));
    }
    EXPECT_EQ(device.textures[2], &texture);
    EXPECT_EQ((device.stageStates[{1, D3DTSS_ALPHAOP}]), DWORD(D3DTOP_SELECTARG2));
}

TEST_F(StateRecording, TextureGuardOfAnEmptyStageReleasesNothing)
{
    {
        CTextureGuard guard(app.device, 3);
        // The null texture is still set back once, but there is no object to release, so the guard
        // has to test the pointer first.
        EXPECT_CALL(device, SetTexture(3, nullptr));
    }
}

} // namespace
