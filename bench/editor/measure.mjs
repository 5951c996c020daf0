// In-page probe: for every key press in the body, the time from the key event to the end of the first task after
// it, by which the store holds the new body, React has drawn it and the layout has been worked out again.
// Installed as a string so both engines (Chromium through playwright, WebKit through WebDriver) run the same code.
export const installProbe = `(() => {
  window.__editorBench = [];
  window.addEventListener('keydown', (event) => {
    const host = document.querySelector('.host-state');
    const before = host.dataset.bodyLength;
    const start = event.timeStamp;
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      void document.body.offsetHeight;
      window.__editorBench.push({ ms: performance.now() - start, stored: host.dataset.bodyLength !== before });
    };
    channel.port2.postMessage(0);
  }, true);
})()`;

export function summarise(samples) {
  const sorted = [...samples].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return { median: at(0.5), p95: at(0.95), count: sorted.length };
}
