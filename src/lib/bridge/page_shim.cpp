#include "lib/bridge/page_shim.h"

namespace velora_crm_lib::bridge {

// Every call is posted as JSON text (a value that cannot be serialised would leave WebKit's promise pending
// for ever), and every answer comes back as JSON text. WebKit rejects with an Error; the page gets its text.
const char* const page_shim_script = R"JS((() => {
  if (window !== window.top || window.__VELORA__) return;
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.velora;
  if (!handler) return;
  const post = handler.postMessage.bind(handler);
  const parse = JSON.parse;
  const stringify = JSON.stringify;

  function invoke(cmd, args) {
    let payload;
    try {
      payload = stringify({ cmd: String(cmd), args: args === undefined ? {} : args });
    } catch (error) {
      return Promise.reject('invalid args for command ' + String(cmd) + ': ' + String(error && error.message || error));
    }
    if (payload === undefined) return Promise.reject('invalid args for command ' + String(cmd));
    return post(payload).then(
      (text) => (typeof text === 'string' ? parse(text) : null),
      (error) => { throw (error && typeof error.message === 'string') ? error.message : String(error); });
  }

  Object.defineProperty(window, '__VELORA__', {
    value: Object.freeze({ invoke }),
    writable: false, configurable: false, enumerable: false,
  });
})();)JS";

}  // namespace velora_crm_lib::bridge
