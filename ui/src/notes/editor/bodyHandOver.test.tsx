import { act, fireEvent, screen, waitFor } from '@testing-library/react';
import { vi } from 'vitest';
import { flushBeforeQuit } from '../../desktop/quitRequests';
import { applyLang } from '../../frame/i18n/translate';
import { BodyHandOver, type HandOverTimers } from './bodyHandOver';
import { bodyHtmlBuilder } from './bodyHtml';
import { engineWith, mockNote, mountEditor, resetStore, store } from './testEditor';

vi.mock('./editorStore', async () => {
  const { store: shared } = await import('./testStore');
  return { useEditorStore: () => shared };
});

beforeEach(() => {
  applyLang('tr');
  resetStore();
});

// A clock moved by hand: `at(ms)` runs every timer due by then.
function manualTimers() {
  let now = 0;
  const due = new Map<number, { at: number; run: () => void }>();
  let next = 1;
  const timers: HandOverTimers = {
    now: () => now,
    set: (run, ms) => {
      due.set(next, { at: now + ms, run });
      return next++;
    },
    clear: (id) => void due.delete(id as number),
  };
  const at = (ms: number) => {
    for (;;) {
      const first = [...due.entries()].filter(([, t]) => t.at <= ms).sort((a, b) => a[1].at - b[1].at)[0];
      if (!first) break;
      due.delete(first[0]);
      now = first[1].at;
      first[1].run();
    }
    now = ms;
  };
  return { timers, at };
}

describe('when a body is handed over', () => {
  it.each([
    { name: 'a small body at every change', changes: [0, 40, 80].map((at) => ({ at, hold: false })), until: 80, deliveries: [0, 40, 80] },
    { name: 'a large body once typing pauses', changes: [0, 40, 80].map((at) => ({ at, hold: true })), until: 2000, deliveries: [330] },
    {
      name: 'a large body typed without a pause at the latest a second after its first change',
      changes: Array.from({ length: 40 }, (_, i) => ({ at: i * 40, hold: true })),
      until: 1560,
      deliveries: [1000],
    },
    {
      name: 'held changes with the next small one, and nothing afterwards',
      changes: [
        { at: 0, hold: true },
        { at: 100, hold: false },
      ],
      until: 2000,
      deliveries: [100],
    },
  ])('$name', ({ changes, until, deliveries }) => {
    const { timers, at } = manualTimers();
    const delivered: number[] = [];
    const handOver = new BodyHandOver(() => delivered.push(timers.now()), timers);
    for (const change of changes) {
      at(change.at);
      handOver.changed(change.hold);
    }
    at(until);
    expect(delivered).toEqual(deliveries);
  });

  it('hands over what is held at once on request, and forgets it when the document is replaced', () => {
    const { timers, at } = manualTimers();
    const deliver = vi.fn();
    const handOver = new BodyHandOver(deliver, timers);
    expect(handOver.handOver()).toBe(false);
    handOver.changed(true);
    expect(handOver.handOver()).toBe(true);
    expect(deliver).toHaveBeenCalledTimes(1);
    handOver.changed(true);
    handOver.drop();
    at(5000);
    expect(deliver).toHaveBeenCalledTimes(1);
    expect(handOver.holding).toBe(false);
  });
});

describe('the body built a block at a time', () => {
  const bodies = [
    '<h2>Başlık</h2><p>Bir <strong>kalın</strong> <em>eğik</em> <a href="https://ornek.com">bağ</a> ve <span style="font-size: 18px">büyük</span></p>',
    '<ul data-type="taskList"><li data-checked="true" data-type="taskItem"><label><input type="checkbox" checked="checked"><span></span></label><div><p>iş</p></div></li></ul>',
    '<table><tbody><tr><th><p>a</p></th><td><p>b</p></td></tr></tbody></table><div data-callout="warn"><p>dikkat</p></div>',
    `<p>önce</p><img src="data:image/png;base64,${'A'.repeat(5000)}"><p>$$x^2$$ &lt;etiket&gt; &amp;</p><pre><code>kod</code></pre>`,
    '',
  ];

  it.each(bodies)('is the engine’s own HTML, before and after a change of one block: %#', (body) => {
    const engine = engineWith(body);
    const build = bodyHtmlBuilder(engine.schema);
    // The engine's own text, but for the stored form of a font size.
    const engineHtml = () => engine.getHTML().replaceAll('font-size: 18px;', 'font-size: 18px');
    expect(build(engine.state.doc)).toBe(engineHtml());
    engine.commands.setTextSelection(1);
    engine.commands.insertContent('yeni ');
    expect(build(engine.state.doc)).toBe(engineHtml());
    engine.commands.setTextSelection(engine.state.doc.content.size - 1);
    engine.commands.insertContent('son');
    expect(build(engine.state.doc)).toBe(engineHtml());
  });
});

describe('a large body in the editor', () => {
  const picture = `<img src="data:image/png;base64,${'A'.repeat(120_000)}">`;
  const large = () => mockNote('big', { body: `<p>start</p>${picture}<p>end</p>` });

  function typeIntoLarge() {
    const mounted = mountEditor(large());
    const editor = mounted.editor();
    act(() => {
      editor.commands.setTextSelection(1);
      editor.commands.insertContent('X');
    });
    expect(mounted.props.onBody).not.toHaveBeenCalled();
    return mounted;
  }

  const handedOver = (onBody: unknown) => {
    const calls = (onBody as ReturnType<typeof vi.fn>).mock.calls;
    expect(calls).toHaveLength(1);
    expect(calls[0][0]).toMatch(/^<p>Xstart<\/p><img src="data:image\/png;base64,A{120000}"><p>end<\/p>$/);
  };

  it.each([
    { exit: 'the editor losing the focus', flushes: false, leave: () => fireEvent.blur(document.querySelector('.tiptap')!) },
    { exit: 'the page going', flushes: true, leave: () => window.dispatchEvent(new Event('pagehide')) },
    {
      exit: 'the page hidden',
      flushes: true,
      leave: () => {
        vi.spyOn(document, 'visibilityState', 'get').mockReturnValue('hidden');
        document.dispatchEvent(new Event('visibilitychange'));
      },
    },
    { exit: 'a quit request', flushes: true, leave: () => void flushBeforeQuit() },
  ])('is handed over on $exit', async ({ leave, flushes }) => {
    const { props } = typeIntoLarge();
    act(leave);
    handedOver(props.onBody);
    await waitFor(() => expect(store.flushSaves).toHaveBeenCalledTimes(flushes ? 1 : 0));
    vi.restoreAllMocks();
  });

  it('is handed over when the editor goes (another note, a closed tab, the app lock), and the store then writes', () => {
    const mounted = typeIntoLarge();
    mounted.unmount();
    handedOver(mounted.props.onBody);
    expect(store.flushSaves).toHaveBeenCalledTimes(1);
  });

  it('is handed over before the lock button acts', () => {
    const order: string[] = [];
    const mounted = mountEditor(large(), { onBody: () => order.push('body'), onLock: () => order.push('lock') });
    act(() => {
      mounted.editor().commands.setTextSelection(1);
      mounted.editor().commands.insertContent('X');
    });
    fireEvent.click(screen.getByRole('button', { name: 'Kilitle' }));
    expect(order).toEqual(['body', 'lock']);
  });

  it('is handed over once typing pauses', async () => {
    const { props } = typeIntoLarge();
    await waitFor(() => expect(props.onBody).toHaveBeenCalled());
    handedOver(props.onBody);
  });

  it('is not handed over across a body replaced from outside meanwhile', () => {
    const mounted = typeIntoLarge();
    const restored = `<p>restored</p>${picture}`;
    mounted.rerender({ note: { ...mounted.props.note, body: restored } });
    mounted.unmount();
    expect(mounted.props.onBody).not.toHaveBeenCalled();
  });

  it('is loaded whole and handed over whole when the engine makes its editor again before the rest is in', async () => {
    const paragraphs = Array.from({ length: 400 }, (_, i) => `<p>${'ş'.repeat(300)} ${i}</p>`).join('');
    const mounted = mountEditor(mockNote('long', { body: paragraphs }));
    const first = mounted.editor();
    expect(first.state.doc.childCount).toBeLessThan(400);
    // As when an editor the engine made was not mounted in time: it is gone and the next render makes another.
    act(() => first.destroy());
    mounted.rerender({});
    await waitFor(() => expect(mounted.editor().state.doc.childCount).toBe(400));
    expect(mounted.editor()).not.toBe(first);
    act(() => {
      mounted.editor().commands.setTextSelection(1);
      mounted.editor().commands.insertContent('X');
    });
    mounted.unmount();
    const calls = (mounted.props.onBody as ReturnType<typeof vi.fn>).mock.calls;
    expect(calls).toHaveLength(1);
    expect(calls[0][0]).toBe(`<p>X${paragraphs.slice(3)}`);
  });

  it('goes at every change in a locked note, whose text the note lock seals', () => {
    const mounted = mountEditor(mockNote('big', { locked: true, body: '' }), { initialBody: large().body });
    act(() => mounted.editor().commands.insertContent('X'));
    expect(mounted.props.onBody).toHaveBeenCalledTimes(1);
  });
});
