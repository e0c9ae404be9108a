// Sanitizer builds only: what LeakSanitizer needs to report the game's own leaks and
// nothing else when the game ends.

// SDL unloads the libraries it opened at run time (the bus client, the GL driver) in
// SDL_Quit. Blocks those libraries still hold in their own globals then look leaked,
// because an unloaded library is no longer scanned for pointers. Keeping every library
// loaded until the process ends leaves only real leaks. Exported, so SDL's calls land here.
extern "C" int dlclose(void*) { return 0; }

// libdbus keeps a buffer for the life of the process that only dbus_shutdown() frees, and
// SDL 2.26 never calls it (SDL asks the bus for an input method under X11). Nothing of
// ours is allocated inside libdbus, so this hides no leak of the game's.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
