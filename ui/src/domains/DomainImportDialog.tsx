import { useEffect, useMemo, useRef, useState } from 'react';
import { useTranslate } from '../frame/i18n/LanguageProvider';
import { Modal } from '../frame/ui/Modal';
import { formatDate } from '../store/records/model';
import { useStoreOps, useStoreReader } from '../store/StoreProvider';
import { applyResult, buildRows, importedDomain, namesWith, type ImportRow } from './importRows';
import { namesFromPaste } from './normalizeDomain';
import { runLookupPool } from './rdap';

const tagClass: Readonly<Record<ImportRow['status'], string>> = {
  'zaten-var': 'muted',
  bekliyor: 'muted',
  bulundu: 'ok',
  yok: 'warn',
  denenemedi: 'err',
};

const placeholder = 'ornekajans.com\nmusteri-firma.com.tr\nbaska-marka.net';

export function DomainImportDialog({ onClose }: { onClose: () => void }) {
  const t = useTranslate();
  const readStore = useStoreReader();
  const { addDomain } = useStoreOps();
  const [text, setText] = useState('');
  const [rows, setRows] = useState<ImportRow[] | null>(null);
  const [busy, setBusy] = useState(false);
  const [progress, setProgress] = useState(0);
  // Once the dialog is gone no further look-up starts and late answers are dropped.
  const open = useRef(true);
  useEffect(() => {
    open.current = true;
    return () => {
      open.current = false;
    };
  }, []);

  const names = useMemo(() => namesFromPaste(text), [text]);

  const run = async (lookUp: string[], countProgress: boolean) => {
    setBusy(true);
    await runLookupPool(
      lookUp,
      (name, result) => {
        setRows((current) => (current ? applyResult(current, name, result) : current));
        if (countProgress) setProgress((n) => n + 1);
      },
      { active: () => open.current },
    );
    if (open.current) setBusy(false);
  };

  const start = () => {
    if (names.length === 0) return;
    const built = buildRows(names, readStore().domains);
    setRows(built);
    setProgress(0);
    void run(namesWith(built, 'bekliyor'), true);
  };

  const retry = () => {
    if (!rows || busy) return;
    const again = namesWith(rows, 'denenemedi');
    setRows(rows.map((row) => (row.status === 'denenemedi' ? { ...row, status: 'bekliyor' } : row)));
    void run(again, false);
  };

  const add = () => {
    if (!rows) return;
    for (const row of rows) if (row.status !== 'zaten-var') addDomain(importedDomain(row));
    onClose();
  };

  const close = () => {
    open.current = false;
    onClose();
  };

  const toAdd = rows ? rows.filter((row) => row.status !== 'zaten-var').length : 0;
  const found = rows ? namesWith(rows, 'bulundu').length : 0;
  const unreachable = rows ? namesWith(rows, 'denenemedi').length : 0;
  const status = busy
    ? t('Aranıyor… {a}/{b}', { a: progress, b: toAdd })
    : unreachable > 0
      ? t('{n} tarih bulundu · {e} domaine ulaşılamadı, tekrar deneyebilirsin.', { n: found, e: unreachable })
      : t('{n} domainin tarihi bulundu. Bulunamayanları sonra elle girebilirsin.', { n: found });

  return (
    <Modal
      title={t('Domainleri içe aktar')}
      icon="plus"
      className="wide"
      actions={
        <>
          <button type="button" className="pill-btn" onClick={close}>
            {t('Vazgeç')}
          </button>
          {rows === null ? (
            <button type="button" className="pill-btn primary" disabled={names.length === 0} onClick={start}>
              {t('{n} domain bul', { n: names.length })}
            </button>
          ) : (
            <>
              {!busy && unreachable > 0 && (
                <button type="button" className="pill-btn" onClick={retry}>
                  {t('Tekrar dene')}
                </button>
              )}
              <button type="button" className="pill-btn primary" disabled={busy || toAdd === 0} onClick={add}>
                {t('{n} domaini ekle', { n: toAdd })}
              </button>
            </>
          )}
        </>
      }
    >
      {rows === null ? (
        <>
          <div className="set-sub imp-hint">
            {t(
              "Domain listeni yapıştır — her satıra bir tane, ya da CSV'den kopyala. Bitiş tarihlerini kayıt kuruluşlarından biz getiririz.",
            )}
          </div>
          <textarea
            className="imp-area"
            autoFocus
            spellCheck={false}
            value={text}
            placeholder={placeholder}
            onChange={(event) => setText(event.target.value)}
          />
        </>
      ) : (
        <>
          <div className="set-sub imp-hint" role="status">
            {status}
          </div>
          <div className="imp-list">
            {rows.map((row) => (
              <div className="imp-row" key={row.name}>
                <span className="imp-name">{row.name}</span>
                <span className={`imp-tag ${tagClass[row.status]}`}>{tagText(row, t)}</span>
              </div>
            ))}
          </div>
        </>
      )}
    </Modal>
  );
}

function tagText(row: ImportRow, t: ReturnType<typeof useTranslate>): string {
  switch (row.status) {
    case 'zaten-var':
      return t('zaten var');
    case 'bekliyor':
      return '…';
    case 'bulundu':
      return formatDate(row.expiry);
    case 'yok':
      return t('kayıtta bulunamadı');
    case 'denenemedi':
      return t('bağlanılamadı');
  }
}
