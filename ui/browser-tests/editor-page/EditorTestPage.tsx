// A page that hosts the note editor the way the notes screen does, for the editor benchmark (vite.config.mjs
// beside it builds it). `?lang=en` switches the language first.
import '@fontsource/dm-sans/400.css';
import '@fontsource/dm-sans/500.css';
import '@fontsource/dm-sans/600.css';
import '@fontsource/dm-sans/700.css';
import '../../src/frame/styles/theme.css';
import '../../src/frame/styles/controls.css';
import { StrictMode, useLayoutEffect, useState } from 'react';
import { createRoot } from 'react-dom/client';
import { LanguageProvider } from '../../src/frame/i18n/LanguageProvider';
import { applyLang } from '../../src/frame/i18n/translate';
import { TooltipLayer } from '../../src/frame/ui/TooltipLayer';
import { StoreProvider, useStoreOps, useStoreValue } from '../../src/store/StoreProvider';
import { NoteEditor } from '../../src/notes/editor/NoteEditor';

function EditorHost() {
  const notes = useStoreValue((s) => s.notes);
  const activeNoteId = useStoreValue((s) => s.activeNoteId);
  const screen = useStoreValue((s) => s.screen);
  const { updateNote, setActiveNoteId } = useStoreOps();
  // The benchmark opens another note as a tab of the notes screen would.
  useLayoutEffect(() => {
    Object.assign(window, { __openNote: setActiveNoteId });
  }, [setActiveNoteId]);
  const [showLinks, setShowLinks] = useState(false);
  const [events, setEvents] = useState<string[]>([]);
  useLayoutEffect(() => {
    commits.push(performance.now());
  });
  const note = notes.find((entry) => entry.id === activeNoteId) ?? null;
  return (
    <div style={{ display: 'flex', flexDirection: 'column', height: '100vh', background: 'var(--bg)' }}>
      <div
        className="host-state"
        data-screen={screen}
        data-active={activeNoteId ?? ''}
        data-body-length={note?.body.length ?? 0}
        data-events={events.join(',')}
        hidden
      />
      {note && (
        <NoteEditor
          key={note.id}
          note={note}
          initialBody={note.body}
          onBody={(body) => {
            // The benchmark's split of a key press: until here the editor (its step and the HTML); the store's save.
            const stored = performance.now();
            updateNote(note.id, { body });
            split.push({ editorEnd: stored, storeMs: performance.now() - stored });
          }}
          showLinks={showLinks}
          onToggleLinks={() => setShowLinks(!showLinks)}
          onLock={() => setEvents((list) => [...list, 'lock'])}
          onDelete={() => setEvents((list) => [...list, 'delete'])}
        />
      )}
    </div>
  );
}

// What the benchmark reads per key press: when the editor handed the body over, how long the store took, and when
// React had rendered the change (each commit of the host).
const split: { editorEnd: number; storeMs: number }[] = [];
const commits: number[] = [];
Object.assign(window, { __editorSplit: split, __editorCommits: commits });

const lang = new URLSearchParams(location.search).get('lang');
if (lang === 'en' || lang === 'tr') applyLang(lang);

const root = document.getElementById('root');
if (root) {
  createRoot(root).render(
    <StrictMode>
      <LanguageProvider>
        <StoreProvider>
          <EditorHost />
          <TooltipLayer />
        </StoreProvider>
      </LanguageProvider>
    </StrictMode>,
  );
}
