/*
 * Sends device and Direct3D calls through the framework's wrappers and checks what reaches the
 * mocks behind them and what comes back. A failing device call is expected to run
 * RestoreAllSurfaces, then the RestoreDeviceObjects hook, and then to be repeated once. Reference
 * counting and QueryInterface go straight through. The mocks and the application share app.log, so
 * an empty log proves that no recovery ran. The Direct3D wrapper forwards results as they are and
 * puts a wrapper of its own around materials.
 */
#include "RecordingApp.h"
#include <testing/FakeWin32.h>
#include <testing/MockDirectX.h>

#include <framework/CDX6AppDirect3D3.h>

#include <gtest/gtest.h>

namespace {

using testing::_;
using testing::Invoke;
using testing::Return;

// The application object with a device: its real device and DirectDraw are mocks, and the
// restoring of surfaces lands in the same log as the hooks.
class DeviceWrapper : public testing::Test {
protected:
    void SetUp() override
    {
        fakewin32::Reset();
        // Run is not called in this fixture, so the pointers it would need are set by hand.
        app.directDraw4 = &directDraw4;
        app.realDevice = &device;
        ON_CALL(directDraw4, RestoreAllSurfaces()).WillByDefault(Invoke([this] {
            app.log.push_back("RestoreAllSurfaces");
            return HRESULT(0);
        }));
    }

    // Declared before app and therefore destroyed after it, since app holds plain pointers to both
    // mocks.
    testing::NiceMock<MockDirectDraw4> directDraw4;
    testing::NiceMock<MockDevice3> device;
    RecordingApp app;
};

TEST_F(DeviceWrapper, PositiveSuccessCodeReachesTheCallerAsZero)
{
    // A positive HRESULT is a success, so there is no recovery, but the 1 is flattened to 0.
    EXPECT_CALL(device, BeginScene()).WillOnce(Return(1));
    EXPECT_EQ(app.device->BeginScene(), 0);
    EXPECT_TRUE(app.log.empty());
}

TEST_F(DeviceWrapper, RejectedCallRecoversAndIsRetriedOnceWithTheSameArguments)
{
    float vertices[12]{};
    // The two draw expectations are identical, and gmock tries the newest first. The sequence
    // keeps the second one out of reach until the restore has happened, so the first draw gets
    // E_INVALIDARG and the retry gets D3DERR_INBEGIN.
    testing::InSequence order;
    EXPECT_CALL(device, DrawPrimitive(D3DPT_TRIANGLESTRIP, 7u, vertices, 4u, 9u)).WillOnce(Return(E_INVALIDARG));
    // This replaces the logging default. Even a failed surface restore does not stop the hook or
    // the retry.
    EXPECT_CALL(directDraw4, RestoreAllSurfaces()).WillOnce(Return(DDERR_GENERIC));
    EXPECT_CALL(device, DrawPrimitive(D3DPT_TRIANGLESTRIP, 7u, vertices, 4u, 9u)).WillOnce(Return(D3DERR_INBEGIN));
    app.clockStarted = true;
    EXPECT_EQ(app.device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 7, vertices, 4, 9), D3DERR_INBEGIN);
    EXPECT_EQ(app.Count("RestoreDeviceObjects"), 1);
    // Recovery stops the clock, so the time it took is not counted as frame time.
    EXPECT_FALSE(app.clockStarted);
}

TEST_F(DeviceWrapper, RetrySuccessCodeIsPassedOnUnchanged)
{
    // The first result triggers recovery and the second comes from the retry. Unlike a first-try
    // success, the retry's 2 is not turned into 0.
    EXPECT_CALL(device, EndScene()).WillOnce(Return(DDERR_SURFACELOST)).WillOnce(Return(2));
    EXPECT_EQ(app.device->EndScene(), 2);
}

TEST_F(DeviceWrapper, FailedRecoveryReturnsTheHookCodeWithoutRetrying)
{
    app.restoreDeviceObjectsResult = DDERR_OUTOFMEMORY;
    app.clockStarted = true;
    // WillOnce also proves the missing retry: a second SetTexture would exceed the expectation and
    // fail the test.
    EXPECT_CALL(device, SetTexture(0, nullptr)).WillOnce(Return(DDERR_SURFACELOST));
    EXPECT_EQ(app.device->SetTexture(0, nullptr), DDERR_OUTOFMEMORY);
    EXPECT_FALSE(app.clockStarted);
}

TEST_F(DeviceWrapper, GettersRecoverLikeSetters)
{
    DWORD value = 0;
    // Both attempts must get the caller's own pointer, because only the retry writes the value.
    EXPECT_CALL(device, GetRenderState(D3DRENDERSTATE_ZENABLE, &value))
        .WillOnce(Return(DDERR_SURFACELOST))
        .WillOnce(Invoke([](D3DRENDERSTATETYPE, LPDWORD out) {
            *out = 1;
            return HRESULT(0);
        }));
    EXPECT_EQ(app.device->GetRenderState(D3DRENDERSTATE_ZENABLE, &value), 0);
    EXPECT_EQ(value, 1u);
    const std::vector<std::string> expected{"RestoreAllSurfaces", "RestoreDeviceObjects"};
    EXPECT_EQ(app.log, expected);
}

TEST_F(DeviceWrapper, ReferenceCountsAndQueriesBelongToTheRealDeviceWithoutRecovery)
{
    void* object = nullptr;
    // E_NOINTERFACE is a failure code too, yet it must not start recovery.
    EXPECT_CALL(device, QueryInterface(_, &object)).WillOnce(Return(E_NOINTERFACE));
    EXPECT_CALL(device, AddRef()).WillOnce(Return(5));
    EXPECT_CALL(device, Release()).WillOnce(Return(4));
    EXPECT_EQ(app.device->QueryInterface(IID_IDirect3DDevice3, &object), E_NOINTERFACE);
    EXPECT_EQ(app.device->AddRef(), 5u);
    EXPECT_EQ(app.device->Release(), 4u);
    EXPECT_TRUE(app.log.empty());
}

TEST_F(DeviceWrapper, ADeviceThatStaysBrokenRecoversAtEveryCall)
{
    // No failure is remembered between calls: three calls give three recoveries, and the retry's
    // failure inside a call does not start another.
    EXPECT_CALL(device, ValidateDevice(_)).WillRepeatedly(Return(D3DERR_TOOMANYOPERATIONS));
    DWORD passes = 0;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(app.device->ValidateDevice(&passes), D3DERR_TOOMANYOPERATIONS);
    EXPECT_EQ(app.Count("RestoreDeviceObjects"), 3);
}

TEST(Direct3DWrapper, ReleaseEndsTheWrapperAndPassesTheRealCountOn)
{
    testing::NiceMock<MockDirect3D3> real;
    IDirect3D3* wrapper = new CDX6AppDirect3D3(&real);
    EXPECT_CALL(real, Release()).WillOnce(Return(2));
    // The wrapper is not deleted here and not touched again: Release is its end even though the
    // real object still reports 2 references.
    EXPECT_EQ(wrapper->Release(), 2u);
}

TEST(Direct3DWrapper, CallsGoToTheRealObjectUnchanged)
{
    testing::NiceMock<MockDirect3D3> real;
    auto* wrapper = new CDX6AppDirect3D3(&real);
    LPDIRECT3DVIEWPORT3 viewport = nullptr;
    EXPECT_CALL(real, CreateViewport(&viewport, nullptr)).WillOnce(Return(DDERR_OUTOFMEMORY));
    EXPECT_EQ(wrapper->CreateViewport(&viewport, nullptr), DDERR_OUTOFMEMORY);
    wrapper->Release();
}

TEST(Direct3DWrapper, MaterialsComeWrappedAndTheirHandleIsAskedOfTheRealDevice)
{
    testing::NiceMock<MockDirect3D3> real;
    testing::NiceMock<MockMaterial3> material;
    testing::NiceMock<MockDevice3> device;
    RecordingApp app;
    app.realDevice = &device;
    auto* wrapper = new CDX6AppDirect3D3(&real);
    EXPECT_CALL(real, CreateMaterial(_, nullptr)).WillOnce(Invoke([&](LPDIRECT3DMATERIAL3* out, IUnknown*) {
        *out = &material;
        return HRESULT(0);
    }));
    LPDIRECT3DMATERIAL3 made = nullptr;
    ASSERT_EQ(wrapper->CreateMaterial(&made, nullptr), 0);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, &material);

    D3DMATERIALHANDLE handle = 0;
    // The caller passes the application as the device, but the real material must see the real
    // device, so the wrapper has to swap the pointer on the way.
    EXPECT_CALL(material, GetHandle(&device, &handle)).WillOnce(Return(0));
    EXPECT_EQ(made->GetHandle(&app, &handle), 0);
    EXPECT_CALL(material, Release()).WillOnce(Return(0));
    made->Release();
    wrapper->Release();
}

TEST(Direct3DWrapper, FailedMaterialCreationStoresNull)
{
    testing::NiceMock<MockDirect3D3> real;
    auto* wrapper = new CDX6AppDirect3D3(&real);
    EXPECT_CALL(real, CreateMaterial(_, nullptr)).WillOnce(Return(DDERR_OUTOFMEMORY));
    // A non-null marker that is never dereferenced. It tells a stored null apart from an output
    // that was left untouched.
    LPDIRECT3DMATERIAL3 made = reinterpret_cast<LPDIRECT3DMATERIAL3>(0x1);
    EXPECT_EQ(wrapper->CreateMaterial(&made, nullptr), DDERR_OUTOFMEMORY);
    EXPECT_EQ(made, nullptr);
    wrapper->Release();
}

} // namespace
