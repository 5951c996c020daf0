// The one symbol the desktop module exports (see lib/entry/desktop_loader.h).
#include "lib/shell.h"

extern "C" __attribute__((visibility("default"))) int velora_desktop_main(int automation) {
  return automation != 0 ? velora_crm_lib::run_for_automation() : velora_crm_lib::run();
}
