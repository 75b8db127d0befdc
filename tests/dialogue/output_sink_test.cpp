// The buffered output on real destinations: what arrives and in which order,
// and the failures of a full device, a closed descriptor, a pipe without a
// reader, and writes interrupted by signals.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <thread>

#include "dialogue/output_sink.hpp"
#include "support/memory_streams.hpp"

namespace varnoke::dialogue {
namespace {

// Texts of every size relative to a small buffer: shorter, equal, one more,
// several buffers long; by write, put and reserve/commit.
TEST(OutputSink, DeliversEverythingInOrderWhateverTheSizes) {
    for (const std::size_t capacity : {std::size_t{1}, std::size_t{7}, std::size_t{16}, std::size_t{4096}}) {
        testing::OutputText destination;
        std::string expected;
        {
            dialogue::OutputSink sink(destination.stream(), capacity);
            for (const std::size_t length : {0u, 1u, 5u, 15u, 16u, 17u, 40u, 3u, 100u}) {
                const std::string text(length, static_cast<char>('a' + length % 26));
                sink.write(text);
                expected += text;
                sink.put('|');
                expected += '|';
                char* room = sink.reserve(1);
                *room++ = '#';
                sink.commit(room);
                expected += '#';
            }
            EXPECT_TRUE(sink.flush());
            EXPECT_EQ(destination.text(), expected) << "capacity " << capacity;
            sink.write("tail");
            expected += "tail";
        }  // the destructor writes out the rest
        EXPECT_EQ(destination.text(), expected) << "capacity " << capacity;
    }
}

TEST(OutputSink, HoldsTheTextUntilFlushed) {
    testing::OutputText destination;
    dialogue::OutputSink sink(destination.stream());
    sink.write("What is the Sample Size ? ");
    EXPECT_EQ(destination.text(), "");
    ASSERT_TRUE(sink.flush());
    EXPECT_EQ(destination.text(), "What is the Sample Size ? ");
}

// A descriptor that fails: the first errno is kept, the rest of the output
// is dropped without further calls, and close reports the failure too.
struct FailingDestination {
    const char* what;
    int (*open)();
    int expected_error;
};

int open_full_device() {
    return ::open("/dev/full", O_WRONLY);
}

int closed_descriptor() {
    const int descriptor = ::open("/dev/null", O_WRONLY);
    ::close(descriptor);
    return descriptor;
}

int pipe_without_reader() {
    int ends[2];
    if (::pipe(ends) != 0) return -1;
    ::close(ends[0]);
    return ends[1];
}

TEST(OutputSink, RemembersTheFirstFailureOfTheDestination) {
    // Without a reader a write raises SIGPIPE; ignored, it fails with EPIPE.
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous = {};
    ASSERT_EQ(sigaction(SIGPIPE, &ignore, &previous), 0);

    const FailingDestination destinations[] = {
        {"/dev/full", open_full_device, ENOSPC},
        {"closed descriptor", closed_descriptor, EBADF},
        {"pipe without reader", pipe_without_reader, EPIPE},
    };
    for (const FailingDestination& d : destinations) {
        const int descriptor = d.open();
        ASSERT_GE(descriptor, 0) << d.what;
        dialogue::OutputSink sink(descriptor, 64);
        sink.write("fits in the buffer");
        EXPECT_FALSE(sink.failed()) << d.what << ": nothing was written yet";
        EXPECT_FALSE(sink.flush()) << d.what;
        EXPECT_EQ(sink.error(), d.expected_error) << d.what;
        sink.write(std::string(1000, 'x'));  // past the buffer, straight to the destination
        EXPECT_FALSE(sink.flush()) << d.what;
        EXPECT_EQ(sink.error(), d.expected_error) << d.what;
        EXPECT_FALSE(sink.close()) << d.what;
        EXPECT_EQ(sink.error(), d.expected_error) << d.what;
    }
    sigaction(SIGPIPE, &previous, nullptr);
}

TEST(OutputSink, WritesMoreThanTheBufferWithoutAFlush) {
    const int descriptor = open_full_device();
    ASSERT_GE(descriptor, 0);
    dialogue::OutputSink sink(descriptor, 16);
    sink.write("0123456789");
    sink.write("0123456789");  // the first text goes out to make room
    EXPECT_TRUE(sink.failed());
    EXPECT_EQ(sink.error(), ENOSPC);
    EXPECT_FALSE(sink.close());
}

TEST(OutputSink, CloseReportsSuccessAndClosesTheDescriptor) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    {
        dialogue::OutputSink sink(ends[1]);
        sink.write("report line\n");
        EXPECT_TRUE(sink.close());
        EXPECT_EQ(sink.error(), 0);
    }
    char text[64];
    const ssize_t length = ::read(ends[0], text, sizeof text);
    ASSERT_EQ(length, 12);
    EXPECT_EQ(std::string(text, 12), "report line\n");
    EXPECT_EQ(::read(ends[0], text, sizeof text), 0) << "the write end was closed";
    ::close(ends[0]);
}

// A writer blocked on a full pipe whose reader is slow, hit by signals whose
// handler does not restart system calls: its writes return early, partly
// done or with EINTR, and every byte must still arrive once and in order.
std::atomic<int> signals_handled{0};
void count_signal(int) {
    signals_handled.fetch_add(1, std::memory_order_relaxed);
}

TEST(OutputSink, ResumesWritesInterruptedBySignals) {
    struct sigaction counting = {};
    counting.sa_handler = count_signal;
    counting.sa_flags = 0;  // no SA_RESTART
    sigemptyset(&counting.sa_mask);
    struct sigaction previous = {};
    ASSERT_EQ(sigaction(SIGUSR1, &counting, &previous), 0);

    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    std::string expected;
    for (int i = 0; expected.size() < 4'000'000; ++i)
        expected += std::to_string(i) + ' ';

    std::atomic<bool> writing{true};
    bool written = false;
    int error = -1;
    std::thread writer([&] {
        dialogue::OutputSink sink(ends[1], 1 << 20);
        for (std::size_t at = 0; at < expected.size(); at += 1000)
            sink.write(std::string_view(expected).substr(at, 1000));
        written = sink.close();
        error = sink.error();
        writing = false;
    });
    const pthread_t writer_thread = writer.native_handle();
    std::thread signaller([&] {
        while (writing) {
            pthread_kill(writer_thread, SIGUSR1);
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    });

    std::string received;
    char chunk[4096];
    for (;;) {
        const ssize_t length = ::read(ends[0], chunk, sizeof chunk);
        if (length == 0) break;
        if (length < 0) {
            ASSERT_EQ(errno, EINTR);
            continue;
        }
        received.append(chunk, static_cast<std::size_t>(length));
        if (received.size() % 65536 < 4096) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    writer.join();
    signaller.join();
    ::close(ends[0]);
    sigaction(SIGUSR1, &previous, nullptr);

    EXPECT_TRUE(written);
    EXPECT_EQ(error, 0);
    EXPECT_GT(signals_handled.load(), 0);
    EXPECT_EQ(received.size(), expected.size());
    EXPECT_TRUE(received == expected) << "the bytes arrived out of order or twice";
}

}  // namespace
}  // namespace varnoke::dialogue
