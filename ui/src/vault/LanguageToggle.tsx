import { useLanguage } from '../frame/i18n/LanguageProvider';
import type { Lang } from '../frame/i18n/translate';

const choices: readonly { lang: Lang; label: string }[] = [
  { lang: 'tr', label: 'TR' },
  { lang: 'en', label: 'EN' },
];

// The fixed labels are shown the same in both languages.
export function LanguageToggle() {
  const { lang, setLang } = useLanguage();
  return (
    <div className="lang-toggle">
      {choices.map((choice) => (
        <button
          key={choice.lang}
          type="button"
          className={choice.lang === lang ? 'on' : undefined}
          aria-pressed={choice.lang === lang}
          onClick={() => setLang(choice.lang)}
        >
          {choice.label}
        </button>
      ))}
    </div>
  );
}
