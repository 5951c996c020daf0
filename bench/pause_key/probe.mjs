// What the pause-key benchmark runs inside the shell's page, as WebDriver script bodies (the page's policy refuses
// eval, but an execute body runs). All times are Date.now() values: the benchmark's process reads the same clock
// when it sends a key.

// Installs the probe once: every write of the store text and of its journal, timed; the backup file's writes as
// they cross the command bridge (its shim tells each call and answer by an event on the window); and a watch of
// the editor that notes, for a key armed with `arm`, when it reached the page, when the editor's DOM first showed
// the new character and the first animation frame after that.
export const installProbe = `
  if (window.__pauseKey) return true;
  const editor = document.querySelector('.ProseMirror');
  if (!editor) return false;
  const pk = (window.__pauseKey = { writes: [], journal: [], files: [], armed: null, keys: [], gaps: null });
  // A call's detail is "<id> <JSON of {cmd, args}>", an answer's "<id> <r|e>" (its value follows in an event of its own).
  const calls = new Map();
  window.addEventListener('velora-bridge-call', (event) => {
    const text = String(event.detail);
    const head = text.slice(0, 200);
    // A long text goes in parts to a file of its own, renamed over the backup file at the end.
    const kind = head.includes('"cmd":"plugin:fs|write_text_file"') && head.includes('"path":"data-backup.json.part"')
      ? 'part'
      : head.includes('"cmd":"plugin:fs|write_text_file"') && head.includes('"path":"data-backup.json"')
        ? 'whole'
        : head.includes('"cmd":"plugin:fs|rename"') && head.includes('"newPath":"data-backup.json"')
          ? 'rename'
          : null;
    if (kind) calls.set(head.slice(0, head.indexOf(' ')), { kind, call: Date.now(), answer: null, length: text.length });
  });
  window.addEventListener('velora-bridge-reply', (event) => {
    const text = String(event.detail);
    const id = text.slice(0, text.indexOf(' '));
    const file = calls.get(id);
    if (!file) return;
    calls.delete(id);
    file.answer = Date.now();
    pk.files.push(file);
  });
  const setItem = Storage.prototype.setItem;
  Storage.prototype.setItem = function (key, value) {
    const list = key === 'velora:v1' ? pk.writes : key === 'velora:v1:journal' ? pk.journal : null;
    if (!list) return setItem.call(this, key, value);
    const start = Date.now();
    let ok = false;
    try {
      setItem.call(this, key, value);
      ok = true;
    } finally {
      list.push({ start, end: Date.now(), length: value.length, ok });
    }
  };
  window.addEventListener('keydown', () => {
    if (pk.armed && pk.armed.keydownAt === null) pk.armed.keydownAt = Date.now();
  }, true);
  new MutationObserver(() => {
    const key = pk.armed;
    if (!key || key.domAt !== null || editor.textContent.length <= key.length) return;
    key.domAt = Date.now();
    requestAnimationFrame(() => {
      key.frameAt = Date.now();
      pk.keys.push(key);
      if (pk.armed === key) pk.armed = null;
    });
  }).observe(editor, { subtree: true, childList: true, characterData: true });
  return true;
`;

// Arms the watch for the next key; the editor's text is one character longer once it shows.
export const armKey = `
  const pk = window.__pauseKey;
  pk.armed = { id: arguments[0], length: document.querySelector('.ProseMirror').textContent.length,
    keydownAt: null, domAt: null, frameAt: null };
  return pk.armed.length;
`;

// What the probe has seen since the given moment: the writes of the store text and the journal, and the keys.
export const readSince = `
  const pk = window.__pauseKey;
  const since = arguments[0];
  return { writes: pk.writes.filter((w) => w.end >= since), journal: pk.journal.filter((w) => w.end >= since),
    files: pk.files.filter((f) => f.call >= since), keys: pk.keys.filter((k) => k.frameAt >= since), gaps: pk.gaps };
`;

// Watches the page's main thread from one moment to another: a chain of message tasks, each noting the time; a gap
// of more than 16 ms between two of them is a task (or tasks) that kept the page from drawing a frame.
export const watchGaps = `
  const pk = window.__pauseKey;
  const [from, to] = arguments;
  pk.gaps = null;
  setTimeout(() => {
    const gaps = [];
    const channel = new MessageChannel();
    let last = Date.now();
    channel.port1.onmessage = () => {
      const now = Date.now();
      if (now - last > 16) gaps.push([last, now]);
      last = now;
      if (now < to) channel.port2.postMessage(0);
      else pk.gaps = { from, to, gaps };
    };
    channel.port2.postMessage(0);
  }, Math.max(0, from - Date.now()));
`;

// The records as local storage holds them after the start: their length and how many notes they have.
export const storedRecords = `
  const text = localStorage.getItem('velora:v1');
  if (text === null) return null;
  try {
    return { length: text.length, notes: JSON.parse(text).notes.length };
  } catch {
    return { length: text.length, notes: -1 };
  }
`;
