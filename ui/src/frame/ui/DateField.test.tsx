import { fireEvent, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { applyLang } from '../i18n/translate';
import { LanguageProvider } from '../i18n/LanguageProvider';
import { DateField } from './DateField';

// An owner that keeps what the field hands it, as the forms do, and shows it.
function Owner({ start, withTime, reported }: { start: string; withTime: boolean; reported: (v: string | null) => void }) {
  const [value, setValue] = useState<string | null>(start);
  return (
    <>
      <DateField
        label="Tarih"
        withTime={withTime}
        value={value}
        onChange={(v) => {
          reported(v);
          setValue(v);
        }}
      />
      <button type="button" onClick={() => setValue('2030-06-15' + (withTime ? 'T08:00' : ''))}>
        dışarıdan
      </button>
    </>
  );
}

function mount(start = '', withTime = false) {
  const reported = vi.fn();
  render(
    <LanguageProvider>
      <Owner start={start} withTime={withTime} reported={reported} />
    </LanguageProvider>,
  );
  const parts = () => [...document.querySelectorAll<HTMLInputElement>('.df-part')];
  const shown = () => parts().map((p) => p.value);
  const last = () => reported.mock.calls.at(-1)?.[0];
  return { reported, parts, shown, last, user: userEvent.setup() };
}

const message = () => screen.queryByRole('alert');

beforeEach(() => applyLang('tr'));

describe('the date field', () => {
  it('opens empty as empty: no part holds a value, the placeholders read as such, no message', () => {
    const { shown, parts } = mount();
    expect(shown()).toEqual(['', '', '']);
    expect(parts().map((p) => p.placeholder)).toEqual(['gg', 'aa', 'yyyy']);
    expect(message()).toBeNull();
    expect(screen.getByRole('group', { name: 'Tarih' })).toBeInTheDocument();
  });

  it('speaks English: placeholders, part names and its message', async () => {
    applyLang('en');
    const field = mount('', true);
    expect(field.parts().map((p) => p.placeholder)).toEqual(['dd', 'mm', 'yyyy', 'hh', 'mm']);
    expect(screen.getByLabelText('Tarih: Year')).toBe(field.parts()[2]);
    expect(screen.getByRole('button', { name: 'Pick from the calendar' })).toBeInTheDocument();
    await field.user.click(field.parts()[0]);
    await field.user.keyboard('3');
    await field.user.click(document.body);
    expect(message()).toHaveTextContent('The date and time are incomplete or not valid. Example: 31.01.2025 09:30');
  });

  it.each<[string, boolean, string, string[], string | null]>([
    ['digits in a row fill the whole date', false, '31012025', ['31', '01', '2025'], '2025-01-31'],
    ['a first digit that can start no two-digit part moves on', false, '422025', ['04', '02', '2025'], '2025-02-04'],
    ['separators end a part as written', false, '3.1.2025', ['03', '01', '2025'], '2025-01-03'],
    ['digits in a row fill date and time', true, '310120250930', ['31', '01', '2025', '09', '30'], '2025-01-31T09:30'],
    ['an hour that can take no second digit moves on', true, '01022026745', ['01', '02', '2026', '07', '45'], '2026-02-01T07:45'],
    ['a day the month lacks is no date', false, '31022025', ['31', '02', '2025'], null],
    ['29 February of a leap year is one', false, '29022024', ['29', '02', '2024'], '2024-02-29'],
    ['letters are not taken', false, '1a2b', ['12', '', ''], null],
  ])('%s', async (_name, withTime, keys, parts, value) => {
    const field = mount('', withTime);
    await field.user.click(field.parts()[0]);
    await field.user.keyboard(keys);
    expect(field.shown()).toEqual(parts);
    expect(field.last()).toBe(value);
  });

  it('names a partly typed entry once it is left, and a date that cannot be one at once', async () => {
    const field = mount('', true);
    await field.user.click(field.parts()[3]);
    await field.user.keyboard('09');
    expect(field.last()).toBeNull();
    expect(message()).toBeNull();
    await field.user.click(document.body);
    expect(message()).toHaveTextContent('Tarih ve saat eksik ya da geçersiz. Örnek: 31.01.2025 09:30');
    expect(screen.getByRole('group')).toHaveAttribute('aria-invalid', 'true');

    // 31 February can become no date whatever time follows: named while still typing.
    await field.user.click(field.parts()[0]);
    await field.user.keyboard('31022025');
    expect(field.parts()[3]).toHaveFocus();
    expect(message()).not.toBeNull();
    await field.user.click(field.parts()[0]);
    await field.user.keyboard('28');
    expect(message()).toBeNull();
  });

  it('goes back with Backspace across parts, and clearing every part hands on the empty value', async () => {
    const field = mount('2025-01-31');
    expect(field.shown()).toEqual(['31', '01', '2025']);
    await field.user.click(field.parts()[2]);
    await field.user.keyboard('{Backspace>5}');
    expect(field.shown()).toEqual(['31', '01', '']);
    expect(field.last()).toBeNull();
    await field.user.keyboard('{Backspace>3}');
    expect(field.shown()).toEqual(['31', '', '']);
    expect(field.parts()[0]).toHaveFocus();
    await field.user.keyboard('{Backspace>2}');
    expect(field.shown()).toEqual(['', '', '']);
    expect(field.last()).toBe('');
    await field.user.click(document.body);
    expect(message()).toBeNull();
  });

  it.each([
    ['the stored form', '2025-01-31T09:30', ['31', '01', '2025', '09', '30'], '2025-01-31T09:30'],
    ['the written form', '31.01.2025 09:30', ['31', '01', '2025', '09', '30'], '2025-01-31T09:30'],
    ['a date without its time', '31/1/2025', ['31', '01', '2025', '', ''], null],
  ])('takes a pasted date in %s', async (_name, text, parts, value) => {
    const field = mount('', true);
    await field.user.click(field.parts()[0]);
    await field.user.paste(text);
    expect(field.shown()).toEqual(parts);
    expect(field.last()).toBe(value);
  });

  it('shows a new value from its owner, and keeps its own partly typed entry', async () => {
    const field = mount('2025-01-31');
    await field.user.click(field.parts()[0]);
    await field.user.keyboard('{Backspace}');
    expect(field.shown()).toEqual(['3', '01', '2025']);
    await field.user.click(screen.getByRole('button', { name: 'dışarıdan' }));
    expect(field.shown()).toEqual(['15', '06', '2030']);
  });

  it('takes the day picked in the engine’s own date picker, then waits for the time', async () => {
    const field = mount('', true);
    const picker = document.querySelector('.df-native') as HTMLInputElement;
    picker.showPicker = vi.fn();
    await field.user.click(screen.getByRole('button', { name: 'Takvimden seç' }));
    expect(picker.showPicker).toHaveBeenCalled();
    fireEvent.change(picker, { target: { value: '2026-03-09' } });
    expect(field.shown()).toEqual(['09', '03', '2026', '', '']);
    expect(field.parts()[3]).toHaveFocus();
    await field.user.keyboard('1445');
    expect(field.last()).toBe('2026-03-09T14:45');
  });
});
