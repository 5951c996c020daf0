// The global search's texts from the unlock on: they are built in slices while the window's own file loads, so the
// first key in the window's search finds them ready instead of waiting for thousands of bodies to be read.
import { createContext, useContext, useEffect, useState, type ReactNode } from 'react';
import { useStoreValue } from '../../store/StoreProvider';
import { SearchTexts, SliceBuild } from './searchTexts';

const SharedTexts = createContext<SearchTexts | null>(null);

export function SearchTextsProvider({ children }: { children: ReactNode }) {
  const notes = useStoreValue((s) => s.notes);
  const [texts] = useState(() => new SearchTexts());
  const [build] = useState(() => new SliceBuild(texts));
  useEffect(() => build.follow(notes), [build, notes]);
  useEffect(() => () => build.stop(), [build]);
  return <SharedTexts.Provider value={texts}>{children}</SharedTexts.Provider>;
}

// The shared texts; a search without the provider builds its own, following `notes`.
export function useSearchTexts(notes: Parameters<SliceBuild['follow']>[0]): SearchTexts {
  const shared = useContext(SharedTexts);
  const [own] = useState(() => (shared ? null : new SearchTexts()));
  const [build] = useState(() => (own ? new SliceBuild(own) : null));
  useEffect(() => build?.follow(notes), [build, notes]);
  useEffect(() => () => build?.stop(), [build]);
  return shared ?? (own as SearchTexts);
}
