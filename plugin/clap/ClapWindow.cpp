#include "ClapWindow.h"

#include "ClapHostExtension.h"

bool ClapWindow::hostCanDrive (const clap_host* host)
{
    const auto* timer = hostExtension<clap_host_timer_support> (host, CLAP_EXT_TIMER_SUPPORT);
    return timer != nullptr && timer->register_timer != nullptr && timer->unregister_timer != nullptr;
}

ClapWindow::ClapWindow (juce::AudioProcessor& processor, const clap_host* h)
    : host (h),
      hostGui (hostExtension<clap_host_gui> (h, CLAP_EXT_GUI)),
      hostTimer (hostExtension<clap_host_timer_support> (h, CLAP_EXT_TIMER_SUPPORT)),
      window (processor, nullptr, [this] (int width, int height) {
          if (hostGui != nullptr && hostGui->request_resize != nullptr)
              hostGui->request_resize (host, (std::uint32_t) width, (std::uint32_t) height);
      })
{
    if (hostTimer != nullptr && ! hostTimer->register_timer (host, kTimerPeriodMs, &timerId))
        timerId = CLAP_INVALID_ID;
}

ClapWindow::~ClapWindow()
{
    if (timerId != CLAP_INVALID_ID)
        hostTimer->unregister_timer (host, timerId);
}

bool ClapWindow::setParent (const clap_window& parent)
{
    window.setParent (reinterpret_cast<void*> (parent.x11));
    return window.nativeHandle() != nullptr;
}

bool ClapWindow::show (bool visible)
{
    window.show (visible);
    return true;
}

bool ClapWindow::setScale (double scale)
{
    if (! (scale > 0.0) || ! std::isfinite (scale))
        return false;
    window.setHostScale ((float) scale);
    return true;
}

void ClapWindow::size (std::uint32_t& width, std::uint32_t& height) const
{
    const auto bounds = window.size();
    width = (std::uint32_t) bounds.getWidth();
    height = (std::uint32_t) bounds.getHeight();
}

bool ClapWindow::acceptsSize (std::uint32_t width, std::uint32_t height) const
{
    std::uint32_t w = 0, h = 0;
    size (w, h);
    return w == width && h == height;
}

void ClapWindow::timer (clap_id id)
{
    if (id != timerId)
        return;
    messageLoop.dispatchPending();
}
