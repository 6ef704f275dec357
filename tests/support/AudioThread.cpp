#include "AudioThread.h"

AudioThread::AudioThread()
    : thread ([this] {
          std::unique_lock<std::mutex> held (lock);
          for (;;)
          {
              changed.wait (held, [this] { return waiting != nullptr || stopping; });
              if (waiting == nullptr)
                  return;
              (*waiting)();
              waiting = nullptr;
              changed.notify_all();
          }
      })
{
}

AudioThread::~AudioThread()
{
    {
        const std::lock_guard<std::mutex> held (lock);
        stopping = true;
    }
    changed.notify_all();
    thread.join();
}

void AudioThread::run (const std::function<void()>& work)
{
    std::unique_lock<std::mutex> held (lock);
    waiting = &work;
    changed.notify_all();
    changed.wait (held, [this] { return waiting == nullptr; });
}
