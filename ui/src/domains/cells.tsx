// The small cells of the domain table.
import { useTranslate } from '../frame/i18n/LanguageProvider';
import { currencySymbols, daysUntil, formatDate } from '../store/records/model';
import { renewalStatus } from './renewal';

export function OwnerChip({ owner }: { owner: string | null | undefined }) {
  const t = useTranslate();
  if (owner === 'bizde') return <span className="chip ours">{t('Bizde')}</span>;
  if (owner === 'müşteride') return <span className="chip client">{t('Müşteride')}</span>;
  return <span className="muted">—</span>;
}

// Rounded to cents in its shortest form, as the totals are: a price typed as 0.1 + 0.2 reads 0.3, here and in the CSV.
export function priceAmount(v: number): string {
  return String(Number(v.toFixed(2)));
}

export function priceText(v: number, c: string | null | undefined): string {
  return `${(currencySymbols as Record<string, string>)[c ?? ''] ?? '$'}${priceAmount(v)}`;
}

export function PriceCell({ v, c }: { v: unknown; c: string | null | undefined }) {
  if (typeof v !== 'number' || !(v > 0)) return <span className="muted">—</span>;
  return <span className="price">{priceText(v, c)}</span>;
}

// "{n} gün geçti" / "Bugün" / "{n} gün kaldı" for a local day count.
export function dayLine(days: number, t: ReturnType<typeof useTranslate>): string {
  if (days < 0) return t('{n} gün geçti', { n: -days });
  if (days === 0) return t('Bugün');
  return t('{n} gün kaldı', { n: days });
}

// Counts afresh on every display.
export function DateCell({ iso }: { iso: string | null | undefined }) {
  const t = useTranslate();
  const days = iso ? daysUntil(iso) : Number.NaN;
  if (!iso || Number.isNaN(days)) return <span className="muted">—</span>;
  return (
    <div className="date-cell">
      <span className="d">{formatDate(iso)}</span>
      <span className={`left ${renewalStatus(days)}`}>{dayLine(days, t)}</span>
    </div>
  );
}
