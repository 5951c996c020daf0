import { useMemo, useState } from 'react';
import { useTranslate } from '../frame/i18n/LanguageProvider';
import { Icon } from '../frame/ui/Icon';
import { useStoreOps, useStoreValue } from '../store/StoreProvider';
import { formatDuration } from './timeFormat';
import {
  dayTotals,
  entriesOfDay,
  heatOpacity,
  manualStart,
  monthCells,
  monthNames,
  monthOf,
  shiftMonth,
  weekdayNames,
  workTotals,
  type ShownMonth,
} from './workCalendar';
import { WorkDayDialog } from './WorkDayDialog';
import { toDayKey } from '../base/dayText';
import './work.css';

// One month of saved work: totals, a grid shaded by how full each day was, and a dialog per day.
export function WorkScreen() {
  const t = useTranslate();
  const work = useStoreValue((s) => s.work);
  const running = useStoreValue((s) => s.timer.startedAt !== null);
  const { addWork, deleteWork } = useStoreOps();
  const [shown, setShown] = useState<ShownMonth>(() => monthOf(new Date()));
  const [openDay, setOpenDay] = useState<string | null>(null);

  // Today and the week come from the clock at each drawing; nothing redraws at midnight.
  const drawnAt = new Date();
  const today = toDayKey(drawnAt);
  const totalsByDay = useMemo(() => dayTotals(work), [work]);
  const totals = workTotals(work, totalsByDay, shown, drawnAt);
  const cells = useMemo(() => monthCells(shown), [shown]);
  const monthName = t(monthNames[shown.month]);

  let sub = totals.activeDays > 0 ? t('{days} günde {dur}', { days: totals.activeDays, dur: formatDuration(totals.month) }) : t('Bu ay kayıt yok');
  if (running) sub += ` · ${t('sayaç çalışıyor')}`;

  return (
    <div className="screen-col work-screen">
      <div className="sec-head">
        <div>
          <div className="h">{t('Mesai')}</div>
          <div className="sub">{sub}</div>
        </div>
        <div className="spacer" />
        <div className="cal-nav">
          <button type="button" className="pill-btn" aria-label={t('Önceki ay')} data-tooltip={t('Önceki ay')} onClick={() => setShown((m) => shiftMonth(m, -1))}>
            <Icon name="chevron-left" size={14} />
          </button>
          <button type="button" className="pill-btn" onClick={() => setShown(monthOf(new Date()))}>
            {t('Bugün')}
          </button>
          <button type="button" className="pill-btn" aria-label={t('Sonraki ay')} data-tooltip={t('Sonraki ay')} onClick={() => setShown((m) => shiftMonth(m, 1))}>
            <Icon name="chevron-right" size={14} />
          </button>
        </div>
      </div>
      <div className="work-body">
        <div className="wk-cards">
          {[
            [t('Bugün'), totals.today],
            [t('Bu hafta'), totals.week],
            [monthName, totals.month],
          ].map(([label, seconds]) => (
            <div key={String(label)} className="wk-card">
              <div className="fc-label">{label}</div>
              <div className="fc-val">{formatDuration(Number(seconds))}</div>
            </div>
          ))}
        </div>
        <div className="cal-month-label">{`${monthName} ${shown.year}`}</div>
        <div className="cal-grid cal-head">
          {weekdayNames.map((name) => (
            <div key={name} className="cal-wd">
              {t(name)}
            </div>
          ))}
        </div>
        <div className="cal-grid cal-body">
          {cells.map((cell) => {
            const total = totalsByDay.get(cell.date) ?? 0;
            const heat = heatOpacity(total, totals.monthMax);
            let className = 'cal-cell wk-cell';
            if (!cell.inMonth) className += ' out';
            if (cell.date === today) className += ' today';
            const label = `${cell.day} · ${total > 0 ? formatDuration(total) : t('kayıt yok')}`;
            return (
              <button key={cell.date} type="button" className={className} aria-label={label} onClick={() => setOpenDay(cell.date)}>
                {heat !== null && <span className="wk-heat" style={{ opacity: heat }} />}
                <span className="cal-day">{cell.day}</span>
                {total > 0 && <span className="wk-hours">{formatDuration(total)}</span>}
              </button>
            );
          })}
        </div>
      </div>
      {openDay !== null && (
        <WorkDayDialog
          date={openDay}
          entries={entriesOfDay(work, openDay)}
          onClose={() => setOpenDay(null)}
          onAdd={(seconds, note) => addWork({ date: openDay, start: manualStart(openDay), seconds, note })}
          onDelete={deleteWork}
        />
      )}
    </div>
  );
}
