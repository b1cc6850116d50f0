#pragma once

#include <system_error>
#include <thread>

namespace core {

/// Runs `beside` in a second thread while `here` runs in this one, and returns once both are
/// done; where no thread can be started, runs both here. The two must not change the same
/// data.
template <typename Beside, typename Here> void RunBeside(Beside& beside, Here& here)
{
    std::thread second;
    try {
        second = std::thread([&beside] { beside(); });
    } catch (const std::system_error&) {
        here();
        beside();
        return;
    }
    struct Join {
        std::thread& thread;
        ~Join() { thread.join(); }
    } join{second};
    here();
}

} // namespace core
