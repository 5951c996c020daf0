import { useCallback, useEffect, useLayoutEffect, useState } from 'react';
import { loadEditor } from '../../notes/editor/NoteEditor';
import { useStoreOps, useStoreReader, useStoreValue } from '../../store/StoreProvider';
import { useTranslate } from '../../frame/i18n/LanguageProvider';
import { windowEnglish } from '../../frame/i18n/enWindow';
import { addWindowEnglish } from '../../frame/i18n/translate';
import { Icon } from '../../frame/ui/Icon';
import { NoticeLayer } from '../../frame/ui/NoticeLayer';
import { TooltipLayer } from '../../frame/ui/TooltipLayer';
import { NavRail } from './NavRail';
import { ScreenRouter } from './ScreenRouter';
import { StatusBar } from './StatusBar';
import { TitleBar } from './TitleBar';
import type { EarlyKey } from '../earlyKeys';
import type { Theme } from './theme';
import { heldBody, HeldKeys } from './heldKeys';
import { windowShortcut } from './shortcuts';
import { LazySettingsDialog, LazyTimerDialog, WindowServices } from './windowParts';
import './window.css';

// The window's English words come with its file, in place before anything of it is drawn.
addWindowEnglish(windowEnglish);

// A key as the window's shortcuts and held keys read it: a live event, or one caught before the window listened.
type KeyPress = EarlyKey & { preventDefault?: () => void };

interface AppWindowProps {
  theme: Theme;
  onToggle: () => void;
  // The keys pressed since the unlock, before this window listened.
  takeEarlyKeys?: () => EarlyKey[];
}

// Exists only while the app is unlocked: its flags (dialogs, focus mode) start off after every unlock.
export function AppWindow({ theme, onToggle, takeEarlyKeys }: AppWindowProps) {
  const t = useTranslate();
  const { setScreen, addNote, openRecords, updateNote } = useStoreOps();
  const opening = useStoreValue((s) => s.opening);
  const readStore = useStoreReader();
  const [held] = useState(() => new HeldKeys());
  const [settingsOpen, setSettingsOpen] = useState(false);
  const [timerOpen, setTimerOpen] = useState(false);
  const [focus, setFocus] = useState(false);

  // The editor's code is fetched as soon as the app is unlocked, so the first note opened or made finds it ready.
  // A failure shows when an editor is drawn; here it would only be noise.
  useEffect(() => {
    loadEditor().catch(() => {});
  }, []);

  // The window needs the records: the store reads them now, not after its wait behind the lock screen.
  useEffect(() => openRecords(), [openRecords]);

  useEffect(() => {
    document.documentElement.classList.toggle('focus-mode', focus);
    return () => document.documentElement.classList.remove('focus-mode');
  }, [focus]);

  // Once the records are there, the notes made meanwhile take what was typed for them, before the next key comes:
  // each Ctrl+N added its note as the last tab.
  const handOverHeld = useCallback(() => {
    const parts = held.takeAll();
    const { tabs, notes } = readStore();
    const made = tabs.slice(-parts.length);
    parts.forEach((part, i) => {
      const id = made[i];
      const body = heldBody(part.paragraphs);
      if (id === undefined || !notes.some((n) => n.id === id) || (part.title === '' && body === '')) return;
      updateNote(id, body === '' ? { title: part.title } : { title: part.title, body });
    });
  }, [held, readStore, updateNote]);

  // Caught on the whole window, fields and the editor included; re-bound when the store's operations change so
  // it always calls the current ones.
  useEffect(() => {
    // `early`: a key pressed before this window listened, which no field can have taken.
    const onKey = (event: KeyPress, early: boolean) => {
      const shortcut = windowShortcut(event);
      if (shortcut === null) {
        if (held.holding && held.take(event)) event.preventDefault?.();
        return;
      }
      if (shortcut === 'exit-focus') {
        setFocus(false);
        return;
      }
      event.preventDefault?.();
      if (shortcut === 'new-note') {
        setScreen('notes');
        addNote();
        if (early || readStore().opening) held.newNote();
      } else if (shortcut === 'toggle-timer') {
        setTimerOpen((open) => !open);
      } else if (shortcut === 'search') {
        document.querySelector<HTMLInputElement>('.cmdk input')?.focus();
      } else {
        setFocus((on) => !on);
      }
    };
    const listener = (event: KeyboardEvent) => onKey(event, false);
    window.addEventListener('keydown', listener);
    const early = takeEarlyKeys?.() ?? [];
    for (const key of early) onKey(key, true);
    // Records already open: what was typed after an early Ctrl+N goes to its note now.
    if (early.length > 0 && held.holding && !readStore().opening) handOverHeld();
    return () => window.removeEventListener('keydown', listener);
  }, [setScreen, addNote, readStore, held, takeEarlyKeys, handOverHeld]);

  useLayoutEffect(() => {
    if (opening || !held.holding) return;
    handOverHeld();
  }, [opening, held, handOverHeld]);

  return (
    <div className="window">
      {/* The services read the records when they start (a renewal check, a due reminder): they wait for them. */}
      {!opening && <WindowServices />}
      <TooltipLayer />
      <NoticeLayer />
      <TitleBar
        theme={theme}
        onToggle={onToggle}
        focus={focus}
        onFocus={() => setFocus(!focus)}
        onTimer={() => setTimerOpen(true)}
      />
      {focus && (
        <button type="button" className="focus-exit" title={t('Odaktan çık (Esc)')} onClick={() => setFocus(false)}>
          <Icon name="x" size={14} />
          {t('Odaktan çık')}
        </button>
      )}
      <div className="body-row">
        <NavRail onSettings={() => setSettingsOpen(true)} />
        <main className="stage">
          <ScreenRouter />
        </main>
      </div>
      <StatusBar />
      {settingsOpen && <LazySettingsDialog theme={theme} onToggle={onToggle} onClose={() => setSettingsOpen(false)} />}
      {timerOpen && <LazyTimerDialog onClose={() => setTimerOpen(false)} />}
    </div>
  );
}
