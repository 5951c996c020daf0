import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { openLink } from '../frame/openLink';
import { useTranslate } from '../frame/i18n/LanguageProvider';
import { useConfirm } from '../frame/ui/ConfirmProvider';
import { ScreenHead } from '../frame/ui/ScreenHead';
import { SearchFilter } from '../frame/ui/SearchFilter';
import { useStoreOps, useStoreValue } from '../store/StoreProvider';
import { onAppPasswordChange } from './appPasswordChange';
import { RowButton } from '../frame/ui/RowButton';
import { SectionLockPanel } from './LockFields';
import { useLockForm } from './useLockForm';
import { useSectionPassword } from './SectionLock';
import { useVaultSession } from './useVaultSession';
import { VaultEntryDialog, type VaultForm } from './VaultEntryDialog';
import { listVault, rowLabel, viewOf, type VaultView } from './vaultRecord';
import './vault.css';

const copyMarkMs = 1200;
const mask = '••••••••••';

// The vault's key comes from the password its section lock was opened with. Opened another way (a fingerprint), the
// screen asks for the app password once more before any password can be read or written.
export function VaultScreen() {
  const sectionPassword = useSectionPassword();
  const [typed, setTyped] = useState<string | null>(null);
  const [changed, setChanged] = useState<string | null>(null);
  useEffect(() => onAppPasswordChange(setChanged), []);
  const password = changed ?? typed ?? sectionPassword;
  if (password === null) return <VaultKeyPrompt onOpen={setTyped} />;
  return <VaultList appPassword={password} />;
}

function VaultKeyPrompt({ onOpen }: { onOpen: (password: string) => void }) {
  const t = useTranslate();
  const form = useLockForm(onOpen);
  return (
    <SectionLockPanel
      title={t('Şifre Kasası')}
      sub={t('Parolaları açmak için uygulama parolasını gir.')}
      form={form}
      submitLabel={t('Aç')}
    />
  );
}

// At an entry sealed under another app password (a backup from before a password change): that password, given
// once here, opens the entry and seals it under the current one. A wrong one changes nothing.
function ForeignEntryPrompt({ onOpen }: { onOpen: (password: string) => Promise<boolean> }) {
  const t = useTranslate();
  const [asking, setAsking] = useState(false);
  const [text, setText] = useState('');
  const [checking, setChecking] = useState(false);
  const [wrong, setWrong] = useState(false);
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  if (!asking) {
    return (
      <button
        type="button"
        className="vault-foreign-open"
        onClick={(e) => {
          e.stopPropagation();
          setAsking(true);
        }}
      >
        {t('Eski parolayla aç')}
      </button>
    );
  }
  const submit = async () => {
    if (checking || text === '') return;
    setChecking(true);
    const opened = await onOpen(text).catch(() => false);
    if (!mounted.current) return;
    setChecking(false);
    setText('');
    setWrong(!opened);
  };
  return (
    <form
      className="vault-foreign-form"
      onClick={(e) => e.stopPropagation()}
      onSubmit={(e) => {
        e.preventDefault();
        void submit();
      }}
    >
      <input
        type="password"
        autoFocus
        value={text}
        aria-label={t('Kaydın korunduğu parola')}
        placeholder={t('Kaydın korunduğu parola')}
        onChange={(e) => {
          setText(e.target.value);
          setWrong(false);
        }}
      />
      <button type="submit" className="pill-btn" disabled={checking || text === ''}>
        {checking ? t('Kontrol ediliyor…') : t('Aç')}
      </button>
      {wrong && <div className="vault-foreign-err">{t('Parola hatalı, tekrar dene.')}</div>}
    </form>
  );
}

type DialogState = null | { entry: VaultView | null };

function VaultList({ appPassword }: { appPassword: string }) {
  const t = useTranslate();
  const confirm = useConfirm();
  const vault = useStoreValue((s) => s.vault);
  const { addVault, updateVault, deleteVault } = useStoreOps();
  const session = useVaultSession(appPassword, vault, updateVault);
  const views = useMemo(() => vault.map(viewOf), [vault]);
  const [search, setSearch] = useState('');
  const listed = useMemo(() => listVault(views, search), [views, search]);
  const [shown, setShown] = useState<ReadonlySet<string>>(new Set());
  const [copied, setCopied] = useState<string | null>(null);
  const [dialog, setDialog] = useState<DialogState>(null);
  const timers = useRef(new Set<ReturnType<typeof setTimeout>>());

  useEffect(() => {
    const pending = timers.current;
    return () => pending.forEach(clearTimeout);
  }, []);

  const label = (view: VaultView) => rowLabel(view, t('Kayıt'));

  const toggleShown = (id: string) =>
    setShown((current) => {
      const next = new Set(current);
      if (!next.delete(id)) next.add(id);
      return next;
    });

  const copy = async (id: string) => {
    const revealed = session.revealed.get(id);
    if (!revealed || revealed.kind === 'foreign') return;
    try {
      await navigator.clipboard.writeText(revealed.text);
    } catch {
      return;
    }
    setCopied(id);
    // Each copy's own timer removes only the mark it set.
    const timer = setTimeout(() => {
      timers.current.delete(timer);
      setCopied((current) => (current === id ? null : current));
    }, copyMarkMs);
    timers.current.add(timer);
  };

  const remove = async (view: VaultView) => {
    const yes = await confirm({
      title: t('Kaydı sil'),
      message: (
        <>
          <b>{label(view)}</b> {t('kalıcı olarak silinsin mi?')}
        </>
      ),
    });
    if (yes) deleteVault(view.id);
  };

  const { protect } = session;
  const add = useCallback(
    async (form: VaultForm) => {
      const { title, username, password, url, note } = form;
      addVault({ title, username, password: await protect(password), url, note });
    },
    [addVault, protect],
  );
  const update = useCallback(
    async (id: string, form: VaultForm, keepPassword: boolean) => {
      const { password, ...texts } = form;
      updateVault(id, keepPassword ? { ...texts, id } : { ...texts, password: await protect(password), id });
    },
    [updateVault, protect],
  );

  const dialogInitial = (view: VaultView) => {
    const revealed = session.revealed.get(view.id);
    const known = revealed !== undefined && revealed.kind !== 'foreign';
    const { id, title, username, url, note } = view;
    return { id, passwordKnown: known, form: { title, username, password: known ? revealed.text : '', url, note } };
  };

  return (
    <div className="screen-col">
      <ScreenHead
        title={t('Şifre Kasası')}
        sub={t('{n} kayıt · uygulama kilidiyle korunur', { n: vault.length })}
        addLabel={t('Kayıt ekle')}
        onAdd={() => setDialog({ entry: null })}
      />
      <SearchFilter value={search} onChange={setSearch} placeholder={t('Kasada ara…')} />
      {vault.length === 0 ? (
        <div className="notes-empty">
          {t('Kayıt yok. Müşteri panel/hosting/FTP girişlerini “Kayıt ekle” ile sakla.')}
        </div>
      ) : (
        <div className="table-scroll">
          <table className="crm vault-table">
            <thead>
              <tr>
                <th>{t('Başlık')}</th>
                <th className="vault-col-user">{t('Kullanıcı')}</th>
                <th className="vault-col-pw">{t('Parola')}</th>
                <th className="vault-col-actions" />
              </tr>
            </thead>
            <tbody>
              {listed.map((view) => {
                const revealed = session.revealed.get(view.id);
                const foreign = revealed?.kind === 'foreign';
                const isShown = shown.has(view.id);
                return (
                  // An entry still being opened gets its dialog a moment later, with its password.
                  <tr key={view.id} className="crm-row" onClick={() => revealed && setDialog({ entry: view })}>
                    <td className="vault-title">{label(view)}</td>
                    <td className="vault-user">{view.username || '—'}</td>
                    <td className="vault-pw">
                      {foreign ? (
                        <>
                          —<div className="vault-foreign">{t('Bu kayıt başka bir parolayla korunuyor.')}</div>
                          <ForeignEntryPrompt onOpen={(other) => session.adopt(other, view.id)} />
                        </>
                      ) : isShown && revealed ? (
                        revealed.text || '—'
                      ) : (
                        mask
                      )}
                    </td>
                    <td className="ta-r" onClick={(e) => e.stopPropagation()}>
                      <RowButton
                        icon={isShown ? 'eye-off' : 'eye'}
                        label={isShown ? t('Gizle') : t('Göster')}
                        disabled={foreign}
                        onClick={() => toggleShown(view.id)}
                      />
                      <RowButton
                        icon={copied === view.id ? 'check' : 'copy'}
                        label={t('Parolayı kopyala')}
                        className={copied === view.id ? 'row-open ok' : 'row-open'}
                        disabled={foreign}
                        onClick={() => void copy(view.id)}
                      />
                      {view.url ? (
                        <RowButton icon="external" label={t('Webde aç')} onClick={() => void openLink(view.url)} />
                      ) : (
                        // Holds the place, so the buttons of every row stand in the same columns.
                        <span className="row-open row-gap" aria-hidden="true" />
                      )}
                      <RowButton icon="trash" label={t('Sil')} className="row-del" onClick={() => void remove(view)} />
                    </td>
                  </tr>
                );
              })}
            </tbody>
          </table>
        </div>
      )}
      {dialog && (
        <VaultEntryDialog
          initial={dialog.entry ? dialogInitial(dialog.entry) : undefined}
          onClose={() => setDialog(null)}
          onAdd={add}
          onUpdate={update}
        />
      )}
    </div>
  );
}
