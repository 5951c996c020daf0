import { useTranslate } from '../frame/i18n/LanguageProvider';
import { Icon } from '../frame/ui/Icon';
import type { LockForm } from './useLockForm';

interface LockFieldsProps {
  form: LockForm;
  submitLabel: string;
  // Present only where the shell has a fingerprint reader with an enrolled finger.
  touchId?: { icon: string; onPress: () => void };
  // False while the shell is still being asked whether there is such a reader.
  fingerprintChecked?: boolean;
}

// Field, error line, submit and fingerprint buttons, the same on the lock screen and in a section lock.
export function LockFields({ form, submitLabel, touchId, fingerprintChecked = true }: LockFieldsProps) {
  const t = useTranslate();
  return (
    <form
      className="lock-form"
      data-fingerprint={touchId ? 'offered' : fingerprintChecked ? 'absent' : 'checking'}
      onSubmit={(event) => {
        event.preventDefault();
        form.submit();
      }}
    >
      <input
        className={form.error ? 'lock-input err' : 'lock-input'}
        type="password"
        autoFocus
        value={form.text}
        placeholder={t('Parola')}
        aria-label={t('Parola')}
        onChange={(event) => form.change(event.target.value)}
      />
      {form.error && <div className="lock-err">{t('Parola hatalı, tekrar dene.')}</div>}
      <button className="lock-btn" type="submit" disabled={form.checking || form.text === ''}>
        <Icon name="lock" size={15} /> {form.checking ? t('Kontrol ediliyor…') : submitLabel}
      </button>
      {touchId && (
        <button className="lock-touch" type="button" onClick={touchId.onPress}>
          <Icon name={touchId.icon} size={14} /> {t('Parmak iziyle aç')}
        </button>
      )}
    </form>
  );
}

interface SectionLockPanelProps extends LockFieldsProps {
  title: string;
  sub: string;
}

// A closed protected screen: lock tile, title, a line saying why, and the lock fields.
export function SectionLockPanel({ title, sub, ...fields }: SectionLockPanelProps) {
  return (
    <div className="section-lock">
      <div className="section-lock-box">
        <div className="section-lock-tile">
          <Icon name="lock" size={26} />
        </div>
        <div className="section-lock-title">{title}</div>
        <div className="section-lock-sub">{sub}</div>
        <LockFields {...fields} />
      </div>
    </div>
  );
}
