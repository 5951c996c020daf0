import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { LanguageProvider } from '../frame/i18n/LanguageProvider';
import { applyLang } from '../frame/i18n/translate';
import { ConfirmProvider } from '../frame/ui/ConfirmProvider';
import { NoticeLayer } from '../frame/ui/NoticeLayer';
import { installFakeShell, removeFakeShell } from '../desktop/fakeShell';
import { StoreProvider } from '../store/StoreProvider';
import type { Bookmark } from '../store/types';
import { LinksScreen } from './LinksScreen';

function open(bookmarks: Bookmark[] = []) {
  const data = { notes: [], folders: [], domains: [], finance: [], bookmarks, vault: [], work: [] };
  localStorage.setItem('velora:v1', JSON.stringify(data));
  render(
    <LanguageProvider>
      <StoreProvider openAtOnce>
        <ConfirmProvider>
          <LinksScreen />
          <NoticeLayer />
        </ConfirmProvider>
      </StoreProvider>
    </LanguageProvider>,
  );
}

const stored = (): Bookmark[] => JSON.parse(localStorage.getItem('velora:v1') ?? '{}').bookmarks ?? [];
const rows = () => screen.queryAllByRole('row').slice(1);
const panel: Bookmark = { id: 'b-1', title: '', url: 'https://www.panel.test/login', group: 'Genel', note: '' };

beforeEach(() => applyLang('tr'));
afterEach(() => {
  applyLang('tr');
  removeFakeShell();
});

describe('LinksScreen', () => {
  it('adds a bookmark typed without a scheme, and shows an untitled one by its host', () => {
    open();
    expect(screen.getByText('Bağlantı yok. “Bağlantı ekle” ile başla.')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: /Bağlantı ekle/ }));
    const dialog = screen.getByRole('dialog', { name: 'Yeni bağlantı' });
    const url = within(dialog).getByLabelText('URL');
    expect(url).toHaveFocus();
    fireEvent.click(within(dialog).getByRole('button', { name: 'Kaydet' }));
    expect(screen.getByRole('dialog')).toBeInTheDocument();

    fireEvent.change(url, { target: { value: ' www.panel.test/login ' } });
    fireEvent.change(within(dialog).getByLabelText('Grup'), { target: { value: '  ' } });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Kaydet' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(stored()).toEqual([expect.objectContaining({ url: 'https://www.panel.test/login', group: 'Genel', title: '' })]);
    expect(within(rows()[0]).getAllByText('panel.test')).toHaveLength(2);
    expect(screen.getByText('1 kayıtlı bağlantı')).toBeInTheDocument();
  });

  it.each([
    ['tr', 'Webde aç', 'Bağlantı açılamadı'],
    ['en', 'Open on the web', 'The link could not be opened'],
  ] as const)('says so in %s when the system browser cannot open a link', async (lang, button, message) => {
    applyLang(lang);
    const invoke = installFakeShell({
      'plugin:opener|open_url': () => {
        throw 'cannot open the address: no application is registered';
      },
    });
    vi.spyOn(window, 'open').mockReturnValue(null);
    open([panel]);
    fireEvent.click(within(rows()[0]).getByRole('button', { name: button }));
    expect(await screen.findByRole('status')).toHaveTextContent(message);
    expect(invoke).toHaveBeenCalledWith('plugin:opener|open_url', { url: panel.url });
  });

  it('shows nothing when the link opens', async () => {
    const invoke = installFakeShell({ 'plugin:opener|open_url': null });
    open([panel]);
    fireEvent.click(within(rows()[0]).getByRole('button', { name: 'Webde aç' }));
    await waitFor(() => expect(invoke).toHaveBeenCalled());
    await new Promise((resolve) => setTimeout(resolve, 10));
    expect(screen.queryByRole('status')).toBeNull();
  });

  it('keeps the table header when a search matches nothing', () => {
    open([panel]);
    fireEvent.change(screen.getByPlaceholderText('Bağlantılarda ara…'), { target: { value: 'yok-böyle' } });
    expect(rows()).toHaveLength(0);
    expect(screen.getByRole('columnheader', { name: 'Adres' })).toBeInTheDocument();
    expect(screen.queryByText(/Bağlantı yok/)).toBeNull();
  });

  it('closes the dialog before asking to delete, and Cancel keeps the bookmark', async () => {
    open([panel]);
    fireEvent.click(within(rows()[0]).getAllByText('panel.test')[0]);
    const dialog = screen.getByRole('dialog', { name: 'Bağlantıyı düzenle' });
    fireEvent.change(within(dialog).getByLabelText('Başlık'), { target: { value: 'Değişti' } });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Sil' }));

    const question = await screen.findByRole('dialog', { name: 'Bağlantıyı sil' });
    expect(screen.getAllByRole('dialog')).toHaveLength(1);
    expect(question).toHaveTextContent('panel.test silinsin mi?');
    fireEvent.click(within(question).getByRole('button', { name: 'İptal' }));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(stored()).toEqual([panel]);

    fireEvent.click(within(rows()[0]).getByRole('button', { name: 'Sil' }));
    fireEvent.click(within(await screen.findByRole('dialog')).getByRole('button', { name: 'Sil' }));
    await waitFor(() => expect(stored()).toEqual([]));
  });

  it('opens the address without opening the row, and shows a dictionary group in English', () => {
    const opened = vi.spyOn(window, 'open').mockReturnValue(null);
    applyLang('en');
    open([panel, { ...panel, id: 'b-2', url: 'https://web.test', group: 'Web', title: 'Site' }]);
    expect(rows().map((row) => within(row).getAllByRole('cell')[2].textContent)).toEqual(['General', 'Web']);
    fireEvent.click(within(rows()[1]).getByRole('button', { name: 'Open on the web' }));
    expect(opened).toHaveBeenCalledWith('https://web.test', '_blank', 'noreferrer');
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});
