import { applyLang } from '../i18n/translate';
import { commandsOf, installFakeShell, removeFakeShell } from './fakeShell';
import { checkForUpdate, getAppVersion, getLaunchAtLogin, openExternal, saveTextFile, setLaunchAtLogin } from './index';

const fail = () => {
  throw 'boom';
};

afterEach(removeFakeShell);
beforeEach(() => applyLang('tr'));

describe('openExternal', () => {
  it.each([
    ['example.com/path', 'https://example.com/path'],
    ['HTTP://Example.com', 'HTTP://Example.com'],
    ['https://a.b', 'https://a.b'],
    ['mailto:x@y.z', 'https://mailto:x@y.z'],
  ])('opens %s as %s through the shell', async (given, opened) => {
    const invoke = installFakeShell({ 'plugin:opener|open_url': null });
    const popup = vi.spyOn(window, 'open').mockReturnValue(null);
    await openExternal(given);
    expect(invoke).toHaveBeenCalledWith('plugin:opener|open_url', { url: opened });
    expect(popup).not.toHaveBeenCalled();
  });

  it('falls back to a browser window without a referrer, and does nothing for an empty text', async () => {
    const popup = vi.spyOn(window, 'open').mockReturnValue(null);
    await openExternal('');
    expect(popup).not.toHaveBeenCalled();
    installFakeShell({ 'plugin:opener|open_url': fail });
    await openExternal('a.b');
    removeFakeShell();
    await openExternal('c.d');
    expect(popup.mock.calls).toEqual([
      ['https://a.b', '_blank', 'noreferrer'],
      ['https://c.d', '_blank', 'noreferrer'],
    ]);
  });
});

describe('saveTextFile', () => {
  function watchDownloads() {
    const created = vi.fn((_blob: Blob) => 'blob:x');
    URL.createObjectURL = created as unknown as typeof URL.createObjectURL;
    URL.revokeObjectURL = vi.fn();
    const clicked: string[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      clicked.push(this.download);
    });
    return { created, clicked };
  }
  const filters = [{ name: 'Markdown', extensions: ['md'] }];

  it('writes the text to the chosen path', async () => {
    const downloads = watchDownloads();
    const invoke = installFakeShell({ 'plugin:dialog|save': '/home/u/not.md', 'plugin:fs|write_text_file': null });
    await saveTextFile('not.md', 'metin', filters);
    expect(invoke).toHaveBeenCalledWith('plugin:dialog|save', { defaultPath: 'not.md', filters });
    expect(invoke).toHaveBeenCalledWith('plugin:fs|write_text_file', { path: '/home/u/not.md', data: 'metin' });
    expect(downloads.clicked).toEqual([]);
  });

  it('writes nothing and downloads nothing when the dialog is cancelled', async () => {
    const downloads = watchDownloads();
    const invoke = installFakeShell({ 'plugin:dialog|save': null, 'plugin:fs|write_text_file': null });
    await saveTextFile('not.md', 'metin', filters);
    expect(commandsOf(invoke)).toEqual(['plugin:dialog|save']);
    expect(downloads.clicked).toEqual([]);
  });

  it.each([
    ['a failing write', { 'plugin:dialog|save': '/p', 'plugin:fs|write_text_file': fail }],
    ['a failing dialog', { 'plugin:dialog|save': fail }],
    ['no shell', null],
  ])('downloads the same text under the same name after %s', async (_name, answers) => {
    const downloads = watchDownloads();
    if (answers) installFakeShell(answers);
    await saveTextFile('velora-yedek.json', '{"a":1}', [{ name: 'JSON', extensions: ['json'] }]);
    expect(downloads.clicked).toEqual(['velora-yedek.json']);
    const blob = downloads.created.mock.calls[0][0];
    expect(blob.type).toBe('text/plain');
    await expect(blob.text()).resolves.toBe('{"a":1}');
    expect(URL.revokeObjectURL).toHaveBeenCalledWith('blob:x');
  });
});

describe('start at login and version', () => {
  it('answers neutrally outside the shell', async () => {
    await expect(getLaunchAtLogin()).resolves.toBe(false);
    await expect(setLaunchAtLogin(true)).resolves.toBeUndefined();
    await expect(getAppVersion()).resolves.toBe('');
  });

  it('asks the shell inside it and swallows its failures', async () => {
    const invoke = installFakeShell({
      'plugin:autostart|is_enabled': true,
      'plugin:autostart|enable': null,
      'plugin:autostart|disable': fail,
      'plugin:app|version': '0.6.2',
    });
    await expect(getLaunchAtLogin()).resolves.toBe(true);
    await setLaunchAtLogin(true);
    await expect(setLaunchAtLogin(false)).resolves.toBeUndefined();
    await expect(getAppVersion()).resolves.toBe('0.6.2');
    expect(commandsOf(invoke)).toContain('plugin:autostart|enable');
    installFakeShell({ 'plugin:autostart|is_enabled': fail, 'plugin:app|version': fail });
    await expect(getLaunchAtLogin()).resolves.toBe(false);
    await expect(getAppVersion()).resolves.toBe('');
  });
});

describe('checkForUpdate', () => {
  const offer = { rid: 7, version: '0.7.0', currentVersion: '0.6.2', date: null, body: null };

  function shellWith(check: unknown, pressed: unknown = 'Güncelle', extra: Record<string, unknown> = {}) {
    const dialogs: unknown[] = [];
    const invoke = installFakeShell({
      'plugin:updater|check': check,
      'plugin:dialog|message': (args: unknown) => {
        dialogs.push(args);
        if (typeof pressed === 'function') return (pressed as () => unknown)();
        return pressed;
      },
      'plugin:updater|download_and_install': null,
      'plugin:process|restart': null,
      ...extra,
    });
    return { invoke, dialogs };
  }

  it('asks about an offered update and installs and restarts on "Güncelle"', async () => {
    const { invoke, dialogs } = shellWith(offer);
    await expect(checkForUpdate(false)).resolves.toBe('updated');
    expect(dialogs).toEqual([
      {
        kind: 'info',
        title: 'Güncelleme mevcut',
        message: 'Yeni sürüm 0.7.0 hazır. Şimdi güncellensin mi?',
        okLabel: 'Güncelle',
        cancelLabel: 'Sonra',
      },
    ]);
    expect(invoke).toHaveBeenCalledWith('plugin:updater|download_and_install', { rid: 7 });
    expect(commandsOf(invoke).at(-1)).toBe('plugin:process|restart');
  });

  it('downloads nothing when the answer is "Sonra"', async () => {
    const { invoke } = shellWith(offer, 'Sonra');
    await expect(checkForUpdate(true)).resolves.toBe('declined');
    expect(commandsOf(invoke)).not.toContain('plugin:updater|download_and_install');
  });

  it('builds the question in the current language', async () => {
    applyLang('en');
    const { dialogs } = shellWith(offer, 'Later');
    await expect(checkForUpdate(false)).resolves.toBe('declined');
    expect(dialogs[0]).toMatchObject({ title: 'Update available', message: 'Version 0.7.0 is ready. Update now?' });
  });

  it.each([
    [true, [{ kind: 'info', title: 'Güncelleme', message: 'En güncel sürümü kullanıyorsun.' }]],
    [false, []],
  ])('reports "up-to-date" (manual %s) with the matching messages', async (manual, expected) => {
    const { dialogs } = shellWith(null);
    await expect(checkForUpdate(manual)).resolves.toBe('up-to-date');
    expect(dialogs).toEqual(expected);
  });

  const warning = {
    kind: 'warning',
    title: 'Güncelleme',
    message: 'Güncelleme sunucusuna ulaşılamadı. İnternet bağlantını kontrol et.',
  };

  it.each([
    ['the check', () => shellWith(fail)],
    ['the download', () => shellWith(offer, 'Güncelle', { 'plugin:updater|download_and_install': fail })],
    ['the restart', () => shellWith(offer, 'Güncelle', { 'plugin:process|restart': fail })],
  ])('turns a failure of %s into "unavailable" with the warning only when manual', async (_step, make) => {
    let { dialogs } = make();
    await expect(checkForUpdate(true)).resolves.toBe('unavailable');
    expect(dialogs.at(-1)).toEqual(warning);
    ({ dialogs } = make());
    await expect(checkForUpdate(false)).resolves.toBe('unavailable');
    expect(dialogs).not.toContainEqual(warning);
  });

  it('gives "unavailable" when even the warning fails, and outside the shell', async () => {
    shellWith(fail, fail);
    await expect(checkForUpdate(true)).resolves.toBe('unavailable');
    removeFakeShell();
    await expect(checkForUpdate(true)).resolves.toBe('unavailable');
  });
});
