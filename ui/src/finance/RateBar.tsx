import { useTranslate } from '../frame/i18n/LanguageProvider';
import { DropdownSelect } from '../frame/ui/DropdownSelect';
import { Icon } from '../frame/ui/Icon';
import type { Currency } from '../store/types';
import { formatFetchTime, rateLine } from './money';
import type { RatesState } from './useRates';

const baseOptions: { value: Currency; label: string }[] = [
  { value: 'TRY', label: '₺ TRY' },
  { value: 'USD', label: '$ USD' },
  { value: 'EUR', label: '€ EUR' },
];

export function RateBar({ rates, base, setBase, refreshing, refresh }: RatesState) {
  const t = useTranslate();
  return (
    <div className="fx-bar">
      <span className="fx-label">{t('Para birimi')}</span>
      <DropdownSelect className="fx-base" value={base} options={baseOptions} onChange={setBase} />
      {rates ? (
        <span className="fx-rate">
          {rateLine(rates)}
          <span className="fx-ts"> · {formatFetchTime(rates.ts)}</span>
        </span>
      ) : (
        <span className="fx-rate off">{t('Kurlar alınamadı — tutarlar para birimi bazında gösteriliyor')}</span>
      )}
      <button
        type="button"
        className="fx-refresh"
        disabled={refreshing}
        data-tooltip={t('Kurları yenile')}
        aria-label={t('Kurları yenile')}
        onClick={refresh}
      >
        <Icon name="restore" size={13} />
      </button>
    </div>
  );
}
