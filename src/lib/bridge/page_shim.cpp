#include "lib/bridge/page_shim.h"

namespace velora_crm_lib::bridge {

// Only texts cross between the two worlds: a call goes as "<id> <JSON of {cmd, args}>" in the detail of a
// "velora-bridge-call" event, its answer as "<id> r" or "<id> e" in a "velora-bridge-reply" event followed at once
// by the JSON of the value or the error text in a "velora-bridge-reply-body" event. The body goes on its own: joined
// to its head, a large answer (a backup file) would be copied whole once more when the page reads it. Such an
// answer comes from the shell as the address it waits at ("<id> f"), and the page fetches it from there. A
// frame's script cannot dispatch events on a top window of another origin, and a frame has no bridge world script
// of its own, so only the top page's calls get through.
//
// Every call is posted as JSON text (a value that cannot be serialised would leave WebKit's promise pending
// for ever), and every answer comes back as JSON text. WebKit rejects with an Error; the page gets its text.
const char* const page_shim_script = R"JS((() => {
  if (window !== window.top || window.__VELORA__) return;
  const parse = JSON.parse;
  const fetchAnswer = window.fetch.bind(window);
  const stringify = JSON.stringify;
  // Taken before any page script runs, so none can reroute the calls.
  const listen = EventTarget.prototype.addEventListener;
  const dispatch = EventTarget.prototype.dispatchEvent;
  const CallEvent = CustomEvent;
  const page = window;
  const pending = new Map();
  let last = 0;

  let head = null;
  listen.call(page, 'velora-bridge-reply', (event) => {
    head = typeof event.detail === 'string' ? event.detail : null;
  });
  listen.call(page, 'velora-bridge-reply-body', (event) => {
    const text = head;
    head = null;
    const body = event.detail;
    if (text === null || typeof body !== 'string') return;
    const space = text.indexOf(' ');
    const id = Number(text.slice(0, space));
    const call = pending.get(id);
    if (!call) return;
    pending.delete(id);
    const kind = text.charAt(space + 1);
    if (kind === 'r') {
      try { call.resolve(parse(body)); } catch (error) { call.reject('invalid answer: ' + String(error)); }
    } else if (kind === 'f') {
      // Read as JSON straight from the response: its text is never a string of the page's, left for the collector.
      fetchAnswer(body, { cache: 'no-store' }).then(
        (response) => {
          if (!response.ok) return call.reject('the answer could not be fetched: ' + response.status);
          return response.json().then(call.resolve, (error) => call.reject('invalid answer: ' + String(error)));
        },
        (error) => call.reject('the answer could not be fetched: ' + String(error)));
    } else {
      call.reject(body);
    }
  });

  function invoke(cmd, args) {
    let payload;
    try {
      payload = stringify({ cmd: String(cmd), args: args === undefined ? {} : args });
    } catch (error) {
      return Promise.reject('invalid args for command ' + String(cmd) + ': ' + String(error && error.message || error));
    }
    if (payload === undefined) return Promise.reject('invalid args for command ' + String(cmd));
    last += 1;
    const id = last;
    return new Promise((resolve, reject) => {
      pending.set(id, { resolve, reject });
      // The bridge world takes the call by cancelling the event; untaken, the call would wait for ever.
      const untaken = dispatch.call(page, new CallEvent('velora-bridge-call', { detail: id + ' ' + payload, cancelable: true }));
      if (untaken) {
        pending.delete(id);
        reject('the command bridge is not available');
      }
    });
  }

  Object.defineProperty(window, '__VELORA__', {
    value: Object.freeze({ invoke }),
    writable: false, configurable: false, enumerable: false,
  });
})();)JS";

const char* const bridge_world_script = R"JS((() => {
  if (window !== window.top) return;
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.velora;
  if (!handler) return;
  const post = handler.postMessage.bind(handler);
  const answer = (id, kind, body) => {
    window.dispatchEvent(new CustomEvent('velora-bridge-reply', { detail: id + ' ' + kind }));
    window.dispatchEvent(new CustomEvent('velora-bridge-reply-body', { detail: body }));
  };

  window.addEventListener('velora-bridge-call', (event) => {
    const text = event.detail;
    if (typeof text !== 'string') return;
    const space = text.indexOf(' ');
    if (space < 1) return;
    event.preventDefault();
    const id = text.slice(0, space);
    post(text.slice(space + 1)).then(
      (value) => {
        // A large answer waits in the shell to be fetched once from the app's origin: the page gets its address.
        if (value !== null && typeof value === 'object' && typeof value.fetch === 'string') answer(id, 'f', value.fetch);
        else answer(id, 'r', typeof value === 'string' ? value : 'null');
      },
      (error) => answer(id, 'e', error && typeof error.message === 'string' ? error.message : String(error)));
  });
})();)JS";

}  // namespace velora_crm_lib::bridge
