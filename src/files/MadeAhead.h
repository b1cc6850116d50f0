#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>

namespace files {

/// Items 0..count-1 made by make(item, k) in a second thread, one ahead of the caller, who
/// takes them in their order: while the caller works on item k the thread makes item k + 1.
/// Two slots take turns, so an item is valid until the next one is taken. With one item or
/// none no thread starts, and take() makes the item itself. make must not touch what the
/// caller changes meanwhile.
template <typename Item> class MadeAhead {
public:
    MadeAhead(int count, std::function<void(Item&, int)> make)
        : m_count(count)
        , m_make(std::move(make))
    {
        if (m_count <= 1)
            return;
        try {
            m_thread = std::thread([this] { makeAll(); });
        } catch (const std::system_error&) {
            // No thread to be had: take() makes each item.
        }
    }
    ~MadeAhead()
    {
        if (!m_thread.joinable())
            return;
        m_stop.store(true);
        wake();
        m_thread.join();
    }
    MadeAhead(const MadeAhead&) = delete;
    MadeAhead& operator=(const MadeAhead&) = delete;

    int count() const { return m_count; }
    /// Item k; k counts up from 0 by one.
    const Item& take(int k)
    {
        Item& item = m_slots[std::size_t(k % 2)];
        if (!m_thread.joinable()) {
            m_make(item, k);
            return item;
        }
        m_taken.store(k); // the slot of item k - 1 is free
        wake();
        waitFor([&] { return m_made.load() > k; });
        return item;
    }

private:
    void makeAll()
    {
        for (int k = 0; k < m_count; ++k) {
            // Item k goes where item k - 2 was: free once item k - 1 is taken.
            waitFor([&] { return m_stop.load() || k < 2 || m_taken.load() >= k - 1; });
            if (m_stop.load())
                return;
            m_make(m_slots[std::size_t(k % 2)], k);
            m_made.store(k + 1);
            wake();
        }
    }

    /// Waits until ready() holds. The other side is usually about to get there, and a thread
    /// that sleeps can take long to wake up again: it spins first, then keeps yielding for a
    /// while (which lets the other side run where both share a processor), then sleeps.
    template <typename Ready> void waitFor(Ready ready)
    {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 1; !ready(); ++i) {
            if (i % 64 != 0) {
                pause();
                continue;
            }
            const auto waited = std::chrono::steady_clock::now() - start;
            if (waited > SleepAfter) {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_changed.wait(lock, ready);
                return;
            }
            if (waited > YieldAfter)
                std::this_thread::yield();
        }
    }
    static void pause()
    {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
    /// Wakes the other side if it sleeps. The lock orders the change before a sleeper's
    /// last look at it.
    void wake()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
        }
        m_changed.notify_all();
    }

    static constexpr std::chrono::microseconds YieldAfter{200};
    static constexpr std::chrono::milliseconds SleepAfter{20};

    const int m_count;
    const std::function<void(Item&, int)> m_make;
    std::array<Item, 2> m_slots;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::atomic<int> m_made{0};
    std::atomic<int> m_taken{-1};
    std::atomic<bool> m_stop{false};
    std::thread m_thread; // last: it starts once the rest is there
};

} // namespace files
