// Records that other builds, the bulk import or a hand edit left behind (absent, null and unknown members) open
// on every screen and in every dialog without an error, and saving a dialog unchanged writes the record back as
// it was stored.
import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { applyLang } from '../frame/i18n/translate';
import { recordsAsFound } from '../store/records/testFixtures';
import { setLockPassword } from '../vault/lockPassword';
import { App } from './App';

const password = 'kayit-parola';
const slow = { timeout: 20000 };

beforeEach(() => applyLang('tr'));
afterEach(() => vi.restoreAllMocks());

const stored = () => JSON.parse(localStorage.getItem('velora:v1')!) as ReturnType<typeof recordsAsFound>;

async function unlock(field: HTMLElement) {
  fireEvent.change(field, { target: { value: password } });
  fireEvent.submit(field);
}

async function openScreen(label: string) {
  fireEvent.click(within(screen.getByRole('navigation')).getByRole('button', { name: label }));
  await act(async () => {});
}

// Opens every row's dialog of the shown table, saves it when it can, and closes what stays open.
async function throughEveryRow(save: string | null) {
  // Screens other than the notes load on demand: wait for the table's rows.
  await waitFor(() => expect(document.querySelectorAll('.table-scroll tr.crm-row').length).toBeGreaterThan(0), slow);
  const rows = document.querySelectorAll('.table-scroll tr.crm-row');
  for (let i = 0; i < rows.length; i++) {
    fireEvent.click(document.querySelectorAll('.table-scroll tr.crm-row')[i]);
    const dialog = await screen.findByRole('dialog');
    if (save) fireEvent.click(within(dialog).getByRole('button', { name: save }));
    await act(async () => {});
    const open = screen.queryByRole('dialog');
    if (open) fireEvent.click(within(open).getByRole('button', { name: 'İptal' }));
  }
}

it('every screen opens records with absent, null and foreign members, and an unchanged save keeps them', async () => {
  const errors = vi.spyOn(console, 'error');
  await setLockPassword(password);
  const found = recordsAsFound();
  localStorage.setItem('velora:v1', JSON.stringify(found));
  render(<App />);
  await unlock(await screen.findByLabelText('Parola'));
  await screen.findByRole('navigation', {}, slow);

  // The window may show that the records are opening for a moment after the unlock.
  await waitFor(() => expect(document.querySelectorAll('.note-item')).toHaveLength(3), slow);
  for (const item of document.querySelectorAll('.note-item')) {
    fireEvent.click(item);
    await act(async () => {});
  }

  fireEvent.keyDown(window, { key: 'k', ctrlKey: true });
  for (const query of ['a', 'garip', 'sterlin']) {
    fireEvent.change(await screen.findByPlaceholderText('Her şeyde ara…'), { target: { value: query } });
    await act(async () => {});
  }
  fireEvent.keyDown(window, { key: 'Escape' });

  await openScreen('Domain');
  const loaded = JSON.stringify(stored().domains);
  await throughEveryRow('Kaydet');
  // Saving the unchanged form writes back the record as it was: no member added, none replaced.
  expect(JSON.stringify(stored().domains)).toBe(loaded);
  fireEvent.click(screen.getByRole('button', { name: /Yaklaşanlar/ }));

  await openScreen('Gelir-Gider');
  await unlock(await screen.findByLabelText('Parola'));
  await screen.findByText('Kayıt ekle', {}, slow);
  await throughEveryRow(null);

  await openScreen('Mesai');
  await openScreen('Bağlantılar');
  await throughEveryRow(null);

  await openScreen('Şifre Kasası');
  await unlock(await screen.findByLabelText('Parola'));
  await screen.findByText('Kayıt ekle', {}, slow);
  expect(document.querySelectorAll('.table-scroll tr.crm-row')).toHaveLength(3);

  expect(stored().finance).toEqual(found.finance);
  expect(stored().bookmarks).toEqual(found.bookmarks);
  expect(errors).not.toHaveBeenCalled();
}, 60000);
