import { useLanguage } from '../frame/i18n/LanguageProvider';
import type { Lang } from '../frame/i18n/translate';

const choices: readonly { lang: Lang; label: string }[] = [
  { lang: 'tr', label: 'TR' },
  { lang: 'en', label: 'EN' },
];

// The fixed labels are shown the same in both languages. A press does not take the focus: the password typed on the
// lock screen goes on in its field after a switch.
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
          onMouseDown={(event) => event.preventDefault()}
          onClick={() => setLang(choice.lang)}
        >
          {choice.label}
        </button>
      ))}
    </div>
  );
}
