// Runs `run` after the next frame has been painted (a frame callback, then a message, which is handled once that
// frame is out), so that work following the user's input never holds back the frame that shows it. Returns a
// cancel function.
export function afterNextPaint(run: () => void): () => void {
  let cancelled = false;
  const frame = requestAnimationFrame(() => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      channel.port1.close();
      if (!cancelled) run();
    };
    channel.port2.postMessage(null);
  });
  return () => {
    cancelled = true;
    cancelAnimationFrame(frame);
  };
}
