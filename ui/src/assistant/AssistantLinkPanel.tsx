// The settings tab that registers the tool server with the AI clients and holds the sharing switch.
import { useEffect, useRef, useState } from 'react';
import { openLink } from '../frame/openLink';
import { useTranslate } from '../frame/i18n/LanguageProvider';
import { Icon } from '../frame/ui/Icon';
import { loadSettings } from '../store/records/settings';
import {
  assistantCommand,
  clientDownloadPages,
  clientKeys,
  clientNames,
  clientSubtitles,
  linkedMessages,
  statusLabels,
  type ClientKey,
  type ClientStatus,
} from './assistantLink';
import { setSharing as saveSharing } from './sharing';
import './assistant.css';

type Statuses = Record<ClientKey, ClientStatus>;

interface Message {
  ok: boolean;
  // Success texts are Turkish dictionary keys; failure texts are shown as they came.
  text: string;
}

function errorText(error: unknown): string {
  return typeof error === 'string' ? error : error instanceof Error ? error.message : String(error);
}

export function AssistantLinkPanel() {
  const t = useTranslate();
  const [sharing, setSharingState] = useState(() => loadSettings().claudeLink);
  const [statuses, setStatuses] = useState<Statuses>({ desktop: '', code: '' });
  const [busy, setBusy] = useState<ClientKey | null>(null);
  const [message, setMessage] = useState<Message | null>(null);
  const mounted = useRef(true);
  // The statuses as they stand now, for the unlink rule, without waiting for a render.
  const latest = useRef(statuses);

  const setStatus = (client: ClientKey, status: ClientStatus) => {
    latest.current = { ...latest.current, [client]: status };
    setStatuses(latest.current);
  };

  useEffect(() => {
    mounted.current = true;
    for (const client of clientKeys) {
      assistantCommand(client, 'status').then(
        (status) => {
          if (!mounted.current) return;
          latest.current = { ...latest.current, [client]: status };
          setStatuses(latest.current);
        },
        () => {},
      );
    }
    return () => {
      mounted.current = false;
    };
  }, []);

  const setSharing = (on: boolean) => {
    saveSharing(on);
    setSharingState(on);
  };

  const runClientAction = async (client: ClientKey, action: 'link' | 'unlink') => {
    setBusy(client);
    setMessage(null);
    try {
      const status = await assistantCommand(client, action);
      if (!mounted.current) return;
      // Only this client's status changes: an answer that came in for the other one meanwhile stays.
      setStatus(client, status);
      if (action === 'link') {
        setSharing(true);
        setMessage({ ok: true, text: linkedMessages[client] });
      } else {
        if (!clientKeys.some((k) => latest.current[k] === 'linked')) setSharing(false);
        setMessage({ ok: true, text: 'Bağlantı kesildi.' });
      }
    } catch (error) {
      if (mounted.current) setMessage({ ok: false, text: errorText(error) });
    } finally {
      if (mounted.current) setBusy(null);
    }
  };

  const clientButton = (client: ClientKey) => {
    const status = statuses[client];
    if (status === 'not-installed') {
      return (
        <button type="button" className="pill-btn" onClick={() => void openLink(clientDownloadPages[client])}>
          <Icon name="external" size={13} /> {t('İndir')}
        </button>
      );
    }
    if (status === 'linked') {
      return (
        <button type="button" className="pill-btn" disabled={busy !== null} onClick={() => void runClientAction(client, 'unlink')}>
          {t('Bağlantıyı kes')}
        </button>
      );
    }
    if (status === 'unlinked' || status === 'stale') {
      const label = busy === client ? 'Bağlanıyor…' : status === 'stale' ? 'Yeniden bağla' : 'Bağla';
      return (
        <button
          type="button"
          className="pill-btn primary"
          disabled={busy !== null}
          onClick={() => void runClientAction(client, 'link')}
        >
          {t(label)}
        </button>
      );
    }
    return null;
  };

  return (
    <div className="set-row col claude-link">
      <div className="set-text">
        <div className="set-label">{t('Claude bağlantısı')}</div>
        <div className="set-sub">
          {t(
            'Claude\'a "Velora\'daki notlarımı göster" dediğinde notlarına ulaşsın, not yazsın, domain yenilemelerini görsün. Kasa, Gelir-Gider ve kilitli notlar asla paylaşılmaz.',
          )}
        </div>
      </div>
      {clientKeys.map((client) => {
        const status = statuses[client];
        return (
          <div className="cl-app" key={client} data-client={client}>
            <div className="cl-app-txt">
              <div className="cl-app-name">
                {clientNames[client]}
                {status !== '' && (
                  <span className={`cl-status ${status}`}>
                    <span className="dot" />
                    {t(statusLabels[status])}
                  </span>
                )}
              </div>
              <div className="set-sub">{t(clientSubtitles[client])}</div>
            </div>
            {clientButton(client)}
          </div>
        );
      })}
      <div className={sharing ? 'cl-share on' : 'cl-share'}>
        <div className="cl-app-txt">
          <div className="cl-app-name">{t(sharing ? 'Paylaşım açık' : 'Paylaşım kapalı')}</div>
          <div className="set-sub">
            {t(
              sharing
                ? 'Claude kilitsiz notlarını okuyabilir. Parola ya da gizli bilgi içeren notları kilitle.'
                : 'Bağlı olsa bile Claude notlarını göremez.',
            )}
          </div>
        </div>
        <button type="button" className={sharing ? 'pill-btn' : 'pill-btn primary'} onClick={() => setSharing(!sharing)}>
          {t(sharing ? 'Paylaşımı kapat' : 'Paylaşımı aç')}
        </button>
      </div>
      {message && <div className={message.ok ? 'cl-msg' : 'pw-err'}>{message.ok ? t(message.text) : message.text}</div>}
    </div>
  );
}
