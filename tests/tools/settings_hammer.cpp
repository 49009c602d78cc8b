// Saves the settings store in a loop until killed: each round stores a counter and a
// payload derived from it, so that a reader can tell a complete store from a torn one.
// Prints its process id once the first save is done. Usage: settings_hammer DATA_DIR

#include <cstdio>
#include <string>

#include <unistd.h>

#include "engine/platform/SettingsStore.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: settings_hammer DATA_DIR\n");
        return 2;
    }
    SettingsStore& store = SettingsStore::Instance();
    store.Open(argv[1]);
    const int first = store.GetInt("counter", 0) + 1;
    for (int i = first;; ++i) {
        store.SetInt("counter", i);
        store.SetString("payload", std::string(4096 + i % 997, static_cast<char>('a' + i % 26)));
        if (!store.Save()) return 1;
        if (i == first) {
            std::printf("%ld\n", static_cast<long>(getpid()));  // tells the test the loop runs, and whom to kill
            std::fflush(stdout);
        }
    }
}
