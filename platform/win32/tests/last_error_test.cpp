/*
 * Checks that the last-error value belongs to one thread, that errno values translate to Win32
 * codes, and that those codes pack into HRESULTs.
 */
#include <platform/win32.h>

#include <cerrno>
#include <thread>

#include <gtest/gtest.h>

namespace {

TEST(LastError, IsKeptPerThread)
{
    SetLastError(ERROR_FILE_NOT_FOUND);
    // The odd start value proves that the new thread wrote ERROR_SUCCESS here, and the join makes
    // that write visible.
    DWORD seenByOther = 12345;
    std::thread([&] { seenByOther = GetLastError(); }).join();
    EXPECT_EQ(seenByOther, ERROR_SUCCESS);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(LastError, ErrnoValuesMapToPlatformCodes)
{
    struct Case {
        int error;
        DWORD expected;
    };
    // These rows cover the bare translation. Opening a folder is expected to give
    // ERROR_ACCESS_DENIED in the file tests, not the EISDIR result.
    const Case cases[] = {
        {ENOENT, ERROR_FILE_NOT_FOUND},   {ENOTDIR, ERROR_PATH_NOT_FOUND},
        {EACCES, ERROR_ACCESS_DENIED},    {EISDIR, ERROR_DIRECTORY},
        {EEXIST, ERROR_ALREADY_EXISTS},   {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
        {ENOMEM, ERROR_NOT_ENOUGH_MEMORY}, {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
        {EIO, ERROR_READ_FAULT},          {ENODEV, ERROR_NOT_SUPPORTED},
        {EOVERFLOW, ERROR_ARITHMETIC_OVERFLOW},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Win32ErrorFromErrno(c.error), c.expected) << "errno " << c.error;
}

TEST(LastError, Win32CodesBecomeFacilityWin32Results)
{
    EXPECT_EQ(static_cast<DWORD>(HRESULT_FROM_WIN32(ERROR_HANDLE_EOF)), 0x80070026u);
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_OUTOFMEMORY), E_OUTOFMEMORY);
    // Zero passes through unchanged, without the failure bit or the facility.
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_SUCCESS), S_OK);
}

} // namespace
