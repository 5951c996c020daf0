// The one dialog chrome: overlay, box, title row with its icon and optional close button, body and actions.
import type { ReactNode } from 'react';
import { useTranslate } from '../i18n/LanguageProvider';
import { Icon } from './Icon';

export interface ModalProps {
  title: ReactNode;
  // Without it the title is its text alone.
  icon?: string;
  // Names the dialog for assistive technology (and tests) when the title is not plain text.
  label?: string;
  // Extra classes of the box (`wide`, `form-modal`, …).
  className?: string;
  // Without it the title row has no close button; the backdrop never closes a dialog.
  onClose?: () => void;
  actions?: ReactNode;
  children?: ReactNode;
}

export function Modal({ title, icon, label, className, onClose, actions, children }: ModalProps) {
  const t = useTranslate();
  const name = label ?? (typeof title === 'string' ? title : undefined);
  return (
    <div className="modal-overlay">
      <div className={className ? `modal-box ${className}` : 'modal-box'} role="dialog" aria-modal="true" aria-label={name}>
        <div className="modal-title">
          {icon && <Icon name={icon} size={16} />}
          <span>{title}</span>
          {onClose && (
            <button type="button" className="modal-x" aria-label={t('Kapat')} onClick={onClose}>
              <Icon name="x" size={15} />
            </button>
          )}
        </div>
        {children}
        {actions && <div className="modal-actions">{actions}</div>}
      </div>
    </div>
  );
}

export interface FormDialogProps extends Omit<ModalProps, 'actions' | 'onClose'> {
  onClose: () => void;
  onSave: () => void;
  // Shown on the left only when editing an existing record.
  onDelete?: () => void;
  saveDisabled?: boolean;
  saveLabel?: ReactNode;
}

// An add/edit form: "İptal" and "Kaydet" on the right, "Sil" on the left when editing.
export function FormDialog({ onClose, onSave, onDelete, saveDisabled, saveLabel, children, ...modal }: FormDialogProps) {
  const t = useTranslate();
  return (
    <Modal
      {...modal}
      onClose={onClose}
      actions={
        <>
          {onDelete && (
            <button type="button" className="pill-btn danger-btn modal-delete" onClick={onDelete}>
              <Icon name="trash" size={14} /> {t('Sil')}
            </button>
          )}
          <button type="button" className="pill-btn" onClick={onClose}>
            {t('İptal')}
          </button>
          <button type="button" className="pill-btn primary" disabled={saveDisabled} onClick={onSave}>
            {saveLabel ?? t('Kaydet')}
          </button>
        </>
      }
    >
      {children}
    </Modal>
  );
}
