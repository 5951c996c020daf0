import { useState, type FormEvent } from 'react';
import { useTranslate } from '../frame/i18n/LanguageProvider';
import { Icon } from '../frame/ui/Icon';
import { LogoMark } from '../frame/ui/LogoMark';
import { LanguageToggle } from './LanguageToggle';
import { StorageWarning } from './StorageWarning';
import { setLockPassword } from './lockPassword';
import './lock.css';

const minimumLength = 6;

// The message to show for the two fields, or null when they may be saved. Length is tested first; nothing is
// trimmed and length counts UTF-16 code units.
export function firstRunMessage(password: string, repeat: string): string | null {
  if (password.length < minimumLength) return 'Parola en az 6 karakter olmalı.';
  if (password !== repeat) return 'Parolalar eşleşmiyor.';
  return null;
}

// Stays on screen when the password could not be stored, so the app is never handed over without one.
export function SetMasterPassword({ onDone }: { onDone: () => void }) {
  const t = useTranslate();
  const [password, setPassword] = useState('');
  const [repeat, setRepeat] = useState('');
  const [message, setMessage] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (saving) return;
    const problem = firstRunMessage(password, repeat);
    if (problem) {
      setMessage(problem);
      return;
    }
    setSaving(true);
    const stored = await setLockPassword(password);
    setSaving(false);
    if (stored) onDone();
    else setMessage('Parola kaydedilemedi.');
  };

  const fieldClass = message ? 'lock-input err' : 'lock-input';
  return (
    <div className="lock-screen" data-drag-region="">
      <LanguageToggle />
      <div className="lock-box">
        <LogoMark size={46} />
        <div className="lock-title">{t('Ana parolanı belirle')}</div>
        <div className="lock-sub">
          {t('Bu parola uygulamayı, şifre kasasını ve finans bölümünü korur. Kimse göremez — unutma.')}
        </div>
        <StorageWarning />
        <form className="lock-form" onSubmit={(event) => void submit(event)}>
          <input
            className={fieldClass}
            type="password"
            autoFocus
            value={password}
            placeholder={t('Yeni parola')}
            aria-label={t('Yeni parola')}
            onChange={(event) => {
              setPassword(event.target.value);
              setMessage(null);
            }}
          />
          <input
            className={`${fieldClass} second`}
            type="password"
            value={repeat}
            placeholder={t('Parolayı tekrar gir')}
            aria-label={t('Parola tekrar')}
            onChange={(event) => {
              setRepeat(event.target.value);
              setMessage(null);
            }}
          />
          {message && <div className="lock-err">{t(message)}</div>}
          <button className="lock-btn" type="submit" disabled={saving}>
            <Icon name="lock" size={15} /> {saving ? t('Kaydediliyor…') : t('Parolayı Kaydet')}
          </button>
        </form>
      </div>
    </div>
  );
}
