import { useTranslate } from '../frame/i18n/LanguageProvider';

const steps = [1, 2, 3, 5] as const;

export function YearButtons({ onAdd }: { onAdd: (years: number) => void }) {
  const t = useTranslate();
  return (
    <div className="year-btns">
      {steps.map((n) => (
        <button key={n} type="button" className="year-btn" onClick={() => onAdd(n)}>
          {t('+{n} Yıl', { n })}
        </button>
      ))}
    </div>
  );
}
