import { applyLang } from '../frame/i18n/translate';
import { commandsOf, installFakeShell, removeFakeShell } from '../desktop/fakeShell';
import { checkForUpdate } from './checkForUpdate';

const fail = () => {
  throw 'boom';
};

afterEach(removeFakeShell);
beforeEach(() => applyLang('tr'));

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
