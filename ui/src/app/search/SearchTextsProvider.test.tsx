import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { LanguageProvider } from '../../frame/i18n/LanguageProvider';
import { applyLang } from '../../frame/i18n/translate';
import { StoreProvider } from '../../store/StoreProvider';
import { note } from '../../store/records/testFixtures';
import { GlobalSearch } from './GlobalSearch';
import { SearchTextsProvider, useSearchTexts } from './SearchTextsProvider';
import type { SearchTexts } from './searchTexts';

let shared: SearchTexts | null = null;

function Holder() {
  shared = useSearchTexts([]);
  return null;
}

beforeEach(() => {
  applyLang('tr');
  shared = null;
});

describe('SearchTextsProvider', () => {
  it('builds the texts before any search is shown, and the search that comes later reads them without a parse', async () => {
    const notes = [
      note('n-a', { title: 'Alpha', body: '<p>ilk metin</p>', updated: 5 }),
      note('n-b', { title: 'Beta', body: '<p>ikinci <b>metin</b></p>', updated: 6 }),
      note('n-c', { title: 'Gamma', body: '<p>kilitli</p>', updated: 7, locked: true }),
    ];
    localStorage.setItem('velora:v1', JSON.stringify({ notes, folders: [], domains: [], finance: [], bookmarks: [], vault: [], work: [] }));
    const tree = (search: boolean) => (
      <StoreProvider openAtOnce>
        <SearchTextsProvider>
          <Holder />
          {search && <GlobalSearch />}
        </SearchTextsProvider>
      </StoreProvider>
    );
    const { rerender } = render(tree(false), { wrapper: LanguageProvider });
    // The locked note is never searched by its text.
    await waitFor(() => expect(shared?.size).toBe(2));
    const built = shared;
    rerender(tree(true));
    const create = vi.spyOn(document, 'createElement');
    fireEvent.change(screen.getByRole('textbox'), { target: { value: 'ikinci' } });
    expect(screen.getByText('Beta')).toBeInTheDocument();
    expect(create.mock.calls.filter(([tag]) => tag === 'template').length).toBe(0);
    expect(shared).toBe(built);
  });
});
