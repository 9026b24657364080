#include "platform/LinkLauncher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "core/Log.h"

extern char** environ;

namespace engine {

// Runs `program url` without a shell and reaps it when it ends, so no zombie is left behind.
bool LinkLauncher::Launch(const std::string& program, const std::string& url) {
    std::string arg0 = program, arg1 = url;
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    pid_t pid = 0;
    int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (err != 0) {
        Log::Warning("The link opener " + program + " could not be started: " + std::strerror(err));
        return false;
    }
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace engine
