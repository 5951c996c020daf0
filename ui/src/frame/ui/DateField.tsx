// The app's date field, and date-and-time field to the minute: one small input per part (gg.aa.yyyy ss:dd), so an
// empty field looks empty and a typed one shows exactly what it holds, in every engine. Digits move on to the next
// part by themselves; the calendar button beside the parts opens the engine's own date picker. The field hands its
// owner the stored form of a whole value, "" when it is empty, or null while it is partly typed or names no real
// day; a form refuses to save on null, and the field says so once it is left.
import { useEffect, useId, useRef, useState, type ClipboardEvent, type FocusEvent, type KeyboardEvent } from 'react';
import { useTranslate } from '../i18n/LanguageProvider';
import {
  canStillBe,
  finishPart,
  partNames,
  partSize,
  partsFromText,
  partsOf,
  typeDigit,
  valueOf,
  type DateParts,
  type PartName,
} from './dateParts';
import { Icon } from './Icon';

interface DateFieldProps {
  // The stored form, "" for none; null for the partly typed entry the field reported last, which it keeps showing.
  value: string | null;
  onChange: (value: string | null) => void;
  label: string;
  withTime?: boolean;
  autoFocus?: boolean;
  className?: string;
}

const placeholders: Readonly<Record<PartName, string>> = { day: 'gg', month: 'aa', year: 'yyyy', hour: 'ss', minute: 'dd' };
const partLabels: Readonly<Record<PartName, string>> = { day: 'Gün', month: 'Ay', year: 'Yıl', hour: 'Saat', minute: 'Dakika' };
// What stands before each part.
const separators: Readonly<Record<PartName, string>> = { day: '', month: '.', year: '.', hour: '', minute: ':' };
// Keys that end a part, as a person writes a date.
const partEnds = new Set(['.', '/', '-', ':', ' ', ',']);

export function DateField({ value, onChange, label, withTime = false, autoFocus, className }: DateFieldProps) {
  const t = useTranslate();
  const names = partNames(withTime);
  const errorId = useId();
  const [parts, setParts] = useState<DateParts>(() => partsOf(value ?? '', withTime));
  // A new value from the owner (the year buttons, another record) replaces the parts; the value the field itself
  // reported does not.
  const [seen, setSeen] = useState(value);
  if (value !== seen) {
    setSeen(value);
    if (value !== valueOf(parts, withTime)) setParts(partsOf(value ?? '', withTime));
  }
  const current = useRef(parts);
  current.current = parts;
  const inputs = useRef<(HTMLInputElement | null)[]>([]);
  const picker = useRef<HTMLInputElement>(null);
  const [focused, setFocused] = useState(false);

  const update = (next: DateParts) => {
    const before = valueOf(current.current, withTime);
    current.current = next;
    setParts(next);
    const after = valueOf(next, withTime);
    if (after !== before) onChange(after);
  };
  const setPart = (name: PartName, text: string) => update({ ...current.current, [name]: text });
  const focusPart = (index: number) => {
    const input = inputs.current[index];
    if (!input) return;
    input.focus();
    input.select();
  };

  const onKeyDown = (index: number) => (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.ctrlKey || event.metaKey || event.altKey) return;
    const name = names[index];
    const text = current.current[name];
    if (/^\d$/.test(event.key)) {
      event.preventDefault();
      const typed = typeDigit(name, text, event.key);
      setPart(name, typed.text);
      if (typed.full) focusPart(index + 1);
    } else if (event.key === 'Backspace') {
      event.preventDefault();
      if (text !== '') setPart(name, text.slice(0, -1));
      else focusPart(index - 1);
    } else if (event.key === 'Delete') {
      event.preventDefault();
      setPart(name, '');
    } else if (event.key === 'ArrowLeft' || event.key === 'ArrowRight') {
      event.preventDefault();
      focusPart(index + (event.key === 'ArrowLeft' ? -1 : 1));
    } else if (partEnds.has(event.key)) {
      event.preventDefault();
      if (text !== '') {
        setPart(name, finishPart(name, text));
        focusPart(index + 1);
      }
    } else if (event.key.length === 1) {
      // Any other character has no place in a date.
      event.preventDefault();
    }
  };

  // Text that arrives without keys (a paste, a drop, an input method): a whole date fills every part, anything
  // else gives the part its digits.
  const takeText = (index: number, text: string): boolean => {
    const whole = partsFromText(text, withTime);
    if (whole) {
      update(whole);
      focusPart(names.length - 1);
      return true;
    }
    const name = names[index];
    setPart(name, text.replace(/\D/g, '').slice(0, partSize(name)));
    return false;
  };
  const onPaste = (index: number) => (event: ClipboardEvent<HTMLInputElement>) => {
    event.preventDefault();
    takeText(index, event.clipboardData.getData('text/plain'));
  };

  const onBlurPart = (name: PartName) => () => {
    const text = current.current[name];
    const finished = finishPart(name, text);
    if (finished !== text) setPart(name, finished);
  };
  // Left by a press elsewhere (a dialog's button, a year button), the field names a partly typed entry only once
  // that press has ended: a message shown at the press would move what was pressed before the click lands on it.
  const pressing = useRef(false);
  useEffect(() => {
    const down = () => {
      pressing.current = true;
    };
    const up = () => {
      pressing.current = false;
    };
    window.addEventListener('pointerdown', down, true);
    window.addEventListener('pointerup', up, true);
    window.addEventListener('pointercancel', up, true);
    return () => {
      window.removeEventListener('pointerdown', down, true);
      window.removeEventListener('pointerup', up, true);
      window.removeEventListener('pointercancel', up, true);
    };
  }, []);
  const onBlurField = (event: FocusEvent<HTMLDivElement>) => {
    if (event.currentTarget.contains(event.relatedTarget as Node | null)) return;
    if (!pressing.current) {
      setFocused(false);
      return;
    }
    // The click follows the release in the same task; the timer runs after it.
    const field = event.currentTarget;
    const released = () => {
      window.removeEventListener('pointerup', released, true);
      window.removeEventListener('pointercancel', released, true);
      setTimeout(() => {
        if (!field.contains(document.activeElement)) setFocused(false);
      }, 0);
    };
    window.addEventListener('pointerup', released, true);
    window.addEventListener('pointercancel', released, true);
  };

  const openPicker = () => {
    const input = picker.current;
    if (!input) return;
    const shown = valueOf({ ...current.current, hour: '00', minute: '00' }, false);
    input.value = shown ?? '';
    try {
      input.showPicker();
    } catch {
      input.focus();
      input.click();
    }
  };
  const picked = (day: string) => {
    const chosen = partsOf(day, false);
    if (chosen.day === '') return;
    update({ ...current.current, day: chosen.day, month: chosen.month, year: chosen.year });
    // A date and time still wants its time: the typing goes on at the hour.
    const next = withTime && current.current.hour === '' ? 3 : -1;
    if (next >= 0) focusPart(next);
  };

  const unfinished = valueOf(parts, withTime) === null;
  const showError = unfinished && (!focused || !canStillBe(parts, withTime));
  const classes = ['date-field'];
  if (className) classes.push(className);
  if (showError) classes.push('invalid');

  return (
    <div className="date-field-wrap">
      <div
        className={classes.join(' ')}
        role="group"
        aria-label={label}
        aria-invalid={showError || undefined}
        aria-describedby={showError ? errorId : undefined}
        onFocus={() => setFocused(true)}
        onBlur={onBlurField}
        onMouseDown={(event) => {
          // A press on the frame between the parts goes to the first part still empty.
          if (event.target !== event.currentTarget) return;
          event.preventDefault();
          const empty = names.findIndex((name) => current.current[name] === '');
          focusPart(empty < 0 ? names.length - 1 : empty);
        }}
      >
        {names.map((name, index) => (
          <span key={name} className="df-slot">
            {separators[name] && <span className="df-sep">{separators[name]}</span>}
            <input
              ref={(el) => {
                inputs.current[index] = el;
              }}
              className={`df-part df-${name}`}
              type="text"
              inputMode="numeric"
              autoComplete="off"
              spellCheck={false}
              size={partSize(name)}
              aria-label={`${label}: ${t(partLabels[name])}`}
              placeholder={t(placeholders[name])}
              autoFocus={autoFocus && index === 0}
              value={parts[name]}
              onKeyDown={onKeyDown(index)}
              onPaste={onPaste(index)}
              onChange={(event) => takeText(index, event.target.value)}
              onBlur={onBlurPart(name)}
            />
          </span>
        ))}
        <button
          type="button"
          className="df-pick"
          aria-label={t('Takvimden seç')}
          data-tooltip={t('Takvimden seç')}
          onClick={openPicker}
        >
          <Icon name="calendar" size={14} />
        </button>
        <input
          ref={picker}
          className="df-native"
          type="date"
          tabIndex={-1}
          aria-hidden="true"
          onChange={(event) => picked(event.target.value)}
        />
      </div>
      {showError && (
        <div id={errorId} className="fld-err df-err" role="alert">
          {withTime ? t('Tarih ve saat eksik ya da geçersiz. Örnek: 31.01.2025 09:30') : t('Tarih eksik ya da geçersiz. Örnek: 31.01.2025')}
        </div>
      )}
    </div>
  );
}
