// Stands in the editor's place while the active note is locked and not opened with its password.
import { useTranslate } from '../../frame/i18n/LanguageProvider';
import { Icon } from '../../frame/ui/Icon';
import './noteLock.css';

export interface NoteLockScreenProps {
  title: string;
  password: string;
  wrong: boolean;
  onPasswordChange: (text: string) => void;
  onSubmit: () => void;
}

export function NoteLockScreen({ title, password, wrong, onPasswordChange, onSubmit }: NoteLockScreenProps) {
  const t = useTranslate();
  return (
    <div className="screen-col center">
      <div className="vault-lock">
        <div className="ic">
          <Icon name="lock" size={44} />
        </div>
        <h2 className="vault-lock-title">{title || t('Kilitli not')}</h2>
        <p className="vault-lock-text">{t('Bu not kilitli. İçeriği görmek için parolayı gir.')}</p>
        <form
          className="vault-input"
          onSubmit={(e) => {
            e.preventDefault();
            onSubmit();
          }}
        >
          <input
            type="password"
            autoFocus
            placeholder={t('Parola')}
            aria-label={t('Parola')}
            value={password}
            onChange={(e) => onPasswordChange(e.target.value)}
          />
          <button type="submit">{t('Aç')}</button>
        </form>
        {wrong && (
          <div className="pw-err" role="alert">
            {t('Parola yanlış.')}
          </div>
        )}
      </div>
    </div>
  );
}

// The line over the editor while an open locked note's edits could not be encrypted.
export function NoteSealError() {
  const t = useTranslate();
  return (
    <div className="note-seal-err" role="alert">
      {t('Not şifrelenemedi; değişiklikler bekletiliyor.')}
    </div>
  );
}
