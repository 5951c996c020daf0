#pragma once
// Every command the page of window main can reach, gathered in one place: the native command table and the
// shell services. A service that lands later adds its one registration call in command_table.cpp.

#include <webkit2/webkit2.h>

#include <memory>

#include "common/result.h"
#include "lib/bridge/dispatch.h"
#include "lib/context/application_context.h"

namespace velora_crm_lib::bridge {

// The router for the web view of window main; fails only when the compiled-in grant does not parse.
result<std::shared_ptr<const command_router>> build_command_router(const application_context& ctx,
                                                                   WebKitWebView* view);

}  // namespace velora_crm_lib::bridge
