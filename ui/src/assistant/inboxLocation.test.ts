import { afterEach, expect, test, vi } from 'vitest';
import { installFakeShell, removeFakeShell } from '../desktop/fakeShell';

afterEach(() => removeFakeShell());

// Each case loads the module afresh: what the shell answered is kept for the life of the page.
async function freshModule() {
  vi.resetModules();
  return import('./inboxLocation');
}

test('the index names the folder the shell reports, and the default place until then or without an answer', async () => {
  const location = await freshModule();
  installFakeShell({ app_data_folder: '/home/ayse/.veri/dev.norvik.velora/' });
  expect(location.inboxFolderText()).toBe('~/.local/share/dev.norvik.velora/gelen');
  await location.learnInboxFolder();
  expect(location.inboxFolderText()).toBe('/home/ayse/.veri/dev.norvik.velora/gelen');

  const failing = await freshModule();
  installFakeShell({});
  await failing.learnInboxFolder();
  expect(failing.inboxFolderText()).toBe('~/.local/share/dev.norvik.velora/gelen');
});
