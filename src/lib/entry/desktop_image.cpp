// Only the executables compile this file: the build passes the stripped module's path.
#include "lib/entry/desktop_image.h"

#ifndef VELORA_DESKTOP_MODULE
#error "VELORA_DESKTOP_MODULE must name the desktop module to carry"
#endif

asm(".section .rodata.velora_desktop_image,\"a\",@progbits\n"
    ".balign 4096\n"
    ".globl velora_desktop_image_begin\n"
    ".hidden velora_desktop_image_begin\n"
    "velora_desktop_image_begin:\n"
    ".incbin \"" VELORA_DESKTOP_MODULE "\"\n"
    ".globl velora_desktop_image_end\n"
    ".hidden velora_desktop_image_end\n"
    "velora_desktop_image_end:\n"
    ".previous\n");
