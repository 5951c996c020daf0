import { useTranslate } from '../frame/i18n/LanguageProvider';

interface SegmentedControlProps<T> {
  value: T;
  options: readonly { value: T; label: string }[];
  onChange: (value: T) => void;
}

// Pressing the button that is already on still reports it.
export function SegmentedControl<T>({ value, options, onChange }: SegmentedControlProps<T>) {
  const t = useTranslate();
  return (
    <div className="seg">
      {options.map((option) => (
        <button
          key={String(option.value)}
          type="button"
          className={option.value === value ? 'seg-btn on' : 'seg-btn'}
          aria-pressed={option.value === value}
          onClick={() => onChange(option.value)}
        >
          {t(option.label)}
        </button>
      ))}
    </div>
  );
}
