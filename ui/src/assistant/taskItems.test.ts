import { describe, expect, test } from 'vitest';
import { markTaskItems } from './taskItems';

const item = (text: string, checked?: boolean, inner = '') =>
  `<li data-type="taskItem"${checked === undefined ? '' : ` data-checked="${checked}"`}><label><input type="checkbox"><span></span></label><div><p>${text}</p>${inner}</div></li>`;
const list = (...items: string[]) => `<ul data-type="taskList">${items.join('')}</ul>`;

describe('markTaskItems', () => {
  test('ticks every matching item, nested ones included, and leaves the rest of the markup alone', () => {
    const body = `<p>Liste</p>${list(item('Süt al', false), item('Ekmek', false, list(item('süt  AL', false))), item('Çay', true))}`;
    const { html, missing } = markTaskItems(body, ['SÜT AL']);
    expect(missing).toEqual([]);
    expect(html).toBe(
      `<p>Liste</p>${list(item('Süt al', true), item('Ekmek', false, list(item('süt  AL', true))), item('Çay', true))}`,
    );
  });

  test.each([
    ['dotted and dotless i and white space runs', 'İstanbul  ofisini ARA', 'istanbul ofisini ara'],
    ['entities are decoded before comparing', 'Tom &amp; Jerry', 'Tom & Jerry'],
    ['marks inside the text do not count', '<strong>Kalın</strong> iş', 'kalın iş'],
  ])('matches across %s', (_label, text, name) => {
    expect(markTaskItems(list(item(text, false)), [name])).toEqual({ html: list(item(text, true)), missing: [] });
  });

  test('an item without data-checked gets one right after "<li"; a ticked item stays as it was', () => {
    expect(markTaskItems(list(item('a'), item('b', true)), ['a', 'b']).html).toBe(
      list(item('a').replace('<li', '<li data-checked="true"'), item('b', true)),
    );
  });

  test.each([
    ['a name that matches no item', list(item('a', false)), ['a', 'b'], ['b']],
    ['no names at all', list(item('a', false)), [], ['']],
    ['a plain list item is no task item', '<ul><li><p>a</p></li></ul>', ['a'], ['a']],
    // The markup holds a start tag that the parser drops: the two counts differ, so nothing may be changed.
    ['markup the parser reads differently', `<select>${item('a', false)}</select>${list(item('a', false))}`, ['a'], ['a']],
  ])('%s changes nothing', (_label, body, names, missing) => {
    expect(markTaskItems(body, names)).toEqual({ html: body, missing });
  });

  test('a task-item tag inside an attribute value or a comment is not counted', () => {
    const body = `<p title='<li data-type="taskItem">'>x</p><!-- <li data-type="taskItem"> -->${list(item('a', false))}`;
    expect(markTaskItems(body, ['a'])).toEqual({ html: body.replace('data-checked="false"', 'data-checked="true"'), missing: [] });
  });
});
