// The window-size file is the user's to damage: whatever stands at its path, the window
// opens at once, at 100 % unless the file holds a size.
#include "ViewsTestSupport.h"
#include "ScaledEditor.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{
juce::String openedSize()
{
    MultibandProcessor processor { createPluginWindow };
    std::unique_ptr<qf::ScaledEditor> editor (dynamic_cast<qf::ScaledEditor*> (processor.createEditor()));
    return editor != nullptr ? editor->getScaleButton().getButtonText() : juce::String ("no window");
}

// A FIFO nobody writes to would hold the window, and the host, until someone did. Should
// the window wait for it, a writer comes after 10 s with "85", so the test ends failing.
TEST (WindowSizeFile, FifoInItsPlaceOpensAtOnceAtFullSize)
{
    ScopedConfigHome home;
    home.store ("");
    ASSERT_TRUE (home.sizeFile().deleteFile());
    const auto path = home.sizeFile().getFullPathName().toStdString();
    ASSERT_EQ (mkfifo (path.c_str(), 0600), 0);

    std::mutex lock;
    std::condition_variable changed;
    bool opened = false;
    std::thread rescue ([&] {
        std::unique_lock<std::mutex> held (lock);
        if (changed.wait_for (held, std::chrono::seconds (10), [&] { return opened; }))
            return;
        const int fd = ::open (path.c_str(), O_WRONLY);
        if (fd >= 0)
        {
            [[maybe_unused]] const auto written = ::write (fd, "85", 2);
            ::close (fd);
        }
    });
    const auto size = openedSize();
    {
        const std::lock_guard<std::mutex> held (lock);
        opened = true;
    }
    changed.notify_one();
    rescue.join();
    EXPECT_EQ (size, "100%");
}

// The window writes a few bytes; a file of megabytes is not its, and is not read.
TEST (WindowSizeFile, HugeFileIsNoSize)
{
    ScopedConfigHome home;
    home.store ("75" + juce::String::repeatedString (" ", 50 << 20));
    EXPECT_EQ (openedSize(), "100%");
    home.store ("75");
    EXPECT_EQ (openedSize(), "75%");
}
} // namespace
