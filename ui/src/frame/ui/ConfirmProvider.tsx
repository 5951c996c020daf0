import { createContext, useCallback, useContext, useEffect, useRef, useState, type ReactNode } from 'react';
import { useTranslate } from '../i18n/LanguageProvider';
import { Modal } from './Modal';

export interface ConfirmOptions {
  title?: ReactNode;
  // Already translated by the caller; may hold inline content such as bold parts.
  message: ReactNode;
  confirmLabel?: ReactNode;
  // The confirming button is red unless this is exactly false.
  danger?: boolean;
}

export type ConfirmFunction = (options: ConfirmOptions) => Promise<boolean>;

interface Pending {
  options: ConfirmOptions;
  settle: (answer: boolean) => void;
}

const ConfirmContext = createContext<ConfirmFunction | null>(null);

export function ConfirmProvider({ children }: { children: ReactNode }) {
  const [pending, setPending] = useState<Pending | null>(null);
  const pendingRef = useRef<Pending | null>(null);

  // A newer request answers the one on screen with false and takes its place.
  const confirm = useCallback<ConfirmFunction>(
    (options) =>
      new Promise<boolean>((resolve) => {
        pendingRef.current?.settle(false);
        const next: Pending = {
          options,
          settle: (answer) => {
            if (pendingRef.current === next) {
              pendingRef.current = null;
              setPending(null);
            }
            resolve(answer);
          },
        };
        pendingRef.current = next;
        setPending(next);
      }),
    [],
  );

  // A request still open when the provider goes away must not hang its caller.
  useEffect(() => () => pendingRef.current?.settle(false), []);

  return (
    <ConfirmContext.Provider value={confirm}>
      {children}
      {pending && <ConfirmDialog pending={pending} />}
    </ConfirmContext.Provider>
  );
}

// Throws outside a ConfirmProvider: a root that forgot it would otherwise refuse every deletion without a word.
export function useConfirm(): ConfirmFunction {
  const confirm = useContext(ConfirmContext);
  if (!confirm) throw new Error('The confirm dialog is used outside ConfirmProvider');
  return confirm;
}

// Only its own buttons answer: the backdrop and the keyboard do nothing.
function ConfirmDialog({ pending }: { pending: Pending }) {
  const t = useTranslate();
  const { options, settle } = pending;
  return (
    <Modal
      title={options.title ?? t('Emin misin?')}
      icon="trash"
      onClose={() => settle(false)}
      actions={
        <>
          <button type="button" className="pill-btn" onClick={() => settle(false)}>
            {t('İptal')}
          </button>
          <button
            type="button"
            className={options.danger === false ? 'pill-btn primary' : 'pill-btn danger-btn'}
            onClick={() => settle(true)}
          >
            {options.confirmLabel ?? t('Sil')}
          </button>
        </>
      }
    >
      <p className="modal-text">{options.message}</p>
    </Modal>
  );
}
