#pragma once
// The game process: sets up the services from the options, runs the frame loop with the
// chosen backend, and shuts down cleanly. Exit codes: 0 ok, 1 a script expectation failed,
// 2 bad command line or script, 3 faulty game data, 4 no display.

#include <memory>

#include "app/CommandLine.h"

class Backend;

class GameApp {
public:
    explicit GameApp(Options options) : options_(std::move(options)) {}
    int Run();

private:
    bool SetUpServices(std::string& error);
    int RunLoop();
    std::unique_ptr<Backend> MakeBackend() const;

    Options options_;
    std::uint64_t seed_ = 0;  // of this run's random draws
};
