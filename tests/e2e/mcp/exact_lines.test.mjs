// Request and reply lines as clients depend on them (member order, error codes and texts, which lines get no
// reply), byte for byte, through the real executable's standard input and output.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { readdirSync } from 'node:fs';
import { join } from 'node:path';

import { executable, serverEnv, sharingFolder } from './support.mjs';

// Feeds the bytes and collects everything the process writes until it exits.
function runServer(input, dataDir) {
  return new Promise((resolve, reject) => {
    const child = spawn(executable, ['--mcp'], { env: serverEnv(dataDir, 0) });
    const out = [];
    const err = [];
    child.stdout.on('data', (c) => out.push(c));
    child.stderr.on('data', (c) => err.push(c));
    child.on('error', reject);
    child.on('close', (code, signal) => resolve({ code, signal, stdout: Buffer.concat(out), stderr: Buffer.concat(err) }));
    child.stdin.end(input);
  });
}

const parseError = '{"error":{"code":-32700,"message":"Parse error"},"id":null,"jsonrpc":"2.0"}';

test('each request line gives exactly the reply line a client expects', async () => {
  const folder = sharingFolder();
  try {
    const exchanges = [
      ['{"jsonrpc":"2.0","id":"a","method":"ping"}', '{"id":"a","jsonrpc":"2.0","result":{}}'],
      ['{"jsonrpc":"2.0","id":7,"method":"resources/list"}', '{"error":{"code":-32601,"message":"Method not found"},"id":7,"jsonrpc":"2.0"}'],
      ['{"jsonrpc":"2.0","id":8,"method":"Ping"}', '{"error":{"code":-32601,"message":"Method not found"},"id":8,"jsonrpc":"2.0"}'],
      ['{"jsonrpc":"2.0","id":1,"method":"ping"', parseError],
      ['{"jsonrpc":"2.0","id":1,"method":"ping"} trailing', parseError],
      ['{"jsonrpc":"2.0","id":1,"method":"ping"}\u0000garbage', parseError],
      ['{"jsonrpc":"2.0","id":10,"method":"tools/call","params":{"name":"create_note","arguments":{"title":"T","content":"x"}}}\u0000}', parseError],
      ['{"jsonrpc":"2.0","method":"notifications/initialized"}', null],
      // Ids as written, whatever number they hold; other ids, other versions and batches are refused, not ignored.
      ['{"jsonrpc":"2.0","id":123456789012345678901234567890,"method":"ping"}', '{"id":123456789012345678901234567890,"jsonrpc":"2.0","result":{}}'],
      ['{"jsonrpc":"2.0","id":true,"method":"ping"}', '{"error":{"code":-32600,"message":"Invalid Request"},"id":null,"jsonrpc":"2.0"}'],
      ['{"id":11,"method":"ping"}', '{"error":{"code":-32600,"message":"Invalid Request"},"id":null,"jsonrpc":"2.0"}'],
      ['[{"jsonrpc":"2.0","id":12,"method":"ping"}]', '{"error":{"code":-32600,"message":"Batches are not supported"},"id":null,"jsonrpc":"2.0"}'],
      ['{"jsonrpc":"2.0","id":null,"method":"ping"}', null],
      ['{"jsonrpc":"2.0","method":"tools/call","params":{"name":"create_note","arguments":{"title":"T","content":"x"}}}', null],
      ['', null],
      [' \t ', null],
      ['{"jsonrpc":"2.0","id":2,"method":"ping"}\r', '{"id":2,"jsonrpc":"2.0","result":{}}'],
      ['{"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"name":"nope"}}',
        '{"id":3,"jsonrpc":"2.0","result":{"content":[{"text":"Unknown tool: nope","type":"text"}],"isError":true}}'],
      ['{"jsonrpc":"2.0","id":4,"method":"tools/call","params":{}}',
        '{"id":4,"jsonrpc":"2.0","result":{"content":[{"text":"Unknown tool: ","type":"text"}],"isError":true}}'],
      ['{"jsonrpc":"2.0","id":5,"method":"initialize","params":{"protocolVersion":"2024-11-05","capabilities":{},"clientInfo":{"name":"c","version":"1"}}}',
        '{"id":5,"jsonrpc":"2.0","result":{"capabilities":{"tools":{}},"instructions":"Velora is the user\'s local notes app and client domain/hosting tracker on their computer. Note titles are matched case-insensitively; when unsure of a title, call list_notes or search_notes first. Writes are applied by the running Velora app within a few seconds. Task lines written as \'- [ ] item\' become clickable checkboxes. The password vault and finance data are never available through this connection.","protocolVersion":"2024-11-05","serverInfo":{"name":"velora","version":"0.6.2"}}}'],
      ['{"jsonrpc":"2.0","id":6,"method":"tools/call","params":{"name":"list_notes","arguments":{"folder":"Projeler"}}}',
        '{"id":6,"jsonrpc":"2.0","result":{"content":[{"text":"1 note(s):\\n- Proje Planı 2026 — Projeler (updated 2025-12-30)","type":"text"}],"isError":false}}'],
    ];
    const input = exchanges.map(([line]) => `${line}\n`).join('') + '{"jsonrpc":"2.0","id":9,"method":"ping"}';  // last line without LF
    const expected = exchanges.filter(([, reply]) => reply !== null).map(([, reply]) => `${reply}\n`).join('')
      + '{"id":9,"jsonrpc":"2.0","result":{}}\n';
    const { code, stdout, stderr } = await runServer(input, folder.dir);
    assert.equal(stdout.toString('utf8'), expected);
    assert.equal(stderr.length, 0);
    assert.equal(code, 0);
    assert.deepEqual(readdirSync(join(folder.dir, 'gelen')), [], 'neither a tool call without id nor one with a NUL after it is carried out');
  } finally {
    folder.remove();
  }
});

// The catalogue as clients read it, member for member and byte for byte: members in ascending order of their
// names at every level, tools and required names in their order, no default anywhere.
const text = { type: 'string' };
const catalogueLine = JSON.stringify({
  id: 1,
  jsonrpc: '2.0',
  result: {
    tools: [
      {
        description: "List the user's Velora notes: title, folder and last update. Optionally only one folder.",
        inputSchema: { properties: { folder: { description: "Folder name or 'Parent / Child' path", type: 'string' } }, type: 'object' },
        name: 'list_notes',
      },
      {
        description: 'Search note titles and contents. Returns matching titles with a short snippet.',
        inputSchema: { properties: { query: text }, required: ['query'], type: 'object' },
        name: 'search_notes',
      },
      {
        description: "Read one note's full content as Markdown, by title (case-insensitive).",
        inputSchema: { properties: { title: text }, required: ['title'], type: 'object' },
        name: 'read_note',
      },
      {
        description: "Create a new note in Velora. Content is Markdown; '- [ ] item' lines become clickable task checkboxes.",
        inputSchema: {
          properties: {
            content: text,
            create_folder: { description: "Create the folder if it doesn't exist", type: 'boolean' },
            folder: {
              description: "Folder name or 'Parent / Child' path. An unknown folder sends the note to 'Claude' unless create_folder is true.",
              type: 'string',
            },
            title: text,
          },
          required: ['title', 'content'],
          type: 'object',
        },
        name: 'create_note',
      },
      {
        description: 'Append Markdown to the end of an existing note, by title. If there is no such note, a new note with that title is created.',
        inputSchema: { properties: { content: text, title: text }, required: ['title', 'content'], type: 'object' },
        name: 'append_to_note',
      },
      {
        description: "Tick task checkboxes in a note. Each item must match a task's text exactly (case-insensitive). All or nothing: if any item doesn't match, nothing changes.",
        inputSchema: {
          properties: { items: { items: text, minItems: 1, type: 'array' }, title: text },
          required: ['title', 'items'],
          type: 'object',
        },
        name: 'check_tasks',
      },
      {
        description: 'Domain, hosting and mail renewals due within the given number of days (default 30), soonest first. Overdue ones are included.',
        inputSchema: { properties: { days: { maximum: 3650, minimum: 1, type: 'integer' } }, type: 'object' },
        name: 'upcoming_renewals',
      },
    ],
  },
});

test('tools/list gives exactly the catalogue line', async () => {
  const folder = sharingFolder();
  try {
    const { code, stdout, stderr } = await runServer('{"jsonrpc":"2.0","id":1,"method":"tools/list"}\n', folder.dir);
    assert.equal(stdout.toString('utf8'), `${catalogueLine}\n`);
    assert.equal(stderr.length, 0);
    assert.equal(code, 0);
  } finally {
    folder.remove();
  }
});

test('bytes that are not UTF-8 end the server with status 0 after the earlier answers', async () => {
  const folder = sharingFolder();
  try {
    const input = Buffer.concat([
      Buffer.from('{"jsonrpc":"2.0","id":1,"method":"ping"}\n'),
      Buffer.from([0x7b, 0x22, 0xc3, 0x28, 0x22, 0x7d, 0x0a]),
      Buffer.from('{"jsonrpc":"2.0","id":2,"method":"ping"}\n'),
    ]);
    const { code, signal, stdout, stderr } = await runServer(input, folder.dir);
    assert.equal(stdout.toString('utf8'), '{"id":1,"jsonrpc":"2.0","result":{}}\n');
    assert.equal(stderr.length, 0);
    assert.deepEqual([code, signal], [0, null]);
  } finally {
    folder.remove();
  }
});

test('a closed output pipe ends the server with status 0', async () => {
  const folder = sharingFolder();
  try {
    const code = await new Promise((resolve, reject) => {
      const child = spawn(executable, ['--mcp'], { env: serverEnv(folder.dir, 0), stdio: ['pipe', 'pipe', 'inherit'] });
      child.on('error', reject);
      child.on('close', (c, signal) => resolve([c, signal]));
      child.stdout.destroy();
      const ping = '{"jsonrpc":"2.0","id":1,"method":"ping"}\n';
      child.stdin.on('error', () => {});
      child.stdin.write(ping.repeat(2000));
    });
    assert.deepEqual(code, [0, null]);
  } finally {
    folder.remove();
  }
});
