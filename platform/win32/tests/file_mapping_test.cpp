/*
 * Tests the read-only file mapping calls against real files in a temporary folder. Each test
 * writes a file, opens it with OpenForReading, tries to map it and checks the bytes seen through a
 * view or the error of a refused call. Pattern supplies contents that differ from place to place,
 * so a view at the wrong offset shows.
 */
#include <platform/win32.h>

#include "temp_folder.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

HANDLE OpenForReading(const std::string& name)
{
    return CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
}

std::string Pattern(std::size_t size)
{
    std::string bytes(size, '\0');
    // i * 7 alone repeats every 256 bytes and would look alike at each multiple of 65536. The
    // second term breaks that: byte 65536 is 5 and byte 131072 is 10.
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 251);
    return bytes;
}

TEST(FileMapping, ViewShowsTheFileAndOutlivesBothHandles)
{
    TempFolder folder;
    std::string bytes = Pattern(100000);
    HANDLE file = OpenForReading(folder.Write("data.bin", bytes));
    HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    ASSERT_NE(mapping, nullptr);
    // Length 0 asks for everything from the offset to the end of the file.
    const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    ASSERT_NE(view, nullptr);
    // Both handles go before the bytes are read, so the view alone must keep the mapping alive.
    CloseHandle(file);
    CloseHandle(mapping);
    EXPECT_EQ(std::memcmp(view, bytes.data(), bytes.size()), 0);
    EXPECT_TRUE(UnmapViewOfFile(view));
    EXPECT_FALSE(UnmapViewOfFile(view));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_ADDRESS);
}

TEST(FileMapping, EmptyFileCannotBeMapped)
{
    TempFolder folder;
    HANDLE file = OpenForReading(folder.Write("empty.bin", ""));
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_INVALID);
    // ERROR_FILE_INVALID is 1006, or 0x3EE, which the macro puts under the Win32 prefix
    // 0x80070000.
    EXPECT_EQ(static_cast<DWORD>(HRESULT_FROM_WIN32(GetLastError())), 0x800703EEu);
    CloseHandle(file);
}

TEST(FileMapping, ViewsFromAnOffsetOnTheAllocationGrain)
{
    TempFolder folder;
    std::string bytes = Pattern(3 * 65536 + 100);
    HANDLE file = OpenForReading(folder.Write("data.bin", bytes));
    HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    ASSERT_NE(mapping, nullptr);

    // The file has 196708 bytes, so 65636 remain after offset 131072.
    const void* tail = MapViewOfFile(mapping, FILE_MAP_READ, 0, 2 * 65536, 0);
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(std::memcmp(tail, bytes.data() + 2 * 65536, 65536 + 100), 0);
    UnmapViewOfFile(tail);

    // 4096 is a whole memory page but no multiple of 65536, the grain that offsets must keep to.
    EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 4096, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MAPPED_ALIGNMENT);
    // The offset is aligned, but the file's full length from there would run 65536 bytes past the
    // end.
    EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 65536, bytes.size()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // A high half of 1 puts the start at 4 GiB; the low half is aligned, so the range is what
    // fails.
    EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 1, 0, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    CloseHandle(mapping);
    CloseHandle(file);
}

TEST(FileMapping, OnlyReadOnlyMappingsOfFileHandles)
{
    TempFolder folder;
    HANDLE file = OpenForReading(folder.Write("data.bin", "abc"));
    EXPECT_EQ(CreateFileMappingA(file, nullptr, 0x04 /* PAGE_READWRITE */, 0, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 4, nullptr), nullptr)
        << "a read-only mapping cannot be larger than its file";

    HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    EXPECT_EQ(MapViewOfFile(mapping, 0x0002 /* FILE_MAP_WRITE */, 0, 0, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(MapViewOfFile(file, FILE_MAP_READ, 0, 0, 0), nullptr) << "a file handle is no mapping";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(CreateFileMappingA(mapping, nullptr, PAGE_READONLY, 0, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    CloseHandle(mapping);
    CloseHandle(file);
}

} // namespace
