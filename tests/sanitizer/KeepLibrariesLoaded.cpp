// Preloaded into the sanitizer test run (see ./dev): library unloading does nothing.
//
// SDL loads the EGL and Mesa libraries of the windowed build (SDL_VIDEODRIVER=offscreen)
// at run time and unloads them when it quits. What Mesa allocated is then referenced only
// from the globals of libraries that are no longer mapped, so LeakSanitizer's check at exit
// reports it as leaked, from "<unknown module>", where no suppression can name it. Kept
// loaded, those globals are seen and nothing is reported; a leak of our own still is.

extern "C" int dlclose(void*) { return 0; }
