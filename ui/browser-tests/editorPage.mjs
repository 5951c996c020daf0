// The editor test page (src/notes/editor/EditorTestPage.tsx) built into a throw-away folder and served on loopback,
// with a store seeded through local storage. Shared by the editor's browser test and its benchmark.
import { execFileSync } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serveDist, startBrowser, watchErrors } from './harness.mjs';

const uiDir = fileURLToPath(new URL('..', import.meta.url));

export async function buildEditorPage(outDir) {
  execFileSync(join(uiDir, 'node_modules/.bin/vite'), ['build', '--config', 'browser-tests/editor-page/vite.config.mjs'], {
    cwd: uiDir,
    env: { ...process.env, EDITOR_PAGE_OUT: outDir },
    stdio: ['ignore', 'ignore', 'inherit'],
  });
}

export function storeText(notes) {
  return JSON.stringify({ notes, folders: [], domains: [], finance: [], bookmarks: [], vault: [], work: [] });
}

export function makeNote(id, members = {}) {
  return {
    id,
    title: id,
    body: '',
    tags: [],
    pinned: false,
    locked: false,
    enc: null,
    deleted: false,
    archived: false,
    reminder: null,
    color: null,
    folderId: null,
    updated: 1000,
    ...members,
  };
}

// Builds and serves the page, opens it in a fresh Chromium and puts `notes` into its store before the store loads.
export async function openEditorPage({ notes, query = '', viewport } = {}) {
  const outDir = await mkdtemp(join(tmpdir(), 'velora-editor-page-'));
  await buildEditorPage(outDir);
  const server = await serveDist(outDir);
  const browser = await startBrowser();
  const page = browser.context.pages()[0] ?? (await browser.context.newPage());
  if (viewport) await page.setViewportSize(viewport);
  const errors = watchErrors(page);
  const url = server.url + query;
  await page.goto(url);
  if (notes) {
    await page.evaluate((text) => localStorage.setItem('velora:v1', text), storeText(notes));
    await page.reload();
  }
  await page.waitForSelector('.tiptap');
  return {
    page,
    errors,
    url,
    fixture: (name) => readFile(fileURLToPath(new URL(`./fixtures/${name}`, import.meta.url))),
    close: async () => {
      await browser.close();
      await server.close();
      await rm(outDir, { recursive: true, force: true });
    },
  };
}
