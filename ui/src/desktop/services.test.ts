import { commandsOf, installFakeShell, removeFakeShell } from './fakeShell';
import { getAppVersion, getLaunchAtLogin, openExternal, saveTextFile, setLaunchAtLogin } from './index';

const fail = () => {
  throw 'boom';
};

afterEach(removeFakeShell);

describe('openExternal', () => {
  it.each([
    ['example.com/path', 'https://example.com/path'],
    ['HTTP://Example.com', 'HTTP://Example.com'],
    ['https://a.b', 'https://a.b'],
    ['mailto:x@y.z', 'https://mailto:x@y.z'],
  ])('opens %s as %s through the shell', async (given, opened) => {
    const invoke = installFakeShell({ 'plugin:opener|open_url': null });
    const popup = vi.spyOn(window, 'open').mockReturnValue(null);
    await expect(openExternal(given)).resolves.toBe(true);
    expect(invoke).toHaveBeenCalledWith('plugin:opener|open_url', { url: opened });
    expect(popup).not.toHaveBeenCalled();
  });

  it('falls back to a browser window without a referrer, and does nothing for an empty text', async () => {
    const popup = vi.spyOn(window, 'open').mockReturnValue(null);
    await openExternal('');
    expect(popup).not.toHaveBeenCalled();
    installFakeShell({ 'plugin:opener|open_url': fail });
    // The shell's opener failed, and its fallback goes to the same system handler: not opened.
    await expect(openExternal('a.b')).resolves.toBe(false);
    removeFakeShell();
    await expect(openExternal('c.d')).resolves.toBe(true);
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
    ['a failing write', { 'plugin:dialog|save': '/p', 'plugin:fs|write_text_file': fail }, 'Yedek kaydedilemedi.'],
    ['a failing dialog', { 'plugin:dialog|save': fail }, undefined],
  ])('tells of %s in an error box with the caller\'s title and downloads nothing', async (_name, answers, title) => {
    const downloads = watchDownloads();
    const invoke = installFakeShell({ ...answers, 'plugin:dialog|message': 'OK' });
    await saveTextFile('velora-yedek.json', '{"a":1}', [{ name: 'JSON', extensions: ['json'] }], title);
    expect(invoke).toHaveBeenLastCalledWith('plugin:dialog|message', {
      title: title ?? 'velora-yedek.json',
      message: 'boom',
      kind: 'error',
    });
    expect(downloads.clicked).toEqual([]);
  });

  it('downloads the same text under the same name outside the shell', async () => {
    const downloads = watchDownloads();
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
