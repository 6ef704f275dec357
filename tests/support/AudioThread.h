#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// A host's audio thread: a thread of its own, beside the one that made the plug-in, that
// runs what it is handed while the caller waits. A new thread meets everything a plug-in
// does on a thread's first use (thread-local storage included).
class AudioThread
{
public:
    AudioThread();
    ~AudioThread();
    AudioThread (const AudioThread&) = delete;
    AudioThread& operator= (const AudioThread&) = delete;

    // Runs work on the audio thread and returns when it is done.
    void run (const std::function<void()>& work);

private:
    std::mutex lock;
    std::condition_variable changed;
    const std::function<void()>* waiting = nullptr;
    bool stopping = false;
    std::thread thread;
};
