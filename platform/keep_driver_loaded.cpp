// Sanitizer builds only: a dlclose that leaves every library loaded.
// Mesa's GL driver unloads its libraries before the leak check runs at exit; the leaks they
// report then have frames in unknown modules, which a suppression by library name cannot match.
// With the driver kept loaded its frames keep their library names, so the driver-only
// suppressions in scripts/lsan.supp apply and nothing of our own needs suppressing.

extern "C" int dlclose(void*) { return 0; }
