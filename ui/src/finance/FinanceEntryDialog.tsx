import { useState } from 'react';
import { useTranslate } from '../frame/i18n/LanguageProvider';
import { DateField } from '../frame/ui/DateField';
import { DropdownSelect } from '../frame/ui/DropdownSelect';
import { FormDialog } from '../frame/ui/Modal';
import { useAmountField } from '../frame/ui/useAmountField';
import type { Currency, FinanceEntry, NewRecord } from '../store/types';
import { kindOf } from './financeEntry';
import { canSave, financeCategories, financeEntryDefaults, type FinanceDraft } from './financeList';

const currencyOptions: { value: Currency; label: string }[] = [
  { value: 'TRY', label: 'TRY (₺)' },
  { value: 'USD', label: 'USD ($)' },
  { value: 'EUR', label: 'EUR (€)' },
];

export interface FinanceEntryDialogProps {
  initial?: FinanceEntry;
  onClose: () => void;
  onAdd: (entry: NewRecord<FinanceEntry>) => void;
  onUpdate: (id: string, entry: FinanceEntry) => void;
  // Given only for an existing entry: closes the dialog and asks the screen's delete question.
  onDelete?: () => void;
}

// Works on a copy; the store changes only on "Kaydet", and only with an amount above zero and a day.
export function FinanceEntryDialog({ initial, onClose, onAdd, onUpdate, onDelete }: FinanceEntryDialogProps) {
  const t = useTranslate();
  const [draft, setDraft] = useState<FinanceDraft>(() => ({ ...(initial ?? financeEntryDefaults()) }));
  const set = <K extends keyof FinanceDraft>(member: K, value: FinanceDraft[K]) =>
    setDraft((d) => ({ ...d, [member]: value }));
  const amount = useAmountField({
    id: 'fin-amount',
    initial: draft.amount,
    placeholder: '0',
    autoFocus: true,
    onChange: (value) => set('amount', value),
  });

  // A partly typed day keeps the entry from being saved; the field names it.
  const [dateUnfinished, setDateUnfinished] = useState(false);

  const save = () => {
    if (dateUnfinished || !canSave(draft)) return;
    if (initial) onUpdate(initial.id, { ...initial, ...draft, id: initial.id });
    else onAdd(draft);
    onClose();
  };

  return (
    <FormDialog
      title={initial ? t('Kaydı düzenle') : t('Yeni kayıt')}
      icon="finance"
      className="wide spaced-title fin-dialog"
      onClose={onClose}
      onSave={save}
      onDelete={onDelete}
    >
      <div className="seg" role="group" aria-label={t('Tür')}>
        {(['income', 'expense'] as const).map((kind) => (
          <button
            key={kind}
            type="button"
            aria-pressed={kindOf(draft) === kind}
            className={kindOf(draft) === kind ? 'seg-btn on' : 'seg-btn'}
            onClick={() => set('kind', kind)}
          >
            {kind === 'income' ? t('Gelir') : t('Gider')}
          </button>
        ))}
      </div>
      <div className="form-two">
        <div className="fld">
          <label htmlFor="fin-amount">{t('Tutar')}</label>
          <div className="price-row">
            {amount.input}
            <DropdownSelect value={draft.currency} options={currencyOptions} onChange={(c) => set('currency', c)} />
          </div>
          {amount.error}
        </div>
        <div className="fld">
          <span>{t('Tarih')}</span>
          <DateField
            label={t('Tarih')}
            value={dateUnfinished ? null : draft.date}
            onChange={(typed) => {
              setDateUnfinished(typed === null);
              if (typed !== null) set('date', typed);
            }}
          />
        </div>
      </div>
      <div className="form-two">
        <div className="fld">
          <span>{t('Kategori')}</span>
          <DropdownSelect
            value={draft.category}
            options={financeCategories.map((c) => ({ value: c, label: t(c) }))}
            onChange={(c) => set('category', c)}
          />
        </div>
        <label className="fld">
          <span>{t('Müşteri / Firma')}</span>
          <input value={draft.client ?? ''} placeholder={t('opsiyonel')} onChange={(e) => set('client', e.target.value)} />
        </label>
      </div>
      <label className="fld">
        <span>{t('Not')}</span>
        <input value={draft.note ?? ''} placeholder={t('Açıklama')} onChange={(e) => set('note', e.target.value)} />
      </label>
    </FormDialog>
  );
}
