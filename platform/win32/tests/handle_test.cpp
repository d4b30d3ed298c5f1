/*
 * Checks who owns an object behind a HANDLE. InsertHandle puts a shared object in the table, the
 * lookups hand out further shares, and CloseHandle gives up the table's share. Probe raises a flag
 * when destroyed, which shows the moment the last owner lets go.
 */
#include "../kernel_object.h"

#include <platform/win32.h>

#include <gtest/gtest.h>

namespace {

struct Probe : win32::KernelObject {
    explicit Probe(bool* destroyed) : destroyed(destroyed) {}
    ~Probe() override { *destroyed = true; }
    // The flag must outlive the probe, because the destructor writes through this pointer.
    bool* destroyed;
};

TEST(Handles, ObjectLivesWhileAnyoneHoldsIt)
{
    bool destroyed = false;
    HANDLE h = win32::InsertHandle(std::make_shared<Probe>(&destroyed));
    ASSERT_NE(h, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);

    std::shared_ptr<Probe> held = win32::LookupHandleAs<Probe>(h);
    ASSERT_TRUE(held);
    EXPECT_TRUE(CloseHandle(h));
    EXPECT_FALSE(destroyed) << "a waiter still holding the object keeps it alive";
    EXPECT_EQ(win32::LookupHandle(h), nullptr);
    held.reset();
    EXPECT_TRUE(destroyed);
}

TEST(Handles, ClosingAnUnknownHandleFailsWithInvalidHandle)
{
    bool destroyed = false;
    HANDLE h = win32::InsertHandle(std::make_shared<Probe>(&destroyed));
    EXPECT_TRUE(CloseHandle(h));
    EXPECT_FALSE(CloseHandle(h));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(CloseHandle(nullptr));
}

TEST(Handles, LookupOfTheWrongKindGivesNull)
{
    // Other shares its base with Probe, so the null below comes from a check of the object's real
    // type.
    struct Other : win32::KernelObject {};
    HANDLE h = win32::InsertHandle(std::make_shared<Other>());
    EXPECT_EQ(win32::LookupHandleAs<Probe>(h), nullptr);
    EXPECT_NE(win32::LookupHandleAs<Other>(h), nullptr);
    CloseHandle(h);
}

} // namespace
