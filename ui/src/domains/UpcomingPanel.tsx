import { useTranslate } from '../frame/i18n/LanguageProvider';
import { formatDate, ownerLabels } from '../store/records/model';
import { renewalStatus, type UpcomingRenewal } from './renewal';

function daysText(days: number, t: ReturnType<typeof useTranslate>): string {
  if (days < 0) return t('{n} gün geçti', { n: -days });
  if (days === 0) return t('Bugün');
  return t('{n} gün', { n: days });
}

export function UpcomingPanel({ rows }: { rows: readonly UpcomingRenewal[] }) {
  const t = useTranslate();
  return (
    <div className="upcoming">
      <div className="upcoming-head">{t('Yaklaşan Yenilemeler (90 gün)')}</div>
      {rows.length === 0 ? (
        <div className="upcoming-empty">{t('Yaklaşan yenileme yok.')}</div>
      ) : (
        <div className="upcoming-list">
          {rows.map((row, index) => {
            const status = renewalStatus(row.days);
            const owner = row.owner !== null ? (ownerLabels as Record<string, string>)[row.owner] : undefined;
            return (
              <div className="upcoming-row" key={index}>
                <span className={`up-dot ${status}`} />
                <span className="up-name">{row.name}</span>
                <span className="up-kind">{row.kind}</span>
                <span className="up-owner">{owner ? t(owner) : ''}</span>
                <span className="up-date">{formatDate(row.date)}</span>
                <span className={`up-days ${status}`}>{daysText(row.days, t)}</span>
              </div>
            );
          })}
        </div>
      )}
    </div>
  );
}
