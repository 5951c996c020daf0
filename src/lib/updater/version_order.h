#pragma once
// Which of two semantic versions is newer, as semantic versioning orders them (build metadata never counts).

#include "lib/context/application_context.h"

namespace velora_crm_lib::updater {

// Negative, zero or positive.
int compare(const semantic_version& a, const semantic_version& b);

}  // namespace velora_crm_lib::updater
