import { describe, expect, it } from 'vitest';
import { listVault, rowLabel, viewOf } from './vaultRecord';

const view = (title: string, username = '', url = '', note = '') => viewOf({ id: title, title, username, url, note });

describe('vault listing', () => {
  const views = [
    view('Zeta', 'z@x.com'),
    view('', 'first-untitled', 'www.PANEL.example.com'),
    view('Alpha', 'ops', 'ftp.example.org'),
    view('beta', '', '', 'secret word in note'),
    view('Alpha', 'second alpha'),
    view('', 'second-untitled'),
    view('Istanbul host', 'a b'),
  ];
  const titles = (search: string) => listVault(views, search).map((v) => `${v.title}|${v.username}`);

  it('sorts by the title member, stable, untitled first', () => {
    expect(titles('')).toEqual([
      '|first-untitled',
      '|second-untitled',
      'Alpha|ops',
      'Alpha|second alpha',
      'beta|',
      'Istanbul host|a b',
      'Zeta|z@x.com',
    ]);
  });

  it.each([
    ['ALPHA', ['Alpha|ops', 'Alpha|second alpha']],
    ['panel', ['|first-untitled']],
    ['ftp.example', ['Alpha|ops']],
    ['secret', []], // note and password are never searched
    ['a ', ['Istanbul host|a b']], // not trimmed: the space has to match
    ['ıstanbul', []], // default lower-casing: the capital I becomes i, never ı
  ])('search %j lists %j', (search, expected) => {
    expect(titles(search)).toEqual(expected);
  });

  it('labels rows by title, then host, then the fallback', () => {
    expect(rowLabel(view('Panel'), 'Kayıt')).toBe('Panel');
    expect(rowLabel(view('', '', 'www.HOSTING.Example.com/cp'), 'Kayıt')).toBe('hosting.example.com');
    expect(rowLabel(view('', '', 'bad host name'), 'Kayıt')).toBe('bad host name');
    expect(rowLabel(view(''), 'Kayıt')).toBe('Kayıt');
  });

  it('reads members of the wrong type as text', () => {
    const v = viewOf({ id: 7, title: 42, username: null, url: ['x'], note: true, password: 9 });
    expect(v).toEqual({ id: '7', title: '42', username: '', url: '', note: 'true', stored: 9 });
  });
});
