/*
 * Connects the update service to the command bridge. Each command moves its call into a detached
 * thread, does the blocking work there and answers through send_from_worker. The handlers and
 * their threads share ownership of one service, so the numbers given out by a check can be used by
 * a later install.
 */
#include "lib/updater/update_commands.h"

#include <thread>

#include "common/running_executable.h"

namespace velora_crm_lib::updater {

// Only the first configured endpoint is used; with none, the feed address stays empty.
std::shared_ptr<update_service> configured_update_service(const application_context& ctx) {
  update_settings settings;
  if (!ctx.config.updater.endpoints.empty()) settings.feed_url = ctx.config.updater.endpoints.front();
  settings.public_key = ctx.config.updater.pubkey;
  settings.current_version = ctx.package.version_text;
  // Left empty when the system cannot name the executable: an install then fails and changes nothing.
  if (auto exe = running_executable()) settings.target = exe.value();
  return std::make_shared<update_service>(std::move(settings));
}

void register_update_commands(bridge::command_router& router, std::shared_ptr<update_service> service) {
  router.add_service("updater", "check", [service](bridge::command_call call) {
    // The thread outlives this handler, so it owns the call and its own reference to the service.
    // The lambda is mutable because captured values would otherwise be const.
    std::thread([service, call = std::move(call)]() mutable {
      call.reply.send_from_worker(service->check());
    }).detach();
  });
  router.add_service("updater", "download_and_install", [service](bridge::command_call call) {
    const nlohmann::json* rid =
        call.args.is_object() && call.args.contains("rid") ? &call.args["rid"] : nullptr;
    // A missing or non-integer rid is answered at once on the calling thread, with no worker
    // started. A number written as 1.0 counts as non-integer.
    if (rid == nullptr || !rid->is_number_integer())
      return call.reply.send(
          make_error("invalid args `rid` for command `" + call.name + "`: expected an integer"));
    // Read before the call is moved into the thread, because rid points into call.args.
    std::int64_t id = rid->get<std::int64_t>();
    std::thread([service, id, call = std::move(call)]() mutable {
      status installed = service->download_and_install(id);
      call.reply.send_from_worker(installed ? bridge::reply_value(nlohmann::json(nullptr))
                                            : bridge::reply_value(make_error(installed.error())));
    }).detach();
  });
}

}  // namespace velora_crm_lib::updater
