// Renders the notes screen over the real record store, seeded through local storage as a saved store would be.
import { render } from '@testing-library/react';
import type { ReactNode } from 'react';
import { LanguageProvider } from '../frame/i18n/LanguageProvider';
import { ConfirmProvider } from '../frame/ui/ConfirmProvider';
import { StoreProvider, useStoreOps, useStoreReader, type StoreOperations, type StoreView } from '../store/StoreProvider';
import { emptyData, storeKey } from '../store/saving/persistence';
import type { Folder, Note } from '../store/types';

export interface StoreProbe {
  read: () => StoreView;
  ops: StoreOperations;
}

function Probe({ into }: { into: Partial<StoreProbe> }) {
  into.read = useStoreReader();
  into.ops = useStoreOps();
  return null;
}

export function seedStore(notes: Note[], folders: Folder[] = []): void {
  localStorage.setItem(storeKey, JSON.stringify({ ...emptyData(), notes, folders }));
}

export function renderWithStore(ui: ReactNode, notes: Note[] = [], folders: Folder[] = []) {
  seedStore(notes, folders);
  const probe: Partial<StoreProbe> = {};
  const view = render(
    <LanguageProvider>
      <StoreProvider openAtOnce>
        <ConfirmProvider>
          <Probe into={probe} />
          {ui}
        </ConfirmProvider>
      </StoreProvider>
    </LanguageProvider>,
  );
  return { ...view, store: probe as StoreProbe };
}
