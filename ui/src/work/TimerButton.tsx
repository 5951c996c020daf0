import { useTranslate } from '../frame/i18n/LanguageProvider';
import { Icon } from '../frame/ui/Icon';
import { useStoreValue } from '../store/StoreProvider';
import { formatClock } from './timeFormat';
import { useTimerTick } from './useTimerTick';
import './work.css';

// The title bar's stopwatch: its time shows while it runs or holds time; idle it is only the icon.
export function TimerButton({ onOpen }: { onOpen: () => void }) {
  const t = useTranslate();
  const timer = useStoreValue((s) => s.timer);
  const elapsed = useTimerTick(timer);
  const running = timer.startedAt !== null;
  const idleLook = elapsed === 0 && !running;
  const time = formatClock(elapsed);
  let className = 'tb-ghost tb-timer';
  if (running) className += ' running';
  else if (elapsed > 0) className += ' paused';
  let tooltip = t('Mesai sayacı (Ctrl+T)');
  if (running) tooltip = t('Çalışıyor · {time}', { time });
  else if (!idleLook) tooltip = t('Duraklatıldı · {time}', { time });
  return (
    <button type="button" className={className} aria-label={t('Mesai sayacı')} data-tooltip={tooltip} onClick={onOpen}>
      <Icon name="count" size={15} />
      {!idleLook && <span className="tb-timer-val">{time}</span>}
    </button>
  );
}
