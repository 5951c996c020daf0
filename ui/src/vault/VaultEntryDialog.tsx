import { useState } from 'react';
import { useTranslate } from '../frame/i18n/LanguageProvider';
import { FormDialog } from '../frame/ui/Modal';
import { generatePassword } from './generatePassword';
import { RowButton } from '../frame/ui/RowButton';
import './vault.css';

// The five texts the dialog edits; the password in clear, only in memory while the dialog is open.
export interface VaultForm {
  title: string;
  username: string;
  password: string;
  url: string;
  note: string;
}

export const vaultEntryDefaults: VaultForm = { title: '', username: '', password: '', url: '', note: '' };

export interface VaultEntryDialogProps {
  // The entry to edit, its password in clear; passwordKnown is false when another password protects it.
  initial?: { id: string; form: VaultForm; passwordKnown: boolean };
  onClose: () => void;
  onAdd: (form: VaultForm) => Promise<void>;
  // `keepPassword`: the stored password stays as it is (it could not be opened and was not retyped).
  onUpdate: (id: string, form: VaultForm, keepPassword: boolean) => Promise<void>;
}

export function VaultEntryDialog({ initial, onClose, onAdd, onUpdate }: VaultEntryDialogProps) {
  const t = useTranslate();
  const [form, setForm] = useState<VaultForm>(() => ({ ...(initial?.form ?? vaultEntryDefaults) }));
  const [visible, setVisible] = useState(false);
  const [passwordTouched, setPasswordTouched] = useState(false);
  const [saving, setSaving] = useState(false);
  const [failed, setFailed] = useState(false);
  const foreign = initial !== undefined && !initial.passwordKnown;

  const set = (member: keyof VaultForm) => (event: { target: { value: string } }) => {
    if (member === 'password') setPasswordTouched(true);
    setForm((f) => ({ ...f, [member]: event.target.value }));
  };

  const save = async () => {
    if (saving || (form.title.trim() === '' && form.username.trim() === '')) return;
    setSaving(true);
    setFailed(false);
    try {
      if (initial) await onUpdate(initial.id, form, foreign && !passwordTouched);
      else await onAdd(form);
    } catch {
      setSaving(false);
      setFailed(true);
      return;
    }
    onClose();
  };

  return (
    <FormDialog
      title={initial ? t('Kaydı düzenle') : t('Yeni kayıt')}
      icon="lock"
      className="wide spaced-title vault-dialog"
      onClose={onClose}
      onSave={() => void save()}
      saveDisabled={saving}
    >
    <div className="form-two">
      <label className="fld">
        <span>{t('Başlık')}</span>
        <input autoFocus value={form.title} onChange={set('title')} placeholder={t('ör: Hostinger — müşteri X')} />
      </label>
      <label className="fld">
        <span>URL</span>
        <input value={form.url} onChange={set('url')} placeholder="panel.hosting-ornek.com" />
      </label>
    </div>
    <label className="fld">
      <span>{t('Kullanıcı adı / e-posta')}</span>
      <input value={form.username} onChange={set('username')} />
    </label>
    <div className="fld">
      <label htmlFor="vault-dialog-password">{t('Parola')}</label>
      <div className="vault-pw-row">
        <input
          id="vault-dialog-password"
          type={visible ? 'text' : 'password'}
          value={form.password}
          onChange={set('password')}
        />
        <RowButton
          icon={visible ? 'eye-off' : 'eye'}
          label={visible ? t('Gizle') : t('Göster')}
          onClick={() => setVisible((v) => !v)}
        />
        <RowButton
          icon="plus2"
          label={t('Rastgele üret')}
          onClick={() => {
            setPasswordTouched(true);
            setForm((f) => ({ ...f, password: generatePassword() }));
            setVisible(true);
          }}
        />
      </div>
      {foreign && !passwordTouched && <div className="vault-foreign">{t('Bu kayıt başka bir parolayla korunuyor.')}</div>}
    </div>
    <label className="fld">
      <span>{t('Not')}</span>
      <input value={form.note} onChange={set('note')} placeholder={t('Ek bilgi')} />
    </label>
    {failed && <div className="pw-err">{t('Kayıt kaydedilemedi.')}</div>}
    </FormDialog>
  );
}
