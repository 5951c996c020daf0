import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { installFakeShell, removeFakeShell } from '../desktop/fakeShell';
import { LanguageProvider } from '../frame/i18n/LanguageProvider';
import { applyLang } from '../frame/i18n/translate';
import { loadSettings, saveSettings } from '../store/records/settings';
import { AssistantLinkPanel } from './AssistantLinkPanel';
import { sharingEvent } from './sharing';

interface Deferred {
  resolve: (value: string) => void;
  reject: (error: string) => void;
}

// A bridge whose answers the test releases one by one: each call waits in `pending` under "command action".
function fakeClients() {
  const pending = new Map<string, Deferred>();
  const answer = (cmd: string) => (args: { action: string }) =>
    new Promise<string>((resolve, reject) => pending.set(`${cmd} ${args.action}`, { resolve, reject }));
  const invoke = installFakeShell({
    claude_desktop: answer('claude_desktop'),
    claude_code: answer('claude_code'),
    'plugin:opener|open_url': null,
  });
  const settle = async (key: string, value: string, ok = true) => {
    const d = pending.get(key);
    if (!d) throw new Error(`no pending call ${key}`);
    pending.delete(key);
    await act(async () => (ok ? d.resolve(value) : d.reject(value)));
  };
  return { invoke, pending, settle };
}

const row = (name: string) => screen.getByText(name).closest('.cl-app') as HTMLElement;
const pill = (name: string) => row(name).querySelector('.cl-status');

function renderPanel() {
  return render(
    <LanguageProvider>
      <AssistantLinkPanel />
    </LanguageProvider>,
  );
}

beforeEach(() => applyLang('tr'));
afterEach(() => removeFakeShell());

describe('AssistantLinkPanel', () => {
  test('asks both clients at mount and shows each status with its button', async () => {
    const { pending, settle, invoke } = fakeClients();
    renderPanel();
    expect([...pending.keys()]).toEqual(['claude_desktop status', 'claude_code status']);
    expect(pill('Claude Desktop')).toBeNull();
    expect(within(row('Claude Desktop')).queryByRole('button')).toBeNull();

    await settle('claude_desktop status', 'linked');
    await settle('claude_code status', 'not-installed');
    expect(pill('Claude Desktop')).toHaveClass('cl-status', 'linked');
    expect(pill('Claude Desktop')).toHaveTextContent('Bağlı');
    expect(pill('Claude Desktop')?.querySelector('.dot')).not.toBeNull();
    expect(within(row('Claude Desktop')).getByRole('button')).toHaveTextContent('Bağlantıyı kes');
    expect(pill('Claude Code')).toHaveTextContent('Yüklü değil');
    fireEvent.click(within(row('Claude Code')).getByRole('button', { name: 'İndir' }));
    expect(invoke).toHaveBeenCalledWith('plugin:opener|open_url', { url: 'https://claude.com/product/claude-code' });
  });

  test.each([
    ['unlinked', 'Bağlı değil', 'Bağla'],
    ['stale', 'Yeniden bağlanmalı', 'Yeniden bağla'],
  ])('a %s client offers a primary link button', async (status, label, button) => {
    const { settle } = fakeClients();
    renderPanel();
    await settle('claude_desktop status', status);
    expect(pill('Claude Desktop')).toHaveTextContent(label);
    expect(pill('Claude Desktop')).toHaveClass(status);
    expect(within(row('Claude Desktop')).getByRole('button', { name: button })).toHaveClass('pill-btn', 'primary');
  });

  test('linking turns sharing on; while it runs, only link and disconnect buttons are disabled', async () => {
    const { settle } = fakeClients();
    const events = vi.fn();
    window.addEventListener(sharingEvent, events);
    renderPanel();
    await settle('claude_desktop status', 'stale');
    await settle('claude_code status', 'linked');
    fireEvent.click(screen.getByRole('button', { name: 'Yeniden bağla' }));

    expect(screen.getByRole('button', { name: 'Bağlanıyor…' })).toBeDisabled();
    expect(screen.getByRole('button', { name: 'Bağlantıyı kes' })).toBeDisabled();
    expect(screen.getByRole('button', { name: 'Paylaşımı aç' })).toBeEnabled();

    await settle('claude_desktop link', 'linked');
    expect(pill('Claude Desktop')).toHaveTextContent('Bağlı');
    expect(screen.getByText("Bağlandı. Claude Desktop'tan tamamen çık (Ctrl+Q) ve yeniden aç.")).toHaveClass('cl-msg');
    expect(loadSettings().claudeLink).toBe(true);
    expect(events).toHaveBeenCalledTimes(1);
    expect(screen.getByText('Paylaşım açık').closest('.cl-share')).toHaveClass('on');
    expect(screen.getByRole('button', { name: 'Paylaşımı kapat' })).not.toHaveClass('primary');
    window.removeEventListener(sharingEvent, events);
  });

  test('unlinking keeps sharing while the other client is linked, and turns it off after the last one', async () => {
    saveSettings({ claudeLink: true });
    const { settle } = fakeClients();
    renderPanel();
    await settle('claude_desktop status', 'linked');
    await settle('claude_code status', 'linked');
    fireEvent.click(within(row('Claude Desktop')).getByRole('button'));
    await settle('claude_desktop unlink', 'unlinked');
    expect(screen.getByText('Bağlantı kesildi.')).toBeInTheDocument();
    expect(loadSettings().claudeLink).toBe(true);

    fireEvent.click(within(row('Claude Code')).getByRole('button'));
    // A new request clears the message before it starts.
    expect(screen.queryByText('Bağlantı kesildi.')).toBeNull();
    await settle('claude_code unlink', 'unlinked');
    expect(loadSettings().claudeLink).toBe(false);
    expect(screen.getByText('Paylaşım kapalı')).toBeInTheDocument();
    expect(screen.getByText('Bağlı olsa bile Claude notlarını göremez.')).toBeInTheDocument();
  });

  test('a failure shows the error text as it came and changes neither statuses nor sharing', async () => {
    const { settle } = fakeClients();
    renderPanel();
    await settle('claude_desktop status', 'unlinked');
    await settle('claude_code status', 'unlinked');
    fireEvent.click(within(row('Claude Desktop')).getByRole('button'));
    await settle('claude_desktop link', "Claude Desktop's config file isn't valid JSON, so Velora left it untouched.", false);
    expect(screen.getByText("Claude Desktop's config file isn't valid JSON, so Velora left it untouched.")).toHaveClass('pw-err');
    expect(pill('Claude Desktop')).toHaveTextContent('Bağlı değil');
    expect(loadSettings().claudeLink).toBe(false);
    expect(within(row('Claude Desktop')).getByRole('button')).toBeEnabled();
  });

  test('a command stopped at its time limit shows why and gives both clients their buttons back', async () => {
    const { settle, pending } = fakeClients();
    renderPanel();
    await settle('claude_desktop status', 'linked');
    await settle('claude_code status', 'unlinked');
    fireEvent.click(within(row('Claude Code')).getByRole('button', { name: 'Bağla' }));
    expect(within(row('Claude Code')).getByRole('button', { name: 'Bağlanıyor…' })).toBeDisabled();
    expect(within(row('Claude Desktop')).getByRole('button', { name: 'Bağlantıyı kes' })).toBeDisabled();

    const stopped = "Claude Code didn't finish within 30 seconds, so Velora stopped it.";
    await settle('claude_code link', stopped, false);
    expect(screen.getByText(stopped)).toHaveClass('pw-err');
    expect(within(row('Claude Code')).getByRole('button', { name: 'Bağla' })).toBeEnabled();
    expect(within(row('Claude Desktop')).getByRole('button', { name: 'Bağlantıyı kes' })).toBeEnabled();
    expect(pill('Claude Code')).toHaveTextContent('Bağlı değil');
    // And the user can try again.
    fireEvent.click(within(row('Claude Code')).getByRole('button', { name: 'Bağla' }));
    expect(pending.has('claude_code link')).toBe(true);
    expect(screen.queryByText(stopped)).toBeNull();
  });

  test('an answer for one client never overwrites the other: late statuses and failed queries', async () => {
    const { settle } = fakeClients();
    renderPanel();
    await settle('claude_desktop status', 'unlinked');
    fireEvent.click(within(row('Claude Desktop')).getByRole('button'));
    // The code client's first answer arrives while the desktop request runs.
    await settle('claude_code status', 'linked');
    await settle('claude_desktop link', 'linked');
    expect(pill('Claude Code')).toHaveTextContent('Bağlı');
    expect(pill('Claude Desktop')).toHaveTextContent('Bağlı');
  });

  test('a failed status query leaves that client without pill or button', async () => {
    const { settle } = fakeClients();
    renderPanel();
    await settle('claude_desktop status', 'HOME is not set', false);
    await settle('claude_code status', 'unlinked');
    expect(pill('Claude Desktop')).toBeNull();
    expect(within(row('Claude Desktop')).queryByRole('button')).toBeNull();
    expect(pill('Claude Code')).toHaveTextContent('Bağlı değil');
  });

  test('outside the shell the clients stay blank and the sharing switch still works, in English too', async () => {
    applyLang('en');
    renderPanel();
    await act(async () => {});
    expect(pill('Claude Desktop')).toBeNull();
    expect(screen.getByText('The Claude app on this computer')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Turn sharing on' }));
    expect(loadSettings().claudeLink).toBe(true);
    expect(screen.getByText('Sharing on')).toBeInTheDocument();
    expect(screen.getByText('Claude can read your unlocked notes. Lock any note that holds passwords or other secrets.')).toBeInTheDocument();
  });
});
