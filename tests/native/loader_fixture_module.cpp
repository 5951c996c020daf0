// Small stand-ins for the desktop module: with the entry it answers 40 plus the automation flag; without it
// the module exports another symbol only.
#ifdef WITH_ENTRY
extern "C" __attribute__((visibility("default"))) int velora_desktop_main(int automation) { return 40 + automation; }
#else
extern "C" __attribute__((visibility("default"))) int some_other_symbol() { return 0; }
#endif
