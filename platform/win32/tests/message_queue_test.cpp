/*
 * Checks thread message queues and the wait that watches events and messages together. A queue
 * comes into being with its thread's first message call, so senders must hold back or retry until
 * then. Tests that use their own thread's queue share it with the other tests run there, which is
 * why several empty it first. QueueThread is the receiving side for the ordering test and hands
 * back what it got through its fields.
 */
#include <platform/win32.h>

#include <thread>

#include <gtest/gtest.h>

namespace {

// A thread that makes its queue, then waits for messages the way the audio thread does.
struct QueueThread {
    static DWORD WINAPI Run(LPVOID self)
    {
        auto* q = static_cast<QueueThread*>(self);
        MSG msg;
        // This peek creates the queue and must come before SetEvent. Otherwise the sender could
        // wake and post too early, and the post would fail.
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
        SetEvent(q->ready);
        // GetMessageA returns 0 for WM_QUIT and -1 for an error, so comparing with > 0 ends the
        // loop on both.
        while (GetMessageA(&msg, nullptr, 0, 0) > 0)
            q->received.push_back(static_cast<int>(msg.wParam));
        // After the loop msg holds the WM_QUIT message, so a quit posted with 9 makes the thread's
        // exit code 9.
        return static_cast<DWORD>(msg.wParam);
    }
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::vector<int> received;
};

TEST(MessageQueues, PostingToAThreadWithoutAQueueFails)
{
    HANDLE go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    DWORD id = 0;
    auto body = [](LPVOID event) -> DWORD {
        // Holds the thread back from its first message call until the failing post has been
        // checked.
        WaitForSingleObject(static_cast<HANDLE>(event), INFINITE);
        MSG msg;
        GetMessageA(&msg, nullptr, 0, 0);
        return msg.message;
    };
    HANDLE thread = CreateThread(nullptr, 0, body, go, 0, &id);
    EXPECT_FALSE(PostThreadMessageA(id, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);
    SetEvent(go);
    // The queue exists once the thread has made its first message call.
    while (!PostThreadMessageA(id, WM_USER + 7, 0, 0))
        Sleep(0);
    EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    EXPECT_EQ(code, WM_USER + 7);
    CloseHandle(thread);
    CloseHandle(go);
}

TEST(MessageQueues, PostsOfOneSenderArriveInOrderAndQuitEndsTheLoop)
{
    QueueThread q;
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, QueueThread::Run, &q, 0, &id);
    WaitForSingleObject(q.ready, INFINITE);
    // The index travels in wParam so that the order can be read back on the other side.
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(PostThreadMessageA(id, WM_USER, static_cast<WPARAM>(i), 0));
    PostThreadMessageA(id, WM_QUIT, 9, 0);
    // The received list has no lock. Waiting for the thread to end is what orders its writes
    // before the reads below.
    EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    ASSERT_EQ(q.received.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(q.received[i], i);
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    EXPECT_EQ(code, 9u);
    CloseHandle(thread);
    CloseHandle(q.ready);
}

TEST(MessageQueues, PeekWithoutRemoveLeavesTheMessage)
{
    MSG msg;
    // Removes leftovers of earlier tests and also makes sure that the queue exists before the
    // post.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    PostThreadMessageA(GetCurrentThreadId(), WM_USER + 1, 11, 22);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER + 1);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 11u);
    EXPECT_EQ(msg.lParam, 22);
    EXPECT_EQ(msg.hwnd, nullptr);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST(MessageQueues, RangeFilterPicksMatchingMessagesFirst)
{
    MSG msg;
    // Called for its effect of creating the queue, which the posts below need.
    PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
    PostThreadMessageA(GetCurrentThreadId(), WM_USER + 1, 0, 0);
    PostThreadMessageA(GetCurrentThreadId(), WM_USER + 5, 0, 0);
    // The filter reaches past the earlier WM_USER + 1, which stays queued for the unfiltered peek.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER + 5, WM_USER + 5, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 5);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 1);
}

TEST(MessageQueues, PostQuitMessageGivesZeroFromGetMessage)
{
    MSG msg;
    PostQuitMessage(3);
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), 0);
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
}

TEST(MsgWait, WakesOnAnEventWithItsIndex)
{
    HANDLE events[2] = {CreateEventA(nullptr, FALSE, FALSE, nullptr), CreateEventA(nullptr, FALSE, FALSE, nullptr)};
    std::thread setter([&] {
        Sleep(30);
        SetEvent(events[1]);
    });
    // The index of the second event is 1. A message would have given WAIT_OBJECT_0 + 2, one past
    // the handles.
    EXPECT_EQ(MsgWaitForMultipleObjects(2, events, FALSE, 5000, QS_POSTMESSAGE), WAIT_OBJECT_0 + 1);
    setter.join();
    CloseHandle(events[0]);
    CloseHandle(events[1]);
}

TEST(MsgWait, WakesOnAPostedMessageWithTheCount)
{
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    DWORD self = GetCurrentThreadId();
    std::thread poster([&] {
        Sleep(30);
        PostThreadMessageA(self, WM_USER + 3, 0, 0);
    });
    // With one handle, index 0 means the event and index 1 means a message.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 5000, QS_POSTMESSAGE), WAIT_OBJECT_0 + 1);
    poster.join();
    // The wait reports the message but leaves it queued, so it must still be fetched.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 3);
    CloseHandle(event);
}

TEST(MsgWait, NoEventNoMessageTimesOut)
{
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 20, QS_POSTMESSAGE), WAIT_TIMEOUT);
    CloseHandle(event);
}

TEST(MsgWait, AcceptsSixtyThreeHandlesAndNoMore)
{
    std::vector<HANDLE> events;
    for (int i = 0; i < 64; ++i)
        events.push_back(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    // Index 62 is the last one a wait on 63 handles can report. The event is manual-reset, so it
    // is still set when the 64-handle call fails, which shows that the count alone is refused.
    SetEvent(events[62]);
    EXPECT_EQ(MsgWaitForMultipleObjects(63, events.data(), FALSE, 0, QS_POSTMESSAGE), WAIT_OBJECT_0 + 62);
    EXPECT_EQ(MsgWaitForMultipleObjects(64, events.data(), FALSE, 0, QS_POSTMESSAGE), WAIT_FAILED);
    for (HANDLE e : events)
        CloseHandle(e);
}

} // namespace
