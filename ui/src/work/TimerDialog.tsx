import { useMemo } from 'react';
import { useTranslate } from '../frame/i18n/LanguageProvider';
import { useConfirm } from '../frame/ui/ConfirmProvider';
import { Icon } from '../frame/ui/Icon';
import { Modal } from '../frame/ui/Modal';
import { toDayKey } from '../base/dayText';
import { useStoreOps, useStoreValue } from '../store/StoreProvider';
import { formatClock, formatDuration, formatTimeOfDay } from './timeFormat';
import { useTimerTick } from './useTimerTick';
import { entrySeconds, entryStart } from './workCalendar';
import { WorkEntryRow } from './WorkEntryRow';
import './work.css';

const askBeforeResetSeconds = 60;

// Start, pause, resume, save or discard the timed work, and today's saved entries. Only its own buttons close it.
export function TimerDialog({ onClose }: { onClose: () => void }) {
  const t = useTranslate();
  const confirm = useConfirm();
  const timer = useStoreValue((s) => s.timer);
  const work = useStoreValue((s) => s.work);
  const { startTimer, pauseTimer, setTimerNote, stopTimer, discardTimer, deleteWork, setScreen } = useStoreOps();
  const elapsed = useTimerTick(timer);
  const running = timer.startedAt !== null;
  const today = toDayKey(Date.now());
  const todays = useMemo(
    () => work.filter((e) => e.date === today).sort((a, b) => (entryStart(b) ?? 0) - (entryStart(a) ?? 0)),
    [work, today],
  );
  const todayTotal = todays.reduce((sum, e) => sum + entrySeconds(e), 0) + (elapsed >= 1 ? elapsed : 0);

  const reset = async () => {
    if (elapsed < askBeforeResetSeconds) {
      discardTimer();
      return;
    }
    const message = t('{dur} kaydedilmeden silinsin mi?', { dur: formatDuration(elapsed) });
    if (await confirm({ title: t('Sayacı sıfırla'), message })) discardTimer();
  };

  let state = <>{t('Başlat’a bas, sayaç işlemeye başlasın')}</>;
  if (running) {
    const since = timer.firstStart !== null ? t(" · {time}'ten beri", { time: formatTimeOfDay(timer.firstStart) }) : '';
    state = (
      <>
        <span className="tm-dot" />
        {t('Çalışıyor')}
        {since}
      </>
    );
  } else if (elapsed > 0) {
    state = <>{t('Duraklatıldı')}</>;
  }

  return (
    <Modal title={t('Mesai sayacı')} icon="count" className="timer-box" onClose={onClose}>
      <div className={running ? 'tm-clock running' : 'tm-clock'}>{formatClock(elapsed)}</div>
      <div className="tm-state">{state}</div>
      <input
        className="tm-note"
        value={timer.note}
        placeholder={t('Ne üzerinde çalışıyorsun? (opsiyonel)')}
        onChange={(e) => setTimerNote(e.target.value)}
      />
      <div className="tm-actions">
        {running ? (
          <button type="button" className="pill-btn" onClick={pauseTimer}>
            <Icon name="clock" size={14} />
            {t('Duraklat')}
          </button>
        ) : (
          <button type="button" className="pill-btn primary" onClick={startTimer}>
            <Icon name="bolt" size={14} />
            {elapsed > 0 ? t('Devam et') : t('Başlat')}
          </button>
        )}
        <button type="button" className="pill-btn" disabled={elapsed < 1} onClick={() => stopTimer(elapsed)}>
          <Icon name="check" size={14} />
          {t('Bitir ve kaydet')}
        </button>
        <span className="tm-gap" />
        {elapsed > 0 && (
          <button
            type="button"
            className="pill-btn danger-btn"
            aria-label={t('Kaydetmeden sıfırla')}
            data-tooltip={t('Kaydetmeden sıfırla')}
            onClick={() => void reset()}
          >
            <Icon name="trash" size={14} />
          </button>
        )}
      </div>
      <div className="tm-today">
        <div className="tm-today-head">
          <span>{t('Bugün')}</span>
          <span className="tm-today-total">{formatDuration(todayTotal)}</span>
        </div>
        {todays.length === 0 ? (
          <div className="tm-empty">{t('Bugün için kayıt yok.')}</div>
        ) : (
          <div className="tm-list">
            {todays.map((entry) => (
              <WorkEntryRow key={entry.id} entry={entry} className="tm-row" onDelete={deleteWork} />
            ))}
          </div>
        )}
      </div>
      <button
        type="button"
        className="tm-link"
        onClick={() => {
          setScreen('work');
          onClose();
        }}
      >
        {t('Tüm mesai kayıtları')}
        <Icon name="arrow-right" size={13} />
      </button>
    </Modal>
  );
}
