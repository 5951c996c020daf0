#pragma once
// Signal handlers that own their state: the state goes with the handler's closure, when the handler is
// disconnected or at the latest when the object is disposed, whether or not the signal ever came.

#include <glib-object.h>

#include <memory>

namespace velora_crm_lib {

// `handler` receives the state as its user data; it must not delete it.
template <typename State>
void connect_with_state(gpointer object, const char* signal, GCallback handler,
                        std::unique_ptr<State> state) {
  g_signal_connect_data(
      object, signal, handler, state.release(),
      [](gpointer data, GClosure*) { delete static_cast<State*>(data); }, static_cast<GConnectFlags>(0));
}

}  // namespace velora_crm_lib
