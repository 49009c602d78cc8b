#pragma once
// The game process: sets up the services from the options, runs the frame loop with the
// chosen backend, and shuts down cleanly. Exit codes: 0 ok, 1 a script expectation failed,
// 2 bad command line or script, 3 faulty game data, 4 no display. In the browser, Run returns
// once the game is under way (0) and the page drives the frames from then on.

#include <memory>

#include "app/CommandLine.h"

class Backend;
class TraceWriter;

class GameApp {
public:
    explicit GameApp(Options options);
    ~GameApp();
    int Run();

private:
    struct Session;

    // Sets up and starts the frames; the exit status when the game has already ended.
    int Start();
    bool SetUpServices(std::string& error);
    int RunLoop();
    // Reads and checks --script into the session; 0, or the exit status.
    int LoadScript(Session& session) const;
    // The audio device of the run; 0, or the exit status when --audio-out cannot be written.
    int OpenAudio(Session& session) const;
    std::unique_ptr<Backend> MakeBackend() const;
    // The desktop window, opening where the player left it.
    std::unique_ptr<Backend> MakeWindow() const;
    void AddFrameHooks(Session& session) const;
    bool RunFrame();
    void Finish();

    Options options_;
    std::uint64_t seed_ = 0;  // of this run's random draws
    std::unique_ptr<TraceWriter> trace_;
    std::unique_ptr<Session> session_;
    int status_ = 0;  // the exit status once the last frame has run
};
