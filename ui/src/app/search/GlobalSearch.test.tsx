import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { LanguageProvider } from '../../frame/i18n/LanguageProvider';
import { applyLang } from '../../frame/i18n/translate';
import { StoreProvider, useStoreValue } from '../../store/StoreProvider';
import { domain, note } from '../../store/records/testFixtures';
import { GlobalSearch } from './GlobalSearch';

function Probe() {
  const current = useStoreValue((s) => s.screen);
  const activeNoteId = useStoreValue((s) => s.activeNoteId);
  return <output data-testid="probe">{`${current}|${activeNoteId}`}</output>;
}

function renderSearch() {
  const data = {
    notes: [note('n-a', { title: 'Alpha plan' }), note('n-b', { title: 'Beta', body: '<p>alpha inside</p>' })],
    folders: [],
    domains: [domain(1, { name: 'alpha.com' })],
    finance: [],
    bookmarks: [],
    vault: [],
    work: [],
  };
  localStorage.setItem('velora:v1', JSON.stringify(data));
  render(
    <StoreProvider openAtOnce>
      <GlobalSearch />
      <Probe />
    </StoreProvider>,
    { wrapper: LanguageProvider },
  );
  return screen.getByRole('textbox') as HTMLInputElement;
}

beforeEach(() => applyLang('tr'));

afterEach(() => {
  vi.useRealTimers();
});

describe('GlobalSearch', () => {
  it('lists notes and domains under their headings, or says there is nothing', () => {
    const field = renderSearch();
    fireEvent.change(field, { target: { value: '   ' } });
    expect(document.querySelector('.cmdk-results')).toBeNull();
    fireEvent.change(field, { target: { value: 'alpha' } });
    expect(screen.getByText('Notlar')).toBeInTheDocument();
    expect(screen.getByText('Domainler')).toBeInTheDocument();
    expect(screen.getByText('alpha inside')).toBeInTheDocument();
    fireEvent.change(field, { target: { value: 'zzz' } });
    expect(screen.getByText('Sonuç yok.')).toBeInTheDocument();
  });

  it.each([
    ['Beta', 'notes|n-b'],
    ['alpha.com', 'crm|n-a'],
  ])('choosing %j opens it, clears the text and closes the list', (label, probe) => {
    const field = renderSearch();
    fireEvent.change(field, { target: { value: 'alpha' } });
    const result = screen.getByText(label).closest('button')!;
    // The press keeps the field's focus, so the click lands before the field's blur.
    expect(fireEvent.mouseDown(result)).toBe(false);
    fireEvent.click(result);
    expect(screen.getByTestId('probe')).toHaveTextContent(probe);
    expect(field.value).toBe('');
    expect(document.querySelector('.cmdk-results')).toBeNull();
  });

  it('closes 160 ms after the field loses the focus and opens again on focus, keeping the text', () => {
    const field = renderSearch();
    vi.useFakeTimers();
    fireEvent.change(field, { target: { value: 'alpha' } });
    fireEvent.blur(field);
    act(() => vi.advanceTimersByTime(159));
    expect(document.querySelector('.cmdk-results')).not.toBeNull();
    act(() => vi.advanceTimersByTime(1));
    expect(document.querySelector('.cmdk-results')).toBeNull();
    fireEvent.keyDown(field, { key: 'Escape' });
    fireEvent.focus(field);
    expect(field.value).toBe('alpha');
    expect(document.querySelector('.cmdk-results')).not.toBeNull();
  });
});
