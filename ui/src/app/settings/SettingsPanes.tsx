import { useRef, type ReactNode } from 'react';
import { useLanguage, useTranslate } from '../../frame/i18n/LanguageProvider';
import { Icon } from '../../frame/ui/Icon';
import type { PasswordFields, PasswordMessage } from './changeAppPassword';

function Row({ label, sub, children, col }: { label: string; sub: string; children?: ReactNode; col?: boolean }) {
  return (
    <div className={col ? 'set-row col' : 'set-row'}>
      <div className="set-text">
        <div className="set-label">{label}</div>
        <div className="set-sub">{sub}</div>
      </div>
      {children}
    </div>
  );
}

export function GeneralPane(props: {
  theme: 'dark' | 'light';
  onToggle: () => void;
  launchAtLogin: boolean;
  onLaunch: () => void;
}) {
  const t = useTranslate();
  const { lang, setLang } = useLanguage();
  return (
    <>
      <Row label={t('Dil')} sub={t('Uygulama dili')}>
        <div className="set-btns">
          <button type="button" className={lang === 'tr' ? 'pill-btn primary' : 'pill-btn'} onClick={() => setLang('tr')}>
            Türkçe
          </button>
          <button type="button" className={lang === 'en' ? 'pill-btn primary' : 'pill-btn'} onClick={() => setLang('en')}>
            English
          </button>
        </div>
      </Row>
      <Row label={t('Tema')} sub={t('Koyu veya açık görünüm')}>
        <button type="button" className="pill-btn" onClick={props.onToggle}>
          <Icon name={props.theme === 'dark' ? 'moon' : 'sun'} size={14} />
          {props.theme === 'dark' ? t('Koyu') : t('Açık')}
        </button>
      </Row>
      <Row label={t('Girişte başlat')} sub={t('Bilgisayar açılışında arka planda başlasın (bildirimler için)')}>
        <button type="button" className={props.launchAtLogin ? 'pill-btn primary' : 'pill-btn'} onClick={props.onLaunch}>
          <Icon name={props.launchAtLogin ? 'check' : 'plus'} size={14} />
          {props.launchAtLogin ? t('Etkin') : t('Devre dışı')}
        </button>
      </Row>
    </>
  );
}

export function SecurityPane(props: {
  fields: PasswordFields;
  onFields: (fields: PasswordFields) => void;
  busy: boolean;
  message: PasswordMessage | null;
  onSubmit: () => void;
}) {
  const t = useTranslate();
  const { fields, onFields } = props;
  const field = (member: keyof PasswordFields, placeholder: string) => (
    <input
      type="password"
      value={fields[member]}
      placeholder={t(placeholder)}
      aria-label={t(placeholder)}
      onChange={(e) => onFields({ ...fields, [member]: e.target.value })}
    />
  );
  return (
    <Row col label={t('Parolayı değiştir')} sub={t('Uygulama açılış kilidi')}>
      <form
        className="set-form pw-form"
        onSubmit={(e) => {
          e.preventDefault();
          if (fields.current && fields.next) props.onSubmit();
        }}
      >
        {field('current', 'Mevcut parola')}
        {field('next', 'Yeni parola')}
        {field('repeat', 'Yeni parola (tekrar)')}
        <button type="submit" className="pill-btn primary" disabled={!fields.current || !fields.next || props.busy}>
          {t('Değiştir')}
        </button>
      </form>
      {props.message && (
        <div className={props.message.ok ? 'pw-ok' : 'pw-err'}>{t(props.message.text)}</div>
      )}
    </Row>
  );
}

export function DataPane(props: {
  noteCount: number;
  domainCount: number;
  onExport: () => void;
  onRestore: (file: File) => void;
}) {
  const t = useTranslate();
  const picker = useRef<HTMLInputElement>(null);
  return (
    <>
      <Row label={t('Yedekle / Geri yükle')} sub={t('Tüm notlar, klasörler ve domainler JSON olarak')}>
        <div className="set-btns">
          <button type="button" className="pill-btn" onClick={props.onExport}>
            <Icon name="download" size={14} />
            {t('Dışa aktar')}
          </button>
          <button type="button" className="pill-btn" onClick={() => picker.current?.click()}>
            <Icon name="plus" size={14} />
            {t('Geri yükle')}
          </button>
          <input
            ref={picker}
            type="file"
            hidden
            accept="application/json,.json"
            data-testid="restore-picker"
            onChange={(e) => {
              const file = e.target.files?.[0];
              // Cleared at once, so choosing the same file again reports a change.
              e.target.value = '';
              if (file) props.onRestore(file);
            }}
          />
        </div>
      </Row>
      <Row label={t('Depolama')} sub={t('Veriler bu cihazda yerel olarak saklanır')}>
        <span className="muted mono">
          {t('{n} not', { n: props.noteCount })} · {t('{n} domain', { n: props.domainCount })}
        </span>
      </Row>
    </>
  );
}

export function NotificationsPane(props: {
  values: { notify: string; purge: string };
  onValues: (values: { notify: string; purge: string }) => void;
  onSave: () => void;
}) {
  const t = useTranslate();
  const { values, onValues } = props;
  return (
    <Row
      col
      label={t('Bildirim & çöp eşikleri')}
      sub={t('Yenileme bildirimi kaç gün kala (virgülle) · çöp kaç günde temizlensin')}
    >
      <div className="set-form threshold-form">
        <input
          value={values.notify}
          placeholder="30, 7, 1"
          aria-label={t('Bildirim günleri')}
          onChange={(e) => onValues({ ...values, notify: e.target.value })}
        />
        <input
          className="purge-field"
          value={values.purge}
          placeholder="30"
          aria-label={t('Çöp günü')}
          onChange={(e) => onValues({ ...values, purge: e.target.value })}
        />
        <button type="button" className="pill-btn" onClick={props.onSave}>
          {t('Kaydet')}
        </button>
      </div>
    </Row>
  );
}

export function AboutPane(props: { version: string; checking: boolean; onCheck: () => void }) {
  const t = useTranslate();
  return (
    <Row
      label={t('Sürüm')}
      sub={props.version ? `Velora ${props.version}` : t('Sürüm bilgisi yalnızca uygulamada görünür')}
    >
      <button type="button" className="pill-btn" disabled={props.checking} onClick={props.onCheck}>
        {props.checking ? t('Denetleniyor…') : t('Güncellemeleri denetle')}
      </button>
    </Row>
  );
}
