import { useEffect, useRef, useState } from 'react';
import { AssistantLinkPanel } from '../../assistant/AssistantLinkPanel';
import { getAppVersion, getLaunchAtLogin, saveTextFile, setLaunchAtLogin } from '../../desktop';
import { checkForUpdate } from '../checkForUpdate';
import { useTranslate } from '../../frame/i18n/LanguageProvider';
import { Icon } from '../../frame/ui/Icon';
import { Modal } from '../../frame/ui/Modal';
import { loadSettings, saveSettings } from '../../store/records/settings';
import { useStoreOps, useStoreReader, useStoreValue } from '../../store/StoreProvider';
import { announceAppPasswordChange } from '../../vault/appPasswordChange';
import { checkLockPassword, setLockPassword } from '../../vault/lockPassword';
import { changeAppPassword, type PasswordFields, type PasswordMessage } from './changeAppPassword';
import { AboutPane, DataPane, GeneralPane, NotificationsPane, SecurityPane } from './SettingsPanes';
import { backupFileName, backupText, readBackup, thresholdPatch } from './settingsData';
import { settingsTabs, type SettingsTabId } from './settingsTabs';
import './settings.css';

interface SettingsDialogProps {
  theme: 'dark' | 'light';
  onToggle: () => void;
  onClose: () => void;
}

const emptyPasswords: PasswordFields = { current: '', next: '', repeat: '' };

function thresholdTexts() {
  const s = loadSettings();
  return { notify: s.notifyDays.join(', '), purge: String(s.purgeDays) };
}

// Everything typed here lives as long as the dialog: switching tabs keeps it, closing drops it.
export function SettingsDialog({ theme, onToggle, onClose }: SettingsDialogProps) {
  const t = useTranslate();
  const vault = useStoreValue((s) => s.vault);
  const noteCount = useStoreValue((s) => s.notes.length);
  const domainCount = useStoreValue((s) => s.domains.length);
  const { importData, replaceVault } = useStoreOps();
  const readStore = useStoreReader();
  const [tab, setTab] = useState<SettingsTabId>('genel');
  const [version, setVersion] = useState('');
  const [checking, setChecking] = useState(false);
  const [passwords, setPasswords] = useState(emptyPasswords);
  const [changing, setChanging] = useState(false);
  const [message, setMessage] = useState<PasswordMessage | null>(null);
  const [thresholds, setThresholds] = useState(thresholdTexts);
  const [launchAtLogin, setLaunchFlag] = useState(false);
  const mounted = useRef(true);
  const latestVault = useRef(vault);

  useEffect(() => {
    latestVault.current = vault;
  }, [vault]);

  useEffect(() => {
    mounted.current = true;
    void getAppVersion().then((v) => mounted.current && setVersion(v));
    void getLaunchAtLogin().then((on) => mounted.current && setLaunchFlag(on));
    return () => {
      mounted.current = false;
    };
  }, []);

  const toggleLaunchAtLogin = () => {
    const next = !launchAtLogin;
    setLaunchFlag(next);
    void setLaunchAtLogin(next);
  };

  const submitPassword = async () => {
    if (changing) return;
    setMessage(null);
    setChanging(true);
    const result = await changeAppPassword(passwords, {
      checkLockPassword,
      setLockPassword,
      vault: latestVault.current,
      commitVault: async (entries) => replaceVault(entries),
    });
    if (result.ok) announceAppPasswordChange(passwords.next);
    if (!mounted.current) return;
    setChanging(false);
    setMessage(result);
    if (result.ok) setPasswords(emptyPasswords);
  };

  const exportBackup = () => {
    const { notes, folders, domains, finance, bookmarks, vault, work } = readStore();
    void saveTextFile(
      backupFileName,
      backupText({ notes, folders, domains, finance, bookmarks, vault, work }),
      [{ name: 'JSON', extensions: ['json'] }],
      t('Yedek dosyası kaydedilemedi.'),
    );
  };

  const restoreBackup = async (file: File) => {
    let text: string;
    try {
      text = await file.text();
    } catch {
      window.alert(t('Geçersiz yedek dosyası.'));
      return;
    }
    const data = readBackup(text);
    if (!data) {
      window.alert(t('Geçersiz yedek dosyası.'));
      return;
    }
    if (!window.confirm(t('Mevcut tüm veriler bu yedekle değiştirilecek. Devam edilsin mi?'))) return;
    try {
      importData(data);
    } catch (error) {
      // The store has taken the change back: nothing of the file was kept.
      console.error('[restore] the file could not be restored:', error);
      window.alert(t('Geçersiz yedek dosyası.'));
      return;
    }
    onClose();
  };

  const saveThresholds = () => {
    const saved = saveSettings(thresholdPatch(thresholds.notify, thresholds.purge));
    setThresholds({ notify: saved.notifyDays.join(', '), purge: String(saved.purgeDays) });
  };

  const checkUpdatesNow = () => {
    if (checking) return;
    setChecking(true);
    void checkForUpdate(true).finally(() => mounted.current && setChecking(false));
  };

  return (
    <Modal
      title={t('Ayarlar')}
      icon="settings"
      className="settings-box"
      actions={
        <button type="button" className="pill-btn primary" onClick={onClose}>
          {t('Kapat')}
        </button>
      }
    >
    <div className="set-body">
      <div className="set-nav" role="tablist" aria-label={t('Ayarlar')}>
        {settingsTabs.map((item) => (
          <button
            type="button"
            key={item.id}
            role="tab"
            aria-selected={tab === item.id}
            className={tab === item.id ? 'set-tab on' : 'set-tab'}
            onClick={() => setTab(item.id)}
          >
            <Icon name={item.icon} size={14} />
            {t(item.label)}
          </button>
        ))}
      </div>
      <div className="set-pane" role="tabpanel">
        {tab === 'genel' && (
          <GeneralPane theme={theme} onToggle={onToggle} launchAtLogin={launchAtLogin} onLaunch={toggleLaunchAtLogin} />
        )}
        {tab === 'guvenlik' && (
          <SecurityPane
            fields={passwords}
            onFields={setPasswords}
            busy={changing}
            message={message}
            onSubmit={() => void submitPassword()}
          />
        )}
        {tab === 'veri' && (
          <DataPane
            noteCount={noteCount}
            domainCount={domainCount}
            onExport={exportBackup}
            onRestore={(file) => void restoreBackup(file)}
          />
        )}
        {tab === 'bildirim' && (
          <NotificationsPane values={thresholds} onValues={setThresholds} onSave={saveThresholds} />
        )}
        {tab === 'claude' && <AssistantLinkPanel />}
        {tab === 'hakkinda' && <AboutPane version={version} checking={checking} onCheck={checkUpdatesNow} />}
      </div>
    </div>
    </Modal>
  );
}
