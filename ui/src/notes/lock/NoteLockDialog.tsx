// Sets a password on the active note. The fields and the error are held by the lock state (useNoteLock).
import { useTranslate } from '../../frame/i18n/LanguageProvider';
import { Modal } from '../../frame/ui/Modal';
import './noteLock.css';

export interface NoteLockDialogProps {
  first: string;
  second: string;
  // A Turkish text, translated here; empty for none.
  error: string;
  // The note is being encrypted.
  busy: boolean;
  onFirstChange: (text: string) => void;
  onSecondChange: (text: string) => void;
  onCancel: () => void;
  onSubmit: () => void;
}

export function NoteLockDialog(props: NoteLockDialogProps) {
  const t = useTranslate();
  return (
    <Modal
      title={t('Notu kilitle')}
      icon="lock"
      className="note-lock-dialog"
      actions={
        <>
          <button type="button" className="pill-btn" onClick={props.onCancel}>
            {t('İptal')}
          </button>
          <button type="button" className="pill-btn primary" disabled={props.busy} onClick={props.onSubmit}>
            {t('Kilitle')}
          </button>
        </>
      }
    >
      <div className="modal-sub">{t('Bu nota bir parola belirle. Her açışta bu parola sorulacak.')}</div>
      <input
        className="modal-input"
        type="password"
        autoFocus
        placeholder={t('Parola')}
        aria-label={t('Parola')}
        value={props.first}
        onChange={(e) => props.onFirstChange(e.target.value)}
      />
      <input
        className="modal-input"
        type="password"
        placeholder={t('Parola (tekrar)')}
        aria-label={t('Parola (tekrar)')}
        value={props.second}
        onChange={(e) => props.onSecondChange(e.target.value)}
        onKeyDown={(e) => {
          if (e.key === 'Enter') props.onSubmit();
        }}
      />
      {props.error && (
        <div className="pw-err" role="alert">
          {t(props.error)}
        </div>
      )}
    </Modal>
  );
}
