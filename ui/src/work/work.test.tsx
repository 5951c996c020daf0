import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { Profiler, type ReactNode } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { LanguageProvider } from '../frame/i18n/LanguageProvider';
import { applyLang } from '../frame/i18n/translate';
import { ConfirmProvider } from '../frame/ui/ConfirmProvider';
import { StoreProvider, useStoreOps, useStoreValue } from '../store/StoreProvider';
import { storedRecords } from '../store/records/testFixtures';
import { timerKey } from '../store/records/timerState';
import type { WorkEntry } from '../store/types';
import { TimerButton } from './TimerButton';
import { TimerDialog } from './TimerDialog';
import { WorkScreen } from './WorkScreen';

// Wednesday 16 December 2026, 12:00.
const noon = new Date(2026, 11, 16, 12, 0).getTime();
const at = (h: number, m = 0, day = 16) => new Date(2026, 11, day, h, m).getTime();
const hour = 3_600_000;

function seed(work: WorkEntry[] = [], timer?: object) {
  localStorage.setItem(
    'velora:v1',
    JSON.stringify({ notes: [], folders: [], domains: [], finance: [], bookmarks: [], vault: [], work }),
  );
  if (timer) localStorage.setItem(timerKey, JSON.stringify(timer));
}

// What the next start reads: the stored text with the journal of later changes over it.
const storedWork = (): WorkEntry[] => storedRecords()!.work;

function mount(children: ReactNode) {
  return render(
    <LanguageProvider>
      <StoreProvider openAtOnce>
        <ConfirmProvider>{children}</ConfirmProvider>
      </StoreProvider>
    </LanguageProvider>,
  );
}

const advance = (ms: number) => act(() => vi.advanceTimersByTime(ms));
const button = (name: string | RegExp) => screen.getByRole('button', { name });
const timerButton = () => screen.getByRole('button', { name: 'Mesai sayacı' });
const box = () => document.querySelector('.timer-box') as HTMLElement;

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval', 'Date', 'performance'] });
  vi.setSystemTime(noon);
  applyLang('tr');
});

afterEach(() => {
  vi.useRealTimers();
  applyLang('tr');
});

describe('stopwatch', () => {
  it('starts, counts every second, pauses, resumes and saves one entry into today', () => {
    seed([{ id: 'w-old', date: '2026-12-16', start: at(9), seconds: 1800, note: '' }]);
    mount(
      <>
        <TimerButton onOpen={() => {}} />
        <TimerDialog onClose={() => {}} />
      </>,
    );
    expect(timerButton()).not.toHaveClass('running');
    expect(timerButton()).toHaveAttribute('data-tooltip', 'Mesai sayacı (Ctrl+T)');
    expect(timerButton().querySelector('.tb-timer-val')).toBeNull();
    expect(box()).toHaveTextContent('Başlat’a bas, sayaç işlemeye başlasın');
    expect(button('Bitir ve kaydet')).toBeDisabled();
    expect(screen.queryByRole('button', { name: 'Kaydetmeden sıfırla' })).toBeNull();

    fireEvent.click(button('Başlat'));
    advance(65_000);
    expect(box().querySelector('.tm-clock')).toHaveTextContent('00:01:05');
    expect(box().querySelector('.tm-state')).toHaveTextContent("Çalışıyor · 12:00'ten beri");
    expect(timerButton()).toHaveClass('running');
    expect(timerButton()).toHaveAttribute('data-tooltip', 'Çalışıyor · 00:01:05');

    fireEvent.click(button('Duraklat'));
    advance(30_000);
    expect(box().querySelector('.tm-state')).toHaveTextContent('Duraklatıldı');
    expect(timerButton()).toHaveClass('paused');
    expect(timerButton()).toHaveTextContent('00:01:05');
    // The running or paused time counts into today's total.
    expect(box().querySelector('.tm-today-head')).toHaveTextContent('Bugün31dk');

    fireEvent.click(button('Devam et'));
    advance(55_000);
    fireEvent.change(screen.getByPlaceholderText('Ne üzerinde çalışıyorsun? (opsiyonel)'), { target: { value: ' Logo ' } });
    fireEvent.click(button('Bitir ve kaydet'));
    expect(storedWork().find((e) => e.note === 'Logo')).toMatchObject({ date: '2026-12-16', start: noon, seconds: 120 });
    const rows = [...box().querySelectorAll('.tm-row')].map((r) => r.textContent);
    expect(rows).toEqual(['12:00Logo2dk', '09:00—30dk']);
    expect(box().querySelector('.tm-clock')).toHaveTextContent('00:00:00');
  });

  it('keeps counting from what it showed when the clock is set back, and saves what it shows', () => {
    seed();
    mount(
      <>
        <TimerButton onOpen={() => {}} />
        <TimerDialog onClose={() => {}} />
      </>,
    );
    fireEvent.click(button('Başlat'));
    advance(600_000);
    const clock = () => box().querySelector('.tm-clock')!.textContent!;
    expect(clock()).toBe('00:10:00');
    vi.setSystemTime(Date.now() - 3_600_000);
    const shown: string[] = [];
    for (let i = 0; i < 30; i++) {
      advance(1000);
      shown.push(clock());
    }
    // Never below 00:10:00 and never backwards; the button shows the same.
    expect(shown.every((text, i) => text >= '00:10:00' && (i === 0 || text >= shown[i - 1]))).toBe(true);
    expect(shown.at(-1)! > '00:10:00').toBe(true);
    expect(timerButton()).toHaveTextContent(shown.at(-1)!);
    const [h, m, sec] = shown.at(-1)!.split(':').map(Number);
    fireEvent.click(button('Bitir ve kaydet'));
    expect(storedWork()).toEqual([expect.objectContaining({ start: noon, seconds: h * 3600 + m * 60 + sec })]);
  });

  // Steps under a wall clock that is moved against a steady monotonic one: run (ms of real time, then the clock
  // shown), move (the wall clock alone), pause, resume.
  type Step = ['run', number, string] | ['move', number] | ['pause'] | ['resume'];
  it.each<[string, Step[]]>([
    [
      'set back an hour and put right counts the real time once, going on at once after the set-back',
      [['run', 27_000, '00:00:27'], ['move', -hour], ['run', 1000, '00:00:28'], ['run', 17_000, '00:00:45'], ['move', hour], ['run', 15_000, '00:01:00']],
    ],
    [
      'set back and put right between two refreshes counts nothing extra',
      [['run', 27_000, '00:00:27'], ['move', -hour], ['move', hour], ['run', 3000, '00:00:30']],
    ],
    ['moved forward with no set-back before it counts the jump, as after sleep', [['run', 27_000, '00:00:27'], ['move', hour], ['run', 3000, '01:00:30']]],
    [
      'set back an hour and then moved two hours forward counts the hour beyond the correction',
      [['run', 27_000, '00:00:27'], ['move', -hour], ['run', 3000, '00:00:30'], ['move', 2 * hour], ['run', 30_000, '01:01:00']],
    ],
    [
      'set back while paused and put right while running counts the real time once',
      [['run', 10_000, '00:00:10'], ['pause'], ['move', -hour], ['run', 5000, '00:00:10'], ['resume'], ['run', 10_000, '00:00:20'], ['move', hour], ['run', 10_000, '00:00:30']],
    ],
  ])('%s', (_case, steps) => {
    seed();
    mount(
      <>
        <TimerButton onOpen={() => {}} />
        <TimerDialog onClose={() => {}} />
      </>,
    );
    fireEvent.click(button('Başlat'));
    const clock = () => box().querySelector('.tm-clock')!.textContent!;
    let last = '';
    for (const step of steps) {
      if (step[0] === 'run') {
        for (let ms = 0; ms < step[1]; ms += 1000) advance(1000);
        expect([step[1], clock()]).toEqual([step[1], step[2]]);
        last = step[2];
      } else if (step[0] === 'move') vi.setSystemTime(Date.now() + step[1]);
      else fireEvent.click(button(step[0] === 'pause' ? 'Duraklat' : 'Devam et'));
    }
    expect(timerButton()).toHaveTextContent(last);
    fireEvent.click(button('Bitir ve kaydet'));
    const [h, m, sec] = last.split(':').map(Number);
    expect(storedWork()).toEqual([expect.objectContaining({ start: noon, seconds: h * 3600 + m * 60 + sec })]);
  });

  it('looks idle with under a second counted', () => {
    seed([], { firstStart: noon - 5000, startedAt: null, accumulated: 0.4, lastTick: 0, note: '' });
    mount(<TimerDialog onClose={() => {}} />);
    expect(button('Başlat')).toBeInTheDocument();
    expect(button('Bitir ve kaydet')).toBeDisabled();
    expect(screen.queryByRole('button', { name: 'Kaydetmeden sıfırla' })).toBeNull();
    expect(screen.getByText('Bugün için kayıt yok.')).toBeInTheDocument();
  });

  it.each([
    [45, false],
    [60, true],
  ])('resetting with %d s counted asks first: %s', async (seconds, asks) => {
    seed([], { firstStart: noon - seconds * 1000, startedAt: null, accumulated: seconds, lastTick: 0, note: '' });
    mount(<TimerDialog onClose={() => {}} />);
    fireEvent.click(button('Kaydetmeden sıfırla'));
    const question = screen.queryByText('1dk kaydedilmeden silinsin mi?');
    expect(question !== null).toBe(asks);
    if (asks) {
      fireEvent.click(within(screen.getByRole('dialog', { name: 'Sayacı sıfırla' })).getByText('Sil'));
      await act(async () => {});
    }
    expect(box().querySelector('.tm-clock')).toHaveTextContent('00:00:00');
    expect(JSON.parse(localStorage.getItem(timerKey)!).accumulated).toBe(0);
    expect(storedWork()).toEqual([]);
  });

  it('deletes one of today’s entries after asking, and the link opens the work screen', async () => {
    seed([{ id: 'w-1', date: '2026-12-16', start: at(10), seconds: 5430, note: 'Toplantı' }]);
    const onClose = vi.fn();
    function Screen() {
      return <span data-testid="screen">{useStoreValue((s) => s.screen)}</span>;
    }
    mount(
      <>
        <TimerDialog onClose={onClose} />
        <Screen />
      </>,
    );
    fireEvent.click(within(box()).getByRole('button', { name: 'Sil' }));
    expect(screen.getByText('1sa 31dk kaydı silinsin mi?')).toBeInTheDocument();
    fireEvent.click(within(screen.getByRole('dialog', { name: 'Kaydı sil' })).getByText('Sil'));
    await act(async () => {});
    expect(storedWork()).toEqual([]);
    fireEvent.click(button(/Tüm mesai kayıtları/));
    expect([screen.getByTestId('screen').textContent, onClose.mock.calls.length]).toEqual(['work', 1]);
  });

  it('shows English texts with Turkish times', () => {
    applyLang('en');
    seed([], { firstStart: at(9, 5), startedAt: at(9, 5), accumulated: 0, lastTick: noon - 5000, note: '' });
    mount(<TimerDialog onClose={() => {}} />);
    expect(box().querySelector('.tm-state')).toHaveTextContent('Running · since 09:05');
    expect(button('Pause')).toBeInTheDocument();
  });
});

describe('work calendar', () => {
  const cell = (label: RegExp) => screen.getByRole('button', { name: label });

  it('shows the month, its totals and heat, and moves between months', () => {
    seed([
      { id: 'a', date: '2026-12-16', start: at(9), seconds: 8 * 3600, note: '' },
      { id: 'b', date: '2026-12-10', start: at(9, 0, 10), seconds: 2 * 3600, note: '' },
      { id: 'c', date: '2026-11-20', start: 0, seconds: 3600, note: '' },
    ]);
    mount(<WorkScreen />);
    expect(document.querySelector('.sec-head .sub')).toHaveTextContent('2 günde 10sa');
    expect([...document.querySelectorAll('.fc-val')].map((v) => v.textContent)).toEqual(['8sa', '8sa', '10sa']);
    expect(document.querySelector('.cal-month-label')).toHaveTextContent('Aralık 2026');
    expect(cell(/^16 · 8sa$/)).toHaveClass('today');
    const heat = (label: RegExp) => Number((cell(label).querySelector('.wk-heat') as HTMLElement).style.opacity);
    expect(heat(/^16 · /)).toBeCloseTo(0.8, 6);
    expect(heat(/^10 · /)).toBeCloseTo(0.305, 6);
    expect(cell(/^11 · kayıt yok$/).querySelector('.wk-heat')).toBeNull();

    fireEvent.click(button('Önceki ay'));
    expect(document.querySelector('.cal-month-label')).toHaveTextContent('Kasım 2026');
    expect(document.querySelector('.sec-head .sub')).toHaveTextContent('1 günde 1sa');
    expect([...document.querySelectorAll('.fc-label')].map((v) => v.textContent)).toEqual(['Bugün', 'Bu hafta', 'Kasım']);
    fireEvent.click(button('Bugün'));
    expect(document.querySelector('.cal-month-label')).toHaveTextContent('Aralık 2026');
  });

  it('adds entries by hand at 09:00 of the chosen day, ignores an empty length, and deletes them', async () => {
    seed();
    mount(<WorkScreen />);
    fireEvent.click(cell(/^24 · kayıt yok$/));
    const dialog = screen.getByRole('dialog');
    expect(dialog).toHaveTextContent('24 Aralık 2026 Perşembe');
    expect(dialog).toHaveTextContent('Bu gün için kayıt yok. Aşağıdan elle ekleyebilirsin.');
    const hours = within(dialog).getByLabelText('Saat');
    const minutes = within(dialog).getByLabelText('Dakika');
    fireEvent.change(hours, { target: { value: '0' } });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Elle kayıt ekle' }));
    expect(storedWork()).toEqual([]);

    fireEvent.change(hours, { target: { value: '1' } });
    fireEvent.change(minutes, { target: { value: '30' } });
    fireEvent.change(within(dialog).getByLabelText('Açıklama'), { target: { value: '  Sunum ' } });
    fireEvent.submit(hours);
    fireEvent.change(minutes, { target: { value: '15' } });
    fireEvent.submit(minutes);
    expect(storedWork().map((e) => [e.date, e.start, e.seconds, e.note])).toEqual([
      ['2026-12-24', at(9, 0, 24), 5400, 'Sunum'],
      ['2026-12-24', at(9, 0, 24), 900, ''],
    ]);
    expect((hours as HTMLInputElement).value).toBe('');
    expect([...dialog.querySelectorAll('.day-ev')].map((r) => r.textContent)).toEqual(['09:00Sunum1sa 30dk', '09:00—15dk']);
    expect(dialog.querySelector('.wk-day-total')).toHaveTextContent('Toplam1sa 45dk');
    expect(cell(/^24 · 1sa 45dk$/)).toBeInTheDocument();

    for (let i = 0; i < 2; i++) {
      fireEvent.click(within(dialog).getAllByRole('button', { name: 'Sil' })[0]);
      fireEvent.click(within(screen.getByRole('dialog', { name: 'Kaydı sil' })).getByText('Sil'));
      await act(async () => {});
    }
    expect(cell(/^24 · kayıt yok$/).querySelector('.wk-heat')).toBeNull();
    expect(dialog.querySelector('.wk-day-total')).toHaveTextContent('Toplam—');
  });

  it('is not drawn again by the stopwatch heartbeat, and says when the stopwatch runs', () => {
    seed();
    let renders = 0;
    let start = () => {};
    function Starter() {
      start = useStoreOps().startTimer;
      return null;
    }
    mount(
      <>
        <Profiler id="work" onRender={() => renders++}>
          <WorkScreen />
        </Profiler>
        <Starter />
      </>,
    );
    act(() => start());
    expect(document.querySelector('.sec-head .sub')).toHaveTextContent('Bu ay kayıt yok · sayaç çalışıyor');
    const before = renders;
    advance(60_000);
    expect(renders).toBe(before);
  });
});
